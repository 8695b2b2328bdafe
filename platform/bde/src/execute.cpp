/*
** execute: running prepared statements. The translation of a text is kept per connection (a
** bounded cache by text, each entry valid for one version of the dictionary) with one idle
** SQLite statement, so preparing the same text again costs a lookup; a statement whose
** dictionary changed is translated again before it runs. Queries and DML run on SQLite with
** the bound values; every statement or block that writes runs inside a savepoint opened by
** its first change, so a failure undoes only its own work and one that writes nothing takes no
** write lock; blocks run their steps one after another. Offers the engine's sources
** prepareStatement, executeStatement, finalizeStatement, prepareSql and bindAll (engine.h);
** the savepoints are this file's own.
*/
#include <algorithm>
#include <memory>
#include <utility>

#include "collation.h"
#include "engine.h"
#include "oratext.h"
#include "rtl/ScopeExit.h"

namespace bde {

// Statement-level atomicity: a savepoint around one statement or block, opened by its first
// change, so that a statement or block that writes nothing takes no write lock (naming a screen
// never waits for another session's pending change). A change made by a routine that a block
// calls opens the block's savepoint first. A commit inside the block (a new epoch) ends it;
// later changes open a new one. A scope that begins the transaction itself needs no savepoint:
// undoing its work is rolling the transaction back.
struct ChangeScope {
    bde_conn* c;
    ChangeScope* outer;  // the statement or block this one runs inside, if any
    std::string sp;      // its SQLite savepoint; empty when it began the transaction
    int64_t epoch = -1;
    bool opened = false, began = false, pendingBefore = false;
    int64_t changesBefore = 0;
    explicit ChangeScope(bde_conn* conn) : c(conn), outer(conn->scope) { c->scope = this; }
    ~ChangeScope() { c->scope = outer; }
    ChangeScope(const ChangeScope&) = delete;
    ChangeScope& operator=(const ChangeScope&) = delete;
    bool live() const { return opened && epoch == c->epoch; }
    // A ROLLBACK TO a savepoint set before this scope's own took that one with it.
    void lostTo(int seq) {
        if (live() && seq < spSeq) close();
    }
    int spSeq = 0;
    void open() {
        if (live()) return;
        if (outer) outer->open();
        began = false;
        pendingBefore = c->pending;
        spSeq = ++c->spCounter;
        if (sqlite3_get_autocommit(c->db)) {
            exec(c, "BEGIN IMMEDIATE");
            began = true;
        } else {
            sp = "bde_sp" + std::to_string(spSeq);
            exec(c, "SAVEPOINT " + sp);
        }
        opened = true;
        epoch = c->epoch;
        changesBefore = sqlite3_total_changes64(c->db);
    }
    void success() {
        if (!live()) return;
        bool changed = sqlite3_total_changes64(c->db) > changesBefore;
        const std::string name = close();
        if (!name.empty()) exec(c, "RELEASE " + name);
        if (changed) {
            c->pending = true;
        } else if (began) {
            // nothing to keep: end the transaction, which frees the write lock for other sessions
            exec(c, "COMMIT");
            c->pending = false;
        }
    }
    void failure() {
        if (!live()) return;
        const std::string name = close();
        if (!name.empty()) {
            sqlite3_exec(c->db, ("ROLLBACK TO " + name).c_str(), nullptr, nullptr, nullptr);
            sqlite3_exec(c->db, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
        }
        c->pending = pendingBefore;
        if (began) {
            sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
            c->pending = false;
        }
    }

private:
    // No longer open; gives back the savepoint's name.
    std::string close() {
        opened = false;
        return std::exchange(sp, std::string());
    }
};

namespace {

// The statement log never shows the password of SET ROLE ... IDENTIFIED BY.
std::string maskPassword(const std::string& sql) {
    std::string out = sql;
    try {
        std::vector<Token> t = tokenize(sql);
        for (size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i].kind == TK::Ident && t[i].text == "IDENTIFIED" && t[i + 1].kind == TK::Ident &&
                t[i + 1].text == "BY" && i + 2 < t.size() && t[i + 2].kind != TK::End) {
                // an unquoted password may begin with a digit and then spans several tokens
                size_t pos = t[i + 2].pos;
                size_t end = t[i + 2].kind == TK::QIdent ? pos + t[i + 2].len
                                                         : std::max(pos + t[i + 2].len, passwordEnd(sql, pos));
                out.replace(pos, end - pos, "********");
                return out;
            }
        return out;
    } catch (const OraError&) {}
    // Text that does not even tokenize: mask everything after IDENTIFIED BY.
    std::string up = utf8Upper(sql);
    size_t p = up.find("IDENTIFIED");
    if (p != std::string::npos) {
        size_t by = up.find("BY", p + 10);
        if (by != std::string::npos) out = sql.substr(0, by + 2) + " ********";
    }
    return out;
}

bool isDml(SK k) { return k == SK::Insert || k == SK::Update || k == SK::Delete; }

void bindValue(sqlite3_stmt* st, int idx, const Value& v) {
    switch (v.type) {
        case BDE_NULL: sqlite3_bind_null(st, idx); break;
        case BDE_INTEGER: sqlite3_bind_int64(st, idx, v.i); break;
        case BDE_FLOAT:
        case BDE_DATETIME: sqlite3_bind_double(st, idx, v.d); break;
        case BDE_TEXT: sqlite3_bind_text(st, idx, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT); break;
        case BDE_BLOB: sqlite3_bind_blob(st, idx, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT); break;
    }
}

void runDml(bde_stmt* s, sqlite3_stmt* st, const std::string& tSchema, const std::string& tName, SK kind) {
    bde_conn* c = s->conn;
    sqlite3_reset(st);
    bindAll(s, st);
    c->fnErrCode = 0;
    ++c->runs;
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        int ext = sqlite3_extended_errcode(c->db);
        sqlite3_reset(st);
        if (ext == SQLITE_CONSTRAINT_FOREIGNKEY && !c->fnErrCode) raiseForeignKey(c, st, tSchema, tName, kind);
        raiseSqlite(c, ext, tSchema, tName, kind == SK::Update);
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    s->rows += sqlite3_changes64(c->db);
    sqlite3_reset(st);
}

// SAVEPOINT name: a savepoint of the open transaction, or of the one still to begin. A name
// used again moves the savepoint.
void setSavepoint(bde_conn* c, const std::string& name) {
    auto& sps = c->savepoints;
    sps.erase(std::remove_if(sps.begin(), sps.end(),
                             [&](const bde_conn::UserSavepoint& u) { return u.epoch != c->epoch || u.name == name; }),
              sps.end());
    bde_conn::UserSavepoint u;
    u.name = name;
    u.seq = ++c->spCounter;
    u.pending = c->pending;
    u.epoch = c->epoch;
    if (!sqlite3_get_autocommit(c->db)) {
        u.sp = "bde_us" + std::to_string(u.seq);
        exec(c, "SAVEPOINT " + u.sp);
    }
    sps.push_back(std::move(u));
}

// ROLLBACK TO SAVEPOINT name: undoes what followed it, keeps it and forgets the later ones; the
// transaction stays open. Returns the savepoint's number.
int rollbackTo(bde_conn* c, const std::string& name) {
    auto& sps = c->savepoints;
    auto it = std::find_if(sps.rbegin(), sps.rend(),
                           [&](const bde_conn::UserSavepoint& u) { return u.epoch == c->epoch && u.name == name; });
    const std::string never = "savepoint '" + name + "' never established in this session or is invalid";
    if (it == sps.rend()) raise(1086, never);
    const bde_conn::UserSavepoint u = *it;
    if (!u.sp.empty()) {
        if (sqlite3_exec(c->db, ("ROLLBACK TO " + u.sp).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            raise(1086, never);  // undone with the statement that set it
    } else if (!sqlite3_get_autocommit(c->db)) {
        // set before the transaction began: all of it
        if (sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
            raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
    }
    c->pending = u.pending;
    sps.erase(it.base(), sps.end());
    return u.seq;
}

// The steps of a block, a MERGE or an INSERT ALL | FIRST, in one change scope. Errors of a
// block's steps name their line.
void runSteps(bde_stmt* s, bool block) {
    bde_conn* c = s->conn;
    const Translation& tr = s->plan->tr;
    ChangeScope scope(c);
    const ScopeExit undo([&scope] { scope.failure(); });  // nothing left to undo after success()
    auto prepared = [&](size_t i) {
        if (s->stepStmts.size() <= i) s->stepStmts.resize(i + 1, nullptr);
        if (!s->stepStmts[i]) {
            if (tr.steps[i].workTable)
                exec(c, "CREATE TEMP TABLE IF NOT EXISTS bde_merge_rows (r INTEGER PRIMARY KEY)");
            s->stepStmts[i] = prepareSql(c, tr.steps[i].sql);
        }
        return s->stepStmts[i];
    };
    for (size_t i = 0; i < tr.steps.size(); ++i) {
        const Step& step = tr.steps[i];
        try {
            switch (step.kind) {
                case SK::Select: {
                    sqlite3_stmt* st = prepared(i);
                    sqlite3_reset(st);
                    bindAll(s, st);
                    const int rc = sqlite3_step(st);
                    sqlite3_reset(st);
                    if (rc == SQLITE_ROW) raise(step.failCode, step.failText);
                    if (rc != SQLITE_DONE) raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
                    break;
                }
                case SK::Insert:
                case SK::Update:
                case SK::Delete: {
                    scope.open();
                    const int64_t before = s->rows;
                    runDml(s, prepared(i), step.targetSchema, step.targetName, step.kind);
                    if (!step.counted) s->rows = before;
                    break;
                }
                case SK::Call:
                    // a routine's own statements open the block's savepoint when they first write
                    runCall(s, i, step);
                    break;
                case SK::Commit: endTransaction(c, "COMMIT"); break;
                case SK::Rollback: endTransaction(c, "ROLLBACK"); break;
                case SK::Savepoint: setSavepoint(c, step.sql); break;
                case SK::RollbackTo: scope.lostTo(rollbackTo(c, step.sql)); break;
                default: break;
            }
        } catch (const OraError& e) {
            if (!block || step.kind == SK::Call) throw;
            throw OraError(e.code(), std::string(e.what()) + atLine(step.line));
        }
    }
    scope.success();
}

void runSetRole(bde_conn* c, const Stmt& st) {
    auto& h = serverHooks();
    // The check reads the stored hash, which only the server side's own statements may name.
    const bool internal = c->internal;
    c->internal = true;
    const int granted = h.role ? h.role(c, st.role.c_str(), st.password.c_str(), h.roleCtx) : 0;
    c->internal = internal;
    if (!granted) raise(1924, "role '" + st.role + "' not granted or does not exist");
}

void runAlterSession(bde_conn* c, const Stmt& st) {
    Nls next = c->nls;
    setNlsParameter(next, st.param, st.value);
    for (const auto& [param, value] : st.moreSettings) setNlsParameter(next, param, value);
    requireSort(next.sort);  // a linguistic sort needs ICU: refused now rather than at each query
    c->nls = std::move(next);
}

// Oracle checks a key once a statement has written all its rows; SQLite row by row, so an UPDATE
// whose rows take one another's keys (SET ID = ID + 1) fails there. Such a statement, undone by
// SQLite, runs again writing its key values pending, settles them, and then checks the foreign
// keys, deferred meanwhile, that the two steps may have left broken. A key still broken fails as
// the statement did.
void settleKeys(bde_stmt* s, const Translation& tr, const OraError& first) {
    bde_conn* c = s->conn;
    int deferredBefore = 0, high = 0;
    sqlite3_db_status(c->db, SQLITE_DBSTATUS_DEFERRED_FKS, &deferredBefore, &high, 0);
    exec(c, "PRAGMA defer_foreign_keys = ON");
    const ScopeExit immediate(
        [c] { sqlite3_exec(c->db, "PRAGMA defer_foreign_keys = OFF", nullptr, nullptr, nullptr); });
    for (size_t i = 0; i < tr.keyRetry.size(); ++i) {
        sqlite3_stmt* st = prepareSql(c, tr.keyRetry[i]);
        const ScopeExit done([st] { sqlite3_finalize(st); });
        const int64_t rows = s->rows;
        try {
            runDml(s, st, tr.targetSchema, tr.targetName, SK::Update);
        } catch (const OraError& e) {
            if (e.code() == 2290) throw first;  // a check that a pending value cannot pass
            throw;
        }
        if (i > 0) s->rows = rows;  // settling writes no rows of its own
    }
    int deferred = 0;
    sqlite3_db_status(c->db, SQLITE_DBSTATUS_DEFERRED_FKS, &deferred, &high, 0);
    if (deferred && !deferredBefore) {
        const CatObject* t = c->cat.find(tr.targetSchema, tr.targetName);
        for (const auto& [key, o] : c->cat.objects)
            for (const CatConstraint& k : o.cons) {
                const bool parent = t && k.refSchema == t->schema && k.refName == t->name;
                if (k.kind != 'R' || !(parent || &o == t)) continue;
                SqlStatement orphans(c, c->db, orphanSql(c, o, k));
                if (!orphans.step()) continue;
                if (parent)
                    raise(2292, "integrity constraint (" + o.schema + "." + k.name + ") violated - child record found");
                raise(2291, "integrity constraint (" + o.schema + "." + k.name + ") violated - parent key not found");
            }
    }
}

void execute(bde_stmt* s) {
    bde_conn* c = s->conn;
    const Translation& tr = s->plan->tr;
    s->rows = 0;
    s->hasRow = false;
    s->active = false;
    c->fnErrCode = 0;
    ++c->runs;
    switch (tr.kind) {
        case SK::Select: {
            sqlite3_reset(s->st);
            bindAll(s, s->st);
            int rc = sqlite3_step(s->st);
            if (rc == SQLITE_ROW) {
                s->hasRow = true;
                s->active = true;
            } else if (rc != SQLITE_DONE) {
                int ext = sqlite3_extended_errcode(c->db);
                sqlite3_reset(s->st);
                raiseSqlite(c, ext, "", "", false);
            }
            break;
        }
        case SK::Insert:
        case SK::Update:
        case SK::Delete: {
            ChangeScope scope(c);
            const ScopeExit undo([&scope] { scope.failure(); });
            scope.open();
            try {
                runDml(s, s->st, tr.targetSchema, tr.targetName, tr.kind);
            } catch (const OraError& e) {
                if (e.code() != 1 || tr.keyRetry.empty()) throw;
                s->rows = 0;
                settleKeys(s, tr, e);
            }
            scope.success();
            break;
        }
        case SK::Block: runSteps(s, true); break;
        case SK::Merge:
        case SK::MultiInsert: runSteps(s, false); break;
        case SK::Savepoint: setSavepoint(c, tr.steps[0].sql); break;
        case SK::RollbackTo: rollbackTo(c, tr.steps[0].sql); break;
        case SK::Commit: endTransaction(c, "COMMIT"); break;
        case SK::Rollback: endTransaction(c, "ROLLBACK"); break;
        case SK::SetRole: runSetRole(c, *tr.stmt); break;
        case SK::AlterSession: runAlterSession(c, *tr.stmt); break;
        case SK::CreateTable:
        case SK::CreateView:
        case SK::CreateSequence:
        case SK::CreateIndex:
        case SK::AlterTable:
        case SK::AlterSequence:
        case SK::Truncate:
        case SK::Comment:
        case SK::Drop: runDdl(c, *tr.stmt, tr.source); break;
        default: break;
    }
}

// Whether a plan was translated for the session's sort and comparison of now.
bool sameCollation(const Plan& p, const bde_conn* c) { return p.sort == c->nls.sort && p.comp == c->nls.comp; }

// A new translation of a text for the connection's dictionary of now.
std::shared_ptr<Plan> makePlan(bde_conn* c, const std::string& text, bool internal) {
    auto plan = std::make_shared<Plan>();
    plan->text = text;
    plan->tr = translate(text, c->cat, SessionInfo{c->schema, internal, c->nls.sort, c->nls.comp});
    plan->version = c->cat.version;
    plan->sort = c->nls.sort;
    plan->comp = c->nls.comp;
    plan->internal = internal;
    plan->foldedParams.reserve(plan->tr.params.size());
    for (const std::string& p : plan->tr.params) plan->foldedParams.push_back(utf8Upper(p));
    return plan;
}

}  // namespace

std::shared_ptr<Plan> PlanCache::find(const std::string& text) {
    auto it = index_.find(std::string_view(text));
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return *it->second;
}

void PlanCache::put(std::shared_ptr<Plan> plan) {
    auto it = index_.find(std::string_view(plan->text));
    if (it != index_.end()) {
        order_.erase(it->second);
        index_.erase(it);
    } else if (order_.size() >= limit_) {
        index_.erase(std::string_view(order_.back()->text));
        order_.pop_back();
    }
    order_.push_front(std::move(plan));
    index_.emplace(std::string_view(order_.front()->text), order_.begin());
}

// The SQLite statements a statement's block steps and routine arguments prepared on demand.
void finalizeSteps(bde_stmt* s) {
    for (sqlite3_stmt* x : s->stepStmts) sqlite3_finalize(x);
    for (sqlite3_stmt* x : s->argStmts) sqlite3_finalize(x);
    s->stepStmts.clear();
    s->argStmts.clear();
}

void bindAll(bde_stmt* s, sqlite3_stmt* st) {
    int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        if (size_t(i - 1) >= s->binds.size()) break;
        if (!s->bound[size_t(i - 1)]) {
            // parameters a step does not use are absent from its text
            if (sqlite3_bind_parameter_name(st, i)) raise(1008, "not all variables bound");
            continue;
        }
        bindValue(st, i, s->binds[size_t(i - 1)]);
    }
}

sqlite3_stmt* prepareSql(bde_conn* c, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(c->db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        // nesting that the translation could not flatten, beyond what SQLite's parser takes
        const std::string why = sqlite3_errmsg(c->db);
        if (why == "parser stack overflow" || why.rfind("Expression tree is too large", 0) == 0)
            raise(3095, "expression level is too deep");
        raiseBrokenView(c, sql);  // a view whose table or column is gone: ORA-04063
        raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
    }
    return st;
}

bde_stmt* prepareStatement(bde_conn* conn, const std::string& text) {
    if (text.find('\0') != std::string::npos) {
        // Cut at the byte, the statement would mean something else (a DELETE without its WHERE).
        if (conn->trace) conn->trace(conn->traceUser, maskPassword(text.substr(0, text.find('\0'))).c_str());
        raise(911, "invalid character (a NUL byte at offset " + std::to_string(text.find('\0')) + " of the statement)");
    }
    if (conn->trace) conn->trace(conn->traceUser, maskPassword(text).c_str());
    refreshCatalog(conn);
    std::shared_ptr<Plan> plan = conn->cache.find(text);
    if (!plan || plan->version != conn->cat.version || !sameCollation(*plan, conn)) {
        plan = makePlan(conn, text, conn->internal);
        // Search windows put the typed values into the text, so texts keep coming: the cache
        // keeps a bounded number of them, and the statements used all the time stay. A text the
        // server side may run is translated again for everyone else.
        if (plan->tr.cacheable && !plan->internal) conn->cache.put(plan);
    }
    auto s = std::make_unique<bde_stmt>();
    s->conn = conn;
    s->plan = plan;
    s->binds.resize(plan->tr.params.size());
    s->bound.assign(plan->tr.params.size(), false);
    if (plan->tr.kind == SK::Select || isDml(plan->tr.kind)) {
        if (plan->idle) {
            s->st = plan->idle;
            plan->idle = nullptr;
        } else {
            s->st = prepareSql(conn, plan->tr.sql);
        }
    }
    s->textBuf.resize(plan->tr.columns.size());
    s->columns = int(plan->tr.columns.size());
    bde_stmt* out = s.release();
    conn->stmts.insert(out);
    return out;
}

void executeStatement(bde_stmt* stmt) {
    bde_conn* c = stmt->conn;
    refreshCatalog(c);
    if (stmt->plan->version != c->cat.version || !sameCollation(*stmt->plan, c)) {
        // the dictionary (or the session's sort) changed since the statement was prepared:
        // translate it again
        std::string text = stmt->plan->tr.source.empty() ? stmt->plan->text : stmt->plan->tr.source;
        auto plan = makePlan(c, text, stmt->plan->internal);
        sqlite3_finalize(stmt->st);
        stmt->st = nullptr;
        finalizeSteps(stmt);
        if (plan->tr.kind == SK::Select || isDml(plan->tr.kind)) stmt->st = prepareSql(c, plan->tr.sql);
        stmt->plan = plan;
        stmt->textBuf.assign(plan->tr.columns.size(), std::string());
        stmt->columns = int(plan->tr.columns.size());
    }
    execute(stmt);
}

void finalizeStatement(bde_stmt* stmt) {
    if (stmt->conn) {
        stmt->conn->stmts.erase(stmt);
        if (stmt->st) {
            if (stmt->plan && !stmt->plan->idle && stmt->plan->version == stmt->conn->cat.version) {
                sqlite3_reset(stmt->st);
                sqlite3_clear_bindings(stmt->st);
                stmt->plan->idle = stmt->st;
            } else {
                sqlite3_finalize(stmt->st);
            }
        }
        finalizeSteps(stmt);
    }
}

}  // namespace bde
