/*
** engine: the insides of the C handles. A connection is one SQLite connection (plus, for a
** file database, a second one on the sequence file beside it) with its catalog mirror, its
** cache of translated statements, its transaction state and its session state; and what the
** engine's sources (api, connection, dictionary, execute, routines, functions) offer one
** another. Only the sources of platform/bde see these structures.
*/
#ifndef TAVRO_BDE_SRC_ENGINE_H
#define TAVRO_BDE_SRC_ENGINE_H

#include <sqlite3.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bde.h"
#include "catalog.h"
#include "oratext.h"
#include "sqlstatement.h"
#include "translate.h"

namespace bde {

struct Value {
    bde_type type = BDE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string s;  // text or blob bytes
};

// A translated statement, shared by every bde_stmt prepared from the same text. It keeps one
// idle SQLite statement so that preparing the same text again costs a lookup.
struct Plan {
    std::string text;  // the Oracle text
    Translation tr;
    std::vector<std::string> foldedParams;  // tr.params upper-cased, for binding by name
    int64_t version = 0;
    bool internal = false;   // translated for the server side's own statement (never cached)
    std::string sort, comp;  // the session's NLS_SORT and NLS_COMP it was translated for
    sqlite3_stmt* idle = nullptr;
    Plan() = default;
    Plan(const Plan&) = delete;  // it owns the idle statement
    Plan& operator=(const Plan&) = delete;
    ~Plan() {
        if (idle) sqlite3_finalize(idle);
    }
};

// The translated statements of a connection by their text, at most `limit` of them: once full,
// the one used least recently goes.
class PlanCache {
public:
    explicit PlanCache(size_t limit) : limit_(limit) {}
    // The plan of a text, then the most recently used; null when absent.
    std::shared_ptr<Plan> find(const std::string& text);
    // Keeps a plan (replacing one of the same text) as the most recently used.
    void put(std::shared_ptr<Plan> plan);
    void clear() {
        index_.clear();
        order_.clear();
    }
    size_t size() const { return order_.size(); }
    // Most recently used first.
    const std::list<std::shared_ptr<Plan>>& plans() const { return order_; }

private:
    size_t limit_;
    std::list<std::shared_ptr<Plan>> order_;
    // keys are views of the plans' own texts, which never change
    std::unordered_map<std::string_view, std::list<std::shared_ptr<Plan>>::iterator> index_;
};

// Sequence values are exact 64-bit integers; `exhausted` once the last value of the range
// has been handed out (the next one would not fit).
struct Sequence {
    int64_t next = 1, increment = 1, minValue = 0, maxValue = 0;
    bool hasMin = false, hasMax = false, exhausted = false;
    bool cycle = false;  // past its limit it starts again at the other
    int64_t cache = 20;  // the values a session takes at once (of a file database)
};

// The values of a file database's sequence that this session took from the sequence file in
// one write and hands out one by one (Oracle's sequence cache: never reused, gaps allowed).
struct SequenceBlock {
    int64_t next = 0, increment = 1;
    int64_t left = 0;
};

// The NEXTVAL of a sequence for the row being made: each place a statement names it is numbered,
// and a place met again starts the next row (Oracle increments a sequence once per row).
struct RowSequence {
    int64_t run = -1;       // the execution it belongs to
    std::vector<bool> met;  // the places that have read the value
    int64_t value = 0;
};

// ---- between the engine's sources --------------------------------------------------------
// Failures are thrown as OraError; api.cpp makes them the connection's last error.

// The process-wide settings of the server side (api.cpp).
struct ServerHooks {
    double clockOffset = 0;
    bool clockFixed = false;
    double clockAt = 0;
    bde_login_fn login = nullptr;
    void* loginCtx = nullptr;
    bde_role_fn role = nullptr;
    void* roleCtx = nullptr;
};
ServerHooks& serverHooks();

// Connections and transactions (connection.cpp). openConnection fills a connection whose
// path, user, schema and kind are set; on failure the caller closes its databases.
void openConnection(bde_conn* c, const char* password);
void closeDatabases(bde_conn* c);
void endTransaction(bde_conn* c, const char* verb);  // "COMMIT" or "ROLLBACK"
// The transaction of bde_start_structure_change: DDL and DML in one SQLite transaction.
void startStructureChange(bde_conn* c);
void exec(bde_conn* c, const std::string& sql);
// A file database still the file this session opened at its path, else ORA-01116 naming it.
void checkFileInPlace(bde_conn* c);
// The error of a fault of the files (read-only, full, size limit, damaged, I/O) naming the file;
// returns when rc is none of those.
void raiseFileFault(bde_conn* c, int rc);

// The dictionary and its DDL (dictionary.cpp).
extern const char* const kSchemaSql;  // the dictionary's tables of a new database
void loadCatalog(bde_conn* c);
void refreshCatalog(bde_conn* c);  // another session's committed DDL
void runDdl(bde_conn* c, const Stmt& st, const std::string& sql);
std::string colText(sqlite3_stmt* st, int i);
// ORA-04063 when `sql` failed to prepare because a view it reads lost its table or column (ddl.cpp).
void raiseBrokenView(bde_conn* c, const std::string& sql);
[[noreturn]] void raiseSqlite(bde_conn* c, int rc, const std::string& targetSchema, const std::string& targetName,
                              bool update);
// The foreign key a DML statement that SQLite refused for one broke, as Oracle's ORA-02291 or
// ORA-02292 naming it (st: the statement, reset, with its values bound).
[[noreturn]] void raiseForeignKey(bde_conn* c, sqlite3_stmt* st, const std::string& tSchema, const std::string& tName,
                                  SK kind);
std::string orphanSql(const bde_conn* c, const CatObject& child, const CatConstraint& k);
// ORA-02291 naming the first foreign key that a row of the database breaks, if any.
void checkForeignKeys(bde_conn* c);
// A failure on the sequence file of a file database (rc: SQLite's extended code).
[[noreturn]] void raiseSequenceFile(bde_conn* c, int rc);

// Statements (execute.cpp).
struct ChangeScope;  // a statement's or block's savepoint, opened by its first change
bde_stmt* prepareStatement(bde_conn* conn, const std::string& text);
void executeStatement(bde_stmt* stmt);
void finalizeStatement(bde_stmt* stmt);  // gives its SQLite statement back to the plan
void finalizeSteps(bde_stmt* s);         // the statements of its block steps and call arguments
sqlite3_stmt* prepareSql(bde_conn* c, const std::string& sql);
void bindAll(bde_stmt* s, sqlite3_stmt* st);

// Calls of server routines in blocks (routines.cpp).
void runCall(bde_stmt* s, size_t stepIndex, const Step& step);
std::string atLine(int line);  // "\nORA-06512: at line N"

// The SQL functions of the translated statements (functions.cpp).
void registerFunctions(sqlite3* db, bde_conn* conn);
// LISTAGG, KEEP, MEDIAN, VARIANCE and STDDEV (aggregates.cpp), registered with them.
void registerAggregates(sqlite3* db, bde_conn* conn);
void registerNavigation(sqlite3* db, bde_conn* conn);  // navigation.cpp
// An interval as Oracle shows it: days as '+01 02:30:00.000000', months as '+01-06'.
std::string intervalText(double v, bool yearMonth);

}  // namespace bde

