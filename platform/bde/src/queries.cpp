/*
** queries: query blocks, set operations and DML as SQLite runs them. FROM items become t0,
** t1, ... (inline views too, their columns c0, c1, ...), conditions marked with (+) become
** LEFT JOINs placed after the items they name, ORDER BY takes Oracle's NULL order, and an
** inline view's order is kept by the query around it through its hidden row number bde_rn.
** INSERT, UPDATE and DELETE convert every value into the type of its column and add the
** columns' defaults. Offers the Queries half of a Translator and tableItem (translator.h).
*/
#include <algorithm>
#include <cstdlib>

#include "collation.h"
#include "oraerror.h"
#include "oratext.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

// An ORDER BY position; 0 for one too large to be any.
size_t position(const std::string& digits) {
    return digits.size() > 6 ? 0 : size_t(std::strtoul(digits.c_str(), nullptr, 10));
}

}  // namespace

std::string orderTerm(const OrderItem& oi, const std::string& termSql) {
    std::string s = termSql;
    s += oi.desc ? " DESC" : " ASC";
    int nulls = oi.nulls ? oi.nulls : (oi.desc ? 1 : 2);
    s += nulls == 1 ? " NULLS FIRST" : " NULLS LAST";
    return s;
}

void splitAnd(const Expr* e, std::vector<const Expr*>& out) {
    if (!e) return;
    if (e->k == EK::Binary && e->s == "AND" && !e->parens) {
        splitAnd(e->args[0].get(), out);
        splitAnd(e->args[1].get(), out);
    } else {
        out.push_back(e);
    }
}

SequencePlace::SequencePlace(Expressions& exprs, bool allow) : exprs_(exprs), before_(exprs.allowSequences(allow)) {}
SequencePlace::~SequencePlace() { exprs_.allowSequences(before_); }

ScopeItem tableItem(const CatObject& o, const std::string& alias, bool explicitAlias, const std::string& sqlAlias) {
    ScopeItem it;
    it.alias = alias;
    it.explicitAlias = explicitAlias;
    it.schema = o.schema;
    it.name = o.name;
    it.sqlAlias = sqlAlias;
    it.fromSql = o.sqlName + " AS " + sqlAlias;
    it.hasRowid = o.kind == "TABLE";
    for (const CatColumn& c : o.cols)
        it.cols.push_back({c.name, (sqlAlias.empty() ? "" : sqlAlias + ".") + quoteIdent(c.sqlName), c.type,
                           sqlAlias.empty() ? std::string() : quoteIdent(c.sqlName)});
    return it;
}

const CatObject* Queries::resolveObject(const std::vector<std::string>& name, bool dataOnly) {
    const CatObject* o = nullptr;
    if (name.size() == 1) {
        o = cat_.find(ses_.schema, name[0]);
        if (!o) o = cat_.find("SYS", name[0]);  // public objects (DUAL)
    } else if (name.size() == 2) {
        o = cat_.find(name[0], name[1]);
    }
    if (!o || (dataOnly && o->kind != "TABLE" && o->kind != "VIEW") || (privateObject(*o) && !ses_.internal))
        raise(942, "table or view does not exist");
    return o;
}

QOut Queries::statementQuery(const Query& q) {
    exprs_.statementSequences(nullptr, &q);
    seqTop_ = true;
    return query(q, nullptr, false);
}

QOut Queries::query(const Query& q, Scope* parent, bool inlineView) {
    if (q.limit && std::exchange(limitOpen_, nullptr) != &q) return limitRows(q, parent, inlineView);
    SequencePlace none(exprs_, false);  // never in a subquery
    const bool top = std::exchange(seqTop_, false);
    std::string firstRows = std::exchange(nextLimit_, {});
    if (!q.with.empty()) return withQuery(q, parent, inlineView, top);
    topBlock_ = top && !q.compound;
    rankBlock_ = std::exchange(rankNext_, false);
    if (!q.compound) blockLimit_ = std::move(firstRows);
    if (q.compound) return compound(q, parent, inlineView);
    return block(q, parent, inlineView);
}

