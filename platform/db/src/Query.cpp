/*
** Query: the data sets that run on a database (TBDEDataSet with its cache of updates, TDBDataSet
** with its database, TQuery with its statement and parameters) and TUpdateSQL, which writes the
** cached changes.
**
** Only this file prepares, binds and runs statements; everything goes through bde.h.
*/
#include "db/DBTables.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "rtl/ScopeExit.h"
#include "rtl/SqlScanner.h"
#include "rtl/SysUtils.h"

namespace {

bool IsNullish(const Variant& v) { return v.IsNull() || v.IsEmpty(); }

// Binds value at index as the given type says; ftUnknown follows the value's own type.
int BindValue(bde_stmt* stmt, int index, const Variant& value, TFieldType type) {
    // A null or empty value binds as SQL NULL before the declared type is looked at, so no type
    // conversion is attempted on it.
    if (IsNullish(value)) return bde_bind_null(stmt, index);
    // With its length: a NUL inside the text is part of it.
    auto bindText = [&] {
        const std::string text = value.AsString();
        return bde_bind_text_n(stmt, index, text.data(), static_cast<int64_t>(text.size()));
    };
    auto bindBlob = [&] {
        // A byte-array variant binds its bytes; any other value binds the bytes of its string
        // form.
        if (VarIsArray(value)) {
            const TBytes& bytes = value.AsBytes();
            return bde_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()));
        }
        const std::string text = value.AsString();
        return bde_bind_blob(stmt, index, text.data(), static_cast<int>(text.size()));
    };
    // The declared type decides first; ftUnknown and any type not listed here fall through to the
    // variant's own type below.
    switch (type) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
        case ftMemo:
        case ftFmtMemo: return bindText();
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftAutoInc:
        case ftLargeint: return bde_bind_int64(stmt, index, value.AsInt64());
        case ftBoolean: return bde_bind_int64(stmt, index, value.AsBoolean() ? 1 : 0);
        case ftFloat:
        case ftCurrency:
        case ftBCD: return bde_bind_double(stmt, index, value.AsFloat());
        case ftDate:
        case ftTime:
        case ftDateTime: return bde_bind_datetime(stmt, index, value.AsDateTime());
        case ftBlob:
        case ftGraphic:
        case ftBytes:
        case ftVarBytes:
        case ftTypedBinary: return bindBlob();
        default: break;
    }
    // For an untyped parameter: an array binds as blob, a string as text, a boolean as 0 or 1,
    // single, double and currency as double, a date as datetime, and every other variant type,
    // integers included, through AsInt64.
    if (VarIsArray(value)) return bindBlob();
    switch (VarType(value) & varTypeMask) {
        case varString: return bindText();
        case varBoolean: return bde_bind_int64(stmt, index, value.AsBoolean() ? 1 : 0);
        case varSingle:
        case varDouble:
        case varCurrency: return bde_bind_double(stmt, index, value.AsFloat());
        case varDate: return bde_bind_datetime(stmt, index, value.AsDateTime());
        default: return bde_bind_int64(stmt, index, value.AsInt64());
    }
}

}  // namespace

// ---- TBDEDataSet ------------------------------------------------------------------------------

TBDEDataSet::TBDEDataSet(TComponent* AOwner) : TDataSet(AOwner) {}

// Detaching here makes the update object drop its pointer and notification, so it never refers to
// this data set after it is freed.
TBDEDataSet::~TBDEDataSet() { SetUpdateObject(nullptr); }

// True in cached mode even without an update object; then the missing object is reported when a
// post or an apply reaches it.
bool TBDEDataSet::CanModify() const { return FCachedUpdates || FUpdateObject != nullptr; }

void TBDEDataSet::SetCachedUpdates(bool value) {
    if (value == FCachedUpdates) return;
    // Leaving cached mode while open first throws the pending changes away, so no cached change
    // outlives the mode; while closed only the flag changes.
    if (!value && Active()) CancelUpdates();
    FCachedUpdates = value;
}

// A data set and an update object that name each other (either way) hold a free notification,
// so neither keeps a pointer to the other once it is freed, whichever goes first and however
// the two were joined.
void TBDEDataSet::SetUpdateObject(TUpdateSQL* value) {
    if (value == FUpdateObject) return;
    // The field is cleared before calling into the old object, so its SetDataSet sees that this
    // data set no longer names it and removes the notification.
    if (TUpdateSQL* old = std::exchange(FUpdateObject, nullptr)) {
        if (old->DataSet() == this) old->SetDataSet(nullptr);  // drops the notification too
        else RemoveFreeNotification(old);
    }
    if (!value) return;
    TBDEDataSet* previous = value->DataSet();
    // An update object serves one data set at a time: a data set that still names it lets go
    // first, which also clears value->DataSet().
    if (previous && previous->UpdateObject() == value) previous->SetUpdateObject(nullptr);
    FUpdateObject = value;
    // SetDataSet on the update object registers the free notification between the two.
    value->SetDataSet(this);
}

void TBDEDataSet::Notification(TComponent* component, TOperation operation) {
    TDataSet::Notification(component, operation);
    // Only the pointer is cleared; the update object's own destructor detaches the same way
    // through SetUpdateObject.
    if (operation == opRemove && component == FUpdateObject) FUpdateObject = nullptr;
}

void TBDEDataSet::CheckCachedUpdateMode() const {
    if (!FCachedUpdates) Error_("Not in cached update mode");
}

// A post goes straight to one statement of the update object: inserted picks the insert statement,
// anything else the modify statement.
void TBDEDataSet::InternalPost(Record& record, bool inserted) {
    if (!FUpdateObject) Error_("Cannot modify a read-only dataset");
    FUpdateObject->ApplyRecord_(record, inserted ? ukInsert : ukModify);
}

