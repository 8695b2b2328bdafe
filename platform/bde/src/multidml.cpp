/*
** multidml: the statements that change several sets of rows at once, MERGE and INSERT ALL | FIRST,
** each as the SQLite statements that do its work in turn (Steps of its Translation).
**
** MERGE INTO t USING s ON (c): a query first fails the statement with ORA-30926 when one row of
** t would be updated from two rows of s; then the matched rows are updated (UPDATE ... FROM s),
** the rows of s that match none inserted, and last the updated rows that DELETE WHERE names
** deleted. The rows updated are noted first in temp.bde_merge_rows, so that the deletion reaches
** only them (never a row the insertion made) and the update's WHERE is read before the update,
** the deletion's condition after it, as Oracle reads them. The insertion runs before the
** deletion so that a deleted row's source row is still matched. Columns named in ON are not
** updated (ORA-38104), so the update changes no match.
**
** INSERT ALL | FIRST: one INSERT ... SELECT a target, reading the subquery, under its WHEN
** condition (INSERT FIRST: and under none of the conditions before it; ELSE: under none).
**
** UPDATE's SET col = DEFAULT and SET (a, b) = (subquery) are here too.
**
** Offers Queries::merge, Queries::multiInsert, Queries::insertSelect, Queries::columnDefault and
** Queries::rowSet (translator.h).
*/
#include <algorithm>

#include "oraerror.h"
#include "oratext.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

// A name in `e` that stands for a column of `target` among `sets`: the first one, else null.
const Expr* updatedName(const Expr* e, const ScopeItem& target,
                        const std::vector<std::pair<std::string, ExprP>>& sets) {
    if (!e) return nullptr;
    if (e->k == EK::Name && !e->parts.empty()) {
        const std::string& col = e->parts.back();
        const bool ours = e->parts.size() == 1 || e->parts[e->parts.size() - 2] == target.alias;
        if (ours)
            for (const auto& s : sets)
                if (s.first == col) return e;
    }
    for (const ExprP& a : e->args)
        if (const Expr* hit = updatedName(a.get(), target, sets)) return hit;
    return nullptr;
}

Step dmlStep(SK kind, std::string sql, const CatObject& o, bool counted) {
    Step st;
    st.kind = kind;
    st.sql = std::move(sql);
    st.targetSchema = o.schema;
    st.targetName = o.name;
    st.counted = counted;
    return st;
}

Step workStep(std::string sql) {
    Step st;
    st.kind = SK::Delete;
    st.sql = std::move(sql);
    st.counted = false;
    st.workTable = true;
    return st;
}

}  // namespace

std::string Queries::insertSelect(const CatObject& o, const std::vector<std::string>& colNames,
                                  const std::vector<ExprP>& values, Scope& sc) {
    if (o.kind != "TABLE") raise(1732, "data manipulation operation not legal on this view");
    auto qual = [&](const CatColumn& c) { return "\"" + o.schema + "\".\"" + o.name + "\".\"" + c.name + "\""; };
    std::vector<const CatColumn*> cols;
    if (colNames.empty()) {
        for (const CatColumn& c : o.cols) cols.push_back(&c);
    } else {
        for (const std::string& n : colNames) {
            const CatColumn* c = o.column(n);
            if (!c) raise(904, "\"" + n + "\": invalid identifier");
            if (std::find(cols.begin(), cols.end(), c) != cols.end()) raise(957, "duplicate column name");
            cols.push_back(c);
        }
    }
    std::vector<Val> vals;
    if (values.empty()) {
        for (const ScopeCol& c : sc.items.at(0).cols) vals.push_back(Val{c.sql, c.t, Lit::None, {}});
    } else {
        SequencePlace allowed(exprs_, true);
        for (const ExprP& v : values) vals.push_back(exprs_.expr(*v, sc));
    }
    if (vals.size() < cols.size()) raise(947, "not enough values");
    if (vals.size() > cols.size()) raise(913, "too many values");
    std::vector<std::string> names, sqlValues;
    for (size_t i = 0; i < cols.size(); ++i) {
        names.push_back(quoteIdent(cols[i]->sqlName));
        sqlValues.push_back(
            identityValue(*cols[i], convertForColumn(vals[i].sql, vals[i].t, cols[i]->type, qual(*cols[i]))));
    }
    addDefaults(o, cols, names, sqlValues);
    return "INSERT INTO " + o.sqlName + " (" + joinList(names) + ") SELECT " + joinList(sqlValues);
}