// Names of a top-level result: BDE gives a repeated name the suffix _1, _2 ...
std::vector<OutColumn> Queries::resultNames(std::vector<OutColumn> cols) {
    std::set<std::string> used;
    for (OutColumn& c : cols) {
        if (used.count(c.name)) {
            for (int k = 1;; ++k) {
                std::string n = c.name + "_" + std::to_string(k);
                if (!used.count(n)) {
                    c.name = n;
                    break;
                }
            }
        }
        used.insert(c.name);
    }
    return cols;
}

void Queries::dml(const Stmt& st, std::string& sql, std::string& tSchema, std::string& tName) {
    SequencePlace none(exprs_, false);  // NEXTVAL only in the values and in SET
    exprs_.statementSequences(&st, st.query.get());
    if (st.targetQuery) return viewDml(st, *st.targetQuery, false, nullptr, sql, tSchema, tName);
    const CatObject* o = resolveObject(st.name, true);
    if (o->builtin) raise(1031, "insufficient privileges");  // the dictionary changes through DDL only
    if (o->kind == "VIEW") {
        bool check = false;
        const QueryP q = parseViewQuery(o->source, check);
        return viewDml(st, *q, check, o, sql, tSchema, tName);
    }
    if (o->kind != "TABLE") raise(1732, "data manipulation operation not legal on this view");
    tSchema = o->schema;
    tName = o->name;
    auto qual = [&](const CatColumn& c) { return "\"" + o->schema + "\".\"" + o->name + "\".\"" + c.name + "\""; };
    if (st.k == SK::Insert) {
        std::vector<const CatColumn*> cols;
        if (st.cols.empty()) {
            for (const CatColumn& c : o->cols) cols.push_back(&c);
        } else {
            for (const std::string& n : st.cols) {
                const CatColumn* c = o->column(n);
                if (!c) raise(904, "\"" + n + "\": invalid identifier");
                if (std::find(cols.begin(), cols.end(), c) != cols.end()) raise(957, "duplicate column name");
                cols.push_back(c);
            }
        }
        std::vector<std::string> names, values;
        Scope empty;
        if (st.query) {
            seqTop_ = true;
            QOut sub = query(*st.query, nullptr, false);
            if (sub.cols.size() < cols.size()) raise(947, "not enough values");
            if (sub.cols.size() > cols.size()) raise(913, "too many values");
            for (size_t i = 0; i < cols.size(); ++i) {
                names.push_back(quoteIdent(cols[i]->sqlName));
                values.push_back(identityValue(*cols[i], convertForColumn("q0.c" + std::to_string(i), sub.cols[i].type,
                                                                          cols[i]->type, qual(*cols[i]))));
            }
            addDefaults(*o, cols, names, values);
            sql = "INSERT INTO " + o->sqlName + " (" + joinList(names) + ") SELECT " + joinList(values) + " FROM (" +
                  sub.sql + ") AS q0";
        } else {
            if (st.values.size() < cols.size()) raise(947, "not enough values");
            if (st.values.size() > cols.size()) raise(913, "too many values");
            SequencePlace allowed(exprs_, true);
            for (size_t i = 0; i < cols.size(); ++i) {
                noAggregate(st.values[i].get());
                Val v = exprs_.expr(*st.values[i], empty);
                names.push_back(quoteIdent(cols[i]->sqlName));
                values.push_back(identityValue(*cols[i], convertForColumn(v.sql, v.t, cols[i]->type, qual(*cols[i]))));
            }
            addDefaults(*o, cols, names, values);
            sql = "INSERT INTO " + o->sqlName + " (" + joinList(names) + ") VALUES (" + joinList(values) + ")";
        }
        return;
    }
    // The target takes an alias of its own: a subquery's items must not hide its columns.
    const std::string target = "t" + std::to_string(aliasCounter_++);
    noAggregate(st.where.get());
    Scope sc;
    sc.items.push_back(tableItem(*o, st.alias.empty() ? o->name : st.alias, !st.alias.empty(), target));
    std::string numberedRowid;
    const std::string numbered = dmlRownum(st, *o, sc, numberedRowid);
    if (st.k == SK::Update) {
        // the statement again with the key columns it sets written as pending values, then
        // settled, for keys its rows pass one another on (SET ID = ID + 1): see keySettling
        std::vector<std::string> sets, pendingSets, settles;
        for (const auto& [col, e] : st.sets) {
            const CatColumn* c = o->column(col);
            if (!c) raise(904, "\"" + col + "\": invalid identifier");
            const std::string value = setValue(*c, e.get(), sc, qual(*c));
            sets.push_back(quoteIdent(c->sqlName) + " = " + value);
            const bool key = std::any_of(o->cons.begin(), o->cons.end(), [&](const CatConstraint& k) {
                return (k.kind == 'P' || k.kind == 'U') &&
                       std::find(k.cols.begin(), k.cols.end(), c->name) != k.cols.end();
            });
            pendingSets.push_back(key ? quoteIdent(c->sqlName) + " = bde_pending(" + value + ")" : sets.back());
            if (key) settles.push_back(quoteIdent(c->sqlName));
        }
        for (const auto& [cols, sub] : st.rowSets) {
            sets.push_back(rowSet(*o, cols, *sub, sc));
            settles.clear();  // a row of values is set as it is
            pendingSets.clear();
        }
        std::string tail;
        if (!numbered.empty()) tail += " FROM " + numbered + " WHERE " + numberedRowid + " = " + target + ".rowid";
        if (st.where && numbered.empty()) tail += " WHERE " + exprs_.expr(*st.where, sc).sql;
        sql = "UPDATE " + o->sqlName + " AS " + target + " SET " + joinList(sets) + tail;
        if (!settles.empty()) {
            std::vector<std::string> settled, pending;
            for (const std::string& k : settles) {
                settled.push_back(k + " = bde_settle(" + k + ")");
                pending.push_back("typeof(" + k + ") = 'blob'");
            }
            keyRetry_ = {"UPDATE " + o->sqlName + " AS " + target + " SET " + joinList(pendingSets) + tail,
                         "UPDATE " + o->sqlName + " SET " + joinList(settled) + " WHERE " + joinList(pending, " OR ")};
        }
        return;
    } else {
        sql = "DELETE FROM " + o->sqlName + " AS " + target;
        if (!numbered.empty())
            sql += " WHERE " + target + ".rowid IN (SELECT " + numberedRowid + " FROM " + numbered + ")";
    }
    if (st.where && numbered.empty()) sql += " WHERE " + exprs_.expr(*st.where, sc).sql;
}

