/*
** The connection's cache of translated statements, seen from inside: once full, it lets go of
** the text used least recently, so the statements a program keeps preparing stay translated
** however many other texts come (search windows put the typed values into their texts).
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine.h"

namespace {

class StatementCache : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(bde_open(":memory:", "TAVRO", "", &conn), BDE_OK) << bde_errmsg(conn); }
    void TearDown() override { bde_close(conn); }

    // Prepares a text and gives back the plan it was prepared from.
    const bde::Plan* prepare(const std::string& sql) {
        bde_stmt* st = nullptr;
        EXPECT_EQ(bde_prepare(conn, sql.c_str(), &st), BDE_OK) << bde_errmsg(conn);
        const bde::Plan* plan = st ? st->plan.get() : nullptr;
        bde_finalize(st);
        return plan;
    }
    bool cached(const std::string& sql) const {
        const auto& plans = conn->cache.plans();
        return std::any_of(plans.begin(), plans.end(), [&](const auto& p) { return p->text == sql; });
    }
    static std::string other(int n) { return "SELECT " + std::to_string(n) + " FROM DUAL"; }

    bde_conn* conn = nullptr;
};

TEST_F(StatementCache, FullCacheLetsGoOfTheTextUsedLeastRecently) {
    const size_t limit = 512;
    for (int i = 0; i < int(limit); ++i) prepare(other(i));
    ASSERT_EQ(conn->cache.size(), limit);
    prepare(other(0));  // used again: now the most recent
    prepare(other(int(limit)));
    EXPECT_EQ(conn->cache.size(), limit);
    EXPECT_TRUE(cached(other(0)));
    EXPECT_FALSE(cached(other(1)));  // the least recently used
    EXPECT_TRUE(cached(other(2)));
    EXPECT_TRUE(cached(other(int(limit))));
}

TEST_F(StatementCache, TextsInUseStayTranslatedWhileOthersKeepComing) {
    const std::string a = "SELECT DUMMY FROM DUAL WHERE DUMMY = :X", b = "SELECT COUNT(*) FROM DUAL";
    // Held open, so that a new translation cannot take the address of the cached one.
    bde_stmt *sa = nullptr, *sb = nullptr;
    ASSERT_EQ(bde_prepare(conn, a.c_str(), &sa), BDE_OK);
    ASSERT_EQ(bde_prepare(conn, b.c_str(), &sb), BDE_OK);
    for (int i = 0; i < 2000; ++i) {
        prepare(other(i));
        if (i % 100 == 0) {
            EXPECT_EQ(prepare(a), sa->plan.get()) << "translated again after " << i << " other texts";
            EXPECT_EQ(prepare(b), sb->plan.get()) << "translated again after " << i << " other texts";
        }
    }
    bde_finalize(sa);
    bde_finalize(sb);
}

}  // namespace
