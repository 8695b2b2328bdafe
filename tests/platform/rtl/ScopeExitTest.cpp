/*
** Tests of the scope's clean-up: it runs on every way out, and a failure that is already
** leaving the scope is the one that travels on.
*/
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "rtl/ScopeExit.h"

TEST(ScopeExit, RunsOnTheNormalWayOutAndWhenTheScopeFails) {
    int undone = 0;
    {
        const ScopeExit undo([&] { ++undone; });
    }
    EXPECT_EQ(undone, 1);
    try {
        const ScopeExit undo([&] { ++undone; });
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "work failed");
    }
    EXPECT_EQ(undone, 2);
}

TEST(ScopeExit, AFailingCleanUpThrowsOnlyWhenNothingElseFailed) {
    auto failingCleanUp = [] { throw std::runtime_error("clean-up failed"); };
    std::string seen;
    try {
        const ScopeExit undo(failingCleanUp);
    } catch (const std::runtime_error& e) {
        seen = e.what();
    }
    EXPECT_EQ(seen, "clean-up failed");
    try {
        const ScopeExit undo(failingCleanUp);
        throw std::runtime_error("work failed");
    } catch (const std::runtime_error& e) {
        seen = e.what();
    }
    EXPECT_EQ(seen, "work failed");
}
