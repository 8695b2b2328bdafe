/*
** intervals: Oracle's intervals and timestamps in the translation. An INTERVAL DAY TO SECOND is
** a number of days and an INTERVAL YEAR TO MONTH a whole number of months, so that comparing
** and adding them is SQLite's arithmetic; a TIMESTAMP is a DATE that keeps the fraction of its
** second and whose difference is an interval. Literals are read here (ORA-01867 for a text the
** qualifier does not describe, ORA-01873 for a leading field longer than its precision); text
** shows them as Oracle does ('+01 02:30:00.000000', '+01-06', bde_ds_text and bde_ym_text).
** Months are added to a date as Oracle adds an interval: the same day of the month, or
** ORA-01839 where the month has no such day (ADD_MONTHS instead moves to the month's end).
** Offers the handlers of INTERVAL, NUMTODSINTERVAL, NUMTOYMINTERVAL, TO_TIMESTAMP, SYSTIMESTAMP,
** EXTRACT of an interval, and datetimeArithmetic (translator.h).
*/
#include <cctype>
#include <cmath>
#include <cstdio>

#include "oraerror.h"
#include "oratext.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

SqlType intervalType(bool yearMonth) {
    SqlType t;
    t.k = yearMonth ? TypeK::IntervalYM : TypeK::IntervalDS;
    return t;
}

bool isInterval(const Val& v) { return v.t.k == TypeK::IntervalDS || v.t.k == TypeK::IntervalYM; }

[[noreturn]] void badArithmetic() { raise(30081, "invalid data type for datetime/interval arithmetic"); }
[[noreturn]] void invalidInterval() { raise(1867, "the interval is invalid"); }

// One field of a qualifier: "DAY(3)" is DAY with 3; `second` the second's precision of SECOND(p, s).
struct Field {
    std::string name;
    int precision = -1, second = -1;
};

Field parseField(const std::string& s) {
    Field f;
    const size_t open = s.find('(');
    f.name = s.substr(0, open);
    if (open != std::string::npos) {
        f.precision = std::atoi(s.c_str() + open + 1);
        const size_t comma = s.find(',', open);
        if (comma != std::string::npos) f.second = std::atoi(s.c_str() + comma + 1);
    }
    return f;
}

