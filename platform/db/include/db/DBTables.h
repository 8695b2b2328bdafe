/*
** db/DBTables.h: the database engine's data-access classes with the VCL's names (unit DBTables):
** the session, TDatabase, TQuery with cached updates, TUpdateSQL and EDBEngineError.
**
** Everything here talks to the engine through its C interface (bde.h) only.
**
** One session per library (Session): every TDatabase of the library is listed in it, and a data
** set finds its database there by DatabaseName without regard to case ("Data_Base" and
** "data_base" are one database). A TDatabase works either on a connection of the host, adopted
** through SetHandle (no login, no AfterConnect), or on a connection of its own that Open makes
** from Params (then AfterConnect runs):
**   "SERVER NAME"  the database path given to bde_open (":memory:" for a private one)
**   "USER NAME"    the user
**   "PASSWORD"     the password (asked through OnLogin, or LoginDialogExProc, with LoginPrompt)
** Transactions are the engine's: no autocommit; StartTransaction may begin over pending changes
** and Commit or Rollback covers them.
**
** TQuery: the lines of SQL reach the engine joined by "\n" (so a "--" comment ends with its
** line). Changing SQL closes the query and rebuilds Params from the text, keeping the type and
** value of every parameter whose name stays. Open needs a statement that returns rows; ExecSQL
** runs any statement or block. Errors of the engine raise EDBEngineError with the engine's text.
**
** Cached updates (CachedUpdates): every row can be edited, inserted and deleted in the query's
** cache, whatever the statement. ApplyUpdates runs, for each cached row in the order in which
** the rows entered the cache, the statement of the update object for the change (a parameter
** named after a field takes the row's current value, OLD_ and a field's name the value as read
** or last committed; a statement must change exactly one row, else EDatabaseError "Update
** failed"; a change whose statement is empty writes nothing). On failure the error passes on and
** the cache stays as it was. CommitUpdates empties the cache (the current values become the old
** ones), CancelUpdates undoes it (deleted rows come back, inserted rows go, edited rows return to
** their old values). Closing the query drops the cache.
** UpdateMode (upWhereAll unless set) guards a modify or delete statement against writing over
** another session's change: before it runs, one read of the statement's table by the statement's
** own WHERE clause compares the columns that the modify statement sets with the row's old values
** (upWhereAll; upWhereChanged the same, except that a column this row left and the statement sets
** from its own parameter is written as stored, so another user's change to it stays; a delete
** then only finds the row); upWhereKeyOnly runs the statement alone. A row gone or changed fails
** with EDBEngineError ORA-08177 naming the table, and nothing is written; a changed row then takes
** what is stored as its old values, and as its current ones where this row changed nothing, so
** that applying it again writes this row's own changes over the stored row. A row written takes
** what it then holds in those columns (read back once when the statement stores anything but the
** row's own values there, such as a default for a null), cached rows at CommitUpdates: saving it
** again is not taken for another user's change. Without CachedUpdates a query can be
** edited only with an update object, whose statement runs at each Post and Delete.
**
** The session, databases, data sets and update objects are components (made with an owner, they
** are freed by it). Whichever of two linked ones is freed first, the other lets it go: a data set
** its database or its update object, a database its data sets, an update object its data set.
*/
#ifndef TAVRO_DB_DBTABLES_H
#define TAVRO_DB_DBTABLES_H

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bde.h"
#include "db/DB.h"

class TDatabase;
class TDBDataSet;
class TUpdateSQL;

// One error as the engine reported it.
struct TDBError {
    int NativeError = 0;  // the Oracle error number (942, 20001)
    std::string Message;  // the engine's whole text, "ORA-00942: table or view does not exist"
};

// An error of the engine; its message is the engine's text in Oracle's form.
class EDBEngineError : public EDatabaseError {
public:
    explicit EDBEngineError(TDBError error);
    std::string ClassName() const override { return "EDBEngineError"; }
    int ErrorCount() const { return static_cast<int>(FErrors.size()); }
    const TDBError& Errors(int index) const { return FErrors.at(static_cast<std::size_t>(index)); }

private:
    std::vector<TDBError> FErrors;
};