struct bde_conn {
    sqlite3* db = nullptr;
    sqlite3* seqdb = nullptr;  // sequences of a file database, outside its transactions
    std::string path, user, schema;
    bool memory = false;
    uint64_t fileDev = 0, fileIno = 0;  // the file opened at path (0, 0: not known)
    bool internal = false;              // the server side's own statements run: SYS's private objects are seen
    int errcode = 0;
    std::string errmsg;
    // transactions
    bool explicitTxn = false;           // bde_start_transaction ... commit/rollback
    bool pending = false;               // changes not yet committed
    bool structure = false;             // bde_start_structure_change: DDL commits nothing until the end
    bool structureDdl = false;          // DDL ran in it: a rollback reads the dictionary again
    bde::ChangeScope* scope = nullptr;  // the innermost statement or block running, if any
    int64_t epoch = 0;                  // counts commits and rollbacks: savepoints of an older epoch are gone
    int spCounter = 0;
    // SAVEPOINT name: its SQLite savepoint ("" when set outside a transaction: its start), the
    // number it took from spCounter, whether changes were pending then; of this epoch only
    struct UserSavepoint {
        std::string name, sp;
        int seq = 0;
        bool pending = false;
        int64_t epoch = 0;
    };
    std::vector<UserSavepoint> savepoints;
    // dictionary and statement cache
    bde::Catalog cat;
    int64_t dataVersion = -1;
    std::unique_ptr<bde::SqlStatement> dataVersionStmt;  // PRAGMA data_version, while open
    bde::PlanCache cache{512};
    // session
    std::map<std::string, bde::Sequence> memSequences;  // :memory: databases keep them here
    std::map<std::string, int64_t> currval;
    std::map<std::string, bde::SequenceBlock> seqBlocks;
    std::map<std::string, bde::RowSequence> rowSequences;
    int64_t runs = 0;  // executions of statements, for rowSequences
    bde::Nls nls;      // ALTER SESSION SET NLS_...
    bde_trace_fn trace = nullptr;
    void* traceUser = nullptr;
    std::map<std::string, std::pair<void*, void (*)(void*)>> sessionState;
    std::set<bde_stmt*> stmts;
    // an error raised inside a SQL function (a server routine or a conversion), kept in full
    int fnErrCode = 0;
    std::string fnErrMsg;
    int callDepth = 0;

    // The session's NLS settings, as SYS_CONTEXT and the conversions read them.
    const bde::Nls& sessionNls() const { return nls; }
    std::string nlsValue(std::string_view name) const { return bde::nlsParameter(nls, name); }

    void setError(int code, const std::string& msg) {
        errcode = code;
        errmsg = msg;
    }
    void clearError() {
        errcode = 0;
        errmsg.clear();
    }
};

struct bde_stmt {
    bde_conn* conn = nullptr;  // null once the connection is closed
    std::shared_ptr<bde::Plan> plan;
    sqlite3_stmt* st = nullptr;            // queries and DML
    std::vector<sqlite3_stmt*> stepStmts;  // blocks: one per DML step, prepared on first use
    std::vector<sqlite3_stmt*> argStmts;   // blocks: argument queries of calls
    std::vector<bde::Value> binds;
    std::vector<bool> bound;
    int64_t rows = 0;
    int columns = 0;      // of the plan's result, for the readers of values
    bool hasRow = false;  // only with a SQLite statement
    bool active = false;  // a query is being stepped
    std::vector<std::string> textBuf;
};

struct bde_call {
    bde_conn* conn = nullptr;
    std::vector<bde::Value> args;
    bde::Value result;
    bool raised = false;
    int code = 0;
    std::string message;
};

#endif  // TAVRO_BDE_SRC_ENGINE_H
