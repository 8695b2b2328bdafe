/*
** Database: EDBEngineError, the library's session and TDatabase, the connection that data sets
** run on (adopted from the host or opened from Params).
*/
#include "db/DBTables.h"

#include <algorithm>

#include "rtl/SysUtils.h"

// ---- errors -----------------------------------------------------------------------------------

EDBEngineError::EDBEngineError(TDBError error) : EDatabaseError(error.Message) { FErrors.push_back(std::move(error)); }

namespace {

// The connection's last error; fallback when it gives no message.
TDBError LastError(bde_conn* conn, const std::string& fallback) {
    TDBError error;
    if (conn) {
        error.NativeError = bde_errcode(conn);
        if (const char* text = bde_errmsg(conn)) error.Message = text;
    }
    if (error.Message.empty()) error.Message = fallback;
    return error;
}

}  // namespace

void RaiseEngineError(bde_conn* conn) {
    throw EDBEngineError(LastError(conn, "The database engine reported an error without a message"));
}

// ---- session ----------------------------------------------------------------------------------

TSession& DefaultSession() {
    static TSession session;
    return session;
}

TSession* const Session = &DefaultSession();

std::function<bool(const std::string&, std::string&, std::string&)> LoginDialogExProc;

TDatabase* TSession::FindDatabase(const std::string& databaseName) const {
    for (TDatabase* db : FDatabases)
        if (!db->DatabaseName().empty() && AnsiSameText(db->DatabaseName(), databaseName)) return db;
    return nullptr;
}

TDatabase* TSession::OpenDatabase(const std::string& databaseName) {
    if (databaseName.empty()) throw EDatabaseError("Database name missing");
    TDatabase* db = FindDatabase(databaseName);
    if (!db) throw EDatabaseError("Unknown database '" + databaseName + "'");
    if (!db->Connected()) db->Open();
    return db;
}

void TSession::GetDatabaseNames(TStrings& list) const {
    list.BeginUpdate();
    list.Clear();
    for (TDatabase* db : FDatabases) list.Add(db->DatabaseName());
    list.EndUpdate();
}

void TSession::AddDatabase_(TDatabase* database) { FDatabases.push_back(database); }

void TSession::RemoveDatabase_(TDatabase* database) {
    FDatabases.erase(std::remove(FDatabases.begin(), FDatabases.end(), database), FDatabases.end());
}

// ---- TDatabase --------------------------------------------------------------------------------

namespace {

bool IsDefaultSessionName(const std::string& name) { return name.empty() || SameText(name, "Default"); }

}  // namespace

TDatabase::TDatabase(TComponent* AOwner) : TComponent(AOwner), FParams(std::make_unique<TStringList>()) {
    // The list refuses a change while connected before it changes anything.
    FParams->OnChanging = [this](TObject*) {
        if (Connected()) throw EDatabaseError(ErrorText("Cannot perform this operation on an open database"));
    };
    DefaultSession().AddDatabase_(this);
}

TDatabase::~TDatabase() {
    for (TDBDataSet* ds : std::vector<TDBDataSet*>(FDataSets)) ds->DatabaseGone_();
    FDataSets.clear();
    if (FHandle && FOwnsHandle) bde_close(FHandle);
    FHandle = nullptr;
    DefaultSession().RemoveDatabase_(this);
}

std::string TDatabase::ErrorText(const std::string& message) const {
    return Name().empty() ? message : Name() + ": " + message;
}

void TDatabase::CheckInactive() const {
    if (Connected()) throw EDatabaseError(ErrorText("Cannot perform this operation on an open database"));
}

void TDatabase::CheckActive() const {
    if (!Connected()) throw EDatabaseError(ErrorText("Cannot perform this operation on a closed database"));
}

void TDatabase::SetDatabaseName(const std::string& value) {
    if (value == FDatabaseName) return;
    CheckInactive();
    FDatabaseName = value;
}

void TDatabase::SetDriverName(const std::string& value) {
    if (value == FDriverName) return;
    CheckInactive();
    FDriverName = value;
}