void TBDEDataSet::InternalDelete(Record& record) {
    if (!FUpdateObject) Error_("Cannot modify a read-only dataset");
    FUpdateObject->ApplyRecord_(record, ukDelete);
}

// Outside cached mode this is false without looking at the rows.
bool TBDEDataSet::UpdatesPending() const {
    return FCachedUpdates &&
           std::any_of(FAll.begin(), FAll.end(), [](const auto& r) { return r->Status != usUnmodified; });
}

TUpdateStatus TBDEDataSet::UpdateStatus() const {
    // While inserting, the status is reported as usInserted whatever the current row holds; with
    // no current row it is usUnmodified.
    if (State() == dsInsert) return usInserted;
    const Record* record = CurrentRecord_();
    return record ? record->Status : usUnmodified;
}

void TBDEDataSet::ApplyRecord(const Record& record, TUpdateKind kind) {
    if (!FUpdateObject) Error_("No update object to apply the cached updates");
    FUpdateObject->ApplyRecord_(record, kind);
}

void TBDEDataSet::ApplyUpdates() {
    CheckActive();
    CheckCachedUpdateMode();
    // An edit or insert still open is posted first, so it is part of what gets applied.
    if (State() == dsEdit || State() == dsInsert) Post();
    // Entries left by an earlier apply that was not committed are dropped before new ones are
    // gathered.
    FWritten.clear();  // what a failed apply read
    std::vector<const Record*> changes;
    for (const Record* r : FAll)
        if (r->Status != usUnmodified) changes.push_back(r);
    // Changes run in the order they were made: a row modified with ChangeSeq 1 is applied before a
    // row inserted with ChangeSeq 3, whatever their places in FAll.
    std::sort(changes.begin(), changes.end(),
              [](const Record* a, const Record* b) { return a->ChangeSeq < b->ChangeSeq; });
    // Nothing in the cache changes here, so a failure leaves it as it was.
    for (const Record* r : changes) {
        // usInserted maps to ukInsert, usDeleted to ukDelete, and any other non-unmodified status
        // to ukModify.
        const TUpdateKind kind = r->Status == usInserted ? ukInsert : r->Status == usDeleted ? ukDelete : ukModify;
        // An exception stops the loop at this row; statements already run for earlier rows are not
        // undone here, and their read-back entries stay in FWritten.
        ApplyRecord(*r, kind);
    }
}

// A row a statement wrote takes what it now holds in the columns the check compares (applied
// rows only once their changes are committed to the cache).
void TBDEDataSet::Written_(const Record& record, StoredValues stored) {
    // In cached mode the values wait in FWritten under the row's Id until CommitUpdates; otherwise
    // the row is found by pointer and updated at once, and a row no longer in FAll is ignored.
    if (FCachedUpdates) {
        FWritten.emplace_back(record.Id, std::move(stored));
        return;
    }
    auto it = std::find(FAll.begin(), FAll.end(), &record);
    if (it != FAll.end()) TakeWritten(**it, stored, false);
}

void TBDEDataSet::TakeWritten(Record& r, const StoredValues& stored, bool editing) {
    // A row with no Values vector gets one built from its fetched data first, so the indexed
    // writes below have somewhere to land.
    if (r.Values().empty()) r.Values() = RecordValues_(r);
    for (const auto& [index, value] : stored) {
        const auto i = static_cast<std::size_t>(index);
        // A row still in edit keeps what the user typed: only its values before the edit move.
        std::vector<Variant>& to = editing && !std::as_const(r).Old().empty() ? r.Old() : r.Values();
        // An index past the end of the vector is skipped.
        if (i < to.size()) to[i] = value;
    }
}

void TBDEDataSet::CommitUpdates() {
    CheckActive();
    CheckCachedUpdateMode();
    // The loop runs over a copy, so dropping deleted rows does not disturb it even if DropRecord_
    // changes FAll.
    for (Record* r : std::vector<Record*>(FAll))
        if (r->Status == usDeleted) DropRecord_(r);
    for (Record* r : FAll) {
        if (State() == dsEdit && r == CurrentRecord_()) {
            // The row being edited keeps its values before the edit as its old ones.
            r->Status = usUnmodified;
            r->ChangeSeq = 0;
            continue;
        }
        r->Status = usUnmodified;
        r->ChangeSeq = 0;
        // Old is cleared only when present; the row in edit was skipped above so its pre-edit
        // values stay.
        if (!std::as_const(*r).Old().empty()) r->Old().clear();
    }
    // With nothing read back, no change event is sent here.
    if (FWritten.empty()) return;
    // FWritten is emptied as it is read; each entry goes to every row with its Id, into Old for
    // the row still in edit.
    for (const auto& [id, stored] : std::exchange(FWritten, {}))
        for (Record* r : FAll)
            if (r->Id == id) TakeWritten(*r, stored, State() == dsEdit && r == CurrentRecord_());
    DataEvent(deDataSetChange);
}

void TBDEDataSet::CancelUpdates() {
    CheckActive();
    CheckCachedUpdateMode();
    // An edit in progress is cancelled before the cache is rolled back.
    Cancel();
    FWritten.clear();
    const Record* current = CurrentRecord_();
    // The current row is remembered by Id and position, because dropping inserted rows can shift
    // positions.
    const std::uint64_t currentId = current ? current->Id : 0;
    const int currentIndex = CurrentIndex_();
    // Iterates a copy, as in CommitUpdates, while inserted rows are dropped.
    for (Record* r : std::vector<Record*>(FAll))
        if (r->Status == usInserted) DropRecord_(r);
    // The visible list is rebuilt from FAll in order, so rows that were deleted in the cache
    // become visible again.
    FRecords.clear();
    int newIndex = -1;
    for (Record* r : FAll) {
        if (r->Status != usUnmodified) {
            if (!r->Old().empty()) r->Values() = std::move(r->Old());  // else it stands as fetched
            r->Old().clear();
            r->Status = usUnmodified;
            r->ChangeSeq = 0;
        }
        if (r->Id == currentId) newIndex = static_cast<int>(FRecords.size());
        FRecords.push_back(r);
    }
    // The cursor returns to the same row by Id; if that row was an inserted one now gone, it goes
    // to the old position, e.g. an inserted current row at index 5 leaves the cursor at index 5.
    Resync_(newIndex >= 0 ? newIndex : currentIndex);
    DataEvent(deDataSetChange);
}

