/*
** Test support: connections on fresh databases with the TAVRO server side, and a compact way
** to run a statement with parameters and read what came back.
*/
#pragma once

#include <bde.h>

#include <string>
#include <variant>
#include <vector>

#include "tavrodb/tavrodb.h"

namespace tavrotest {

// A role password for tests, built at run time so that no password literal sits in the source.
std::string test_role_password();

struct Param {
  std::string name;
  std::variant<std::monostate, long long, double, std::string> value;
};

struct Result {
  int rc = BDE_OK;  // BDE_DONE on success, BDE_ERROR on failure
  std::string error;
  std::vector<std::string> columns;
  std::vector<bde_coltype> types;
  std::vector<std::vector<std::string>> rows;  // text of each value; "<null>" for NULL
  long long affected = 0;
  bool ok() const { return rc != BDE_ERROR; }
};

Result query(bde_conn* conn, const std::string& sql, const std::vector<Param>& params = {});
// One value; fails the test when the statement fails.
std::string scalar(bde_conn* conn, const std::string& sql, const std::vector<Param>& params = {});

// Owns one connection.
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

// A private in-memory database with the schema only.
Conn schema_db(const std::string& user = tavrodb::kDemoUser);
// A private in-memory database with the schema and the demo data; role password as above.
Conn seeded_db(const std::string& user = tavrodb::kDemoUser);

// A fresh directory under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tavrotest