Val Queries::columnDefault(const CatColumn& c) {
    if (c.defaultText.empty()) return Val{"NULL", c.type, Lit::Null, {}};
    ExprP d = parseExpression(c.defaultText);
    Scope empty;
    Translator t(c.defaultText, cat_, ses_);
    SequencePlace allowed(t.exprs, true);
    return t.exprs.expr(*d, empty);
}

std::string Queries::setValue(const CatColumn& c, const Expr* e, Scope& sc, const std::string& qualified) {
    noAggregate(e);
    if (c.identity == 'A') raise(32796, "cannot update a generated always identity column");
    Val v;
    if (!e) {
        v = columnDefault(c);
    } else {
        SequencePlace allowed(exprs_, true);
        v = exprs_.expr(*e, sc);
    }
    return convertForColumn(v.sql, v.t, c.type, qualified);
}

std::string Queries::identityValue(const CatColumn& c, const std::string& value) {
    if (c.identity == 'A') raise(32795, "cannot insert into a generated always identity column");
    if (c.identity == 'N' || c.defaultOnNull) return "COALESCE(" + value + ", " + columnDefault(c).sql + ")";
    return value;
}

std::string Queries::rowSet(const CatObject& o, const std::vector<std::string>& cols, const Query& sub, Scope& sc) {
    std::vector<const CatColumn*> targets;
    for (const std::string& n : cols) {
        const CatColumn* c = o.column(n);
        if (!c) raise(904, "\"" + n + "\": invalid identifier");
        if (c->identity == 'A') raise(32796, "cannot update a generated always identity column");
        if (std::find(targets.begin(), targets.end(), c) != targets.end()) raise(957, "duplicate column name");
        targets.push_back(c);
    }
    const QOut q = query(sub, {.parent = &sc});
    if (q.cols.size() < targets.size()) raise(947, "not enough values");
    if (q.cols.size() > targets.size()) raise(913, "too many values");
    std::vector<std::string> names, values;
    for (size_t i = 0; i < targets.size(); ++i) {
        names.push_back(quoteIdent(targets[i]->sqlName));
        values.push_back(convertForColumn("c" + std::to_string(i), q.cols[i].type, targets[i]->type,
                                          "\"" + o.schema + "\".\"" + o.name + "\".\"" + targets[i]->name + "\""));
    }
    return "(" + joinList(names) + ") = (SELECT " + joinList(values) + " FROM (" + q.sql + "))";
}

