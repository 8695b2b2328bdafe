/*
** Test support (see support.h).
*/
#include "support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tavrotest {

std::string test_role_password() {
  std::string p = "T";
  for (int i = 0; i < 28; ++i) p += static_cast<char>('A' + (i * 7) % 26);
  return p;
}

Result query(bde_conn* conn, const std::string& sql, const std::vector<Param>& params) {
  Result r;
  bde_stmt* st = nullptr;
  if (bde_prepare(conn, sql.c_str(), &st) != BDE_OK) {
    r.rc = BDE_ERROR;
    r.error = bde_errmsg(conn);
    return r;
  }
  for (const auto& p : params) {
    int i = bde_param_index(st, p.name.c_str());
    if (i < 0) {
      ADD_FAILURE() << "no parameter " << p.name << " in " << sql;
      continue;
    }
    if (std::holds_alternative<std::monostate>(p.value)) bde_bind_null(st, i);
    else if (auto v = std::get_if<long long>(&p.value)) bde_bind_int64(st, i, *v);
    else if (auto v = std::get_if<double>(&p.value)) bde_bind_double(st, i, *v);
    else bde_bind_text(st, i, std::get<std::string>(p.value).c_str());
  }
  int rc = bde_execute(st);
  int cols = bde_column_count(st);
  for (int c = 0; c < cols; ++c) {
    r.columns.push_back(bde_column_name(st, c));
    r.types.push_back(bde_column_type(st, c));
  }
  while (rc == BDE_ROW) {
    std::vector<std::string> row;
    for (int c = 0; c < cols; ++c) {
      if (bde_column_is_null(st, c)) row.push_back("<null>");
      else if (bde_column_type(st, c) == BDE_COL_BLOB) {
        int size = 0;
        auto* data = static_cast<const char*>(bde_column_blob(st, c, &size));
        row.push_back(std::string(data, static_cast<size_t>(size)));
      } else row.push_back(bde_column_text(st, c));
    }
    r.rows.push_back(std::move(row));
    rc = bde_step(st);
  }
  r.rc = rc;
  if (rc == BDE_ERROR) r.error = bde_errmsg(conn);
  else r.affected = bde_rows_affected(st);
  bde_finalize(st);
  return r;
}

std::string scalar(bde_conn* conn, const std::string& sql, const std::vector<Param>& params) {
  Result r = query(conn, sql, params);
  EXPECT_TRUE(r.ok()) << sql << ": " << r.error;
  if (r.rows.empty() || r.rows[0].empty()) {
    ADD_FAILURE() << "no value from " << sql;
    return "";
  }
  return r.rows[0][0];
}

Conn schema_db(const std::string& user) {
  tavrodb::install();
  bde_conn* c = nullptr;
  if (bde_open(":memory:", user.c_str(), nullptr, &c) != BDE_OK) {
    ADD_FAILURE() << "cannot open a memory database";
    return Conn(c);
  }
  tavrodb::create_schema(c);
  return Conn(c);
}

Conn seeded_db(const std::string& user) {
  Conn c = schema_db(user);
  tavrodb::SeedOptions o;
  o.role_password = test_role_password();
  tavrodb::load_demo_seed(c, o);
  return c;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tavrodb-test-XXXXXX").string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace tavrotest