// ---- TDBDataSet -------------------------------------------------------------------------------

TDBDataSet::~TDBDataSet() { CloseDatabase(); }

void TDBDataSet::SetDatabaseName(const std::string& value) {
    if (value == FDatabaseName) return;
    // The name can change only while closed; the data set is detached from the old database before
    // the new name is stored.
    CheckInactive();
    DatabaseGone_();
    FDatabaseName = value;
}

TDatabase* TDBDataSet::Database() const {
    // Without an opened database, this is whatever the default session holds under the name,
    // looked up without opening it.
    return FOpenedDatabase ? FOpenedDatabase : DefaultSession().FindDatabase(FDatabaseName);
}

TDatabase* TDBDataSet::OpenDatabase() {
    // A connected database already opened is reused; otherwise the default session opens one by
    // name and this data set registers with it.
    if (FOpenedDatabase && FOpenedDatabase->Connected()) return FOpenedDatabase;
    TDatabase* db = DefaultSession().OpenDatabase(FDatabaseName);
    db->AddDataSet_(this);
    FOpenedDatabase = db;
    return db;
}

void TDBDataSet::CloseDatabase() {
    // Unregistering means the database no longer lists this data set.
    if (FOpenedDatabase) FOpenedDatabase->RemoveDataSet_(this);
    FOpenedDatabase = nullptr;
}

void TDBDataSet::DatabaseGone_() {
    Close();
    CloseDatabase();
}

// ---- TQuery -----------------------------------------------------------------------------------

TQuery::TQuery(TComponent* AOwner)
    : TDBDataSet(AOwner), FSQL(std::make_unique<TStringList>()), FParams(std::make_unique<TParams>()) {
    // Any edit of the SQL list closes the query and drops its statement before the change, then
    // rebuilds the parameters after it.
    FSQL->OnChanging = [this](TObject*) { SQLChanging(); };
    FSQL->OnChange = [this](TObject*) { SQLChanged(); };
}

TQuery::~TQuery() {
    // The statement is finalized before the database link is dropped.
    CloseForDestroy();
    ReleaseStatement();
    CloseDatabase();
}

std::string TQuery::Text() const {
    std::string text;
    for (int i = 0; i < FSQL->Count(); ++i) {
        // Lines are joined with '\n' and no trailing newline; an empty list gives an empty string.
        if (i > 0) text += '\n';
        text += FSQL->Strings(i);
    }
    return text;
}

void TQuery::SQLChanging() {
    Close();
    ReleaseStatement();
}

void TQuery::SQLChanged() {
    // The new list keeps type and value of the parameters whose names stay.
    TParams fresh;
    // Example: parameters A and B, with new text naming :B and :C, leave B with its old type and
    // value, C as ftUnknown with no value, and A gone.
    for (const std::string& name : TParams::ParseSQL(Text())) fresh.CreateParam(ftUnknown, name);
    fresh.AssignValues(*FParams);
    FParams->Assign(fresh);
}

void TQuery::PrepareStatement() {
    // Already prepared: nothing is reopened or recompiled.
    if (FStmt) return;
    TDatabase* db = OpenDatabase();
    const std::string text = Text();
    // Text of only whitespace is refused before the engine sees it.
    if (Trim(text).empty()) Error_("No SQL statement available");
    bde_stmt* stmt = nullptr;
    // With its length, so a NUL inside the text is refused rather than ending the statement there.
    if (bde_prepare_text(db->Handle(), text.data(), static_cast<int64_t>(text.size()), &stmt) != BDE_OK) {
        // A handle the engine left on failure is finalized before the error is raised; FStmt is
        // set only on success.
        if (stmt) bde_finalize(stmt);
        RaiseEngineError(db->Handle());
    }
    FStmt = stmt;
}

void TQuery::ReleaseStatement() {
    if (FStmt) bde_finalize(FStmt);
    FStmt = nullptr;
    // Releasing also forgets who prepared it, so the next prepare starts fresh.
    FPreparedByOpen = false;
}

void TQuery::SetPrepared(bool value) {
    if (value == Prepared()) {
        // Preparing again a statement that Open prepared turns it into an explicit one, kept past
        // Close.
        if (value) FPreparedByOpen = false;  // an explicit Prepare keeps it past Close
        return;
    }
    if (value) {
        PrepareStatement();
        FPreparedByOpen = false;
    } else {
        // Unpreparing is allowed only while closed and also releases the database.
        CheckInactive();
        ReleaseStatement();
        CloseDatabase();
    }
}

void TQuery::DatabaseGone_() {
    Close();
    ReleaseStatement();
    CloseDatabase();
}

void TQuery::BindParamsTo(bde_stmt* stmt) {
    // Parameters are matched by name, so a name that appears twice binds the same value at each
    // place; every engine parameter must name a bound TParam or the run stops with an error.
    bde_clear_bindings(stmt);
    const int count = bde_param_count(stmt);
    for (int i = 0; i < count; ++i) {
        const char* raw = bde_param_name(stmt, i);
        const std::string name = raw ? raw : "";
        const TParam* p = FParams->FindParam(name);
        if (!p || !p->Bound()) Error_("No value for parameter '" + name + "'");
        if (BindValue(stmt, i, p->Value(), p->DataType()) != BDE_OK) RaiseEngineError(bde_stmt_conn(stmt));
    }
}

