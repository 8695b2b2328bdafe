/*
** grouping: the rules of a grouped query block as Oracle checks them, and aggregates of
** aggregates. In a block that groups (GROUP BY, HAVING or an aggregate in its select list) every
** column of the block named in the select list, HAVING or ORDER BY is inside an aggregate or
** inside an expression of the GROUP BY (ORA-00979; ORA-00937 without GROUP BY); WHERE and GROUP
** BY hold no aggregate (ORA-00934). An aggregate of aggregates (MAX(COUNT(*))) reads the rows of
** the grouped block as an inner query: its inner aggregates and grouped expressions become that
** query's columns, and the outer aggregate gives the block's one row. ROLLUP, CUBE and GROUPING
** SETS group the block once per grouping set (SQLite has none of them): the groupings joined
** with UNION ALL over the same FROM and WHERE, the expressions a set leaves out NULL in its rows
** and GROUPING and GROUPING_ID its constants. Offers Queries' grouping steps (translator.h).
*/
#include <algorithm>

#include "oraerror.h"
#include "oratext.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

bool isAggregate(const Expr& e) {
    if (e.k != EK::Func || e.parts.size() != 1 || e.over) return false;
    const Builtin* b = findBuiltin(e.parts[0]);
    return b && b->aggregate;
}

bool hasNested(const Expr* e) {
    if (!e) return false;
    if (isAggregate(*e)) {
        for (const ExprP& a : e->args)
            if (hasAggregate(a.get())) return true;
        return false;
    }
    for (const ExprP& a : e->args)
        if (hasNested(a.get())) return true;
    return false;
}

[[noreturn]] void notGrouped(bool groupBy) {
    if (groupBy) raise(979, "not a GROUP BY expression");
    raise(937, "not a single-group group function");
}

}  // namespace

const ScopeCol* Queries::localColumn(const Expr& e, const Scope& sc) const {
    if (e.k != EK::Name) return nullptr;
    const std::vector<std::string>& p = e.parts;
    for (const ScopeItem& it : sc.items) {
        if (p.size() == 2 && it.alias != p[0]) continue;
        if (p.size() == 3 && (it.explicitAlias || it.schema != p[0] || it.name != p[1])) continue;
        if (p.size() > 3) continue;
        for (const ScopeCol& c : it.cols)
            if (c.name == p.back()) return &c;
    }
    return nullptr;
}

bool Queries::sameExpr(const Expr& a, const Expr& b, const Scope& sc) const {
    if (a.k != b.k) return false;
    if (a.k == EK::Name) {
        const ScopeCol *ca = localColumn(a, sc), *cb = localColumn(b, sc);
        return ca || cb ? ca == cb : a.parts == b.parts;
    }
    if (a.s != b.s || a.quantifier != b.quantifier || a.parts != b.parts || a.star != b.star ||
        a.distinct != b.distinct || a.negated != b.negated || a.simpleCase != b.simpleCase || a.hasElse != b.hasElse ||
        a.args.size() != b.args.size() || a.sub || b.sub || a.over || b.over || a.within || b.within)
        return false;
    for (size_t i = 0; i < a.args.size(); ++i)
        if (!sameExpr(*a.args[i], *b.args[i], sc)) return false;
    return true;
}

const Expr* Queries::groupExpr(const Expr& e, const Query& q, const Scope& sc) const {
    for (const ExprP& g : q.groupBy)
        if (sameExpr(e, *g, sc)) return g.get();
    return nullptr;
}

void Queries::checkGrouped(const Expr& e, const Query& q, const Scope& sc) const {
    if (groupExpr(e, q, sc) || isAggregate(e)) return;
    if (e.k == EK::Name) {
        if (localColumn(e, sc)) notGrouped(!q.groupBy.empty());
        return;
    }
    for (const ExprP& a : e.args) checkGrouped(*a, q, sc);  // not into subqueries
}

void noAggregate(const Expr* e) {
    if (hasAggregate(e)) raise(934, "group function is not allowed here");
}

namespace {

void noAggregateInJoins(const std::vector<FromItem>& from) {
    for (const FromItem& f : from) {
        noAggregate(f.on.get());
        noAggregateInJoins(f.nested);
    }
}

}  // namespace

void Queries::checkGrouping(const Query& q, const std::vector<const Expr*>& conj, const Scope& sc, bool aggregate) {
    for (const Expr* c : conj) noAggregate(c);
    for (const ExprP& g : q.groupBy) noAggregate(g.get());
    // GROUP BY names columns, never the select list's aliases
    auto alias = [&](auto& self, const Expr& e) -> void {
        if (e.k == EK::Name && e.parts.size() == 1 && !localColumn(e, sc))
            for (const SelectItem& si : q.items)
                if (si.hasAlias && si.alias == e.parts[0]) raise(904, "\"" + e.parts[0] + "\": invalid identifier");
        for (const ExprP& a : e.args) self(self, *a);
    };
    for (const ExprP& g : q.groupBy) alias(alias, *g);
    noAggregateInJoins(q.from);
    if (!aggregate) return;
    for (const SelectItem& si : q.items) {
        if (si.star) notGrouped(!q.groupBy.empty());
        checkGrouped(*si.e, q, sc);
    }
    if (q.having) checkGrouped(*q.having, q, sc);
}

