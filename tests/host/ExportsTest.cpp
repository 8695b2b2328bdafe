/*
** The exports of the two routine libraries, as their dynamic symbol tables list them: only the
** names of the host protocol (and, once the routines exist, their entry functions); the window
** system and the database engine are shared, linked dynamically.
*/
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "HostTestSupport.h"

namespace {

// The names of the symbols that `nm -D` lists with the given option.
std::set<std::string> DynamicSymbols(const std::string& library, const std::string& option) {
    const hosttest::Output o = hosttest::Run("nm -D " + option + " " + hosttest::Quote(library));
    EXPECT_EQ(o.status, 0) << o.err;
    std::set<std::string> names;
    std::istringstream lines(o.out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto space = line.find_last_of(' ');
        names.insert(line.substr(space + 1));
    }
    return names;
}

}  // namespace

TEST(Exports, EachLibraryExportsOnlyTheHostProtocol) {
    for (const char* library : {TAVRO_RATESPLUG_PATH, TAVRO_FXCORPLUG_PATH}) {
        SCOPED_TRACE(library);
        EXPECT_EQ(DynamicSymbols(library, "--defined-only"), (std::set<std::string>{"DBSync", "LibExit"}));
        const std::set<std::string> imported = DynamicSymbols(library, "--undefined-only");
        for (const char* name : {"ws_create_window", "ws_message_box", "bde_prepare", "bde_execute"})
            EXPECT_EQ(imported.count(name), 1u) << name << " is not taken from the shared library";
    }
}