void TQuery::InternalOpen() {
    const bool wasPrepared = Prepared();
    PrepareStatement();
    // FPreparedByOpen is set only when this Open did the preparing, so InternalClose knows to
    // release the statement.
    if (!wasPrepared) FPreparedByOpen = true;
    const int columns = bde_column_count(FStmt);
    // A statement that yields no result columns cannot be opened as a data set; ExecSQL runs
    // those.
    if (columns <= 0) Error_("Error creating cursor handle");
    BindParams();

    // Fields, typed from the result; a repeated name gets "_1", "_2"..., as BDE names it.
    std::vector<bde_coltype> types(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const char* raw = bde_column_name(FStmt, c);
        std::string name = raw ? raw : "";
        // Example: result columns ID, NAME, ID give fields ID, NAME, ID_1; if ID_1 were already
        // taken, the third would be ID_2.
        if (FindField(name)) {
            for (int k = 1;; ++k) {
                std::string candidate = name + "_" + std::to_string(k);
                if (!FindField(candidate)) {
                    name = candidate;
                    break;
                }
            }
        }
        const bde_coltype type = bde_column_type(FStmt, c);
        types[static_cast<std::size_t>(c)] = type;
        std::unique_ptr<TField> field;
        switch (type) {
            // Text fields take their size from the engine's column size.
            case BDE_COL_TEXT: field = std::make_unique<TStringField>(this, name, bde_column_size(FStmt, c)); break;
            case BDE_COL_INTEGER: field = std::make_unique<TIntegerField>(this, name); break;
            case BDE_COL_LARGEINT: field = std::make_unique<TLargeintField>(this, name); break;
            case BDE_COL_DATETIME: field = std::make_unique<TDateTimeField>(this, name); break;
            case BDE_COL_BLOB: field = std::make_unique<TBlobField>(this, name); break;
            case BDE_COL_MEMO: field = std::make_unique<TMemoField>(this, name); break;
            case BDE_COL_NUMBER:
            // Number columns and any type not listed become float fields.
            default: field = std::make_unique<TFloatField>(this, name); break;
        }
        AddField_(std::move(field));
    }

    // Each BDE_ROW result fills one record; any other code ends the loop, and only BDE_ERROR
    // raises.
    int rc = bde_execute(FStmt);
    while (rc == BDE_ROW) {
        Cell* cells = AllocCells_(columns);
        for (int c = 0; c < columns; ++c) {
            Cell& cell = cells[c];
            cell.Len = 0;
            // A null cell still gets Len 0 and I 0, so no stale value is left in it.
            if (bde_column_is_null(FStmt, c)) {
                cell.K = Cell::Null;
                cell.I = 0;
                continue;
            }
            switch (types[static_cast<std::size_t>(c)]) {
                case BDE_COL_TEXT:
                case BDE_COL_MEMO: {
                    const char* text = bde_column_text(FStmt, c);
                    // The length is taken with strlen, so the cell holds the text up to its first
                    // NUL.
                    const std::size_t len = text ? std::strlen(text) : 0;
                    cell.K = Cell::Text;
                    cell.P = StoreBytes_(text, len);
                    cell.Len = static_cast<std::uint32_t>(len);
                    break;
                }
                case BDE_COL_INTEGER:
                    // Integer columns are read as int64 but marked Int32, as their TIntegerField
                    // expects.
                    cell.K = Cell::Int32;
                    cell.I = bde_column_int64(FStmt, c);
                    break;
                case BDE_COL_LARGEINT:
                    cell.K = Cell::Int64;
                    cell.I = bde_column_int64(FStmt, c);
                    break;
                case BDE_COL_DATETIME:
                    cell.K = Cell::DateTime;
                    cell.D = bde_column_datetime(FStmt, c);
                    break;
                case BDE_COL_BLOB: {
                    int size = 0;
                    const void* data = bde_column_blob(FStmt, c, &size);
                    // A null pointer or a size of zero or less stores zero bytes.
                    const std::size_t len = data && size > 0 ? static_cast<std::size_t>(size) : 0;
                    cell.K = Cell::Bytes;
                    cell.P = StoreBytes_(data, len);
                    cell.Len = static_cast<std::uint32_t>(len);
                    break;
                }
                case BDE_COL_NUMBER:
                default:
                    cell.K = Cell::Double;
                    cell.D = bde_column_double(FStmt, c);
                    break;
            }
        }
        AddFetchedRecord_(cells);
        rc = bde_step(FStmt);
    }
    if (rc == BDE_ERROR) RaiseEngineError(bde_stmt_conn(FStmt));
}

void TQuery::InternalClose() {
    // The statement survives Close only when prepared explicitly; with no statement at all, the
    // database link is still dropped.
    if (FPreparedByOpen || !FStmt) {
        ReleaseStatement();
        CloseDatabase();
    }
}

void TQuery::ExecSQL() {
    // ExecSQL runs only while closed.
    CheckInactive();
    const bool wasPrepared = Prepared();
    // A statement not prepared beforehand is released with its database on every exit, exceptions
    // included; an explicitly prepared one is kept.
    const ScopeExit release([this, wasPrepared] {
        if (wasPrepared) return;
        ReleaseStatement();
        CloseDatabase();
    });
    PrepareStatement();
    BindParams();
    const int rc = bde_execute(FStmt);
    if (rc == BDE_ERROR) RaiseEngineError(bde_stmt_conn(FStmt));
    // The count is updated only after a run without error.
    FRowsAffected = static_cast<int>(bde_rows_affected(FStmt));
}