int rankOf(const std::string& f) {
    static const char* const order[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    for (int i = 0; i < 6; ++i)
        if (f == order[i]) return i;
    return -1;
}

std::string real(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    std::string s = buf;
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

Val intervalLiteral(const BuiltinCall& call) {
    const std::string& q = call.e.s;
    const size_t to = q.find(" TO ");
    const Field lead = parseField(q.substr(0, to));
    const Field trail = to == std::string::npos ? lead : parseField(q.substr(to + 4));
    const int from = rankOf(lead.name), upto = rankOf(trail.name);
    if (upto < from || (from <= 1 && upto >= 2)) raise(30089, "missing or invalid <datetime field>");
    const int precision = lead.precision < 0 ? 2 : lead.precision;
    if (precision > 9 || trail.second > 9 || (trail.name == "SECOND" && trail.precision > 9 && to != std::string::npos))
        raise(30088, "datetime/interval precision is out of range");
    if (call.e.args.empty() || call.e.args[0]->k != EK::Str) invalidInterval();
    const std::string& text = call.e.args[0]->s;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // the fields in turn, each after its separator: YEAR-MONTH, DAY HOUR:MINUTE:SECOND.FRACTION
    double parts[6] = {0, 0, 0, 0, 0, 0};
    for (int f = from; f <= upto; ++f) {
        if (f > from) {
            const char sep = f == 1 ? '-' : f == 3 ? ' ' : ':';
            if (i >= text.size() || text[i] != sep) invalidInterval();
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == start) invalidInterval();
        const std::string digits = text.substr(start, i - start);
        if (f == from && digits.size() > size_t(precision))
            raise(1873, "the leading precision of the interval is too small");
        double v = std::strtod(digits.c_str(), nullptr);
        if (f == 5 && i < text.size() && text[i] == '.') {
            const size_t fs = ++i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
            v += std::strtod(("0." + text.substr(fs, i - fs)).c_str(), nullptr);
        }
        if (f > from) {
            if (f == 1 && v > 11) raise(1843, "not a valid month");
            if (f == 3 && v > 23) raise(1850, "hour must be between 0 and 23");
            if (f == 4 && v > 59) raise(1851, "minutes must be between 0 and 59");
            if (f == 5 && v >= 60) raise(1852, "seconds must be between 0 and 59");
        }
        parts[f] = v;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i != text.size()) invalidInterval();
    Val v;
    const bool ym = upto <= 1;
    v.t = intervalType(ym);
    const double sign = negative ? -1 : 1;
    if (ym) {
        v.sql = std::to_string(int64_t(sign * (parts[0] * 12 + parts[1])));
    } else {
        v.sql = real(sign * (parts[2] + parts[3] / 24 + parts[4] / 1440 + parts[5] / 86400));
    }
    v.lit = Lit::Num;
    return v;
}

Val numToInterval(const BuiltinCall& call) {
    const bool ym = call.name == "NUMTOYMINTERVAL";
    Val v;
    v.sql = "bde_num_interval(" + toNumber(call.arg(0)).sql + ", " + toText(call.arg(1)).sql + ", " +
            (ym ? "'YM'" : "'DS'") + ")";
    v.t = intervalType(ym);
    return v;
}

Val toTimestamp(const BuiltinCall& call) {
    Val a = call.arg(0);
    if (a.t.k == TypeK::Number || isInterval(a)) inconsistent(textType(0), a.t);
    Val v = a.t.k == TypeK::Date ? a
                                 : Val{"bde_to_timestamp(" + toText(a).sql + "," +
                                           (call.argc >= 2 ? toText(call.arg(1)).sql : std::string("NULL")) + ")",
                                       dateType(),
                                       Lit::None,
                                       {}};
    v.t.timestamp = true;
    return v;
}

Val sysTimestamp() {
    Val v;
    v.sql = "bde_sysdate()";
    v.t = dateType();
    v.t.timestamp = true;
    return v;
}

Val intervalExtract(const std::string& field, const Val& a) {
    const bool ym = a.t.k == TypeK::IntervalYM;
    if (ym ? !(field == "YEAR" || field == "MONTH") : (field == "YEAR" || field == "MONTH"))
        raise(30076, "invalid extract field for extract source");
    Val v;
    v.sql = "bde_interval_field(" + a.sql + ", " + (ym ? "'YM'" : "'DS'") + ", " + quoteText(field) + ")";
    v.t = numberType();
    return v;
}

bool datetimeArithmetic(const std::string& op, Val a, Val b, Val& out) {
    // NULL added to an interval takes its kind (multiplied, it is a number)
    const bool sum = op == "+" || op == "-";
    if (sum && a.t.k == TypeK::Null && isInterval(b)) a.t = b.t;
    if (sum && b.t.k == TypeK::Null && isInterval(a)) b.t = a.t;
    const bool ia = isInterval(a), ib = isInterval(b);
    const bool da = a.t.k == TypeK::Date, db = b.t.k == TypeK::Date;
    if (!ia && !ib) {
        // the difference of two timestamps is an interval; of two dates, a number of days
        if (op != "-" || !da || !db || !(a.t.timestamp || b.t.timestamp)) return false;
        out.sql = "(" + a.sql + " - " + b.sql + ")";
        out.t = intervalType(false);
        return true;
    }
    if (op == "+" || op == "-") {
        if (ia && ib) {
            if (a.t.k != b.t.k) badArithmetic();
            out.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
            out.t = a.t;
            return true;
        }
        // a datetime and an interval, the interval second only when subtracting
        const Val& when = ia ? b : a;
        const Val& span = ia ? a : b;
        if (when.t.k == TypeK::Param || when.t.k == TypeK::Text) {
            const Val w = toDate(when);
            return ia ? datetimeArithmetic(op, a, w, out) : datetimeArithmetic(op, w, b, out);
        }
        if (when.t.k != TypeK::Date || (ia && op == "-")) badArithmetic();
        if (span.t.k == TypeK::IntervalYM) {
            out.sql = "bde_add_months_exact(" + when.sql + ", " + (op == "-" ? "-" : "") + "(" + span.sql + "))";
        } else {
            out.sql = "bde_date_chk(" + when.sql + " " + op + " " + span.sql + ")";
        }
        out.t = when.t;
        return true;
    }
    if (op == "*" || op == "/") {
        if ((ia && ib) || (ib && op == "/")) badArithmetic();
        const Val& span = ia ? a : b;
        const Val n = toNumber(ia ? b : a);
        const std::string product = "(" + span.sql + " " + op + " " + n.sql + ")";
        out.sql = span.t.k == TypeK::IntervalYM ? "CAST(" + product + " AS INTEGER)" : product;
        out.t = span.t;
        return true;
    }
    badArithmetic();
}

}  // namespace translator
}  // namespace bde
