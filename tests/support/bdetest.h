/*
** bdetest: a small C++ view of the engine's C interface for the tests. Runs a statement with
** typed parameters and collects its columns (name, type, size), its rows as text and the
** error it fails with; owns a connection; keeps a temporary folder.
*/
#pragma once

#include <bde.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bdetest {

// A date and time as days since 1899-12-30, bound with bde_bind_datetime.
struct DateTime {
  double days;
};
// Bytes bound with bde_bind_blob.
struct Blob {
  std::string bytes;
};
using ParamValue = std::variant<std::monostate, int64_t, double, std::string, DateTime, Blob>;
struct Param {
  std::string name;
  ParamValue value;  // std::monostate binds NULL
};

struct Result {
  int rc = BDE_OK;     // BDE_OK, or BDE_ERROR with error and code set
  std::string error;   // the Oracle text of the failure
  int code = 0;        // its Oracle number
  std::vector<std::string> columns;
  std::vector<bde_coltype> types;
  std::vector<int> sizes;
  std::vector<std::vector<std::string>> rows;  // text of each value; "<null>" for NULL
  int64_t affected = 0;
  bool ok() const { return rc == BDE_OK; }
};

// Binds one named parameter; false when the statement has no such parameter or the bind fails.
bool bindParam(bde_stmt* st, const Param& p);

// Runs a statement; a parameter that cannot be bound fails the test.
Result run(bde_conn* c, const std::string& sql, const std::vector<Param>& params = {});
// Runs a statement that must succeed (set-up); fails the test otherwise.
void must(bde_conn* c, const std::string& sql, const std::vector<Param>& params = {});
// The first value of the first row; fails the test when the statement fails or gives no value.
std::string scalar(bde_conn* c, const std::string& sql, const std::vector<Param>& params = {});

// Owns one connection: closed with the object.
class Conn {
 public:
  explicit Conn(bde_conn* c) : c_(c) {}
  Conn(Conn&& o) noexcept : c_(o.c_) { o.c_ = nullptr; }
  ~Conn() {
    if (c_) bde_close(c_);
  }
  operator bde_conn*() const { return c_; }
  bde_conn* get() const { return c_; }

 private:
  bde_conn* c_;
};

// A fresh folder under the system's temporary folder, removed with everything in it with the
// object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bdetest