namespace {

// A value of the row a statement stands on, as the data set keeps one of its type.
Variant ColumnValue(bde_stmt* stmt, int c) {
    // Unlike InternalOpen's cells, the type is asked of the engine for each value read.
    if (bde_column_is_null(stmt, c)) return Variant::Null();
    switch (bde_column_type(stmt, c)) {
        case BDE_COL_TEXT:
        case BDE_COL_MEMO: {
            const char* text = bde_column_text(stmt, c);
            return Variant(std::string(text ? text : ""));
        }
        case BDE_COL_INTEGER: return Variant(static_cast<int>(bde_column_int64(stmt, c)));
        case BDE_COL_LARGEINT: return Variant(static_cast<long long>(bde_column_int64(stmt, c)));
        case BDE_COL_DATETIME: return Variant(TDateTime(bde_column_datetime(stmt, c)));
        case BDE_COL_BLOB: {
            int size = 0;
            const auto* data = static_cast<const unsigned char*>(bde_column_blob(stmt, c, &size));
            return Variant(TBytes(data, data + (data && size > 0 ? size : 0)));
        }
        default: return Variant(bde_column_double(stmt, c));
    }
}

// Key values compare as numbers when both are, else as text; a null matches nothing.
bool SameKey(const Variant& a, const Variant& b) {
    if (IsNullish(a) || IsNullish(b)) return false;
    // Example: 1 and 1.0 match as numbers; a text "01" against 1 compares as text and does not
    // match.
    if (a.IsNumeric() && b.IsNumeric()) return a.AsFloat() == b.AsFloat();
    return a.AsString() == b.AsString();
}

}  // namespace

void TQuery::RefreshRecord(const std::string& statement) {
    CheckActive();
    Record* record = CurrentRecord_();
    // Refreshing happens only while browsing a current row with an update object; otherwise it
    // returns quietly.
    if (State() != dsBrowse || !record || !UpdateObject()) return;
    std::vector<int> keys;
    // Key fields are those the modify statement names as OLD_ parameters, e.g. ":OLD_ID" picks
    // field ID; names of four characters or fewer and names without a field are skipped.
    for (const std::string& name : TParams::ParseSQL(UpdateObject()->ModifySQL()->Text()))
        if (name.size() > 4 && UpperCase(name.substr(0, 4)) == "OLD_")
            if (const TField* f = FindField(name.substr(4))) keys.push_back(f->Index());
    if (keys.empty()) return;
    // A statement of its own: the rows read stay as they are.
    const std::string text = statement.empty() ? Text() : statement;
    bde_stmt* stmt = nullptr;
    bde_conn* conn = OpenDatabase()->Handle();
    if (bde_prepare_text(conn, text.data(), static_cast<int64_t>(text.size()), &stmt) != BDE_OK) {
        if (stmt) bde_finalize(stmt);
        RaiseEngineError(conn);
    }
    const ScopeExit finalize([stmt] { bde_finalize(stmt); });
    // The query's own parameters are bound to this separate statement.
    BindParamsTo(stmt);
    // Columns are matched to fields by position, up to the smaller of the two counts.
    const int columns = std::min(bde_column_count(stmt), FieldCount());
    int rc = bde_execute(stmt);
    for (; rc == BDE_ROW; rc = bde_step(stmt)) {
        bool match = true;
        // A key outside the compared columns or a null key fails the match, so such a row is never
        // replaced.
        for (int k : keys) match = match && k < columns && SameKey(ColumnValue(stmt, k), RecordValue_(*record, k));
        if (!match) continue;
        // Fields beyond the result's columns become null; the row's Old values are dropped, so it
        // counts as read afresh, and its status is left as it was.
        std::vector<Variant> values(static_cast<std::size_t>(FieldCount()), Variant::Null());
        for (int c = 0; c < columns; ++c) values[static_cast<std::size_t>(c)] = ColumnValue(stmt, c);
        record->Values() = std::move(values);
        if (!std::as_const(*record).Old().empty()) record->Old().clear();
        DataEvent(deDataSetChange);
        return;
    }
    // With no matching row the record is left unchanged.
    if (rc == BDE_ERROR) RaiseEngineError(conn);
}

// ---- TUpdateSQL -------------------------------------------------------------------------------

TUpdateSQL::TUpdateSQL(TComponent* AOwner) : TComponent(AOwner) {
    // One SQL list per update kind, indexed by TUpdateKind.
    for (auto& sql : FSQL) sql = std::make_unique<TStringList>();
}

TUpdateSQL::~TUpdateSQL() {
    // The data set is detached first; that already clears FDataSet, making the call below a no-op
    // in that case.
    if (FDataSet && FDataSet->UpdateObject() == this) FDataSet->SetUpdateObject(nullptr);
    SetDataSet(nullptr);
}

void TUpdateSQL::SetDataSet(TBDEDataSet* value) {
    if (value == FDataSet) return;
    TBDEDataSet* old = std::exchange(FDataSet, value);
    // The notification stays while the old data set still names this as its update object.
    if (old && old->UpdateObject() != this) RemoveFreeNotification(old);
    // Only the new data set gains a notification here; the old one loses it as the comment above
    // says.
    if (value) FreeNotification(value);
}

void TUpdateSQL::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

std::string TUpdateSQL::ErrorText(const std::string& message) const {
    // Example: a component named Upd1 reports "Upd1: Update failed"; an unnamed one reports the
    // bare message.
    return Name().empty() ? message : Name() + ": " + message;
}

void TUpdateSQL::Apply(TUpdateKind kind) {
    if (!FDataSet) throw EDatabaseError(ErrorText("No data set"));
    // Apply writes the data set's current row at once, through the same path as the cached apply.
    const TDataSet::Record* record = FDataSet->CurrentRecord_();
    if (!record) FDataSet->Error_("Cannot perform this operation on an empty dataset");
    ApplyRecord_(*record, kind);
}

