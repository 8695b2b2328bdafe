/*
** GuardTest: a SQL function whose body throws a C++ exception ends as that statement's error and
** leaves the session usable. The test program replaces operator new so that, once armed, every
** allocation of a large block fails: only the function working on a large argument meets it.
** It is a program of its own so that no other test runs with this operator new.
*/
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "bde.h"

namespace {
std::atomic<std::size_t> gFailFrom{0};  // 0: no allocation fails
}

void* operator new(std::size_t n) {
    const std::size_t from = gFailFrom.load();
    if (from != 0 && n >= from) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Runs `sql` with :T bound to `text`, large allocations failing while it executes.
std::string runWithoutLargeBlocks(bde_conn* c, const std::string& sql, const std::string& text) {
    bde_stmt* st = nullptr;
    if (bde_prepare(c, sql.c_str(), &st) != BDE_OK) return std::string("prepare: ") + bde_errmsg(c);
    bde_bind_text(st, 0, text.c_str());
    gFailFrom = text.size() / 2;
    const int rc = bde_execute(st);
    gFailFrom = 0;
    std::string result = rc == BDE_ERROR ? bde_errmsg(c) : "ok";
    bde_finalize(st);
    return result;
}

TEST(SqlFunctions, AnExceptionInAnyFunctionIsItsStatementsErrorAndTheSessionGoesOn) {
    bde_conn* c = nullptr;
    ASSERT_EQ(bde_open(":memory:", "tavro", "", &c), BDE_OK);
    const std::string big(1 << 20, 'a');
    for (const char* expr : {"UPPER(:T)", "LOWER(:T)", "INITCAP(:T)", "LENGTH(:T)", "TRIM(:T)", "LTRIM(:T, 'b')",
                             "SUBSTR(:T, 2)", "REPLACE(:T, 'a', 'b')", "INSTR(:T, 'b')", "TO_CHAR(:T)"}) {
        SCOPED_TRACE(expr);
        const std::string sql = std::string("SELECT ") + expr + " FROM DUAL";
        const std::string result = runWithoutLargeBlocks(c, sql, big);
        EXPECT_EQ(result.rfind("ORA-", 0), 0u) << result;
        bde_stmt* st = nullptr;
        ASSERT_EQ(bde_prepare(c, "SELECT 'x' FROM DUAL", &st), BDE_OK) << bde_errmsg(c);
        ASSERT_EQ(bde_execute(st), BDE_ROW) << bde_errmsg(c);
        EXPECT_STREQ(bde_column_text(st, 0), "x");
        bde_finalize(st);
    }
    bde_close(c);
}

}  // namespace
