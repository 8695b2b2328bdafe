/*
** hierarchy: Oracle's hierarchical queries (START WITH, CONNECT BY [NOCYCLE], PRIOR, LEVEL,
** ORDER SIBLINGS BY) as a recursive common table expression over the block's FROM item. The
** item's rows are numbered once in the siblings' order; the roots are the rows START WITH
** takes (all without it), each next level the rows CONNECT BY joins to a row of the level
** before, PRIOR naming the parent. Each row carries its LEVEL and the numbers of its ancestors
** and its own, its path: ordered by it the rows come as Oracle gives them, depth first, each
** after its parent, and a row that is its own ancestor is the loop of ORA-01436 (left out with
** NOCYCLE). Without PRIOR (CONNECT BY LEVEL <= n) every row is a child of every row: the path
** is kept only when there are several rows, so that DUAL makes any number of levels.
** What the block reads of the hierarchy is carried by each row as well, and only when named:
** a SYS_CONNECT_BY_PATH or a CONNECT_BY_ROOT value, built level by level from the parent's, a
** PRIOR value of the select list (the parent's own, NULL at a root), and
** CONNECT_BY_ISLEAF and CONNECT_BY_ISCYCLE, asked of the rows once the hierarchy is complete.
** The WHERE clause filters the rows of the hierarchy afterwards, as Oracle's does.
*/
#include <algorithm>

#include "collation.h"
#include "oraerror.h"
#include "oratext.h"
#include "rtl/ScopeExit.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

// Levels a hierarchy without PRIOR may reach before it is taken for endless.
constexpr const char* kMaxLevel = "10000000";

bool hasPrior(const Expr* e) {
    if (!e) return false;
    if (e->k == EK::Unary && e->s == "PRIOR") return true;
    for (const ExprP& a : e->args)
        if (hasPrior(a.get())) return true;
    return false;
}

bool isName(const Expr& e, const char* n) { return e.k == EK::Name && e.parts.size() == 1 && e.parts[0] == n; }

// What a hierarchical block reads of its hierarchy besides LEVEL (a subquery reads its own).
struct HierarchyUse {
    std::vector<const Expr*> values;  // SYS_CONNECT_BY_PATH calls and CONNECT_BY_ROOT operands, in turn
    bool leaf = false, cycle = false;
};

void collectUse(const Expr* e, HierarchyUse& u) {
    if (!e) return;
    if ((e->k == EK::Func && e->parts.size() == 1 && e->parts[0] == "SYS_CONNECT_BY_PATH" && e->args.size() == 2 &&
         !e->over) ||
        (e->k == EK::Unary && (e->s == "CONNECT_BY_ROOT" || e->s == "PRIOR")))
        u.values.push_back(e);
    if (e->k == EK::Unary && e->s == "PRIOR") return;  // the parent's value, taken whole
    if (isName(*e, "CONNECT_BY_ISLEAF")) u.leaf = true;
    if (isName(*e, "CONNECT_BY_ISCYCLE")) u.cycle = true;
    for (const ExprP& a : e->args) collectUse(a.get(), u);
}

const char* const kPathSeparator =
    "when using SYS_CONNECT_BY_PATH function, cannot have seperator as part of column value";

// The hierarchy's flags are there only once it is built: not in START WITH or CONNECT BY.
Val hierarchyFlag(const std::string& sql) {
    if (sql.empty()) raise(976, "Specified pseudocolumn or operator not allowed here.");
    Val v;
    v.sql = sql;
    v.t = numberType();
    return v;
}

}  // namespace

Val Expressions::prior(const Expr& e, Scope&) {
    if (!priorScope_) raise(976, "Specified pseudocolumn or operator not allowed here.");
    Scope* parentRow = priorScope_;
    priorScope_ = nullptr;  // PRIOR PRIOR x is no parent's parent
    const ScopeExit restore([this, parentRow] { priorScope_ = parentRow; });
    return expr(*e.args[0], *parentRow);
}

Val Expressions::connectByRoot(const Expr&, Scope& sc) {
    if (hierarchyClause_)
        raise(30007, "CONNECT BY ROOT operator is not supported in the START WITH or in the CONNECT BY condition");
    level(sc);  // ORA-01788 outside a hierarchical block
    raise(976, "Specified pseudocolumn or operator not allowed here.");
}

