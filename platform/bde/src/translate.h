/*
** translate: turns a parsed Oracle statement into what SQLite runs: the SQL text of a query or
** DML statement with Oracle's semantics spelled out (name resolution through the catalog,
** implicit conversions, outer joins, NULL order, the order of inline views), the result
** columns with their Oracle types, and the parameter names. Blocks become a list of steps.
** DDL is carried over as its syntax tree and run by the engine.
*/
#ifndef TAVRO_BDE_SRC_TRANSLATE_H
#define TAVRO_BDE_SRC_TRANSLATE_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ast.h"
#include "catalog.h"

namespace bde {

struct Routine;

struct OutColumn {
    std::string name;
    SqlType type;
};

// One argument of a procedure call in a block: a parameter, a constant or an expression that
// a small query computes.
struct CallArg {
    int param = -1;   // parameter index, or -1
    std::string sql;  // otherwise a SQLite expression
    SqlType type;
};

struct Step {
    SK kind = SK::Null;
    std::string sql;   // DML; Select: a query whose first row fails the statement; Savepoint, RollbackTo: the name
    int failCode = 0;  // Select: the error of that row
    std::string failText;
    bool counted = true;     // DML: its rows are the statement's rows processed
    bool workTable = false;  // uses temp.bde_merge_rows, the rows a MERGE updated

    std::string targetSchema, targetName;
    Routine* routine = nullptr;  // Call
    std::string routineName;
    std::vector<CallArg> args;
    std::string argsSql;  // "SELECT a, b" evaluating non-parameter arguments
    int line = 1;         // for ORA-06512
};

struct Translation {
    SK kind = SK::Null;
    std::string sql;                       // Select, Insert, Update, Delete
    std::vector<OutColumn> columns;        // Select
    std::vector<std::string> params;       // names as first written, in order
    std::string targetSchema, targetName;  // DML: for constraint messages
    std::vector<Step> steps;               // Block, Merge, MultiInsert
    std::shared_ptr<Stmt> stmt;            // DDL, SET ROLE, ALTER SESSION
    std::string source;                    // DDL: the text the tree was parsed from
    // UPDATE of key columns: the statement that writes them pending and the one that settles
    // them, run when the statement itself meets a key its own rows leave (empty: none)
    std::vector<std::string> keyRetry;
    bool cacheable = true;  // SET ROLE is never cached (it holds a password)
};

// What the translator needs to know of the session.
struct SessionInfo {
    SessionInfo(std::string schemaName, bool internalStatement = false, std::string nlsSort = {},
                std::string nlsComp = {})
        : schema(std::move(schemaName)), internal(internalStatement), sort(std::move(nlsSort)),
          comp(std::move(nlsComp)) {}
    std::string schema;     // the user's schema, for unqualified names
    bool internal = false;  // the server side's own statement: it may name the private objects
    std::string sort;       // NLS_SORT; empty: BINARY (views and checks compare in binary)
    std::string comp;       // NLS_COMP
};

// The objects of SYS other than DUAL and the dictionary's views are the server side's own (the role passwords): no
// session's statement sees them.
inline bool privateObject(const CatObject& o) { return o.schema == "SYS" && o.name != "DUAL" && !o.builtin; }

Translation translate(const std::string& sql, const Catalog& cat, const SessionInfo& session);

// Pieces the engine's DDL uses: a condition or a value expression over one table's columns
// (CHECK, DEFAULT), and a view's query.
std::string translateCheck(const std::string& text, const CatObject& table, const Catalog& cat, const SessionInfo& s);
struct ViewTranslation {
    std::string sql;
    std::vector<OutColumn> columns;
};
// `src` is the text the query was parsed from (names of unaliased expressions come from it).
ViewTranslation translateView(const Query& q, const std::string& src, const Catalog& cat, const SessionInfo& s);
// SQLite text that converts `sqlValue` (of type `from`) into a column of type `to`.
std::string convertForColumn(const std::string& sqlValue, const SqlType& from, const SqlType& to,
                             const std::string& qualifiedColumn);

}  // namespace bde

#endif  // TAVRO_BDE_SRC_TRANSLATE_H