// Raises EDBEngineError with the last error of conn (bde_errcode/bde_errmsg).
[[noreturn]] void RaiseEngineError(bde_conn* conn);

// ---- session --------------------------------------------------------------------------------

class TSession : public TComponent {
public:
    explicit TSession(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    VCL_CLASS(TSession, TComponent)
    const std::string& SessionName() const { return FSessionName; }

    int DatabaseCount() const { return static_cast<int>(FDatabases.size()); }
    TDatabase* Databases(int index) const { return FDatabases.at(static_cast<std::size_t>(index)); }
    // The database of that name, without regard to case; nullptr when none.
    TDatabase* FindDatabase(const std::string& databaseName) const;
    // As FindDatabase, connecting it when it is not; EDatabaseError when there is none.
    TDatabase* OpenDatabase(const std::string& databaseName);
    void GetDatabaseNames(TStrings& list) const;

    // ---- for TDatabase ----
    void AddDatabase_(TDatabase* database);
    void RemoveDatabase_(TDatabase* database);

private:
    std::string FSessionName = "Default";
    std::vector<TDatabase*> FDatabases;
};

// The library's session ("Default").
TSession& DefaultSession();
extern TSession* const Session;

// ---- database -------------------------------------------------------------------------------

using TDatabaseLoginEvent = std::function<void(TDatabase* Database, TStrings* LoginParams)>;
// Asks the user for name and password; false when cancelled. The class library sets it.
extern std::function<bool(const std::string& DatabaseName, std::string& UserName, std::string& Password)>
    LoginDialogExProc;

class TDatabase : public TComponent {
public:
    explicit TDatabase(TComponent* AOwner = nullptr);
    ~TDatabase() override;  // closes its data sets and its own connection
    VCL_CLASS(TDatabase, TComponent)

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& value);  // only while not connected
    const std::string& DriverName() const { return FDriverName; }
    void SetDriverName(const std::string& value);  // only while not connected
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool value) { FLoginPrompt = value; }
    // "Default" (or empty): the library's session; no other session exists.
    const std::string& SessionName() const { return FSessionName; }
    void SetSessionName(const std::string& value);  // only while not connected
    // name=value lines; changing them while connected raises EDatabaseError
    // "Cannot perform this operation on an open database" and leaves them unchanged.
    TStringList* Params() const { return FParams.get(); }

    // The engine connection, adopted or own; nullptr while not connected. Setting a handle
    // closes what was open and adopts the handle (no login, no AfterConnect; the host keeps
    // owning it); setting nullptr unbinds (closing the data sets first).
    bde_conn* Handle() const { return FHandle; }
    void SetHandle(bde_conn* value);

    bool Connected() const { return FHandle != nullptr; }
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    // The data sets that run on this database (open or prepared).
    int DataSetCount() const { return static_cast<int>(FDataSets.size()); }
    TDBDataSet* DataSets(int index) const { return FDataSets.at(static_cast<std::size_t>(index)); }
    void CloseDataSets();

    bool InTransaction() const;
    void StartTransaction();
    void Commit();
    void Rollback();

    TNotifyEvent AfterConnect;
    TDatabaseLoginEvent OnLogin;

    // ---- for data sets ----
    void AddDataSet_(TDBDataSet* dataSet);
    void RemoveDataSet_(TDBDataSet* dataSet);

private:
    void CheckInactive() const;
    void CheckActive() const;
    void CheckBindable() const;  // the session exists, no other database of the name is open
    std::string ErrorText(const std::string& message) const;
    void DoConnect();
    void DoDisconnect();

    std::string FDatabaseName;
    std::string FDriverName;
    bool FLoginPrompt = true;
    std::string FSessionName = "Default";
    std::unique_ptr<TStringList> FParams;
    bde_conn* FHandle = nullptr;
    bool FOwnsHandle = false;
    std::vector<TDBDataSet*> FDataSets;
};

// ---- data sets on a database ----------------------------------------------------------------