bool Queries::nestedAggregates(const Query& q) {
    for (const SelectItem& si : q.items)
        if (hasNested(si.e.get())) {
            if (q.groupBy.empty()) raise(978, "nested group function without GROUP BY");
            return true;
        }
    return false;
}

std::string Queries::innerGroups(const Query& q, Scope& sc, std::vector<const Expr*>& given) {
    std::vector<std::string> cols;
    auto give = [&](const Expr& e) {
        const std::string name = "bde_g.g" + std::to_string(cols.size());
        Val v = exprs_.expr(e, sc);
        cols.push_back(v.sql + " AS g" + std::to_string(cols.size()));
        v.sql = name;
        v.lit = Lit::None;
        exprs_.give(&e, v);
        given.push_back(&e);
    };
    // the parts of an outer aggregate's argument: inner aggregates, grouped expressions
    auto walk = [&](auto& self, const Expr& e) -> void {
        if (isAggregate(e) && hasNested(&e)) raise(935, "group function is nested too deeply");
        if (isAggregate(e) || groupExpr(e, q, sc)) return give(e);
        if (e.k == EK::Name && localColumn(e, sc)) notGrouped(true);
        for (const ExprP& a : e.args) self(self, *a);
    };
    // a select item: only outer aggregates and constants
    auto item = [&](auto& self, const Expr& e) -> void {
        if (isAggregate(e)) {
            if (!hasNested(&e)) notGrouped(false);  // one value of the groups, or one of each
            for (const ExprP& a : e.args) walk(walk, *a);
            return;
        }
        if (e.k == EK::Name && localColumn(e, sc)) notGrouped(false);
        for (const ExprP& a : e.args) self(self, *a);
    };
    for (const SelectItem& si : q.items) item(item, *si.e);
    return "SELECT " + joinList(cols);
}

namespace {

bool isGroupingFn(const Expr& e) {
    return e.k == EK::Func && e.parts.size() == 1 && !e.over &&
           (e.parts[0] == "GROUPING" || e.parts[0] == "GROUPING_ID");
}

bool hasGroupingFn(const Expr* e) {
    if (!e) return false;
    if (isGroupingFn(*e)) return true;
    for (const ExprP& a : e->args)
        if (hasGroupingFn(a.get())) return true;
    return false;
}

// SQLite joins at most this many query blocks in one compound query.
constexpr size_t kMaxGroupingSets = 500;

bool hasWindowFn(const Expr* e) {
    if (!e) return false;
    if (e->over) return true;
    for (const ExprP& a : e->args)
        if (hasWindowFn(a.get())) return true;
    return false;
}

}  // namespace

bool Queries::groupingSetsOf(const Query& q) {
    if (!q.groupingSets.empty()) return true;
    if (q.groupBy.empty()) return false;
    bool any = hasGroupingFn(q.having.get());
    for (const SelectItem& si : q.items) any = any || hasGroupingFn(si.e.get());
    for (const OrderItem& oi : q.orderBy) any = any || hasGroupingFn(oi.e.get());
    return any;
}

void Queries::groupSetValues(const Query& q, const std::vector<size_t>& set, Scope& sc,
                             std::vector<const Expr*>& given) {
    // 1 in the set, 0 a GROUP BY expression outside it, -1 none
    auto inSet = [&](const Expr& e) {
        int found = -1;
        for (size_t i = 0; i < q.groupBy.size(); ++i)
            if (sameExpr(e, *q.groupBy[i], sc)) {
                if (std::find(set.begin(), set.end(), i) != set.end()) return 1;
                found = 0;
            }
        return found;
    };
    auto give = [&](const Expr& e, Val v) {
        exprs_.give(&e, v);
        given.push_back(&e);
    };
    auto walk = [&](auto& self, const Expr& e) -> void {
        if (isGroupingFn(e)) {
            if (e.star) raise(936, "missing expression");
            if (e.args.empty()) raise(938, "not enough arguments for function");
            // GROUPING_ID's bits are a whole number of 64 bits here
            if (e.args.size() > (e.parts[0] == "GROUPING" ? 1u : 63u)) raise(939, "too many arguments for function");
            int64_t bits = 0;
            for (const ExprP& a : e.args) {
                const int in = inSet(*a);
                if (in < 0) notGrouped(true);
                bits = bits * 2 + (in ? 0 : 1);
            }
            Val v;
            v.sql = std::to_string(bits);
            v.t = numberType();
            v.lit = Lit::Num;
            v.litText = v.sql;
            return give(e, v);
        }
        if (isAggregate(e)) return;  // its argument reads the rows of the group
        const int in = inSet(e);
        if (in == 1) return;
        if (in == 0) {
            Val v = exprs_.expr(e, sc);  // for its type
            v.sql = "NULL";
            v.lit = Lit::None;
            return give(e, v);
        }
        for (const ExprP& a : e.args) self(self, *a);
    };
    for (const SelectItem& si : q.items)
        if (si.e) walk(walk, *si.e);
    if (q.having) walk(walk, *q.having);
    for (const OrderItem& oi : q.orderBy) walk(walk, *oi.e);
}

