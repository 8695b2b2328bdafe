/*
** cxGridReader.h: reading another record of the grid's data set without moving to it.
*/
#ifndef TAVRO_CX_SRC_CXGRIDREADER_H
#define TAVRO_CX_SRC_CXGRIDREADER_H

#include "cx/cxGrid.h"

// Field reads come from record `index` of the data set while this lives (the current row
// again afterwards, also when a read throws). Never held across a call into user code, whose
// own reads would end it early.
class TcxGridTableView::RecordReader {
public:
    RecordReader(const TDataSet& ds, int index) : FDs(ds) { FDs.SetDisplayRecord_(index); }
    ~RecordReader() { FDs.SetDisplayRecord_(-1); }
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;
    void Show(int index) const { FDs.SetDisplayRecord_(index); }

private:
    const TDataSet& FDs;
};

#endif  // TAVRO_CX_SRC_CXGRIDREADER_H