namespace {

// What the check of a modify or delete statement reads of it: the table it writes, the columns a
// modify statement sets, and where its WHERE clause begins (npos without one).
struct StatementShape {
    // As written in the statement, qualified or quoted, used as-is in the check's SELECT.
    std::string Table;
    std::vector<std::string> SetColumns;  // of an insert: the columns it lists
    std::vector<bool> SetPlain;           // the column takes its own parameter as it stands
    // When set, the offset just past the WHERE keyword, so the text from there is the condition.
    std::size_t Where = std::string::npos;
};

// The statement is split into words with their nesting depth, then read as INSERT, UPDATE or
// DELETE; any other statement gives an empty shape.
StatementShape ReadShape(const std::string& sql) {
    struct Word {
        std::string Text;
        std::size_t End;
        int Depth;
    };
    std::vector<Word> words;
    int depth = 0;
    for (const TSqlSegment& segment : SqlSegments(sql)) {
        // Comments are dropped; other non-code segments, such as quoted text, stand as one word
        // each.
        if (segment.Kind == TSqlSegmentKind::LineComment || segment.Kind == TSqlSegmentKind::BlockComment) continue;
        if (segment.Kind != TSqlSegmentKind::Code) {
            words.push_back({std::string(segment.Text(sql)), segment.End, depth});
            continue;
        }
        for (std::size_t i = segment.Begin; i < segment.End;) {
            const auto c = static_cast<unsigned char>(sql[i]);
            std::size_t j = i + 1;
            // A word starting with a name character or ':' runs on through name characters and
            // dots, so "T.COL" and ":OLD_ID" are one word each.
            if (IsSqlNameChar(c) || c == ':') {
                while (j < segment.End && (IsSqlNameChar(static_cast<unsigned char>(sql[j])) || sql[j] == '.')) ++j;
            } else if (c == ')') {
                // A ')' is recorded at the depth outside it and a '(' before the depth rises, so
                // both parentheses sit at the depth of what surrounds them.
                --depth;
            } else if (c != '(' && c != ',') {
                // Operators such as '=' or '+' leave no word, e.g. "A = :A + 1" gives the words A,
                // :A and 1.
                i = j;  // blanks and operators
                continue;
            }
            words.push_back({sql.substr(i, j - i), j, depth});
            if (c == '(') ++depth;
            i = j;
        }
    }
    StatementShape shape;
    auto is = [&](std::size_t i, const char* word) {
        return i < words.size() && words[i].Depth == 0 && SameText(words[i].Text, word);
    };
    auto unqualified = [](const std::string& column) {
        const std::size_t dot = column.rfind('.');
        return dot == std::string::npos ? column : column.substr(dot + 1);
    };
    // An insert needs at least INSERT, INTO, table and one more word.
    if (is(0, "INSERT") && is(1, "INTO") && words.size() > 3) {
        shape.Table = words[2].Text;
        std::size_t at = 3;
        // A column list is read only when '(' directly follows the table name.
        if (is(at, "("))
            for (++at; at < words.size() && !is(at, ")"); ++at)
                if (words[at].Text != ",") shape.SetColumns.push_back(unqualified(words[at].Text));
        // Each value is one run of words between commas of the VALUES list.
        std::vector<std::vector<std::string>> values;
        while (at < words.size() && !is(at, "VALUES")) ++at;
        if (is(at, "VALUES") && is(at + 1, "(")) {
            values.emplace_back();
            for (at += 2; at < words.size() && !is(at, ")"); ++at) {
                // Only commas at depth 1 separate values, so "f(:A, :B)" stays one value.
                if (words[at].Depth == 1 && words[at].Text == ",") values.emplace_back();
                else values.back().push_back(words[at].Text);
            }
        }
        // Example: "INSERT INTO T (A, B) VALUES (:A, UPPER(:B))" makes A plain and B not; when the
        // value count differs from the column count, no column is plain.
        for (std::size_t i = 0; i < shape.SetColumns.size(); ++i)
            shape.SetPlain.push_back(values.size() == shape.SetColumns.size() && values[i].size() == 1 &&
                                     SameText(values[i][0], ":" + shape.SetColumns[i]));
        return shape;
    }
    std::size_t at = 0;
    const bool update = is(0, "UPDATE");
    if (!update && !is(0, "DELETE")) return shape;
    // "DELETE FROM T" and "DELETE T" both take T, as does "UPDATE T".
    at = update || !is(1, "FROM") ? 1 : 2;
    if (at >= words.size()) return shape;
    shape.Table = words[at].Text;
    for (++at; at < words.size() && !is(at, "WHERE"); ++at) {
        // Each SET or depth-0 comma before WHERE is followed by a column name.
        if (update && (is(at, "SET") || is(at, ",")) && at + 1 < words.size()) {
            const std::string column = unqualified(words[at + 1].Text);
            shape.SetColumns.push_back(column);
            // Example: in "SET A = :A, B = :B + 1" A is plain, while B is not because the word 1
            // follows :B.
            shape.SetPlain.push_back(at + 2 < words.size() && SameText(words[at + 2].Text, ":" + column) &&
                                     (at + 3 == words.size() || is(at + 3, ",") || is(at + 3, "WHERE")));
        }
    }
    // Without a WHERE word at depth 0, Where stays npos.
    if (at < words.size()) shape.Where = words[at].End;
    return shape;
}

// A stored value and a value as read are the same: both null (an empty text is null), the same
// number or date, else the same text.
bool SameStored(const Variant& a, const Variant& b) {
    if (IsNullish(a) || IsNullish(b)) return IsNullish(a) && IsNullish(b);
    // A date against anything compares as a float.
    const bool dates = a.Type() == varDate || b.Type() == varDate;
    if (dates || (a.IsNumeric() && b.IsNumeric())) return a.AsFloat() == b.AsFloat();
    // A byte array matches only another byte array with the same bytes.
    if (a.IsArray() || b.IsArray()) return a.IsArray() && b.IsArray() && a.AsBytes() == b.AsBytes();
    return a.AsString() == b.AsString();
}

}  // namespace