void Queries::addDefaults(const CatObject& o, const std::vector<const CatColumn*>& cols,
                          std::vector<std::string>& names, std::vector<std::string>& values) {
    auto qual = [&](const CatColumn& c) { return "\"" + o.schema + "\".\"" + o.name + "\".\"" + c.name + "\""; };
    for (const CatColumn& c : o.cols) {
        if (c.defaultText.empty() || std::find(cols.begin(), cols.end(), &c) != cols.end()) continue;
        ExprP d = parseExpression(c.defaultText);
        Scope empty;
        Translator t(c.defaultText, cat_, ses_);
        t.exprs.allowSequences(true);
        Val v = t.exprs.expr(*d, empty);
        names.push_back(quoteIdent(c.sqlName));
        values.push_back(convertForColumn(v.sql, v.t, c.type, qual(c)));
    }
}

// ---- query blocks ---------------------------------------------------------------------------

// A query block goes through named steps, each filling its part of a BlockParts with values
// (FROM items in the scope, select items with their types, ORDER BY terms as items); emitBlock
// alone writes the SQLite text.
QOut Queries::block(const Query& q, Scope* parent, bool inlineView) {
    // NEXTVAL and CURRVAL in the select list of a statement's own query, unless it is DISTINCT or grouped or sorted
    const bool sequences = std::exchange(topBlock_, false) && !q.distinct && q.groupBy.empty() && q.orderBy.empty();
    const std::string firstRows = std::exchange(blockLimit_, {});  // only these are read of its order
    const bool ranked = std::exchange(rankBlock_, false);
    checkWindows(q);
    if (groupingSetsOf(q)) return groupingSetsBlock(q, parent, inlineView, ranked);
    Scope sc;
    sc.parent = parent;
    BlockParts b;
    fromAndWhere(q, sc, b);
    groupingOf(q, sc, b);
    selectList(q, sc, sequences, b);
    groupsAndHaving(q, sc, b);
    orderBy(q, sc, b);
    QOut out = emitBlock(q, sc, b, inlineView, firstRows, ranked);
    for (const Expr* e : b.carried) exprs_.forget(e);
    return out;
}

