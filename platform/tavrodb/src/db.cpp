/*
** Small C++ helpers over the engine's C interface (see db.h).
*/
#include "db.h"

#include <cstdlib>
#include <stdexcept>

namespace tavrodb::detail {

namespace {
// "ORA-00942: table ..." -> "table ..."; the raise adds the prefix again.
std::string strip_ora_prefix(const std::string& text) {
  if (text.size() > 11 && text.compare(0, 4, "ORA-") == 0 && text[9] == ':' && text[10] == ' ')
    return text.substr(11);
  return text;
}
}  // namespace

void throw_last(bde_conn* conn) {
  const char* msg = bde_errmsg(conn);
  int code = bde_errcode(conn);
  throw Error(code != 0 ? code : 20000, msg && *msg ? msg : "ORA-20000: unknown database error");
}

Stmt::Stmt(bde_conn* conn, const std::string& sql) : conn_(conn) {
  if (bde_prepare(conn, sql.c_str(), &stmt_) != BDE_OK) {
    stmt_ = nullptr;
    throw_last(conn);
  }
}

Stmt::~Stmt() {
  if (stmt_) bde_finalize(stmt_);
}

Stmt& Stmt::bind(const std::string& name, const Value& v) {
  int idx = bde_param_index(stmt_, name.c_str());
  if (idx < 0) throw Error(1036, "ORA-01036: illegal variable name/number (" + name + ")");
  int rc = BDE_OK;
  if (std::holds_alternative<std::monostate>(v)) rc = bde_bind_null(stmt_, idx);
  else if (auto p = std::get_if<int64_t>(&v)) rc = bde_bind_int64(stmt_, idx, *p);
  else if (auto p = std::get_if<double>(&v)) rc = bde_bind_double(stmt_, idx, *p);
  else if (auto p = std::get_if<std::string>(&v)) rc = bde_bind_text(stmt_, idx, p->c_str());
  else if (auto p = std::get_if<DateTime>(&v)) rc = bde_bind_datetime(stmt_, idx, p->days);
  else if (auto p = std::get_if<Blob>(&v))
    rc = bde_bind_blob(stmt_, idx, p->bytes.data(), static_cast<int>(p->bytes.size()));
  if (rc != BDE_OK) throw_last(conn_);
  return *this;
}

bool Stmt::execute() {
  int rc = bde_execute(stmt_);
  if (rc == BDE_ERROR) throw_last(conn_);
  return rc == BDE_ROW;
}

bool Stmt::next() {
  int rc = bde_step(stmt_);
  if (rc == BDE_ERROR) throw_last(conn_);
  return rc == BDE_ROW;
}

std::string Stmt::text(int col) const {
  const char* t = bde_column_text(stmt_, col);
  return t ? t : "";
}

std::optional<int64_t> Stmt::opt_i64(int col) const {
  if (is_null(col)) return std::nullopt;
  return i64(col);
}
std::optional<double> Stmt::opt_dbl(int col) const {
  if (is_null(col)) return std::nullopt;
  return dbl(col);
}
std::optional<double> Stmt::opt_datetime(int col) const {
  if (is_null(col)) return std::nullopt;
  return datetime(col);
}
std::optional<std::string> Stmt::opt_text(int col) const {
  if (is_null(col)) return std::nullopt;
  return text(col);
}

int64_t exec(bde_conn* conn, const std::string& sql,
             const std::vector<std::pair<std::string, Value>>& params) {
  Stmt s(conn, sql);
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
