/*
** translate: the entry points of the SQL translation, and the Oracle types and quoting that
** the catalog declares. A text is parsed and handed to a Translator (translator.h): its
** Expressions and Queries resolve names through the catalog, give every expression its
** Oracle type and write the SQLite text with Oracle's semantics spelled out. Blocks become a
** list of steps, DDL is carried over as its syntax tree. Inline-view and result columns are
** named c0, c1, ... in the SQLite text, so Oracle's names (any case, accents, blanks) never
** meet SQLite's name rules.
*/
#include "translate.h"

#include "oraerror.h"
#include "oratext.h"
#include "registry.h"
#include "stackguard.h"
#include "translator.h"

namespace bde {

// ---- types --------------------------------------------------------------------------------

SqlType textType(int size) {
    SqlType t;
    t.k = TypeK::Text;
    t.size = size;
    return t;
}
SqlType numberType() {
    SqlType t;
    t.k = TypeK::Number;
    return t;
}
SqlType dateType() {
    SqlType t;
    t.k = TypeK::Date;
    return t;
}

SqlType declaredType(const std::string& ty, int size, int precision, int scale, bool hasPrecision) {
    SqlType t;
    if (ty == "VARCHAR2" || ty == "CHAR") {
        t.k = TypeK::Text;
        t.size = size;
        t.isChar = ty == "CHAR";
    } else if (ty == "NUMBER") {
        t.k = TypeK::Number;
        t.precision = precision;
        t.scale = scale;
        t.hasPrecision = hasPrecision;
    } else if (ty == "DATE" || ty == "TIMESTAMP") {
        t.k = TypeK::Date;
        t.timestamp = ty == "TIMESTAMP";
    } else if (ty == "BLOB" || ty == "RAW" || ty == "LONG RAW") {
        t.k = TypeK::Blob;
        t.size = size;
    } else if (ty == "CLOB" || ty == "LONG") {
        t.k = TypeK::Clob;
    } else if (ty == "ROWID") {
        t.k = TypeK::RowId;
    } else {
        t.k = TypeK::Null;
    }
    return t;
}

std::string typeName(const SqlType& t) {
    switch (t.k) {
        case TypeK::Text: return t.isChar ? "CHAR" : "VARCHAR2";
        case TypeK::Number: return "NUMBER";
        case TypeK::Date: return t.timestamp ? "TIMESTAMP" : "DATE";
        case TypeK::IntervalDS: return "INTERVAL DAY TO SECOND";
        case TypeK::IntervalYM: return "INTERVAL YEAR TO MONTH";
        case TypeK::Blob: return "BLOB";
        case TypeK::Clob: return "CLOB";
        case TypeK::RowId: return "ROWID";
        default: return "VARCHAR2";
    }
}

bde_coltype colType(const SqlType& t) {
    switch (t.k) {
        case TypeK::Number:
            if (t.hasPrecision && t.scale == 0 && t.precision > 0) {
                if (t.precision <= 9) return BDE_COL_INTEGER;
                if (t.precision <= 18) return BDE_COL_LARGEINT;
            }
            return BDE_COL_NUMBER;
        case TypeK::Date: return BDE_COL_DATETIME;
        case TypeK::Blob: return BDE_COL_BLOB;
        case TypeK::Clob: return BDE_COL_MEMO;
        default: return BDE_COL_TEXT;
    }
}

std::string quoteIdent(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string quoteText(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string sqlObjectName(const std::string& schema, const std::string& name) {
    return quoteIdent(schema + "$" + name);
}

using namespace translator;

// ---- entry points ---------------------------------------------------------------------------

static std::string blockError(const std::string& sql, size_t pos, const std::string& what, bool sqlStatement) {
    int line, col;
    lineCol(sql, pos, line, col);
    std::string where = "ORA-06550: line " + std::to_string(line) + ", column " + std::to_string(col) + ":\n";
    return where + (sqlStatement ? "PL/SQL: " : "") + what + "\n" + where +
           (sqlStatement ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored");
}

static Translation translateHere(const std::string& sql, const Catalog& cat, const SessionInfo& session);

Translation translate(const std::string& sql, const Catalog& cat, const SessionInfo& session) {
    // deep nesting: on a stack that surely takes what the parser's limit lets through
    constexpr int kDeep = 64;
    constexpr size_t kLargeStack = size_t(64) << 20;
    if (bracketDepth(sql) <= kDeep) return translateHere(sql, cat, session);
    auto run = [&] { return translateHere(sql, cat, session); };
    return onLargeStack(run, kLargeStack);
}

static Translation translateHere(const std::string& sql, const Catalog& cat, const SessionInfo& session) {
    StmtP st = parseStatement(sql);
    Translation tr;
    tr.kind = st->k;
    Translator tx(sql, cat, session);
    // parameters are numbered in the order of their first occurrence in the text
    for (const std::string& name : st->params) tx.exprs.param(name);
    switch (st->k) {
        case SK::Select: {
            QOut o = tx.queries.statementQuery(*st->query);
            tr.sql = std::move(o.sql);
            tr.columns = Queries::resultNames(std::move(o.cols));
            break;
        }
        case SK::Insert:
        case SK::Update:
        case SK::Delete:
            tx.queries.dml(*st, tr.sql, tr.targetSchema, tr.targetName);
            tr.keyRetry = std::move(tx.queries.keyRetry_);
            break;
        case SK::Merge: tx.queries.merge(*st, tr.steps); break;
        case SK::MultiInsert: tx.queries.multiInsert(*st, tr.steps); break;
        case SK::Savepoint:
        case SK::RollbackTo: {
            Step step;
            step.kind = st->k;
            step.sql = st->param;
            tr.steps.push_back(std::move(step));
            break;
        }
        case SK::Block:
            for (const StmtP& s : st->body) {
                Step step;
                step.kind = s->k;
                int col;
                lineCol(sql, s->pos, step.line, col);
                if (s->k == SK::Merge || s->k == SK::MultiInsert) {
                    std::vector<Step> parts;
                    try {
                        if (s->k == SK::Merge) tx.queries.merge(*s, parts);
                        else tx.queries.multiInsert(*s, parts);
                    } catch (const OraError& e) {
                        throw OraError(6550, blockError(sql, s->pos, e.what(), true));
                    }
                    for (Step& p : parts) {
                        p.line = step.line;
                        tr.steps.push_back(std::move(p));
                    }
                    continue;
                }
                if (s->k == SK::Savepoint || s->k == SK::RollbackTo) step.sql = s->param;
                if (s->k == SK::Insert || s->k == SK::Update || s->k == SK::Delete) {
                    try {
                        tx.queries.dml(*s, step.sql, step.targetSchema, step.targetName);
                    } catch (const OraError& e) {
                        throw OraError(6550, blockError(sql, s->pos, e.what(), true));
                    }
                } else if (s->k == SK::Call) {
                    std::vector<std::string> cands;
                    std::string full = dotted(s->name, false);
                    if (s->name.size() <= 2) cands.push_back(session.schema + "." + full);
                    if (s->name.size() >= 2) cands.push_back(full);
                    Routine* r = nullptr;
                    for (const std::string& c : cands)
                        if ((r = findRoutine(c))) break;
                    if (!r)
                        throw OraError(
                            6550,
                            blockError(sql, s->pos, "PLS-00201: identifier '" + full + "' must be declared", false));
                    if (r->kind != BDE_PROCEDURE)
                        throw OraError(
                            6550, blockError(sql, s->pos,
                                             "PLS-00221: '" + s->name.back() + "' is not a procedure or is undefined",
                                             false));
                    if (int(s->values.size()) < r->minArgs || int(s->values.size()) > r->maxArgs)
                        throw OraError(6550, blockError(sql, s->pos,
                                                        "PLS-00306: wrong number or types of arguments in call to '" +
                                                            s->name.back() + "'",
                                                        false));
                    step.routine = r;
                    step.routineName = r->name;
                    std::vector<std::string> exprs;
                    for (const ExprP& a : s->values) {
                        CallArg ca;
                        if (a->k == EK::Param) {
                            ca.param = tx.exprs.param(a->s).t.param;
                        } else {
                            Scope empty;
                            Val v;
                            try {
                                SequencePlace allowed(tx.exprs, true);  // as PL/SQL allows them
                                v = tx.exprs.expr(*a, empty);
                            } catch (const OraError& e) {
                                throw OraError(6550, blockError(sql, a->pos, e.what(), false));
                            }
                            ca.sql = v.sql;
                            ca.type = v.t;
                            exprs.push_back(v.sql);
                        }
                        step.args.push_back(std::move(ca));
                    }
                    if (!exprs.empty()) {
                        step.argsSql = "SELECT ";
                        for (size_t i = 0; i < exprs.size(); ++i) step.argsSql += (i ? ", " : "") + exprs[i];
                    }
                }
                tr.steps.push_back(std::move(step));
            }
            break;
        case SK::SetRole:
            tr.cacheable = false;
            tr.stmt = std::shared_ptr<Stmt>(std::move(st));
            break;
        case SK::CreateView: {
            // checked now, run by the engine
            ViewTranslation vt = translateView(*st->query, sql, cat, session);
            (void)vt;
            tr.stmt = std::shared_ptr<Stmt>(std::move(st));
            break;
        }
        default: tr.stmt = std::shared_ptr<Stmt>(std::move(st)); break;
    }
    if (tr.stmt) tr.source = sql;
    tr.params = tx.exprs.params;
    return tr;
}

std::string translateCheck(const std::string& text, const CatObject& table, const Catalog& cat, const SessionInfo& s) {
    ExprP e = parseCondition(text);
    Translator tx(text, cat, s);
    Scope sc;
    sc.items.push_back(tableItem(table, table.name, false, ""));
    Val v = tx.exprs.expr(*e, sc);
    if (!tx.exprs.params.empty()) raise(1027, "bind variables not allowed for data definition operations");
    return v.sql;
}

ViewTranslation translateView(const Query& q, const std::string& src, const Catalog& cat, const SessionInfo& s) {
    Translator tx(src, cat, s);
    QOut o = tx.queries.query(q, {});
    if (!tx.exprs.params.empty()) raise(1027, "bind variables not allowed for data definition operations");
    ViewTranslation vt;
    vt.sql = o.sql;
    vt.columns = o.cols;
    return vt;
}

}  // namespace bde