void Queries::fromAndWhere(const Query& q, Scope& sc, BlockParts& b) {
    std::vector<const Expr*>& conj = b.conj;
    splitAnd(q.where.get(), conj);
    b.rownum = planRownum(q, conj, sc);
    const RownumPlan& rownum = b.rownum;
    const std::string ansiFrom = q.ansiJoins ? joinedFrom(q, sc, b.star) : std::string();
    if (!q.ansiJoins) sc.items.reserve(q.from.size());
    for (const FromItem& f : q.from) {
        if (q.ansiJoins) break;
        // the top n of a single ordered inline view: it need sort no further than its first n rows
        if (!rownum.numbered && !rownum.limit.empty() && q.from.size() == 1 && f.sub && conj.empty())
            nextLimit_ = rownum.limit;
        sc.items.push_back(fromItem(f, "t" + std::to_string(aliasCounter_++)));
    }
    if (q.connectBy) {
        if (q.ansiJoins) raise(1437, "cannot have join with CONNECT BY");
        hierarchy(q, sc, b.carried);
    }
    // WHERE: conditions with (+) become the ON conditions of their outer-joined item.
    std::vector<std::string>& whereSql = b.where;
    std::vector<std::vector<std::string>> onSql(sc.items.size());
    std::vector<std::set<size_t>> deps(sc.items.size());
    std::vector<bool> outer(sc.items.size(), false);
    for (const Expr* c : conj) {
        std::set<const ScopeItem*> used;
        const ScopeItem* oi = nullptr;
        Val v = exprs_.condition(*c, sc, used, oi);
        if (oi && q.ansiJoins) raise(25156, "old style outer join (+) cannot be used with ANSI joins");
        if (oi) {
            size_t idx = size_t(oi - sc.items.data());
            outer[idx] = true;
            onSql[idx].push_back(v.sql);
            for (const ScopeItem* u : used)
                if (u != oi) deps[idx].insert(size_t(u - sc.items.data()));
        } else {
            whereSql.push_back(v.sql);
        }
    }
    // FROM: the inner items, then each outer-joined item after the items its conditions name.
    std::vector<std::string> inner;
    std::vector<size_t> pendingOuter;
    std::vector<bool> placed(sc.items.size(), false);
    for (size_t i = 0; i < sc.items.size(); ++i) {
        if (outer[i] && deps[i].empty() && std::count(outer.begin(), outer.end(), false) == 0 && inner.empty()) {
            // only constant conditions: an ordinary filter
            outer[i] = false;
            for (auto& s : onSql[i]) whereSql.push_back(s);
            onSql[i].clear();
        }
        if (!outer[i]) {
            inner.push_back(sc.items[i].fromSql);
            placed[i] = true;
        } else {
            pendingOuter.push_back(i);
        }
    }
    std::string& from = b.from;
    from = joinList(inner);
    while (!pendingOuter.empty()) {
        bool progress = false;
        for (auto it = pendingOuter.begin(); it != pendingOuter.end();) {
            bool ready = true;
            for (size_t d : deps[*it])
                if (!placed[d]) ready = false;
            if (ready) {
                if (from.empty()) from = sc.items[*it].fromSql;
                else from += " LEFT JOIN " + sc.items[*it].fromSql + " ON (" + joinList(onSql[*it], " AND ") + ")";
                placed[*it] = true;
                it = pendingOuter.erase(it);
                progress = true;
            } else {
                ++it;
            }
        }
        if (!progress) raise(1416, "two tables cannot be outer-joined to each other");
    }
    if (q.ansiJoins) from = ansiFrom;
    if (rownum.numbered) numberRows(sc, from, whereSql, rownum);
}

