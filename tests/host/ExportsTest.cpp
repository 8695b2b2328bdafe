/*
** The exports of the two routine libraries, as their dynamic symbol tables list them: exactly the
** names of their exports tables (the host protocol and the routine's entry function); the window
** system and the database engine are shared, linked dynamically.
*/
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "HostTestSupport.h"
#include "PluginExports.h"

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

// The built file of a routine library, by its target's name.
std::string PathOf(const std::string& name) {
    if (name == "ratesplug") return TAVRO_RATESPLUG_PATH;
    if (name == "fxcorplug") return TAVRO_FXCORPLUG_PATH;
    ADD_FAILURE() << "no path known for " << name;
    return name;
}

}  // namespace

TEST(Exports, EachLibraryExportsOnlyWhatItsTableNames) {
    ASSERT_EQ(std::size(plugin_exports::kLibraries), 2u);
    for (const plugin_exports::Library& table : plugin_exports::kLibraries) {
        const std::string library = PathOf(table.Name);
        SCOPED_TRACE(library);
        const std::set<std::string> expected(table.Names, table.Names + table.Count);
        EXPECT_TRUE(expected.count("DBSync") && expected.count("LibExit"));
        EXPECT_EQ(DynamicSymbols(library, "--defined-only"), expected);
        const std::set<std::string> imported = DynamicSymbols(library, "--undefined-only");
        for (const char* name : {"ws_create_window", "ws_message_box", "bde_prepare_text", "bde_execute"})
            EXPECT_EQ(imported.count(name), 1u) << name << " is not taken from the shared library";
    }
}

namespace {

// The functions that the library's start runs, in order: its .init_array, read with readelf
// and named with nm.
std::vector<std::string> StartFunctions(const std::string& library) {
    std::uint64_t address = 0, size = 0;
    {
        std::istringstream lines(hosttest::Run("readelf -S -W " + hosttest::Quote(library)).out);
        std::string line;
        while (std::getline(lines, line)) {
            const auto at = line.find(" .init_array ");
            if (at == std::string::npos) continue;
            std::istringstream fields(line.substr(at));
            std::string name, type, addr, offset, length;
            fields >> name >> type >> addr >> offset >> length;
            address = std::stoull(addr, nullptr, 16);
            size = std::stoull(length, nullptr, 16);
        }
    }
    std::map<std::uint64_t, std::uint64_t> slots;  // slot -> function
    {
        // Packed relative relocations keep the function's address in the slot itself.
        std::istringstream lines(hosttest::Run("readelf -x .init_array " + hosttest::Quote(library)).out);
        std::string line;
        std::vector<std::uint8_t> bytes;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string at, word;
            if (!(fields >> at) || at.rfind("0x", 0) != 0) continue;
            for (int k = 0; k < 4 && fields >> word && word.size() == 8; ++k)
                for (size_t b = 0; b < 8; b += 2)
                    bytes.push_back((std::uint8_t)std::stoul(word.substr(b, 2), nullptr, 16));
        }
        for (size_t k = 0; k + 8 <= bytes.size(); k += 8) {
            std::uint64_t value = 0;
            for (int b = 7; b >= 0; --b) value = value << 8 | bytes[k + b];
            if (value) slots[address + k] = value;
        }
    }
    {
        std::istringstream lines(hosttest::Run("readelf -r -W " + hosttest::Quote(library)).out);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string offset, info, type, value;
            fields >> offset >> info >> type >> value;
            if (type != "R_X86_64_RELATIVE") continue;
            const std::uint64_t slot = std::stoull(offset, nullptr, 16);
            if (slot >= address && slot < address + size) slots[slot] = std::stoull(value, nullptr, 16);
        }
    }
    std::map<std::uint64_t, std::string> names;
    {
        std::istringstream lines(hosttest::Run("nm -C " + hosttest::Quote(library)).out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.size() < 19 || line[16] != ' ' || !std::isxdigit(static_cast<unsigned char>(line[0]))) continue;
            names.emplace(std::stoull(line.substr(0, 16), nullptr, 16), line.substr(19));
        }
    }
    std::vector<std::string> functions;
    for (const auto& [slot, function] : slots) functions.push_back(names.count(function) ? names[function] : "?");
    return functions;
}

}  // namespace

// The library unit's start must run after every static initialiser of the pieces it links.
TEST(Exports, TheLibraryUnitsStartRunsLast) {
    for (const char* library : {TAVRO_RATESPLUG_PATH, TAVRO_FXCORPLUG_PATH}) {
        const std::vector<std::string> start = StartFunctions(library);
        ASSERT_GE(start.size(), 2u) << library;
        EXPECT_EQ(start.back(), "(anonymous namespace)::LibraryStart()") << library;
    }
}
