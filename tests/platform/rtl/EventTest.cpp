/*
** TEvent: an event property that holds a handler as a std::function does (set, tested, called,
** copied, moved, cleared and given where a std::function is asked for).
*/
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rtl/Classes.h"

namespace {

TEST(Event, HoldsAHandlerAsAStdFunctionDoes) {
    std::vector<std::string> log;
    TEvent<void(const std::string&, int&)> event;
    EXPECT_FALSE(event);
    EXPECT_TRUE(event == nullptr);
    int n = 0;
    EXPECT_THROW(event("none", n), std::bad_function_call);

    event = [&log](const std::string& what, int& count) { log.push_back(what + std::to_string(++count)); };
    EXPECT_TRUE(event);
    event("a", n);
    EXPECT_EQ(n, 1);

    // A copy calls the same handler and outlives the original's change; a move leaves the
    // original without one.
    auto copy = event;
    event = nullptr;
    EXPECT_FALSE(event);
    copy("b", n);
    auto moved = std::move(copy);
    EXPECT_FALSE(copy);
    moved("c", n);

    // Given where a std::function is asked for, and taken from one, an empty one included.
    std::function<void(const std::string&, int&)> function = moved;
    function("d", n);
    std::function<void(const std::string&, int&)> taken = std::move(moved);
    EXPECT_FALSE(moved);
    taken("e", n);
    moved = std::function<void(const std::string&, int&)>();
    EXPECT_FALSE(moved);
    std::function<void(const std::string&, int&)> none = moved;
    EXPECT_FALSE(none);
    auto given = [](const std::function<void(const std::string&, int&)>& f) { return static_cast<bool>(f); };
    EXPECT_FALSE(given(moved));
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b2", "c3", "d4", "e5"}));
}

}  // namespace