// What a modify or delete statement of an update object checks first (see above).
enum TUpdateMode { upWhereAll, upWhereKeyOnly, upWhereChanged };

// A data set with cached updates and an update object.
class TBDEDataSet : public TDataSet {
public:
    explicit TBDEDataSet(TComponent* AOwner = nullptr);
    ~TBDEDataSet() override;
    VCL_CLASS(TBDEDataSet, TDataSet)

    bool CachedUpdates() const { return FCachedUpdates; }
    // Switching them off drops what the cache holds (as CancelUpdates).
    void SetCachedUpdates(bool value);
    TUpdateSQL* UpdateObject() const { return FUpdateObject; }
    // An update object serves one data set: the data set it served before lets it go.
    void SetUpdateObject(TUpdateSQL* value);

    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;  // of the current row
    void ApplyUpdates();                 // posts an edited row first
    void CommitUpdates();
    void CancelUpdates();  // cancels an edited row first

    bool CanModify() const override;

    TUpdateMode UpdateMode() const { return FUpdateMode; }
    void SetUpdateMode(TUpdateMode value) { FUpdateMode = value; }

    // ---- for the update object: a cached row found changed takes the stored values; a row
    // written takes what it now holds (by field index) ----
    using StoredValues = std::vector<std::pair<int, Variant>>;
    void TakeStoredValues_(const Record& record, const StoredValues& stored);
    void Written_(const Record& record, StoredValues stored);

protected:
    // An update object freed while still named here is let go.
    void Notification(TComponent* component, TOperation operation) override;
    bool CachedMode() const override { return FCachedUpdates; }
    void InternalPost(Record& record, bool inserted) override;
    void InternalDelete(Record& record) override;
    void CheckCachedUpdateMode() const;
    // Runs the update object's statement for one row (nothing when it has none).
    void ApplyRecord(const Record& record, TUpdateKind kind);

private:
    bool FCachedUpdates = false;
    TUpdateSQL* FUpdateObject = nullptr;
    TUpdateMode FUpdateMode = upWhereAll;
    void TakeWritten(Record& r, const StoredValues& stored, bool editing);
    std::vector<std::pair<std::uint64_t, StoredValues>> FWritten;  // by row id, until CommitUpdates
};

// A data set that runs on a database found by name in the session.
class TDBDataSet : public TBDEDataSet {
public:
    explicit TDBDataSet(TComponent* AOwner = nullptr) : TBDEDataSet(AOwner) {}
    ~TDBDataSet() override;
    VCL_CLASS(TDBDataSet, TBDEDataSet)

    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& value);  // only while closed
    // The database of DatabaseName (nullptr when the session has none of that name).
    TDatabase* Database() const;

    // ---- for the database: it disconnects or goes away ----
    virtual void DatabaseGone_();

protected:
    // Finds and connects the database and lists this data set in it.
    TDatabase* OpenDatabase();
    void CloseDatabase();
    TDatabase* FOpenedDatabase = nullptr;

private:
    std::string FDatabaseName;
};

class TQuery : public TDBDataSet {
public:
    explicit TQuery(TComponent* AOwner = nullptr);
    ~TQuery() override;
    VCL_CLASS(TQuery, TDBDataSet)

    TStringList* SQL() const { return FSQL.get(); }
    // The statement as the engine receives it: the lines of SQL joined by "\n".
    std::string Text() const;
    TParams* Params() const { return FParams.get(); }
    int ParamCount() const { return FParams->Count(); }
    // Without regard to case; EDatabaseError "Parameter '<name>' not found" when absent.
    TParam* ParamByName(const std::string& name) const { return FParams->ParamByName(name); }

    // Runs a statement that returns no rows (or drops them); raises when the query is open.
    void ExecSQL();
    int RowsAffected() const { return FRowsAffected; }
    bool Prepared() const { return FStmt != nullptr; }
    void SetPrepared(bool value);
    void Prepare() { SetPrepared(true); }
    void UnPrepare() { SetPrepared(false); }

