/*
** DisplayRecord.h: reading the fields of another row of a data set without moving to it
** (the grid's rows, the lookup box's list).
*/
#ifndef TAVRO_VCLDB_SRC_DISPLAYRECORD_H
#define TAVRO_VCLDB_SRC_DISPLAYRECORD_H

#include "db/DB.h"

// Field reads come from another row of the data set while this lives; the current row again
// afterwards, also when a read throws.
class DisplayRecord {
public:
    DisplayRecord(const TDataSet& ds, int row) : FDs(ds) { FDs.SetDisplayRecord_(row); }
    ~DisplayRecord() { FDs.SetDisplayRecord_(-1); }
    DisplayRecord(const DisplayRecord&) = delete;
    DisplayRecord& operator=(const DisplayRecord&) = delete;
    void Show(int row) const { FDs.SetDisplayRecord_(row); }

private:
    const TDataSet& FDs;
};

#endif  // TAVRO_VCLDB_SRC_DISPLAYRECORD_H
