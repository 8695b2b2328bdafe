/*
** The script language as tavro-host's usage text lists it (made from its table of commands)
** against the commands host/README-script.md documents.
*/
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "HostTestSupport.h"

namespace {

// "expect no window NAME" -> "expect no window": the leading words in lower case.
std::string NameOf(const std::string& syntax) {
    std::istringstream in(syntax);
    std::string word, name;
    while (in >> word) {
        bool lower = true;
        for (char c : word)
            lower =
                lower && (std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)));
        if (!lower) break;
        name += (name.empty() ? "" : " ") + word;
    }
    return name;
}

// The commands of the usage text: its lines after the heading of the script, up to two blanks.
std::set<std::string> UsageCommands(const std::string& usage) {
    std::set<std::string> names;
    const auto heading = usage.find("\nThe script");
    std::istringstream in(usage.substr(heading == std::string::npos ? usage.size() : heading + 1));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (line.rfind("  ", 0) != 0) break;
        names.insert(NameOf(line.substr(2, line.find("  ", 2) - 2)));
    }
    return names;
}

// The commands of the README: the `...` phrases in the first cell of every table row of its
// section on the script.
std::set<std::string> ReadmeCommands(const std::string& path) {
    std::ifstream in(path);
    std::set<std::string> names;
    std::string line;
    bool inScript = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) inScript = line == "## The script";
        if (!inScript || line.rfind("| `", 0) != 0) continue;
        const std::string cell = line.substr(1, line.find(" |", 1) - 1);
        for (std::size_t at = cell.find('`'); at != std::string::npos;) {
            const std::size_t end = cell.find('`', at + 1);
            if (end == std::string::npos) break;
            names.insert(NameOf(cell.substr(at + 1, end - at - 1)));
            at = cell.find('`', end + 1);
        }
    }
    return names;
}

}  // namespace

TEST(ScriptLanguage, TheReadmeDocumentsExactlyTheCommandsTheHostKnows) {
    const hosttest::Output o = hosttest::Run(std::string(TAVRO_HOST_PATH) + " --help");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::set<std::string> usage = UsageCommands(o.out);
    ASSERT_GT(usage.size(), 20u) << o.out;
    EXPECT_TRUE(usage.count("expect no window")) << o.out;
    EXPECT_EQ(ReadmeCommands(TAVRO_SOURCE_DIR "/host/README-script.md"), usage);
}
