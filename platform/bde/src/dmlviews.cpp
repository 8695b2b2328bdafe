/*
** dmlviews: INSERT, UPDATE and DELETE through a view or an inline view, as Oracle allows them.
** The view's stored query is read again: a view with DISTINCT, GROUP BY, aggregates, analytic functions, a set
** operation, CONNECT BY or a row limit takes none (ORA-01732). Otherwise the statement becomes
** the same statement on the one base table its columns map to, under the view's conditions:
** every column it writes must be a plain column of the view's tables (ORA-01733), of a
** key-preserved one (ORA-01779: each other table joined to it on the whole of one of its keys,
** so that every row of the table stands at most once in the view), and of only one
** (ORA-01776); a DELETE needs exactly one key-preserved table (ORA-01752). A view WITH CHECK
** OPTION refuses a row it would not show (ORA-01402): the view's conditions are evaluated on
** the new values within the statement itself.
** Offers Queries::viewDml (translator.h).
*/
#include <algorithm>

#include "oraerror.h"
#include "oratext.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

[[noreturn]] void notLegal() { raise(1732, "data manipulation operation not legal on this view"); }

// The table (its index in the view's FROM) and column that a plain column name of the view's
// query names; false for anything else.
bool plainColumn(const Expr* e, const std::vector<const CatObject*>& objs, const Scope& vs, size_t& item,
                 const CatColumn*& col) {
    if (!e || e->k != EK::Name || e->outerJoin || e->parts.empty() || e->parts.size() > 3) return false;
    const std::vector<std::string>& p = e->parts;
    int hit = -1;
    for (size_t k = 0; k < objs.size(); ++k) {
        const ScopeItem& it = vs.items[k];
        const bool named = p.size() == 1 || (p.size() == 2 && it.alias == p[0]) ||
                           (p.size() == 3 && !it.explicitAlias && it.schema == p[0] && it.name == p[1]);
        if (named && objs[k]->column(p.back())) {
            if (hit >= 0) return false;
            hit = int(k);
        }
    }
    if (hit < 0) return false;
    item = size_t(hit);
    col = objs[item]->column(p.back());
    return true;
}

}  // namespace

