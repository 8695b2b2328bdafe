/*
** analytic: Oracle's analytic functions as SQLite's window functions. ROW_NUMBER, RANK,
** DENSE_RANK, LAG and LEAD exist only with OVER; the aggregates become analytic with it (LISTAGG,
** MEDIAN and KEEP over a partition only). The window is written out as Oracle reads it: the ORDER BY with Oracle's NULL order
** (NULL last ascending, first descending) and, with an ORDER BY and no frame, the frame from
** the partition's start to the current row and its peers (RANGE), which is SQLite's default
** too; DISTINCT without an ORDER BY is counted through ranks. Analytic functions stand only in
** the select list and the ORDER BY (ORA-30483).
*/
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "collation.h"
#include "oraerror.h"
#include "oratext.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

// A PARTITION BY key groups its rows as GROUP BY does: by the session's sort under NLS_COMP =
// LINGUISTIC.
std::string partitionKey(const SessionInfo& ses, const Val& v) {
    return collated(v.sql, compareCollation(ses, v.t, v.t, false));
}

bool ranking(const std::string& n) {
    return n == "ROW_NUMBER" || n == "RANK" || n == "DENSE_RANK" || n == "CUME_DIST" || n == "PERCENT_RANK";
}
bool offsetFn(const std::string& n) { return n == "LAG" || n == "LEAD"; }
// the value functions, which read one row of their frame
bool valueFn(const std::string& n) { return n == "FIRST_VALUE" || n == "LAST_VALUE" || n == "NTH_VALUE"; }
bool ownAnalytic(const std::string& n) {
    return ranking(n) || offsetFn(n) || valueFn(n) || n == "NTILE" || n == "RATIO_TO_REPORT";
}

// A frame offset that is the same for every row: literals, binds and functions of them.
bool constantOffset(const Expr& e) {
    if (e.k == EK::Name || e.sub || e.over) return false;
    for (const ExprP& a : e.args)
        if (!constantOffset(*a)) return false;
    return true;
}

// Two expressions written alike; a column named with and without its qualifier is the same.
bool sameShape(const Expr& a, const Expr& b) {
    if (a.k != b.k || a.s != b.s || a.args.size() != b.args.size() || a.sub || b.sub || a.over || b.over) return false;
    if (a.k == EK::Name && a.parts != b.parts) {
        if (a.parts.empty() || b.parts.empty() || (a.parts.size() > 1 && b.parts.size() > 1)) return false;
        if (a.parts.back() != b.parts.back()) return false;
    } else if (a.parts != b.parts) {
        return false;
    }
    for (size_t i = 0; i < a.args.size(); ++i)
        if (!sameShape(*a.args[i], *b.args[i])) return false;
    return true;
}

// A value that is the same on every row of a partition: of constants, subqueries and the
// PARTITION BY expressions.
bool partitionValue(const Expr& e, const Over& o) {
    for (const ExprP& p : o.partitionBy)
        if (sameShape(e, *p)) return true;
    if (e.sub) return true;
    if (e.k == EK::Name || e.over) return false;
    for (const ExprP& a : e.args)
        if (!partitionValue(*a, o)) return false;
    return true;
}

// The value of an offset of numeric literals and arithmetic on them; false for any other.
bool foldOffset(const Expr& e, const Val& v, double& out) {
    const std::string& t = e.k == EK::Num ? e.s : v.sql;
    char* end = nullptr;
    if (!t.empty()) {
        out = std::strtod(t.c_str(), &end);
        if (end && *end == 0 && std::isfinite(out)) return true;
    }
    Val none;
    double a = 0, b = 0;
    if (e.k == EK::Unary && e.s == "-" && e.args.size() == 1 && foldOffset(*e.args[0], none, a)) {
        out = -a;
        return true;
    }
    if (e.k != EK::Binary || e.args.size() != 2 || !foldOffset(*e.args[0], none, a) || !foldOffset(*e.args[1], none, b))
        return false;
    if (e.s == "+") out = a + b;
    else if (e.s == "-") out = a - b;
    else if (e.s == "*") out = a * b;
    else if (e.s == "/" && b != 0) out = a / b;
    else return false;
    return std::isfinite(out);
}

[[noreturn]] void badFrame() { raise(30486, "invalid window aggregation group in the window clause"); }

