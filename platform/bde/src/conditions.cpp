/*
** conditions: comparisons with many values. `x op ANY | SOME | ALL (list or subquery)`, and a
** bracketed list of expressions compared with a subquery, IN a list of lists or IN a subquery.
** Oracle defines them through the single comparisons they stand for (IN is = ANY, NOT IN is
** <> ALL, a list is equal when each of its values is), so the text here keeps its three-valued
** answer: ANY over no rows is false, ALL over no rows is true, and a NULL met on the way makes
** an answer that no comparison decided unknown. Part of the Expressions half of a Translator.
*/
#include "collation.h"
#include "oraerror.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

// Conditions [from, to) joined with `op` as a balanced tree, so that SQLite's parser takes a long
// list.
std::string joined(const std::vector<std::string>& conds, size_t from, size_t to, const char* op) {
    if (to - from == 1) return conds[from];
    const size_t mid = from + (to - from) / 2;
    return "(" + joined(conds, from, mid, op) + " " + op + " " + joined(conds, mid, to, op) + ")";
}

// A list against a row of `got` values.
void sameCount(size_t got, size_t want) {
    if (got > want) raise(913, "too many values");
    if (got < want) raise(947, "not enough values");
}

// Values already converted for each other, compared: a list is equal when each pair is.
std::string compared(const std::vector<Val>& left, const std::vector<Val>& right, const std::string& op) {
    if (left.size() == 1) return "(" + left[0].sql + " " + op + " " + right[0].sql + ")";
    std::vector<std::string> pairs;
    for (size_t j = 0; j < left.size(); ++j) pairs.push_back("(" + left[j].sql + " = " + right[j].sql + ")");
    const std::string all = joined(pairs, 0, pairs.size(), "AND");
    return op == "=" ? all : "(NOT " + all + ")";
}

std::string rowOf(const std::vector<Val>& vals) {
    if (vals.size() == 1) return vals[0].sql;
    std::string out = "(";
    for (size_t j = 0; j < vals.size(); ++j) out += (j ? ", " : "") + vals[j].sql;
    return out + ")";
}

}  // namespace

// The values of the left side of a comparison: a list's, or the one value.
std::vector<Val> Expressions::operands(const Expr& e, Scope& sc) {
    std::vector<Val> vals;
    if (e.k == EK::List)
        for (const ExprP& a : e.args) vals.push_back(expr(*a, sc));
    else vals.push_back(expr(e, sc));
    return vals;
}

// The columns of a subquery's rows converted as the comparison with `left` asks (`left` converted
// too), named bde_v0, bde_v1 ...: "SELECT ... FROM (subquery)".
std::string Expressions::comparedColumns(const Query& sub, Scope& sc, std::vector<Val>& left, std::vector<Val>& cols,
                                         bool one) {
    QOut s = queries_.query(sub, {.parent = &sc});
    sameCount(s.cols.size(), left.size());
    std::string list;
    for (size_t j = 0; j < left.size(); ++j) {
        Val c;
        c.sql = "c" + std::to_string(j);
        c.t = s.cols[j].type;
        compareOperands(left[j], c);
        left[j].sql = collated(left[j].sql, compareCollation(ses_, left[j].t, c.t, true));
        // a second row is an error where one value is compared, not a value left unread
        const std::string value = one && !s.oneRow ? "bde_one(" + c.sql + ")" : c.sql;
        list += (j ? ", " : "") + value + " AS bde_v" + std::to_string(j);
        c.sql = "bde_v" + std::to_string(j);
        cols.push_back(c);
    }
    return "SELECT " + list + " FROM (" + s.sql + ")";
}

// IN and NOT IN with a list on the left; op ANY | ALL over a list or a subquery.
Val Expressions::quantified(const Expr& e, Scope& sc) {
    std::vector<Val> left = operands(*e.args[0], sc);
    const std::string op = e.quantifier.empty() ? (e.negated ? "<>" : "=") : e.s;
    const bool all = e.quantifier.empty() ? e.negated : e.quantifier == "ALL";
    Val v;
    v.t = numberType();
    if (!e.sub) {
        std::vector<std::string> terms;
        for (size_t i = 1; i < e.args.size(); ++i) {
            std::vector<Val> l = left, r = operands(*e.args[i], sc);
            if (e.args[0]->k == EK::List) sameCount(r.size(), l.size());
            for (size_t j = 0; j < l.size(); ++j) {
                compareOperands(l[j], r[j]);
                l[j].sql = collated(l[j].sql, compareCollation(ses_, l[j].t, r[j].t, true));
            }
            terms.push_back(compared(l, r, op));
        }
        v.sql = joined(terms, 0, terms.size(), all ? "AND" : "OR");
        return v;
    }
    std::vector<Val> cols;
    const std::string rows = comparedColumns(*e.sub, sc, left, cols, false);
    if (op == "=" && !all) {
        v.sql = "(" + rowOf(left) + " IN (" + rows + "))";
    } else if (op == "<>" && all) {
        v.sql = "(" + rowOf(left) + " NOT IN (" + rows + "))";
    } else {
        // each row's comparison; ANY is true when one is, ALL false when one is; else a NULL
        // among them leaves the answer unknown, and no rows at all leave ANY false, ALL true
        const std::string decided = all ? "MIN(bde_k) = 0 THEN 0" : "MAX(bde_k) = 1 THEN 1";
        v.sql = "(SELECT CASE WHEN " + decided + " WHEN COUNT(*) > COUNT(bde_k) THEN NULL ELSE " + (all ? "1" : "0") +
                " END FROM (SELECT " + compared(left, cols, op) + " AS bde_k FROM (" + rows + ")))";
    }
    return v;
}

// (a, b) = (subquery) and (a, b) <> (subquery): the subquery gives one row at most.
Val Expressions::rowComparison(const Expr& e, Scope& sc) {
    std::vector<Val> left = operands(*e.args[0], sc);
    std::vector<Val> cols;
    const std::string row = comparedColumns(*e.args[1]->sub, sc, left, cols, true);
    Val v;
    v.t = numberType();
    v.sql = "(" + rowOf(left) + " = (" + row + "))";
    if (e.s == "<>") v.sql = "(NOT " + v.sql + ")";
    return v;
}

}  // namespace translator
}  // namespace bde
