/*
** conversions: the conversions that answer instead of failing. TO_NUMBER and TO_DATE with
** DEFAULT value ON CONVERSION ERROR give the value, converted the same way, where the expression
** does not convert (a value that does not convert either is the statement's error, as Oracle
** has it); VALIDATE_CONVERSION(expr AS type [, fmt]) is 1 where it converts and 0 where not,
** 1 for NULL. Both run the ordinary conversion (bde_convert_or, bde_converts in functions.cpp).
** Offers convertOrDefault and validateConversion (translator.h).
*/
#include "oraerror.h"
#include "translator.h"

namespace bde {
namespace translator {

namespace {

// The model of the call, NULL for the session's.
std::string modelOf(const BuiltinCall& call) { return call.argc >= 2 ? toText(call.arg(1)).sql : "NULL"; }

}  // namespace

Val convertOrDefault(const BuiltinCall& call, char kind) {
    Val x = call.arg(0);
    if (kind == 'D' && x.t.k == TypeK::Date) return x;
    const Val d = call.exprs.expr(*call.e.onError, call.sc);
    Val v;
    v.sql = std::string("bde_convert_or('") + kind + "', " + toText(x).sql + ", " + modelOf(call) + ", " +
            toText(d).sql + ")";
    v.t = kind == 'D' ? dateType() : numberType();
    return v;
}

Val validateConversion(const BuiltinCall& call) {
    const std::string& type = call.e.asType;
    if (type.empty()) raise(905, "missing keyword");
    Val v;
    v.t = numberType();
    const Val x = call.arg(0);
    if (type == "NUMBER" || type == "INTEGER" || type == "FLOAT" || type == "DECIMAL") {
        v.sql = "bde_converts('N', " + toText(x).sql + ", " + modelOf(call) + ")";
    } else if (type == "DATE" || type == "TIMESTAMP") {
        v.sql = x.t.k == TypeK::Date ? "1" : "bde_converts('D', " + toText(x).sql + ", " + modelOf(call) + ")";
    } else if (type == "VARCHAR2" || type == "CHAR" || type == "NVARCHAR2" || type == "NCHAR" || type == "VARCHAR") {
        v.sql = "1";  // every value has a text
    } else {
        raise(902, "invalid datatype");
    }
    return v;
}

}  // namespace translator
}  // namespace bde