// The bounds Oracle takes: the start before the end, never the end of the partition first.
void checkBounds(const Over& o) {
    const FrameBound::Kind a = o.frameStart.kind, z = o.frameEnd.kind;
    if (a == FrameBound::UnboundedFollowing || z == FrameBound::UnboundedPreceding) badFrame();
    if (a == FrameBound::CurrentRow && z == FrameBound::Preceding) badFrame();
    if (a == FrameBound::Following && (z == FrameBound::Preceding || z == FrameBound::CurrentRow)) badFrame();
}

}  // namespace

bool hasWindow(const Expr* e) {
    if (!e) return false;
    if (e->over) return true;
    for (const ExprP& a : e->args)
        if (hasWindow(a.get())) return true;
    return false;
}

bool Expressions::analyticOnly(const Expr& e) {
    // and any function written with IGNORE | RESPECT NULLS, refused below if it takes none
    return e.nulls || (e.parts.size() == 1 && ownAnalytic(e.parts[0]) && e.parts[0] != "RATIO_TO_REPORT");
}

void Queries::checkWindows(const Query& q) {
    bool misplaced = hasWindow(q.where.get()) || hasWindow(q.having.get()) || hasWindow(q.startWith.get()) ||
                     hasWindow(q.connectBy.get());
    for (const ExprP& g : q.groupBy) misplaced = misplaced || hasWindow(g.get());
    if (misplaced) raise(30483, "window  functions are not allowed here");
}

std::string Expressions::window(const Over& o, Scope& sc, bool whole) {
    std::vector<std::string> parts;
    if (!o.partitionBy.empty()) {
        std::vector<std::string> p;
        for (const ExprP& x : o.partitionBy) p.push_back(partitionKey(ses_, expr(*x, sc)));
        parts.push_back("PARTITION BY " + joinList(p));
    }
    std::vector<Val> keys;
    for (const OrderItem& oi : o.orderBy) keys.push_back(expr(*oi.e, sc));
    std::string frame = whole ? "ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING" : "";
    if (!o.frameUnit.empty() && !whole) {
        const bool range = o.frameUnit == "RANGE";
        const bool offsets = o.frameStart.offset || o.frameEnd.offset;
        checkBounds(o);
        if (range && offsets && keys.size() != 1) badFrame();
        // months from a date: the date ordered by its month key, on which a month is 32 days
        bool months = false;
        for (const FrameBound* b : {&o.frameStart, &o.frameEnd})
            if (range && b->offset && keys[0].t.k == TypeK::Date)
                months = months || expr(*b->offset, sc).t.k == TypeK::IntervalYM;
        std::vector<std::string> monthShifts;
        // a RANGE offset is a distance in the key's own terms: a number, or days (a number or a
        // day-to-second interval) from a date, as a date is a number of days
        auto bound = [&](const FrameBound& b) -> std::string {
            switch (b.kind) {
                case FrameBound::UnboundedPreceding: return "UNBOUNDED PRECEDING";
                case FrameBound::UnboundedFollowing: return "UNBOUNDED FOLLOWING";
                case FrameBound::CurrentRow: return "CURRENT ROW";
                case FrameBound::Preceding:
                case FrameBound::Following: break;
            }
            Val n = expr(*b.offset, sc);
            if (range) {
                const TypeK key = keys[0].t.k;
                if (key != TypeK::Number && key != TypeK::Date && key != TypeK::Null && key != TypeK::Param &&
                    key != TypeK::IntervalDS && key != TypeK::IntervalYM)
                    raise(902, "invalid datatype");
                const bool interval = n.t.k == TypeK::IntervalDS || n.t.k == TypeK::IntervalYM;
                if (interval && key == TypeK::Number) inconsistent(numberType(), n.t);
                if (interval && (key == TypeK::IntervalDS || key == TypeK::IntervalYM) && n.t.k != key)
                    inconsistent(keys[0].t, n.t);
                if (months) {
                    // days and months together have no common measure on the month key
                    if (n.t.k != TypeK::IntervalYM) raise(3001, "unimplemented feature");
                    monthShifts.push_back(b.kind == FrameBound::Preceding ? "-(" + n.sql + ")" : n.sql);
                }
                if (!interval) n = toNumber(n);
            } else {
                n = toNumber(n);
            }
            // SQLite takes an offset of literals and binds only: the rest is folded here
            const char* side = b.kind == FrameBound::Preceding ? " PRECEDING" : " FOLLOWING";
            double value = 0;
            if (!foldOffset(*b.offset, n, value)) {
                if (b.offset->k != EK::Param) raise(3001, "unimplemented feature");
                return (months ? "(" + n.sql + ")" : n.sql) + side;
            }
            if (!(value >= 0)) raise(1428, "argument '" + numberText(value) + "' is out of range");
            if (!range) value = std::floor(value);
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", months ? value * 32 : value);
            return text + std::string(side);
        };
        frame = o.frameUnit + " BETWEEN " + bound(o.frameStart);
        frame += " AND " + bound(o.frameEnd);
        if (months) keys[0].sql = "bde_month_key(" + keys[0].sql + ", " + joinList(monthShifts) + ")";
    }
    if (!o.orderBy.empty()) {
        std::vector<std::string> terms;
        for (size_t i = 0; i < keys.size(); ++i)
            terms.push_back(orderTerm(o.orderBy[i], collated(keys[i].sql, orderCollation(ses_, keys[i].t))));
        parts.push_back("ORDER BY " + joinList(terms));
    }
    if (!frame.empty()) parts.push_back(frame);
    return joinList(parts, " ");
}