void Queries::groupingOf(const Query& q, Scope& sc, BlockParts& b) {
    b.aggregate = !q.groupBy.empty() || q.having;
    for (const SelectItem& si : q.items) b.aggregate = b.aggregate || hasAggregate(si.e.get());
    for (const OrderItem& oi : q.orderBy) b.aggregate = b.aggregate || hasAggregate(oi.e.get());
    checkGrouping(q, b.conj, sc, b.aggregate);
    b.nested = b.aggregate && nestedAggregates(q);
    if (b.nested) b.innerSelect = innerGroups(q, sc, b.given);
}

void Queries::selectList(const Query& q, Scope& sc, bool sequences, BlockParts& b) {
    auto column = [&b](const ScopeCol& c) { b.items.push_back({c.sql, {c.name, c.t}, nullptr, &c}); };
    for (const SelectItem& si : q.items) {
        if (si.star && si.qual.empty() && q.ansiJoins) {
            for (const auto& [i, j] : b.star) column(sc.items[i].cols[j]);
            continue;
        }
        if (si.star) {
            bool any = false;
            for (const ScopeItem& it : sc.items) {
                if (!si.qual.empty()) {
                    bool match = si.qual.size() == 1
                                     ? it.alias == si.qual[0]
                                     : (!it.explicitAlias && it.schema == si.qual[0] && it.name == si.qual[1]);
                    if (!match) continue;
                }
                any = true;
                for (const ScopeCol& c : it.cols) column(c);
            }
            if (!any) raise(904, dotted(si.qual, true) + ": invalid identifier");
            continue;
        }
        SequencePlace place(exprs_, sequences);
        Val v = exprs_.expr(*si.e, sc);
        std::string nm = si.hasAlias ? si.alias : exprs_.exprName(*si.e);
        b.items.push_back({v.sql, {nm, v.t}, si.e.get(), localColumn(*si.e, sc)});
    }
}

void Queries::groupsAndHaving(const Query& q, Scope& sc, BlockParts& b) {
    for (size_t i = 0; i < q.groupBy.size(); ++i)
        if (!b.groupSet || std::find(b.groupSet->begin(), b.groupSet->end(), i) != b.groupSet->end()) {
            const Val v = exprs_.expr(*q.groupBy[i], sc);
            b.groupBy.push_back(collated(v.sql, compareCollation(ses_, v.t, v.t, false)));
        }
    if (q.having) b.having = exprs_.expr(*q.having, sc).sql;
    for (const Expr* e : b.given) exprs_.forget(e);  // the inner query's columns end with it
}

// Whether select items i and j are the same value: the same column, or the same expression.
bool Queries::sameItem(const BlockParts& b, size_t i, size_t j, const Scope& sc) const {
    const SelectOut &x = b.items[i], &y = b.items[j];
    if (x.column || y.column) return x.column == y.column;
    return x.e && y.e && sameExpr(*x.e, *y.e, sc);
}