void Queries::merge(const Stmt& st, std::vector<Step>& steps) {
    SequencePlace none(exprs_, false);
    const MergeClauses& m = *st.merge;
    const CatObject* o = resolveObject(st.name, true);
    if (o->kind != "TABLE") raise(1732, "data manipulation operation not legal on this view");
    Scope both;
    both.items.push_back(tableItem(*o, st.alias.empty() ? o->name : st.alias, !st.alias.empty(), "bde_mt"));
    both.items.push_back(fromItem(m.source, "bde_ms", {}));
    Scope source;
    source.items.push_back(both.items[1]);
    const ScopeItem& target = both.items[0];
    if (const Expr* n = updatedName(m.on.get(), target, m.sets))
        raise(38104, "Columns referenced in the ON Clause cannot be updated: \"" + target.alias + "\".\"" +
                         n->parts.back() + "\"");
    const std::string targetSql = o->sqlName + " AS bde_mt";
    const std::string sourceSql = both.items[1].fromSql;
    const std::string on = "(" + exprs_.expr(*m.on, both).sql + ")";
    const std::string noted = "bde_mt.rowid IN (SELECT r FROM temp.bde_merge_rows)";
    Step removal;
    if (m.update) {
        std::string matched = on;
        if (m.updateWhere) matched += " AND (" + exprs_.expr(*m.updateWhere, both).sql + ")";
        Step stable;
        stable.kind = SK::Select;
        stable.sql = "SELECT 1 FROM " + targetSql + ", " + sourceSql + " WHERE " + matched +
                     " GROUP BY bde_mt.rowid HAVING count(*) > 1 LIMIT 1";
        stable.failCode = 30926;
        stable.failText = "unable to get a stable set of rows in the source tables";
        steps.push_back(std::move(stable));
        std::vector<std::string> sets;
        for (const auto& [col, e] : m.sets) {
            const CatColumn* c = o->column(col);
            if (!c) raise(904, "\"" + col + "\": invalid identifier");
            if (c->identity == 'A') raise(32796, "cannot update a generated always identity column");
            SequencePlace allowed(exprs_, true);
            const Val v = exprs_.expr(*e, both);
            sets.push_back(
                quoteIdent(c->sqlName) + " = " +
                convertForColumn(v.sql, v.t, c->type, "\"" + o->schema + "\".\"" + o->name + "\".\"" + c->name + "\""));
        }
        std::string update = "UPDATE " + targetSql + " SET " + joinList(sets) + " FROM " + sourceSql + " WHERE ";
        if (m.deleteWhere) {
            steps.push_back(workStep("DELETE FROM temp.bde_merge_rows"));
            Step note = workStep("INSERT INTO temp.bde_merge_rows SELECT bde_mt.rowid FROM " + targetSql + ", " +
                                 sourceSql + " WHERE " + matched);
            note.kind = SK::Insert;
            steps.push_back(std::move(note));
            steps.push_back(dmlStep(SK::Update, update + on + " AND " + noted, *o, true));
            removal = dmlStep(SK::Delete,
                              "DELETE FROM " + targetSql + " WHERE " + noted + " AND EXISTS (SELECT 1 FROM " +
                                  sourceSql + " WHERE " + on + " AND (" + exprs_.expr(*m.deleteWhere, both).sql + "))",
                              *o, false);
        } else {
            steps.push_back(dmlStep(SK::Update, update + matched, *o, true));
        }
    }
    if (m.insert) {
        std::string insert = insertSelect(*o, m.insertCols, m.insertValues, source) + " FROM " + sourceSql +
                             " WHERE NOT EXISTS (SELECT 1 FROM " + targetSql + " WHERE " + on + ")";
        if (m.insertWhere) insert += " AND (" + exprs_.expr(*m.insertWhere, source).sql + ")";
        steps.push_back(dmlStep(SK::Insert, insert, *o, true));
    }
    if (!removal.sql.empty()) {
        removal.workTable = true;
        steps.push_back(std::move(removal));
        steps.push_back(workStep("DELETE FROM temp.bde_merge_rows"));
    }
}

void Queries::multiInsert(const Stmt& st, std::vector<Step>& steps) {
    SequencePlace none(exprs_, false);
    const QOut sub = query(*st.query, {});
    ScopeItem rows;
    rows.sqlAlias = "bde_mi";
    rows.fromSql = "(" + sub.sql + ") AS bde_mi";
    for (size_t i = 0; i < sub.cols.size(); ++i)
        rows.cols.push_back(
            {sub.cols[i].name, "bde_mi.c" + std::to_string(i), sub.cols[i].type, "c" + std::to_string(i)});
    Scope sc;
    sc.items.push_back(rows);
    std::vector<std::string> whens;
    for (const ExprP& w : st.whens) whens.push_back("COALESCE(" + exprs_.expr(*w, sc).sql + ", 0)");
    for (const InsertInto& in : st.intos) {
        const CatObject* o = resolveObject(in.name, true);
        std::vector<std::string> conds;
        const size_t before = in.isElse ? whens.size() : in.when < 0 ? 0 : st.first ? size_t(in.when) : 0;
        for (size_t k = 0; k < before; ++k) conds.push_back("NOT " + whens[k]);
        if (in.when >= 0) conds.push_back(whens[size_t(in.when)]);
        std::string sql = insertSelect(*o, in.cols, in.values, sc) + " FROM " + rows.fromSql;
        if (!conds.empty()) sql += " WHERE " + joinList(conds, " AND ");
        steps.push_back(dmlStep(SK::Insert, sql, *o, true));
    }
}

}  // namespace translator
}  // namespace bde
