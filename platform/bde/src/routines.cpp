/*
** routines: the process-wide registry of server routines and the running of a procedure
** call of a block. A routine is registered once by its qualified name and never removed (a
** translation may keep a pointer to it); a call computes its arguments with one small query,
** runs the callback in the calling session and turns a raised error into Oracle's text with
** the block's line. Offers findRoutine, routineById, registerRoutine (registry.h) and runCall
** (engine.h); the registry's table is this file's own.
*/
#include <map>
#include <memory>
#include <vector>

#include "engine.h"
#include "oratext.h"
#include "registry.h"

namespace bde {

namespace {

struct Registry {
    std::vector<std::unique_ptr<Routine>> routines;
    std::map<std::string, Routine*> byName;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Routine* findRoutine(const std::string& upperName) {
    auto& g = registry();
    auto it = g.byName.find(upperName);
    return it == g.byName.end() ? nullptr : it->second;
}

Routine* routineById(int id) {
    auto& g = registry();
    return id >= 0 && size_t(id) < g.routines.size() ? g.routines[size_t(id)].get() : nullptr;
}

int registerRoutine(const char* qualified_name, bde_routine_kind kind, int min_args, int max_args, bde_routine_fn fn,
                    void* user) {
    if (!qualified_name || !fn || min_args < 0 || max_args < min_args) return BDE_ERROR;
    auto& g = registry();
    std::string name = utf8Upper(qualified_name);
    Routine* r = findRoutine(name);
    if (!r) {
        g.routines.push_back(std::make_unique<Routine>());
        r = g.routines.back().get();
        r->id = int(g.routines.size() - 1);
        r->name = name;
        g.byName[name] = r;
    }
    r->kind = kind;
    r->minArgs = min_args;
    r->maxArgs = max_args;
    r->fn = fn;
    r->user = user;
    return BDE_OK;
}

std::string atLine(int line) { return "\nORA-06512: at line " + std::to_string(line); }

void runCall(bde_stmt* s, size_t stepIndex, const Step& step) {
    bde_conn* c = s->conn;
    bde_call call;
    call.conn = c;
    std::vector<Value> computed;
    if (!step.argsSql.empty()) {
        if (s->argStmts.size() <= stepIndex) s->argStmts.resize(stepIndex + 1, nullptr);
        sqlite3_stmt*& st = s->argStmts[stepIndex];
        if (!st) st = prepareSql(c, step.argsSql);
        sqlite3_reset(st);
        bindAll(s, st);
        c->fnErrCode = 0;
        if (sqlite3_step(st) != SQLITE_ROW) {
            int ext = sqlite3_extended_errcode(c->db);
            sqlite3_reset(st);
            raiseSqlite(c, ext, "", "", false);
        }
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            Value v;
            switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: v.type = BDE_INTEGER, v.i = sqlite3_column_int64(st, i), v.d = double(v.i); break;
                case SQLITE_FLOAT: v.type = BDE_FLOAT, v.d = sqlite3_column_double(st, i), v.i = int64_t(v.d); break;
                case SQLITE_TEXT: v.type = BDE_TEXT, v.s = colText(st, i); break;
                case SQLITE_BLOB:
                    v.type = BDE_BLOB;
                    v.s.assign(static_cast<const char*>(sqlite3_column_blob(st, i)),
                               size_t(sqlite3_column_bytes(st, i)));
                    break;
                default: break;
            }
            computed.push_back(std::move(v));
        }
        sqlite3_reset(st);
    }
    size_t k = 0;
    for (const CallArg& a : step.args) {
        if (a.param >= 0) {
            if (!s->bound[size_t(a.param)]) raise(1008, "not all variables bound");
            call.args.push_back(s->binds[size_t(a.param)]);
        } else {
            Value v = computed[k++];
            if (a.type.k == TypeK::Date && v.type != BDE_NULL) v.type = BDE_DATETIME;
            call.args.push_back(std::move(v));
        }
    }
    c->callDepth++;
    int rc = step.routine->fn(&call, step.routine->user);
    c->callDepth--;
    if (rc != BDE_OK || call.raised) {
        if (call.raised) throw OraError(call.code, oraText(call.code, call.message) + atLine(step.line));
        if (c->errcode) throw OraError(c->errcode, c->errmsg + atLine(step.line));
        throw OraError(6510, "ORA-06510: PL/SQL: unhandled user-defined exception" + atLine(step.line));
    }
}

}  // namespace bde