// An aggregate or value function over a frame whose offsets are values of each row (Oracle
// evaluates them per row): the engine's bde_framed over the whole partition, which finds each
// row's frame itself.
Val Expressions::framedOver(const Expr& e, Scope& sc) {
    const Over& o = *e.over;
    const std::string& name = e.parts[0];
    static const std::vector<std::string> fns = {"COUNT", "SUM", "AVG", "MIN", "MAX", "NTH_VALUE"};
    size_t fn = std::find(fns.begin(), fns.end(), name) - fns.begin();
    if (valueFn(name)) fn = fns.size() - 1;
    if (fn == fns.size() || e.distinct || e.within) raise(3001, "unimplemented feature");
    const size_t argc = e.args.size() + (e.star ? 1 : 0);
    const size_t wanted = name == "NTH_VALUE" ? 2 : 1;
    if (argc < wanted) raise(938, "not enough arguments for function");
    if (argc > wanted) raise(939, "too many arguments for function");
    checkBounds(o);
    const bool range = o.frameUnit == "RANGE";
    if (range && o.orderBy.size() != 1) badFrame();
    std::string key = "NULL";
    if (range) {
        const Val k = expr(*o.orderBy[0].e, sc);
        if (k.t.k != TypeK::Number && k.t.k != TypeK::Date && k.t.k != TypeK::Null && k.t.k != TypeK::Param &&
            k.t.k != TypeK::IntervalDS)
            raise(902, "invalid datatype");
        key = k.sql;
    }
    // each offset a number (of days from a date, as a day-to-second interval is)
    auto offset = [&](const FrameBound& b) -> std::string {
        if (!b.offset) return "NULL";
        Val n = expr(*b.offset, sc);
        if (n.t.k == TypeK::IntervalYM) raise(3001, "unimplemented feature");
        if (n.t.k == TypeK::IntervalDS && (!range || o.orderBy.empty())) inconsistent(numberType(), n.t);
        return n.t.k == TypeK::IntervalDS ? n.sql : toNumber(n).sql;
    };
    const int flags = int(o.frameStart.kind) | int(o.frameEnd.kind) << 3 | (range ? 64 : 0) |
                      (range && o.orderBy[0].desc ? 128 : 0) | (e.nulls == 'I' ? 256 : 0) |
                      (name == "LAST_VALUE" || e.fromLast ? 512 : 0);
    Val x;
    if (e.star) {
        x.sql = "1";
    } else {
        x = expr(*e.args[0], sc);
        if (name == "SUM" || name == "AVG") x = toNumber(x);
    }
    // MIN and MAX compare texts by the session's sort under NLS_COMP = LINGUISTIC
    std::string cmp = x.sql;
    if ((name == "MIN" || name == "MAX") && !compareCollation(ses_, x.t, x.t, false).empty())
        cmp = "bde_nlssort(" + x.sql + ", NULL)";
    const std::string n = name == "NTH_VALUE" ? toNumber(expr(*e.args[1], sc)).sql : std::string("1");
    Val v;
    v.sql = "bde_framed(" + std::to_string(fn) + ", " + x.sql + ", " + cmp + ", " + n + ", " + key + ", " +
            offset(o.frameStart) + ", " + offset(o.frameEnd) + ", " + std::to_string(flags) + ") OVER (" +
            window(o, sc, true) + ")";
    v.t = name == "COUNT" || name == "SUM" || name == "AVG" || x.t.k == TypeK::Number ? numberType() : x.t;
    v.lit = Lit::None;
    return v;
}