Val Expressions::hierarchyPseudo(const std::string& name, Scope& sc) {
    for (const ScopeItem& it : sc.items)
        if (!it.levelSql.empty()) {
            if (name == "CONNECT_BY_ISLEAF") return hierarchyFlag(it.leafSql);
            return hierarchyFlag(it.cycleSql);
        }
    raise(1788, "CONNECT BY clause required in this query block");
}

Val Expressions::level(Scope& sc) {
    for (const ScopeItem& it : sc.items)
        if (!it.levelSql.empty()) {
            Val v;
            v.sql = it.levelSql;
            v.t = numberType();
            return v;
        }
    raise(1788, "CONNECT BY clause required in this query block");
}

void Queries::hierarchy(const Query& q, Scope& sc, std::vector<const Expr*>& given) {
    if (sc.items.size() != 1) raise(1437, "cannot have join with CONNECT BY");
    ScopeItem& it = sc.items[0];
    const std::string& a = it.sqlAlias;
    const std::string rows = "bde_b_" + a, tree = "bde_h_" + a;
    const bool prior = hasPrior(q.connectBy.get());
    HierarchyUse use;
    for (const SelectItem& si : q.items) collectUse(si.e.get(), use);
    collectUse(q.where.get(), use);
    for (const ExprP& e : q.groupBy) collectUse(e.get(), use);
    collectUse(q.having.get(), use);
    for (const OrderItem& oi : q.orderBy) collectUse(oi.e.get(), use);
    if (use.cycle && !q.nocycle) raise(30930, "NOCYCLE keyword is required with CONNECT_BY_ISCYCLE pseudocolumn");

    // START WITH and CONNECT BY read no value of the hierarchy but LEVEL
    struct Clause {
        bool& flag;
        explicit Clause(bool& f) : flag(f) { flag = true; }
        ~Clause() { flag = false; }
    };

    // the rows, numbered in the siblings' order, and which of them are roots
    std::vector<std::string> siblings;
    for (const OrderItem& oi : q.orderSiblings) {
        const Val v = exprs_.expr(*oi.e, sc);
        siblings.push_back(orderTerm(oi, collated(v.sql, orderCollation(ses_, v.t))));
    }
    std::string base = "SELECT " + a + ".*, row_number() OVER (" +
                       (siblings.empty() ? std::string() : "ORDER BY " + joinList(siblings)) + ") AS bde_sib";
    if (q.startWith) {
        it.levelSql = "1";
        Clause clause(exprs_.hierarchyClause_);
        base += ", (" + exprs_.expr(*q.startWith, sc).sql + ") AS bde_start";
    }
    base += " FROM " + it.fromSql;

    // CONNECT BY: the candidate child is the item itself, PRIOR reads the parent row bde_p
    Scope parentScope;
    parentScope.parent = sc.parent;
    ScopeItem parentItem = it;
    for (ScopeCol& c : parentItem.cols)
        if (!c.ident.empty()) c.sql = "bde_p." + c.ident;
    parentItem.sqlAlias = "bde_p";
    parentItem.levelSql = "bde_p.bde_level";
    parentScope.items.push_back(std::move(parentItem));
    it.levelSql = "(bde_p.bde_level + 1)";
    Scope* saved = exprs_.priorScope_;
    exprs_.priorScope_ = &parentScope;
    std::string connect;
    try {
        Clause clause(exprs_.hierarchyClause_);
        connect = exprs_.expr(*q.connectBy, sc).sql;
    } catch (...) {
        exprs_.priorScope_ = saved;
        throw;
    }
    exprs_.priorScope_ = saved;

    const std::string key = "printf('%010d', " + a + ".bde_sib)";
    std::string rootPath = "'/' || " + key + " || '/'", childPath = "bde_p.bde_path || " + key + " || '/'";
    std::string on = connect, childLevel = "bde_p.bde_level + 1";
    const std::string ancestor = "instr(bde_p.bde_path, '/' || " + key + " || '/') > 0";
    if (prior) {
        if (q.nocycle) on = "(" + connect + ") AND NOT " + ancestor;
        else
            childPath = "CASE WHEN " + ancestor + " THEN bde_raise(1436, 'CONNECT BY loop in user data') ELSE " +
                        childPath + " END";
    } else {
        rootPath = "CASE WHEN (SELECT count(*) FROM " + rows + ") > 1 THEN " + rootPath + " ELSE '' END";
        childPath = "CASE WHEN bde_p.bde_path = '' THEN '' ELSE " + childPath + " END";
        childLevel =
            std::string("CASE WHEN bde_p.bde_level < ") + kMaxLevel +
            " THEN bde_p.bde_level + 1 ELSE bde_raise(30009, 'Not enough memory for CONNECT BY operation') END";
    }

    // the values built level by level: a path from the parent's, a root's value from the parent's
    std::string rootValues, childValues;
    std::vector<std::pair<const Expr*, Val>> carried;
    for (size_t k = 0; k < use.values.size(); ++k) {
        const Expr& e = *use.values[k];
        // the same value named twice (in the select list and GROUP BY) is carried once
        auto same = std::find_if(carried.begin(), carried.end(),
                                 [&](const std::pair<const Expr*, Val>& c) { return sameExpr(*c.first, e, sc); });
        if (same != carried.end()) {
            const Val v = same->second;
            carried.emplace_back(&e, v);
            continue;
        }
        const std::string col = "bde_x" + std::to_string(k);
        Val v;
        std::string atRoot, atChild;
        if (e.k == EK::Unary && e.s == "PRIOR") {
            // the parent's value: NULL at a root
            v = exprs_.expr(*e.args[0], parentScope);
            atRoot = "NULL";
            atChild = v.sql;
        } else if (e.k == EK::Unary) {
            it.levelSql = "1";
            Val r = exprs_.expr(*e.args[0], sc);
            atRoot = r.sql;
            atChild = "bde_p." + col;
            v.t = r.t;
        } else {
            // the value and the separator of the row itself, at its own LEVEL
            auto step = [&](const std::string& level, const std::string& before) {
                it.levelSql = level;
                const std::string value = toText(exprs_.expr(*e.args[0], sc)).sql;
                const std::string sep = toText(exprs_.expr(*e.args[1], sc)).sql;
                return "CASE WHEN instr(" + value + ", " + sep + ") > 0 THEN bde_raise(30004, '" + kPathSeparator +
                       "') ELSE bde_concat(" + (before.empty() ? sep : "bde_concat(" + before + ", " + sep + ")") +
                       ", " + value + ") END";
            };
            atRoot = step("1", "");
            atChild = step("(bde_p.bde_level + 1)", "bde_p." + col);
            v.t = textType(4000);
        }
        rootValues += ", " + atRoot + " AS " + col;
        childValues += ", " + atChild;
        v.sql = a + "." + col;
        carried.emplace_back(&e, v);
    }

    // asked of each row of the hierarchy: whether a row is its child, and whether a child is its ancestor
    std::string flags;
    if (use.leaf) flags += ", NOT EXISTS (SELECT 1 FROM " + rows + " AS " + a + " WHERE " + on + ") AS bde_leaf";
    if (use.cycle)
        flags +=
            ", " +
            (prior ? "EXISTS (SELECT 1 FROM " + rows + " AS " + a + " WHERE (" + connect + ") AND " + ancestor + ")"
                   : std::string("0")) +
            " AS bde_cycle";

    std::string cte = "WITH RECURSIVE " + rows + " AS MATERIALIZED (" + base + "), " + tree + " AS (SELECT " + a +
                      ".*, 1 AS bde_level, " + rootPath + " AS bde_path" + rootValues + " FROM " + rows + " AS " + a +
                      (q.startWith ? " WHERE " + a + ".bde_start" : std::string()) + " UNION ALL SELECT " + a + ".*, " +
                      childLevel + ", " + childPath + childValues + " FROM " + tree + " AS bde_p JOIN " + rows +
                      " AS " + a + " ON " + on + ") SELECT bde_p.*" + flags + " FROM " + tree + " AS bde_p";
    it.fromSql = "(" + cte + ") AS " + a;
    it.levelSql = a + ".bde_level";
    if (use.leaf) it.leafSql = a + ".bde_leaf";
    if (use.cycle) it.cycleSql = a + ".bde_cycle";
    it.hasRowid = false;
    it.ordered = false;
    for (const auto& [e, v] : carried) {
        exprs_.give(e, v);
        given.push_back(e);
    }
}

}  // namespace translator
}  // namespace bde