void Queries::orderBy(const Query& q, Scope& sc, BlockParts& b) {
    if (b.nested) return;  // the one row of aggregates of aggregates
    for (const OrderItem& oi : q.orderBy) {
        OrderTerm t;
        t.oi = &oi;
        const Expr& e = *oi.e;
        if (e.k == EK::Num && e.s.find_first_not_of("0123456789") == std::string::npos) {
            size_t k = position(e.s);
            if (k < 1 || k > b.items.size())
                raise(1785, "ORDER BY item must be the number of a SELECT-list expression");
            t.item = int(k - 1);
        } else if (e.k == EK::Name && e.parts.size() == 1 && !e.parens) {
            for (size_t i = 0; i < b.items.size(); ++i)
                if (b.items[i].out.name == e.parts[0]) {
                    // the same column twice is no ambiguity
                    if (t.item >= 0 && !sameItem(b, size_t(t.item), i, sc))
                        raise(960, "ambiguous column naming in select list");
                    if (t.item < 0) t.item = int(i);
                }
        }
        if (t.item >= 0) {
            t.sql = b.items[size_t(t.item)].sql;
            t.collation = orderCollation(ses_, b.items[size_t(t.item)].out.type);
        } else {
            if (b.aggregate) checkGrouped(e, q, sc);
            const Val v = exprs_.expr(e, sc);
            t.sql = v.sql;
            t.collation = orderCollation(ses_, v.t);
            // the select item it is, for DISTINCT
            const ScopeCol* col = localColumn(e, sc);
            for (size_t i = 0; i < b.items.size() && t.item < 0; ++i)
                if (col ? b.items[i].column == col : b.items[i].e && sameExpr(*b.items[i].e, e, sc)) t.item = int(i);
        }
        t.sql = collated(t.sql, t.collation);
        b.order.push_back(std::move(t));
    }
}

// Whether `e` reads nothing of the block's own rows (a value of the blocks around it, a literal,
// a parameter), so that an equality with it picks one key.
bool Queries::outerValue(const Expr& e, const Scope& sc) const {
    if (e.sub || e.over) return false;
    if (e.k == EK::Name) {
        if (localColumn(e, sc)) return false;
        const std::string& n = e.parts.back();
        if (e.parts.size() == 1 && (n == "ROWNUM" || n == "LEVEL" || n == "ROWID")) return false;
    }
    for (const ExprP& a : e.args)
        if (!outerValue(*a, sc)) return false;
    return true;
}

// A block of one table whose WHERE sets every column of one of its keys equal to a value from
// outside: it gives one row at most.
bool Queries::keyLookup(const Query& q, Scope& sc, const BlockParts& b) {
    if (q.ansiJoins || q.connectBy || sc.items.size() != 1 || q.from.size() != 1 || q.from[0].sub) return false;
    const CatObject* o = cat_.find(sc.items[0].schema, sc.items[0].name);
    if (!o || o->kind != "TABLE") return false;
    std::set<std::string> fixed;
    for (const Expr* c : b.conj) {
        if (c->k != EK::Binary || c->s != "=") continue;
        for (int side = 0; side < 2; ++side) {
            const Expr& colSide = *c->args[size_t(side)];
            const Expr& other = *c->args[size_t(1 - side)];
            const ScopeCol* col = localColumn(colSide, sc);
            if (!col || !outerValue(other, sc)) continue;
            // a text column compared with a number is converted: '7' and '07' are both 7
            const TypeK k = exprs_.expr(other, sc).t.k;
            const bool exact = k == TypeK::Null || k == TypeK::Param || k == col->t.k ||
                               (k == TypeK::Text && (col->t.k == TypeK::Number || col->t.k == TypeK::Date));
            if (exact) fixed.insert(col->name);
        }
    }
    for (const CatConstraint& k : o->cons) {
        if (k.kind != 'P' && k.kind != 'U') continue;
        if (std::all_of(k.cols.begin(), k.cols.end(), [&](const std::string& n) { return fixed.count(n) > 0; }))
            return true;
    }
    return false;
}