void Queries::viewDml(const Stmt& st, const Query& q, bool check, const CatObject* view, std::string& sql,
                      std::string& tSchema, std::string& tName) {
    if (q.compound || q.distinct || !q.groupBy.empty() || q.having || q.connectBy || q.limit || !q.with.empty())
        notLegal();
    for (const SelectItem& si : q.items)
        if (si.e && (hasAggregate(si.e.get()) || si.e->over)) notLegal();
    // the view's tables and conditions
    Scope vs;
    std::vector<const CatObject*> objs;
    std::vector<const Expr*> conj;
    splitAnd(q.where.get(), conj);
    for (size_t i = 0; i < q.from.size(); ++i) {
        const FromItem& f = q.from[i];
        if (f.sub || f.pivot || !f.nested.empty() || !f.usingCols.empty() || !(f.join.empty() || f.join == "INNER"))
            notLegal();
        const CatObject* o = resolveObject(f.name, true);
        if (o->kind != "TABLE") notLegal();
        objs.push_back(o);
        vs.items.push_back(
            tableItem(*o, f.alias.empty() ? o->name : f.alias, !f.alias.empty(), "bde_v" + std::to_string(i)));
        splitAnd(f.on.get(), conj);
    }
    std::vector<std::string> conds;
    for (const Expr* c : conj) conds.push_back(exprs_.expr(*c, vs).sql);
    // the view's columns in terms of its tables, and the table column each plain one is
    ScopeItem vi;
    vi.alias = st.alias.empty() && view ? view->name : st.alias;
    vi.explicitAlias = !st.alias.empty();
    if (view) {
        vi.schema = view->schema;
        vi.name = view->name;
    }
    std::vector<size_t> refItem;
    std::vector<const CatColumn*> refCol;
    // a view's columns have the names its dictionary gives them, an inline view's its own
    auto add = [&](const std::string& name, const std::string& sqlText, const SqlType& t, size_t item,
                   const CatColumn* col) {
        if (view && vi.cols.size() >= view->cols.size()) notLegal();  // the view changed since it was made
        vi.cols.push_back({view ? view->cols[vi.cols.size()].name : name, sqlText, t, {}});
        refItem.push_back(item);
        refCol.push_back(col);
    };
    for (const SelectItem& si : q.items) {
        if (si.star) {
            for (size_t k = 0; k < objs.size(); ++k) {
                if (!si.qual.empty() && vs.items[k].alias != si.qual.back()) continue;
                for (size_t j = 0; j < objs[k]->cols.size(); ++j)
                    add(objs[k]->cols[j].name, vs.items[k].cols[j].sql, vs.items[k].cols[j].t, k, &objs[k]->cols[j]);
            }
            continue;
        }
        const Val v = exprs_.expr(*si.e, vs);
        size_t item = 0;
        const CatColumn* col = nullptr;
        if (!plainColumn(si.e.get(), objs, vs, item, col)) col = nullptr;
        add(view || si.hasAlias ? si.alias : exprs_.exprName(*si.e), v.sql, v.t, item, col);
    }
    // key-preserved tables: every other table joined to it on the whole of one of its keys
    auto joinedByKey = [&](size_t u) {
        for (const CatConstraint& k : objs[u]->cons) {
            if (k.kind != 'P' && k.kind != 'U') continue;
            bool whole = true;
            for (const std::string& kc : k.cols) {
                bool found = false;
                for (const Expr* c : conj) {
                    if (c->k != EK::Binary || c->s != "=") continue;
                    for (int side = 0; side < 2 && !found; ++side) {
                        size_t i1, i2;
                        const CatColumn *c1, *c2;
                        if (plainColumn(c->args[size_t(side)].get(), objs, vs, i1, c1) &&
                            plainColumn(c->args[size_t(1 - side)].get(), objs, vs, i2, c2) && i1 == u && i2 != u &&
                            c1->name == kc)
                            found = true;
                    }
                }
                whole = whole && found;
            }
            if (whole) return true;
        }
        return false;
    };
    auto keyPreserved = [&](size_t k) {
        for (size_t u = 0; u < objs.size(); ++u)
            if (u != k && !joinedByKey(u)) return false;
        return true;
    };
    auto viewCol = [&](const std::string& name) {
        for (size_t i = 0; i < vi.cols.size(); ++i)
            if (vi.cols[i].name == name) return i;
        raise(904, "\"" + name + "\": invalid identifier");
    };
    int target = -1;
    auto touch = [&](size_t i) {
        if (!refCol[i]) raise(1733, "virtual column not allowed here");
        if (!keyPreserved(refItem[i])) raise(1779, "cannot modify a column which maps to a non key-preserved table");
        if (target >= 0 && size_t(target) != refItem[i])
            raise(1776, "cannot modify more than one base table through a join view");
        target = int(refItem[i]);
    };
    std::vector<size_t> written;  // view columns the statement writes
    if (st.k == SK::Update) {
        for (const auto& s : st.sets) written.push_back(viewCol(s.first));
        for (const auto& rs : st.rowSets)
            for (const std::string& n : rs.first) written.push_back(viewCol(n));
    } else if (st.k == SK::Insert) {
        if (st.cols.empty())
            for (size_t i = 0; i < vi.cols.size(); ++i) written.push_back(i);
        for (const std::string& n : st.cols) {
            const size_t i = viewCol(n);
            if (std::find(written.begin(), written.end(), i) != written.end()) raise(957, "duplicate column name");
            written.push_back(i);
        }
    } else {
        size_t kept = 0;
        for (size_t k = 0; k < objs.size(); ++k)
            if (keyPreserved(k)) target = int(k), ++kept;
        if (kept != 1) raise(1752, "cannot delete from view without exactly one key-preserved table");
    }
    for (size_t i : written) touch(i);
    const CatObject& base = *objs[size_t(target)];
    const std::string alias = vs.items[size_t(target)].sqlAlias;
    tSchema = base.schema;
    tName = base.name;
    auto qual = [&](const CatColumn& c) { return "\"" + base.schema + "\".\"" + base.name + "\".\"" + c.name + "\""; };
    std::vector<std::string> others, all;
    for (size_t k = 0; k < objs.size(); ++k) {
        all.push_back(vs.items[k].fromSql);
        if (k != size_t(target)) others.push_back(vs.items[k].fromSql);
    }
    // The view's conditions on a row of the base table whose columns are `values` (by SQLite
    // name, unquoted), the others as they are: WITH CHECK OPTION.
    auto checked = [&](const std::map<std::string, std::string>& values, const std::string& value) {
        Scope cs = vs;
        for (size_t j = 0; j < base.cols.size(); ++j) {
            auto it = values.find(base.cols[j].sqlName);
            if (it != values.end()) cs.items[size_t(target)].cols[j].sql = "(" + it->second + ")";
        }
        std::vector<std::string> now;
        for (const Expr* c : conj) now.push_back(exprs_.expr(*c, cs).sql);
        if (now.empty()) return value;
        return "CASE WHEN COALESCE(" + balancedAnd(now, 0, now.size()) + ", 0) THEN " + value +
               " ELSE bde_raise(1402, 'view WITH CHECK OPTION where-clause violation') END";
    };
    Scope us;
    us.items.push_back(vi);
    if (st.where) conds.push_back(exprs_.expr(*st.where, us).sql);
    const std::string where = conds.empty() ? "" : " WHERE " + balancedAnd(conds, 0, conds.size());
    if (st.k == SK::Delete) {
        sql = "DELETE FROM " + base.sqlName + " AS " + alias + " WHERE " + alias + ".rowid IN (SELECT " + alias +
              ".rowid FROM " + joinList(all) + where + ")";
        return;
    }
    if (st.k == SK::Update) {
        std::vector<std::string> sets;
        std::map<std::string, std::string> values;
        for (const auto& [col, e] : st.sets) {
            const CatColumn* c = refCol[viewCol(col)];
            values[c->sqlName] = setValue(*c, e.get(), us, qual(*c));
            sets.push_back(quoteIdent(c->sqlName) + " = " + values[c->sqlName]);
        }
        for (const auto& [cols, sub] : st.rowSets) {
            std::vector<std::string> names;
            for (const std::string& n : cols) names.push_back(refCol[viewCol(n)]->name);
            sets.push_back(rowSet(base, names, *sub, us));
        }
        if (check && !st.sets.empty()) {
            const CatColumn* first = refCol[viewCol(st.sets[0].first)];
            sets[0] = quoteIdent(first->sqlName) + " = " + checked(values, values[first->sqlName]);
        }
        sql = "UPDATE " + base.sqlName + " AS " + alias + " SET " + joinList(sets) +
              (others.empty() ? "" : " FROM " + joinList(others)) + where;
        return;
    }
    // INSERT: VALUES or a subquery's rows
    std::vector<Val> vals;
    std::string from;
    if (st.query) {
        const QOut sub = query(*st.query, {});
        for (size_t i = 0; i < sub.cols.size(); ++i)
            vals.push_back(Val{"bde_vi.c" + std::to_string(i), sub.cols[i].type, Lit::None, {}});
        from = " FROM (" + sub.sql + ") AS bde_vi";
    } else {
        SequencePlace allowed(exprs_, true);
        Scope empty;
        for (const ExprP& e : st.values) vals.push_back(exprs_.expr(*e, empty));
    }
    if (vals.size() < written.size()) raise(947, "not enough values");
    if (vals.size() > written.size()) raise(913, "too many values");
    std::vector<const CatColumn*> cols;
    std::vector<std::string> names, values;
    for (size_t i = 0; i < written.size(); ++i) {
        const CatColumn* c = refCol[written[i]];
        if (std::find(cols.begin(), cols.end(), c) != cols.end()) raise(957, "duplicate column name");
        cols.push_back(c);
        names.push_back(quoteIdent(c->sqlName));
        values.push_back(identityValue(*c, convertForColumn(vals[i].sql, vals[i].t, c->type, qual(*c))));
    }
    addDefaults(base, cols, names, values);
    sql = "INSERT INTO " + base.sqlName + " (" + joinList(names) + ") SELECT " + joinList(values) + from;
    if (check && objs.size() == 1) {
        std::map<std::string, std::string> byName;
        for (const CatColumn& c : base.cols) byName[c.sqlName] = "NULL";
        for (size_t i = 0; i < names.size(); ++i)
            for (const CatColumn& c : base.cols)
                if (quoteIdent(c.sqlName) == names[i]) byName[c.sqlName] = values[i];
        sql += " WHERE " + checked(byName, "1");
    }
}

}  // namespace translator
}  // namespace bde