    // Reads the current row again from the database, as a refresh of the record does: the
    // statement runs again with its parameters, and its row whose key (the fields whose OLD_
    // parameters the update object's modify statement finds a row by) holds the current row's
    // values gives the current row all its values, the computed ones too. The current row and
    // the order of the rows stay; a row the statement no longer gives keeps its values. Nothing
    // happens without an update object, or outside browse mode. Given a statement, the row is
    // read through it instead (one with the same columns, such as the statement a filter wraps);
    // it takes the query's parameters that it names.
    void RefreshRecord(const std::string& statement = {});

protected:
    void InternalOpen() override;
    void InternalClose() override;

private:
    void DatabaseGone_() override;
    void SQLChanging();
    void SQLChanged();
    void BindParams() { BindParamsTo(FStmt); }
    void BindParamsTo(bde_stmt* stmt);
    void PrepareStatement();
    void ReleaseStatement();

    std::unique_ptr<TStringList> FSQL;
    std::unique_ptr<TParams> FParams;
    bde_stmt* FStmt = nullptr;
    bool FPreparedByOpen = false;
    int FRowsAffected = -1;
};

// The statements that apply a data set's cached changes.
class TUpdateSQL : public TComponent {
public:
    explicit TUpdateSQL(TComponent* AOwner = nullptr);
    ~TUpdateSQL() override;
    VCL_CLASS(TUpdateSQL, TComponent)

    TStringList* ModifySQL() const { return FSQL[ukModify].get(); }
    TStringList* InsertSQL() const { return FSQL[ukInsert].get(); }
    TStringList* DeleteSQL() const { return FSQL[ukDelete].get(); }
    TStringList* SQL(TUpdateKind kind) const { return FSQL[kind].get(); }
    // The data set whose UpdateObject this is.
    TBDEDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TBDEDataSet* value);

    // Runs the statement of kind for the data set's current row; nothing when it is empty.
    void Apply(TUpdateKind kind);

    // ---- for the data set ----
    void ApplyRecord_(const TDataSet::Record& record, TUpdateKind kind);
    void DataSetGone_() { SetDataSet(nullptr); }

protected:
    // The data set freed while still named here is let go.
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::string ErrorText(const std::string& message) const;  // "Name: message"
    using StoredValues = TBDEDataSet::StoredValues;
    // Binds the parameters of q from the row, as the statement of kind takes them; a field of
    // stored takes that value instead, and written binds the OLD_ ones as the row now stands.
    void BindRow(TQuery& q, const TDataSet::Record& record, TUpdateKind kind, const StoredValues* stored = nullptr,
                 bool written = false) const;
    // The read of UpdateMode: raises when the row is gone or changed; keep gets the stored
    // values the statement writes instead of this row's (upWhereChanged).
    void CheckStoredRow(const TDataSet::Record& record, TUpdateKind kind, StoredValues& keep) const;
    // After a write: the row takes what it now holds, read once unless the statement stored
    // exactly what the row holds.
    void ReadWrittenRow(const TDataSet::Record& record, TUpdateKind kind, StoredValues kept) const;
    // What those reads take of a statement: the table, the columns set (or an insert's columns),
    // whether each is set from its own parameter, where its WHERE begins.
    struct Shape {
        std::string Text, Table;
        std::vector<std::string> SetColumns;
        std::vector<bool> SetPlain;
        std::size_t Where = std::string::npos;
    };
    const Shape& ShapeOf(TUpdateKind kind) const;  // read again only when the statement changed
    std::vector<int> FieldsOf(const std::vector<std::string>& columns) const;
    // The prepared read of those fields by the WHERE of shape, closed.
    TQuery& StoredRowRead(TUpdateKind kind, const Shape& shape, const std::vector<int>& fields) const;

    std::unique_ptr<TStringList> FSQL[3];
    mutable Shape FShapes[3];
    mutable std::unique_ptr<TQuery> FChecks[3];  // the reads, by kind
    TBDEDataSet* FDataSet = nullptr;
};

#endif  // TAVRO_DB_DBTABLES_H