// Run when another user's change refused a save: the row takes what the database now holds as its
// baseline.
void TBDEDataSet::TakeStoredValues_(const Record& record, const std::vector<std::pair<int, Variant>>& stored) {
    auto it = std::find(FAll.begin(), FAll.end(), &record);
    if (it == FAll.end()) return;
    Record& r = **it;
    if (r.Values().empty()) r.Values() = RecordValues_(r);
    // Without Old, the row's current values become its Old first, so they can be compared column
    // by column.
    if (std::as_const(r).Old().empty()) r.Old() = r.Values();
    for (const auto& [index, value] : stored) {
        const auto i = static_cast<std::size_t>(index);
        if (i >= r.Values().size() || i >= r.Old().size()) continue;
        // Example: a column read as "a" and untouched, now "b" in the database, becomes "b" in
        // both; if the user typed "c", Values keeps "c" and Old becomes "b".
        if (SameStored(r.Values()[i], r.Old()[i])) r.Values()[i] = value;  // this row left it as read
        r.Old()[i] = value;
    }
    DataEvent(deDataSetChange);
}

void TUpdateSQL::BindRow(TQuery& q, const TDataSet::Record& record, TUpdateKind kind, const StoredValues* stored,
                         bool written) const {
    auto* ds = dynamic_cast<TDBDataSet*>(FDataSet);
    // Each parameter of q takes a value from the record: OLD_X the value of field X before the
    // change, any other name the current value of its field.
    for (int i = 0; i < q.Params()->Count(); ++i) {
        TParam* p = q.Params()->Items(i);
        const bool old = p->Name().size() > 4 && SameText(p->Name().substr(0, 4), "OLD_");
        TField* field = ds->FindField(old ? p->Name().substr(4) : p->Name());
        if (!field) continue;  // left without a value: the run names it
        const auto index = static_cast<std::size_t>(field->Index());
        Variant value;
        // With written set, OLD_ parameters take the current values too, since the row now holds
        // them.
        if (!old || written) value = ds->RecordValue_(record, field->Index());
        else if (record.Status == usInserted || kind == ukInsert) value = Variant::Null();
        else value = record.Old().empty() ? ds->RecordValue_(record, field->Index()) : record.Old()[index];
        // A stored value read by the check replaces the new value of its column, so that column is
        // written as stored.
        if (!old && stored)
            for (const auto& [at, now] : *stored)
                if (at == field->Index()) value = now;
        // The parameter takes the field's type, so the binding follows the field rather than the
        // value.
        p->SetDataType(field->DataType());
        p->SetValue(value);
    }
}

const TUpdateSQL::Shape& TUpdateSQL::ShapeOf(TUpdateKind kind) const {
    Shape& shape = FShapes[kind];
    std::string text = FSQL[kind]->Text();
    // The shape is kept per kind and read again only when the text changes; an empty text is read
    // each time.
    if (text != shape.Text || shape.Text.empty()) {
        StatementShape read = ReadShape(text);
        shape = Shape{std::move(text), std::move(read.Table), std::move(read.SetColumns), std::move(read.SetPlain),
                      read.Where};
    }
    return shape;
}

// Example: modify text "UPDATE T SET A = :A WHERE ID = :OLD_ID" with field A gives "SELECT A FROM
// T WHERE ID = :OLD_ID"; with no fields, "SELECT 1" only tests that the row exists.
TQuery& TUpdateSQL::StoredRowRead(TUpdateKind kind, const Shape& shape, const std::vector<int>& fields) const {
    auto* ds = dynamic_cast<TDBDataSet*>(FDataSet);
    std::string list;
    for (const int index : fields) list += (list.empty() ? "" : ", ") + ds->Fields()->Fields(index)->FieldName();
    // Kept prepared between saves while its text and database stay: a save then costs one
    // execution of it.
    const std::string select = "SELECT " + (list.empty() ? std::string("1") : list) + " FROM " + shape.Table +
                               " WHERE " + shape.Text.substr(shape.Where);
    std::unique_ptr<TQuery>& check = FChecks[kind];
    // The check query is rebuilt when the database or the text differs from the last one.
    if (!check || check->DatabaseName() != ds->DatabaseName() || check->Text() != select) {
        check = std::make_unique<TQuery>();
        check->SetDatabaseName(ds->DatabaseName());
        check->SQL()->Add(select);
        check->Prepare();
    }
    // Being prepared explicitly, the statement survives this Close and the caller's next Open
    // reruns it.
    check->Close();
    return *check;
}

std::vector<int> TUpdateSQL::FieldsOf(const std::vector<std::string>& columns) const {
    std::vector<int> fields;
    for (const std::string& column : columns) {
        const TField* field = FDataSet->FindField(column);
        // Columns without a field are skipped and a field named twice is listed once, in order of
        // first mention.
        if (field && std::find(fields.begin(), fields.end(), field->Index()) == fields.end())
            fields.push_back(field->Index());
    }
    return fields;
}