// SQLite's window functions take no DISTINCT: MIN and MAX do not need it, and the distinct
// values of a partition are as many as the ranks of its values counted from either end.
Val Expressions::distinctOver(const Expr& e, Scope& sc) {
    Val x = expr(*e.args[0], sc);
    const std::string partition = window(*e.over, sc);
    Val v;
    if (e.parts[0] == "COUNT") {
        auto ranked = [&](const char* dir) {
            return "dense_rank() OVER (" + partition + " ORDER BY " +
                   collated(x.sql, compareCollation(ses_, x.t, x.t, false)) + dir + ")";
        };
        v.sql = "(" + ranked(" ASC") + " + " + ranked(" DESC") + " - 1 - max(" + x.sql + " IS NULL) OVER (" +
                partition + "))";
        v.t = numberType();
    } else {
        v.sql = (e.parts[0] == "MIN" ? "min(" : "max(") + collated(x.sql, compareCollation(ses_, x.t, x.t, false)) +
                ") OVER (" + partition + ")";
        v.t = x.t.k == TypeK::Number ? numberType() : x.t;
    }
    return v;
}

Val Expressions::analytic(const Expr& e, Scope& sc) {
    const std::string name = e.parts.size() == 1 ? e.parts[0] : std::string();
    const Builtin* b = findBuiltin(name);
    const bool aggregate = b && b->aggregate && !ownAnalytic(name);
    if (e.nulls && !valueFn(name) && !offsetFn(name)) raise(907, "missing right parenthesis");
    if (e.fromLast && name != "NTH_VALUE") raise(923, "FROM keyword not found where expected");
    if (!e.over) raise(30484, "missing OVER clause for this function");
    if (!aggregate && !ownAnalytic(name)) raise(923, "FROM keyword not found where expected");
    for (const ExprP& a : e.args)
        if (hasWindow(a.get())) raise(30483, "window  functions are not allowed here");
    const Over& o = *e.over;
    if (e.star && !(aggregate && b->star)) raise(936, "missing expression");
    // SQLite takes only offsets of literals and binds: one that reads the row is the engine's
    auto rowOffset = [](const FrameBound& f) { return f.offset && !constantOffset(*f.offset); };
    if (!o.frameUnit.empty() && (rowOffset(o.frameStart) || rowOffset(o.frameEnd))) return framedOver(e, sc);
    auto arity = [&](size_t lo, size_t hi) {
        if (e.args.size() < lo) raise(938, "not enough arguments for function");
        if (e.args.size() > hi) raise(939, "too many arguments for function");
    };
    auto numeric = [](Val v) {
        if (v.t.k == TypeK::Number) v.t = numberType();
        return v;
    };
    Val v;
    if (aggregate) {
        size_t argc = e.args.size();
        if (!e.star && argc < b->minArgs) raise(938, "not enough arguments for function");
        if (argc > b->maxArgs) raise(939, "too many arguments for function");
        if (e.distinct && !o.orderBy.empty()) raise(30487, "ORDER BY not allowed here");
        // these order their rows themselves: their window is a partition
        if ((e.within || name == "MEDIAN") && !o.orderBy.empty()) raise(30487, "ORDER BY not allowed here");
        if (e.distinct && (name == "COUNT" || name == "MIN" || name == "MAX")) return distinctOver(e, sc);
        v = b->handler(BuiltinCall{*this, e, sc, name, argc});
    } else if (name == "RATIO_TO_REPORT") {
        // the value over the sum of its partition
        arity(1, 1);
        if (!o.orderBy.empty()) raise(30487, "ORDER BY not allowed here");
        const std::string sum = "SUM";
        const Builtin* s = findBuiltin(sum);
        const Val total = s->handler(BuiltinCall{*this, e, sc, sum, 1});
        v.sql = "bde_div(" + toNumber(expr(*e.args[0], sc)).sql + ", " + total.sql + " OVER (" + window(o, sc) + "))";
        v.t = numberType();
        return v;
    } else if (valueFn(name)) {
        // FIRST_VALUE (x), LAST_VALUE (x), NTH_VALUE (x, n) [FROM FIRST | LAST] over their frame;
        // SQLite's own where they read NULLs as any value, else the engine's bde_nth
        if (name == "NTH_VALUE") arity(2, 2);
        else arity(1, 1);
        const Val x = numeric(expr(*e.args[0], sc));
        const bool last = name == "LAST_VALUE" || e.fromLast;
        const int flags = (last ? 1 : 0) | (e.nulls == 'I' ? 2 : 0);
        if (name != "NTH_VALUE" && e.nulls != 'I') {
            v.sql = (last ? "last_value(" : "first_value(") + x.sql + ")";
        } else {
            const std::string n = name == "NTH_VALUE" ? toNumber(expr(*e.args[1], sc)).sql : std::string("1");
            v.sql = "bde_nth(" + x.sql + ", " + n + ", " + std::to_string(flags) + ")";
        }
        v.t = x.t;
    } else {
        if (o.orderBy.empty()) raise(30485, "missing ORDER BY expression in the OVER clause");
        if (!o.frameUnit.empty()) raise(907, "missing right parenthesis");  // no frame for these
        if (name == "CUME_DIST" || name == "PERCENT_RANK") {
            // in decimal, as Oracle divides: the rows up to the row and its peers, or its rank
            // less one, over the rows of the partition (less one)
            arity(0, 0);
            std::string partition;
            if (!o.partitionBy.empty()) {
                std::vector<std::string> p;
                for (const ExprP& x : o.partitionBy) p.push_back(partitionKey(ses_, expr(*x, sc)));
                partition = "PARTITION BY " + joinList(p);
            }
            const std::string w = window(o, sc), n = "count(*) OVER (" + partition + ")";
            v.sql = name == "CUME_DIST"
                        ? "bde_div(count(*) OVER (" + w + "), " + n + ")"
                        : "CASE WHEN " + n + " = 1 THEN 0 ELSE bde_div(rank() OVER (" + w + ") - 1, " + n + " - 1) END";
            v.t = numberType();
            return v;
        } else if (ranking(name)) {
            arity(0, 0);
            v.sql = name == "ROW_NUMBER" ? "row_number()" : name == "RANK" ? "rank()" : "dense_rank()";
            v.t = numberType();
        } else if (name == "NTILE") {
            arity(1, 1);
            // as many buckets on every row of a partition; NULL buckets give NULL, fewer than one
            // are out of range, as Oracle has it (SQLite's own errors are none of its)
            if (!partitionValue(*e.args[0], o))
                raise(30488, "argument should be a function of expressions in PARTITION BY");
            const std::string n = toNumber(expr(*e.args[0], sc)).sql;
            v.sql = "CASE WHEN " + n + " IS NULL THEN NULL ELSE ntile(CASE WHEN " + n + " IS NULL THEN 1 WHEN " + n +
                    " >= 1 THEN " + n + " ELSE bde_raise(1428, 'argument ''' || bde_text(" + n +
                    ") || ''' is out of range') END) OVER (" + window(o, sc) + ") END";
            v.t = numberType();
            v.lit = Lit::None;
            return v;
        } else {
            // LAG (value [, offset [, default]]): the default converted to the value's type
            arity(1, 3);
            Val x = expr(*e.args[0], sc);
            const std::string offset = e.args.size() > 1 ? toNumber(expr(*e.args[1], sc)).sql : std::string("1");
            std::string fallback = "NULL";
            if (e.args.size() > 2) {
                Val d = expr(*e.args[2], sc);
                if (x.t.k == TypeK::Null) x.t = d.t;
                fallback = coerce(d, x.t.k).sql;
            }
            x = numeric(x);
            v.t = x.t;
            v.lit = Lit::None;
            if (e.nulls == 'I') {
                // the offset-th value that is not NULL before (after) the row, or the default
                const bool lag = name == "LAG";
                v.sql = "CASE WHEN " + offset + " = 0 THEN " + x.sql + " ELSE coalesce(bde_nth(" + x.sql + ", " +
                        offset + ", " + (lag ? "3" : "2") + ") OVER (" + window(o, sc) +
                        (lag ? " ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING"
                             : " ROWS BETWEEN 1 FOLLOWING AND UNBOUNDED FOLLOWING") +
                        "), " + fallback + ") END";
                return v;
            }
            v.sql = (name == "LAG" ? "lag(" : "lead(") + x.sql + ", " + offset;
            if (e.args.size() > 2) v.sql += ", " + fallback;
            v.sql += ")";
        }
    }
    v.sql += " OVER (" + window(o, sc) + ")";
    v.lit = Lit::None;
    return v;
}

}  // namespace translator
}  // namespace bde
