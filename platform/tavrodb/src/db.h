/*
** Small C++ helpers over the engine's C interface, for the server side's own statements.
**
** `Stmt` owns one prepared statement and throws `tavrodb::Error` (code and Oracle text) on any
** failure, so routines can be written as straight-line code and turn the error into a raise at
** one place. `Value` carries a routine argument or a bound parameter. Internal to tavrodb.
*/
#pragma once

#include <bde.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tavrodb/tavrodb.h"

namespace tavrodb::detail {

struct Blob {
  std::vector<unsigned char> bytes;
};
struct DateTime {
  double days;  // days since 1899-12-30
};

using Value = std::variant<std::monostate, int64_t, double, std::string, DateTime, Blob>;

// Throws the connection's last error.
[[noreturn]] void throw_last(bde_conn* conn);

class Stmt {
 public:
  Stmt(bde_conn* conn, const std::string& sql);
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  // Binds a parameter by name (without its colon); an unknown name is an error.
  Stmt& bind(const std::string& name, const Value& v);
  // Runs the statement; true when a row is ready.
  bool execute();
  // Moves to the next row; true when there is one.
  bool next();
  int64_t rows_affected() const { return bde_rows_affected(stmt_); }

  bool is_null(int col) const { return bde_column_is_null(stmt_, col) != 0; }
  int64_t i64(int col) const { return bde_column_int64(stmt_, col); }
  double dbl(int col) const { return bde_column_double(stmt_, col); }
  double datetime(int col) const { return bde_column_datetime(stmt_, col); }
  std::string text(int col) const;
  std::optional<int64_t> opt_i64(int col) const;
  std::optional<double> opt_dbl(int col) const;
  std::optional<double> opt_datetime(int col) const;
  std::optional<std::string> opt_text(int col) const;

 private:
  bde_conn* conn_;
  bde_stmt* stmt_ = nullptr;
};

// Runs one statement with named parameters; returns the rows affected.
int64_t exec(bde_conn* conn, const std::string& sql,
             const std::vector<std::pair<std::string, Value>>& params = {});

// Arguments of a running routine, as Oracle would convert them.
std::optional<double> arg_number(bde_call* call, int i);   // error text when not a number
std::optional<std::string> arg_text(bde_call* call, int i);
std::optional<double> arg_date(bde_call* call, int i);

// The text without the spaces around it (Oracle's TRIM).
std::string trim_spaces(const std::string& s);

// Turns an error into a raise of the routine: errors of nested statements keep their own
// code and text; anything else becomes ORA-20000.
int raise(bde_call* call, const Error& e);
int raise(bde_call* call, int code, const std::string& text);

}  // namespace tavrodb::detail