QOut Queries::emitBlock(const Query& q, Scope& sc, const BlockParts& b, bool inlineView, const std::string& firstRows,
                        bool ranked) {
    // the hidden columns that keep an inline view's order (and its ranks, when asked for)
    auto numbering = [ranked](const std::string& order) {
        return "row_number() OVER (ORDER BY " + order + ") AS bde_rn" +
               (ranked ? ", rank() OVER (ORDER BY " + order + ") AS bde_rk" : "");
    };
    std::string sql = std::string("SELECT ") + (q.distinct ? "DISTINCT " : "");
    for (size_t i = 0; i < b.items.size(); ++i) {
        if (i) sql += ", ";
        const SqlType& t = b.items[i].out.type;
        sql += (q.distinct ? collated(b.items[i].sql, compareCollation(ses_, t, t, false)) : b.items[i].sql) + " AS c" +
               std::to_string(i);
    }
    std::vector<std::string> where = b.where;
    if (member_ && member_->q == &q) sql += memberColumns(b, where);
    std::string tail = " FROM " + b.from;
    if (!where.empty()) tail += " WHERE " + balancedAnd(where, 0, where.size());
    if (!b.groupBy.empty()) tail += " GROUP BY " + joinList(b.groupBy);
    if (q.having) tail += " HAVING " + b.having;
    if (b.nested) tail = " FROM (" + b.innerSelect + tail + ") AS bde_g";
    std::vector<std::string> terms;
    for (const OrderTerm& t : b.order) terms.push_back(orderTerm(*t.oi, t.sql));
    // a hierarchy comes depth first, each row before its children
    if (q.connectBy && terms.empty() && !b.aggregate && !q.distinct)
        terms = {sc.items[0].sqlAlias + ".bde_path ASC", sc.items[0].sqlAlias + ".bde_level ASC"};
    QOut out;
    for (const SelectOut& it : b.items) out.cols.push_back(it.out);
    // (a subquery's, for the check that it gives one row)
    out.oneRow = b.aggregate ? q.groupBy.empty() || b.nested : sc.parent && !inlineView && keyLookup(q, sc, b);
    // An outer query without its own order keeps the order of the single inline view it reads.
    bool inherits = terms.empty() && !b.aggregate && !q.distinct && sc.items.size() == 1 && sc.items[0].ordered;
    // an analytic function in the order is a value of the rows before they are numbered
    bool windowOrder = false;
    for (const OrderTerm& t : b.order)
        windowOrder = windowOrder || hasWindow(t.item >= 0 ? b.items[size_t(t.item)].e : t.oi->e.get());
    if (inlineView && !terms.empty()) {
        if (!q.distinct && (!firstRows.empty() || windowOrder)) {
            // sorted and cut by SQLite's LIMIT, then numbered in that order
            std::string keys;
            std::vector<std::string> wterms;
            for (size_t k = 0; k < b.order.size(); ++k) {
                keys += ", " + b.order[k].sql + " AS o" + std::to_string(k);
                wterms.push_back(orderTerm(*b.order[k].oi, "o" + std::to_string(k)));
            }
            sql = "SELECT *, " + numbering(joinList(wterms)) + " FROM (" + sql + keys + tail +
                  (firstRows.empty() ? ")" : " ORDER BY " + joinList(terms) + " LIMIT " + firstRows + ")");
        } else if (!q.distinct) {
            sql += ", " + numbering(joinList(terms)) + tail;
        } else {
            std::vector<std::string> wterms;
            for (const OrderTerm& t : b.order) {
                if (t.item < 0) raise(1791, "not a SELECTed expression");
                wterms.push_back(orderTerm(*t.oi, "c" + std::to_string(t.item) + t.collation));
            }
            sql = "SELECT *, " + numbering(joinList(wterms)) + " FROM (" + sql + tail + ")";
        }
        out.ordered = true;
        out.ranked = ranked;
    } else if (inherits) {
        const std::string rn = sc.items[0].sqlAlias + ".bde_rn";
        if (inlineView) {
            sql += ", " + rn + " AS bde_rn" + tail;
            out.ordered = true;
        } else {
            sql += tail + " ORDER BY " + rn;
        }
    } else {
        sql += tail;
        if (!terms.empty()) sql += " ORDER BY " + joinList(terms);
    }
    if (!b.rownum.numbered && !b.rownum.limit.empty()) {
        // ROWNUM <= n on rows no later clause reorders: the first n, in the inline view's order if any
        if (inherits && inlineView) sql += " ORDER BY " + sc.items[0].sqlAlias + ".bde_rn";
        sql += " LIMIT " + b.rownum.limit;
        out.limited = true;
    }
    out.sql = sql;
    return out;
}

