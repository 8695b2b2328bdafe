/*
** bdetest: running statements for the tests, the owning connection, the temporary folder (see
** bdetest.h).
*/
#include "bdetest.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace bdetest {

bool bindParam(bde_stmt* st, const Param& p) {
  int i = bde_param_index(st, p.name.c_str());
  if (i < 0) return false;
  struct V {
    bde_stmt* st;
    int i;
    int operator()(std::monostate) const { return bde_bind_null(st, i); }
    int operator()(int64_t v) const { return bde_bind_int64(st, i, v); }
    int operator()(double v) const { return bde_bind_double(st, i, v); }
    int operator()(const std::string& v) const { return bde_bind_text(st, i, v.c_str()); }
    int operator()(DateTime v) const { return bde_bind_datetime(st, i, v.days); }
    int operator()(const Blob& v) const { return bde_bind_blob(st, i, v.bytes.data(), int(v.bytes.size())); }
  };
  return std::visit(V{st, i}, p.value) == BDE_OK;
}

Result run(bde_conn* c, const std::string& sql, const std::vector<Param>& params) {
  Result r;
  bde_stmt* st = nullptr;
  if (bde_prepare(c, sql.c_str(), &st) != BDE_OK) {
    r.rc = BDE_ERROR;
    r.error = bde_errmsg(c);
    r.code = bde_errcode(c);
    return r;
  }
  for (const Param& p : params) EXPECT_TRUE(bindParam(st, p)) << "parameter " << p.name << " of " << sql;
  const int cols = bde_column_count(st);
  for (int i = 0; i < cols; ++i) {
    r.columns.push_back(bde_column_name(st, i));
    r.types.push_back(bde_column_type(st, i));
    r.sizes.push_back(bde_column_size(st, i));
  }
  int rc = bde_execute(st);
  while (rc == BDE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < cols; ++i) {
      if (bde_column_is_null(st, i)) {
        row.push_back("<null>");
      } else if (bde_column_type(st, i) == BDE_COL_BLOB) {
        int n = 0;
        const void* data = bde_column_blob(st, i, &n);
        row.push_back(std::string(static_cast<const char*>(data), size_t(n)));
      } else {
        row.push_back(bde_column_text(st, i));
      }
    }
    r.rows.push_back(std::move(row));
    rc = bde_step(st);
  }
  if (rc == BDE_ERROR) {
    r.rc = BDE_ERROR;
    r.error = bde_errmsg(c);
    r.code = bde_errcode(c);
  }
  r.affected = bde_rows_affected(st);
  bde_finalize(st);
  return r;
}

void must(bde_conn* c, const std::string& sql, const std::vector<Param>& params) {
  Result r = run(c, sql, params);
  ASSERT_EQ(r.rc, BDE_OK) << sql << "\n" << r.error;
}

std::string scalar(bde_conn* c, const std::string& sql, const std::vector<Param>& params) {
  Result r = run(c, sql, params);
  EXPECT_TRUE(r.ok()) << sql << ": " << r.error;
  if (r.rows.empty() || r.rows[0].empty()) {
    ADD_FAILURE() << "no value from " << sql;
    return "";
  }
  return r.rows[0][0];
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavro-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace bdetest