QOut Queries::groupingSetsBlock(const Query& q, Scope* parent, bool inlineView, bool ranked) {
    std::vector<std::vector<size_t>> sets = q.groupingSets;
    if (sets.empty()) {
        sets.emplace_back();
        for (size_t i = 0; i < q.groupBy.size(); ++i) sets.back().push_back(i);
    }
    if (sets.size() > kMaxGroupingSets) raise(1467, "sort key too long");
    // each set is a query of its own here: an analytic function would see the rows of one set only
    bool windows = false;
    for (const SelectItem& si : q.items) windows = windows || hasWindowFn(si.e.get());
    for (const OrderItem& oi : q.orderBy) windows = windows || hasWindowFn(oi.e.get());
    if (windows && sets.size() > 1) raise(30483, "window  functions are not allowed here");
    std::vector<std::string> branches;
    std::vector<std::vector<SqlType>> types;
    std::vector<const OrderItem*> order;
    QOut out;
    for (const std::vector<size_t>& set : sets) {
        Scope sc;
        sc.parent = parent;
        BlockParts b;
        b.groupSet = &set;
        fromAndWhere(q, sc, b);
        groupingOf(q, sc, b);
        std::vector<const Expr*> given;
        groupSetValues(q, set, sc, given);
        selectList(q, sc, false, b);
        groupsAndHaving(q, sc, b);
        orderBy(q, sc, b);
        for (const Expr* e : given) exprs_.forget(e);
        // each branch carries the values of the ORDER BY as columns o0, o1, ...
        std::string sql = "SELECT ";
        for (size_t i = 0; i < b.items.size(); ++i) {
            // the grand total is one row, also of a block that calls no aggregate: an aggregate
            // makes SQLite's block one group
            const bool one = i == 0 && set.empty() && !b.nested;
            sql += (i ? ", " : "") +
                   (one ? "CASE WHEN count(*) < 0 THEN NULL ELSE " + b.items[i].sql + " END" : b.items[i].sql) +
                   " AS c" + std::to_string(i);
        }
        for (size_t k = 0; k < b.order.size(); ++k) sql += ", " + b.order[k].sql + " AS o" + std::to_string(k);
        std::string tail = " FROM " + b.from;
        if (!b.where.empty()) tail += " WHERE " + balancedAnd(b.where, 0, b.where.size());
        if (!b.groupBy.empty()) tail += " GROUP BY " + joinList(b.groupBy);
        if (q.having) tail += " HAVING " + b.having;
        if (b.nested) tail = " FROM (" + b.innerSelect + tail + ") AS bde_g";
        branches.push_back(sql + tail);
        if (types.empty()) {
            types.resize(b.items.size());
            for (const SelectOut& it : b.items) out.cols.push_back(it.out);
            for (const OrderTerm& t : b.order) order.push_back(t.oi);
        }
        for (size_t i = 0; i < b.items.size() && i < types.size(); ++i) types[i].push_back(b.items[i].out.type);
    }
    for (size_t i = 0; i < out.cols.size(); ++i) out.cols[i].type = unify(types[i], true);
    std::vector<std::string> cols, hidden, terms;
    for (size_t i = 0; i < out.cols.size(); ++i) cols.push_back("c" + std::to_string(i));
    for (size_t k = 0; k < order.size(); ++k) {
        hidden.push_back("o" + std::to_string(k));
        terms.push_back(orderTerm(*order[k], hidden.back()));
    }
    std::string from = " FROM (" + joinList(branches, " UNION ALL ") + ")";
    if (q.distinct) {
        std::vector<std::string> all = cols;
        all.insert(all.end(), hidden.begin(), hidden.end());
        from = " FROM (SELECT DISTINCT " + joinList(all) + from + ")";
    }
    std::string sql = "SELECT " + joinList(cols);
    if (inlineView && !terms.empty()) {
        const std::string by = joinList(terms);
        sql += ", row_number() OVER (ORDER BY " + by + ") AS bde_rn" +
               (ranked ? ", rank() OVER (ORDER BY " + by + ") AS bde_rk" : "") + from;
        out.ordered = true;
        out.ranked = ranked;
    } else {
        sql += from;
        if (!terms.empty()) sql += " ORDER BY " + joinList(terms);
    }
    out.oneRow = sets.size() == 1 && sets[0].empty();
    out.sql = sql;
    return out;
}

}  // namespace translator
}  // namespace bde