QOut Queries::compound(const Query& q, Scope* parent, bool inlineView) {
    const bool ranked = std::exchange(rankBlock_, false);
    std::vector<QOut> parts;
    for (const QueryP& b : q.branches) {
        QOut o = query(*b, parent, false);
        if (b->compound || !b->orderBy.empty() || o.limited || b->connectBy) {
            std::string cols;
            for (size_t i = 0; i < o.cols.size(); ++i) cols += (i ? ", c" : "c") + std::to_string(i);
            o.sql = "SELECT " + cols + " FROM (" + o.sql + ")";
        }
        parts.push_back(std::move(o));
    }
    size_t n = parts[0].cols.size();
    for (const QOut& p : parts)
        if (p.cols.size() != n) raise(1789, "query block has incorrect number of result columns");
    QOut out;
    for (size_t i = 0; i < n; ++i) {
        std::vector<SqlType> ts;
        for (const QOut& p : parts) ts.push_back(p.cols[i].type);
        out.cols.push_back({parts[0].cols[i].name, unify(ts, true)});
    }
    // UNION, INTERSECT and MINUS match their rows by the session's sort under NLS_COMP = LINGUISTIC
    std::string keys;
    bool linguistic = false;
    for (size_t i = 0; i < n; ++i) {
        const std::string c = "c" + std::to_string(i),
                          collation = compareCollation(ses_, out.cols[i].type, out.cols[i].type, false);
        linguistic = linguistic || !collation.empty();
        keys += (i ? ", " : "") + collated(c, collation) + " AS " + c;
    }
    if (linguistic && std::any_of(q.ops.begin(), q.ops.end(), [](const std::string& op) { return op != "UNION ALL"; }))
        for (QOut& p : parts) p.sql = "SELECT " + keys + " FROM (" + p.sql + ")";
    std::string sql = parts[0].sql;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string op = q.ops[i - 1] == "MINUS" ? "EXCEPT" : q.ops[i - 1];
        sql += " " + op + " " + parts[i].sql;
    }
    std::vector<std::string> terms;
    for (const OrderItem& oi : q.orderBy) {
        const Expr& e = *oi.e;
        size_t k = 0;
        if (e.k == EK::Num && e.s.find_first_not_of("0123456789") == std::string::npos) {
            k = position(e.s);
            if (k < 1 || k > n) raise(1785, "ORDER BY item must be the number of a SELECT-list expression");
        } else if (e.k == EK::Name && e.parts.size() == 1) {
            for (size_t i = 0; i < n && !k; ++i)
                if (out.cols[i].name == e.parts[0]) k = i + 1;
            if (!k) raise(904, dotted(e.parts, true) + ": invalid identifier");
        } else {
            raise(1785, "ORDER BY item must be the number of a SELECT-list expression");
        }
        terms.push_back(orderTerm(oi, (inlineView ? "c" + std::to_string(k - 1) : std::to_string(k)) +
                                          orderCollation(ses_, out.cols[k - 1].type)));
    }
    if (!terms.empty()) {
        if (inlineView) {
            sql = "SELECT *, row_number() OVER (ORDER BY " + joinList(terms) + ") AS bde_rn" +
                  (ranked ? ", rank() OVER (ORDER BY " + joinList(terms) + ") AS bde_rk" : "") + " FROM (" + sql + ")";
            out.ordered = true;
            out.ranked = ranked;
        } else {
            sql += " ORDER BY " + joinList(terms);
        }
    }
    out.sql = sql;
    return out;
}

}  // namespace translator
}  // namespace bde
