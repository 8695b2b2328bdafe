/*
** The server side's own statements and routine arguments (see db.h).
*/
#include "db.h"

#include <cstdlib>

namespace tavrodb::detail {

namespace {
// "ORA-00942: table ..." -> "table ..."; the raise adds the prefix again.
std::string strip_ora_prefix(const std::string& text) {
    if (text.size() > 11 && text.compare(0, 4, "ORA-") == 0 && text[9] == ':' && text[10] == ' ')
        return text.substr(11);
    return text;
}
}  // namespace

int64_t exec(bde_conn* conn, const std::string& sql, const std::vector<std::pair<std::string, Value>>& params) {
    bde::Statement s(conn, sql);
    for (const auto& [name, value] : params) s.bind(name, value);
    s.execute();
    return s.rows_affected();
}

std::optional<double> arg_number(bde_call* call, int i) {
    if (i >= bde_call_argc(call)) return std::nullopt;
    switch (bde_call_arg_type(call, i)) {
        case BDE_NULL: return std::nullopt;
        case BDE_INTEGER: return static_cast<double>(bde_call_arg_int64(call, i));
        case BDE_FLOAT:
        case BDE_DATETIME: return bde_call_arg_double(call, i);
        case BDE_TEXT: {
            // Oracle converts a text argument to a number, refusing anything else.
            const std::string t = trim_spaces(bde_call_arg_text(call, i));
            if (t.empty()) return std::nullopt;
            char* end = nullptr;
            double v = std::strtod(t.c_str(), &end);
            if (end == t.c_str() || *end != '\0') throw Error(1722, "ORA-01722: invalid number");
            return v;
        }
        case BDE_BLOB: break;
    }
    throw Error(1722, "ORA-01722: invalid number");
}

std::optional<std::string> arg_text(bde_call* call, int i) {
    if (i >= bde_call_argc(call) || bde_call_arg_type(call, i) == BDE_NULL) return std::nullopt;
    const char* t = bde_call_arg_text(call, i);
    if (!t || !*t) return std::nullopt;  // the empty text is NULL
    return std::string(t);
}

std::optional<double> arg_date(bde_call* call, int i) {
    if (i >= bde_call_argc(call)) return std::nullopt;
    switch (bde_call_arg_type(call, i)) {
        case BDE_NULL: return std::nullopt;
        case BDE_DATETIME:
        case BDE_FLOAT: return bde_call_arg_datetime(call, i);
        case BDE_INTEGER: return static_cast<double>(bde_call_arg_int64(call, i));
        default: break;
    }
    throw Error(1858, "ORA-01858: a non-numeric character was found where a numeric was expected");
}

std::string trim_spaces(const std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

int raise(bde_call* call, const Error& e) { return raise(call, e.code(), e.what()); }

int raise(bde_call* call, int code, const std::string& text) {
    return bde_call_raise(call, code, strip_ora_prefix(text).c_str());
}

}  // namespace tavrodb::detail