void TDatabase::SetSessionName(const std::string& value) {
    if (value == FSessionName) return;
    CheckInactive();
    FSessionName = value;
}

void TDatabase::CheckBindable() const {
    if (!IsDefaultSessionName(FSessionName))
        throw EDatabaseError(ErrorText("Session '" + FSessionName + "' not found"));
    if (!FDatabaseName.empty()) {
        for (int i = 0; i < DefaultSession().DatabaseCount(); ++i) {
            TDatabase* other = DefaultSession().Databases(i);
            if (other != this && other->Connected() && AnsiSameText(other->DatabaseName(), FDatabaseName))
                throw EDatabaseError(ErrorText("Duplicate database name '" + FDatabaseName + "'"));
        }
    }
}

void TDatabase::SetHandle(bde_conn* value) {
    if (value == FHandle) return;
    if (Connected()) Close();
    if (!value) return;
    CheckBindable();
    FHandle = value;
    FOwnsHandle = false;
}

void TDatabase::SetConnected(bool value) {
    if (value == Connected()) return;
    if (value) DoConnect();
    else DoDisconnect();
}

void TDatabase::DoConnect() {
    if (FDatabaseName.empty()) throw EDatabaseError(ErrorText("Database name missing"));
    CheckBindable();
    std::string user = FParams->Values("USER NAME");
    std::string password = FParams->Values("PASSWORD");
    if (FLoginPrompt) {
        if (OnLogin) {
            TStringList login;
            login.Assign(*FParams);
            OnLogin(this, &login);
            user = login.Values("USER NAME");
            password = login.Values("PASSWORD");
        } else if (!LoginDialogExProc || !LoginDialogExProc(FDatabaseName, user, password)) {
            throw EDatabaseError(ErrorText("Cannot connect to database '" + FDatabaseName + "'"));
        }
    }
    const std::string path = FParams->Values("SERVER NAME");
    if (path.empty())
        throw EDatabaseError(
            ErrorText("Cannot connect to database '" + FDatabaseName + "': the parameter SERVER NAME is missing"));
    bde_conn* conn = nullptr;
    if (bde_open(path.c_str(), user.c_str(), password.c_str(), &conn) != BDE_OK) {
        TDBError error = LastError(conn, "Cannot connect to database '" + FDatabaseName + "'");
        if (conn) bde_close(conn);
        throw EDBEngineError(std::move(error));
    }
    FHandle = conn;
    FOwnsHandle = true;
    if (AfterConnect) AfterConnect(this);
}

void TDatabase::DoDisconnect() {
    for (TDBDataSet* ds : std::vector<TDBDataSet*>(FDataSets)) ds->DatabaseGone_();
    FDataSets.clear();
    bde_conn* conn = FHandle;
    const bool own = FOwnsHandle;
    FHandle = nullptr;
    FOwnsHandle = false;
    if (own) bde_close(conn);
}

void TDatabase::CloseDataSets() {
    for (TDBDataSet* ds : std::vector<TDBDataSet*>(FDataSets)) ds->Close();
}

bool TDatabase::InTransaction() const { return Connected() && bde_in_transaction(FHandle) != 0; }

void TDatabase::StartTransaction() {
    CheckActive();
    if (bde_start_transaction(FHandle) != BDE_OK) RaiseEngineError(FHandle);
}

void TDatabase::Commit() {
    CheckActive();
    if (bde_commit(FHandle) != BDE_OK) RaiseEngineError(FHandle);
}

void TDatabase::Rollback() {
    CheckActive();
    if (bde_rollback(FHandle) != BDE_OK) RaiseEngineError(FHandle);
}

void TDatabase::AddDataSet_(TDBDataSet* dataSet) {
    if (std::find(FDataSets.begin(), FDataSets.end(), dataSet) == FDataSets.end()) FDataSets.push_back(dataSet);
}

void TDatabase::RemoveDataSet_(TDBDataSet* dataSet) {
    FDataSets.erase(std::remove(FDataSets.begin(), FDataSets.end(), dataSet), FDataSets.end());
}