void TUpdateSQL::CheckStoredRow(const TDataSet::Record& record, TUpdateKind kind, StoredValues& keep) const {
    const TUpdateMode mode = FDataSet->UpdateMode();
    // Key-only mode, inserts and rows inserted in the cache are never checked against the stored
    // row.
    if (mode == upWhereKeyOnly || kind == ukInsert || record.Status == usInserted) return;
    auto* ds = dynamic_cast<TDBDataSet*>(FDataSet);
    const Shape& shape = ShapeOf(kind);
    if (shape.Table.empty() || shape.Where == std::string::npos) return;  // no one row to find
    std::vector<std::string> columns;
    // A modify compares the columns it sets; a delete under upWhereAll compares what the modify
    // statement sets on the same table; a delete under upWhereChanged compares none and only needs
    // the row to exist.
    if (kind == ukModify) columns = shape.SetColumns;
    else if (mode == upWhereAll) {
        const Shape& modify = ShapeOf(ukModify);
        if (SameText(modify.Table, shape.Table)) columns = modify.SetColumns;
    }
    auto old = [&](int index) {
        const auto i = static_cast<std::size_t>(index);
        // The value before the change, or the current value when the row has no Old or the index
        // is past it.
        return record.Old().empty() || i >= record.Old().size() ? ds->RecordValue_(record, index) : record.Old()[i];
    };
    // With upWhereChanged a column this row left, set from its own parameter, is written as
    // stored, so another user's change to it stays; any other difference refuses the save.
    auto plainAndLeft = [&](int index) {
        if (mode != upWhereChanged || kind != ukModify) return false;
        if (!SameStored(ds->RecordValue_(record, index), old(index))) return false;
        const std::string& name = ds->Fields()->Fields(index)->FieldName();
        for (std::size_t i = 0; i < shape.SetColumns.size(); ++i)
            if (SameText(shape.SetColumns[i], name) && !shape.SetPlain[i]) return false;
        return true;
    };
    const std::vector<int> compared = FieldsOf(columns);
    TQuery& q = StoredRowRead(kind, shape, compared);
    BindRow(q, record, kind);
    q.Open();
    const ScopeExit done([&q] { q.Close(); });
    const std::string row = "(the row of " + UpperCase(shape.Table) + " was ";
    // No row found by the statement's own WHERE raises error 8177 as a row deleted by another
    // user.
    if (q.Eof())
        throw EDBEngineError(
            {8177, "ORA-08177: can't serialize access for this transaction " + row + "deleted by another user)"});
    StoredValues stored;
    bool changed = false;
    for (std::size_t i = 0; i < compared.size(); ++i) {
        Variant now = q.Fields()->Fields(static_cast<int>(i))->Value();
        // Example under upWhereChanged: a modify setting A = :A and B = :B, where this row changed
        // B and another user set A to 7, keeps A at 7 and writes B; had the other user changed B,
        // the save would be refused.
        if (!SameStored(now, old(compared[i]))) {
            if (plainAndLeft(compared[i])) keep.emplace_back(compared[i], now);
            else changed = true;
        }
        stored.emplace_back(compared[i], std::move(now));
    }
    if (!changed) return;
    // Only a cached modified row takes the values read before the error, so a retry compares
    // against them.
    if (FDataSet->CachedUpdates() && record.Status == usModified) FDataSet->TakeStoredValues_(record, stored);
    throw EDBEngineError(
        {8177, "ORA-08177: can't serialize access for this transaction " + row + "changed by another user)"});
}

void TUpdateSQL::ReadWrittenRow(const TDataSet::Record& record, TUpdateKind kind, StoredValues kept) const {
    // Deletes leave nothing to read, and key-only mode keeps no baseline.
    if (kind == ukDelete || FDataSet->UpdateMode() == upWhereKeyOnly) return;
    // Even after an insert, the row is found through the modify statement's WHERE, and only when
    // both write the same table.
    const Shape& modify = ShapeOf(ukModify);
    if (modify.Table.empty() || modify.Where == std::string::npos) return;
    const Shape& written = ShapeOf(kind);
    if (!SameText(written.Table, modify.Table)) return;
    const std::vector<int> fields = FieldsOf(modify.SetColumns);
    // A column written from its own parameter holds what the row holds: no read is needed
    // unless some other one was written through an expression, a default or not at all.
    bool asHeld = true;
    for (const int index : fields) {
        const std::string& name = FDataSet->Fields()->Fields(index)->FieldName();
        bool plain = false;
        for (std::size_t i = 0; i < written.SetColumns.size(); ++i)
            if (SameText(written.SetColumns[i], name)) plain = written.SetPlain[i];
        asHeld = asHeld && plain;
    }
    // Example: a modify setting A = :A and B = UPPER(:B) makes B not plain, so the row is read
    // back; when every column is plain, only the kept values are recorded.
    if (asHeld || fields.empty()) {
        if (!kept.empty()) FDataSet->Written_(record, std::move(kept));
        return;
    }
    // The modify statement's WHERE, with the row's key as just written.
    TQuery& q = StoredRowRead(ukModify, modify, fields);
    // With written set, the OLD_ key parameters take the key as just written.
    BindRow(q, record, kind, nullptr, true);
    q.Open();
    const ScopeExit done([&q] { q.Close(); });
    if (q.Eof()) {  // not found by that key: the next save's check says so
        if (!kept.empty()) FDataSet->Written_(record, std::move(kept));
        return;
    }
    StoredValues stored;
    for (std::size_t i = 0; i < fields.size(); ++i)
        stored.emplace_back(fields[i], q.Fields()->Fields(static_cast<int>(i))->Value());
    // Every compared column is recorded, not only those that differ.
    FDataSet->Written_(record, std::move(stored));
}

void TUpdateSQL::ApplyRecord_(const TDataSet::Record& record, TUpdateKind kind) {
    const TStringList& sql = *FSQL[kind];
    // A kind with no statement returns before any check, write or read-back.
    if (Trim(sql.Text()).empty()) return;  // no statement for this change: nothing is written
    auto* ds = dynamic_cast<TDBDataSet*>(FDataSet);
    if (!ds) throw EDatabaseError(ErrorText("No data set"));

    StoredValues keep;
    // The check runs before the write and may throw, leaving the database untouched; keep collects
    // columns to write as stored.
    CheckStoredRow(record, kind, keep);
    // A new query per write: ExecSQL prepares the statement and releases it with its database
    // afterwards.
    TQuery q;
    q.SetDatabaseName(ds->DatabaseName());
    q.SQL()->Assign(sql);
    BindRow(q, record, kind, &keep);
    q.ExecSQL();
    // Zero rows or more than one both fail; the write itself is not undone here.
    if (q.RowsAffected() != 1) throw EDatabaseError(ErrorText("Update failed"));
    // What this row now holds is the next save's baseline, so that saving it again is not
    // refused as another user's change.
    ReadWrittenRow(record, kind, std::move(keep));
}
