/*
** The server side's files and logins under bad conditions: the settings file that holds the
** role password (links, permissions), the ISO currency list, databases that are not TAVRO's,
** and the rule for a valid role password that the seed shares with the libraries.
*/
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TavrodbTestSupport.h"
#include "routines.h"

using namespace tavrotest;
using ::testing::HasSubstr;

namespace {

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

TEST(Creation, RemovesTheWorkFoldersOfCreatorsThatAreGone) {
    TempDir dir;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = dir.path() + "/.demo.db.creating-" + std::to_string(gone);
    const std::string alive = dir.path() + "/.demo.db.creating-" + std::to_string(::getppid());
    const std::string other = dir.path() + "/.other.db.creating-" + std::to_string(gone);
    for (const std::string& folder : {dead, alive, other}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        std::ofstream(folder + "/demo.db") << "half seeded";
    }
    bde_close(tavrodb::open_demo_database(dir.path() + "/demo.db"));
    EXPECT_FALSE(exists(dead));
    EXPECT_TRUE(exists(alive));  // its creator may still be at work
    EXPECT_TRUE(exists(other));  // another database's
}

TEST(SettingsFile, IsNeverWrittenThroughASymbolicLink) {
    TempDir dir;
    unsetenv("TAVRO_ROLE_PASSWORD");
    const std::string target = dir.path() + "/precious";
    std::ofstream(target) << "keep me\n";
    const std::string db = dir.path() + "/demo.db";
    ASSERT_EQ(::symlink(target.c_str(), tavrodb::settings_path_for(db).c_str()), 0);
    try {
        bde_close(tavrodb::open_demo_database(db));
        ADD_FAILURE() << "created through the link";
    } catch (const tavrodb::Error& e) {
        EXPECT_EQ(e.code(), 20901);
        EXPECT_THAT(e.what(), HasSubstr("symbolic link"));
    }
    EXPECT_EQ(slurp(target), "keep me\n");
    EXPECT_FALSE(exists(db));  // no database without its password
}

TEST(SettingsFile, IsReadOnlyWhenOnlyItsOwnerMayReadIt) {
    TempDir dir;
    unsetenv("TAVRO_ROLE_PASSWORD");
    const std::string db = dir.path() + "/demo.db";
    const std::string settings = tavrodb::settings_path_for(db);
    std::ofstream(settings) << "TAVRO_ROLE_PASSWORD=" << test_role_password() << "\n";
    for (mode_t mode : {0644, 0660, 0602}) {
        ASSERT_EQ(::chmod(settings.c_str(), mode), 0);
        try {
            tavrodb::role_password_setting(db);
            ADD_FAILURE() << "read with mode " << mode;
        } catch (const tavrodb::Error& e) {
            EXPECT_EQ(e.code(), 20906);
            EXPECT_THAT(e.what(), HasSubstr("others may read or write it"));
            EXPECT_THAT(e.what(), HasSubstr(settings));
        }
    }
    ASSERT_EQ(::chmod(settings.c_str(), 0600), 0);
    EXPECT_EQ(tavrodb::role_password_setting(db), test_role_password());
    const std::string link = tavrodb::settings_path_for(dir.path() + "/other.db");
    ASSERT_EQ(::symlink(settings.c_str(), link.c_str()), 0);
    EXPECT_THROW(tavrodb::role_password_setting(dir.path() + "/other.db"), tavrodb::Error);
}

TEST(SettingsFile, AFifoIsRefusedWithoutBlockingAndNamed) {
    TempDir dir;
    unsetenv("TAVRO_ROLE_PASSWORD");
    const std::string db = dir.path() + "/demo.db";
    const std::string settings = tavrodb::settings_path_for(db);
    ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    try {
        tavrodb::role_password_setting(db);
        ADD_FAILURE() << "read a FIFO";
    } catch (const tavrodb::Error& e) {
        EXPECT_EQ(e.code(), 20906);
        EXPECT_THAT(e.what(), HasSubstr(settings));
        EXPECT_THAT(e.what(), HasSubstr("not a plain file"));
    }
}

// The plug-ins read the same file by the same rule (rtl/SettingsFile.h): the last line of the
// setting counts, without the blanks around its value.
TEST(SettingsFile, TheLastLineOfTheSettingCountsWithoutTheBlanksAroundIt) {
    TempDir dir;
    unsetenv("TAVRO_ROLE_PASSWORD");
    const std::string db = dir.path() + "/demo.db";
    const std::string settings = tavrodb::settings_path_for(db);
    const std::string older(29, 'A');
    std::ofstream(settings) << "TAVRO_ROLE_PASSWORD=" << older
                            << "\n# renewed\nTAVRO_ROLE_PASSWORD=" << test_role_password() << " \r\n";
    ASSERT_EQ(::chmod(settings.c_str(), 0600), 0);
    EXPECT_EQ(tavrodb::role_password_setting(db), test_role_password());
}

// An engine database that is not TAVRO's has no user table: it lets nobody in.
TEST(Login, ADatabaseWithoutTheUserTableLetsNobodyIn) {
    tavrodb::install();
    TempDir dir;
    const std::string path = dir.path() + "/plain.db";
    {
        tavrodb::detail::CreatingDatabase creating(path);
        bde_conn* c = nullptr;
        ASSERT_EQ(bde_open(path.c_str(), tavrodb::kDemoUser, nullptr, &c), BDE_OK) << bde_errmsg(c);
        bdetest::must(c, "CREATE TABLE DEMO.NOTAS (X NUMBER)");
        bde_close(c);
    }
    bde_conn* c = nullptr;
    EXPECT_EQ(bde_open(path.c_str(), tavrodb::kDemoUser, nullptr, &c), BDE_ERROR);
    EXPECT_EQ(bde_errcode(c), 1017);
    bde_close(c);
    // and a file that is not there is not made for a login that cannot succeed
    const std::string missing = dir.path() + "/missing.db";
    EXPECT_EQ(bde_open(missing.c_str(), tavrodb::kDemoUser, nullptr, &c), BDE_ERROR);
    EXPECT_EQ(bde_errcode(c), 1017);
    bde_close(c);
    EXPECT_FALSE(exists(missing));
    EXPECT_FALSE(exists(missing + "-seq"));
}

// The libraries accept any 29 upper-case letters and digits: so does the seed, and the
// password then works and never shows in the statement log.
TEST(RolePassword, OneThatBeginsWithADigitSeedsAndEnablesTheRole) {
    const std::string password = "9" + test_role_password().substr(1);
    Conn c = schema_db();
    tavrodb::SeedOptions o;
    o.role_password = password;
    tavrodb::load_demo_seed(c, o);
    std::vector<std::string> log;
    bde_set_trace(
        c, [](void* u, const char* sql) { static_cast<std::vector<std::string>*>(u)->push_back(sql); }, &log);
    Result r = query(c, "SET ROLE TAVRO_USER IDENTIFIED BY " + password);
    bde_set_trace(c, nullptr, nullptr);
    EXPECT_TRUE(r.ok()) << r.error;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "SET ROLE TAVRO_USER IDENTIFIED BY ********");
    for (const std::string& sql : log) EXPECT_THAT(sql, ::testing::Not(HasSubstr(password.substr(1))));
    o.role_password = "a" + test_role_password().substr(1);  // lower case stays refused
    Conn other = schema_db();
    EXPECT_THROW(tavrodb::load_demo_seed(other, o), tavrodb::Error);
}

// The currency list: escapes and a missing number are read as the file has them, and a file
// that is no list seeds nothing and names itself.
TEST(CurrencyList, IsReadFromTheFileOrRefusedWithItsName) {
    TempDir dir;
    const std::string path = dir.path() + "/iso_4217.json";
    auto seed_with = [&](const std::string& text, Conn& c) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        tavrodb::SeedOptions o;
        o.role_password = test_role_password();
        o.iso_4217_path = path;
        tavrodb::load_demo_seed(c, o);
    };
    Conn c = schema_db();
    struct Bad {
        const char* text;
        const char* says;
    } bad[] = {
        {"", "malformed JSON"},
        {R"({"4217": [{"alpha_3": "BRL", "name": "Real"},]})", "malformed JSON"},
        {R"({"4217": {"alpha_3": "BRL", "name": "Real"}})", "holds no ISO 4217 list"},
        {R"({"4217": []})", "holds no ISO 4217 list"},
        {R"({"3166-1": [{"alpha_3": "BRA", "name": "Brazil"}]})", "holds no ISO 4217 list"},
        {R"({"4217": [{"alpha_3": "BR", "name": "Real"}]})", "malformed currency entry"},
        {R"({"4217": [{"alpha_3": "BRL", "name": 1}]})", "malformed currency entry"},
        {R"({"4217": ["BRL"]})", "malformed currency entry"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.text);
        try {
            seed_with(b.text, c);
            ADD_FAILURE() << "seeded";
        } catch (const tavrodb::Error& e) {
            EXPECT_EQ(e.code(), 20903);
            EXPECT_THAT(e.what(), HasSubstr(path));
            EXPECT_THAT(e.what(), HasSubstr(b.says));
        }
        EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIN.CODIGO_MOEDA"), "0");
    }
    seed_with(R"({"4217": [{"alpha_3": "BRL", "name": "Real \"brasileiro\" \u00e7\ud83d\ude00", "numeric": "986"},
                           {"alpha_3": "XTS", "name": "Testing"}]})",
              c);
    EXPECT_EQ(scalar(c, "SELECT NOME || '/' || NUMERO FROM TAVRO_FIN.CODIGO_MOEDA WHERE CODIGO_ISO = 'BRL'"),
              "Real \"brasileiro\" \xc3\xa7\xf0\x9f\x98\x80/986");
    EXPECT_EQ(scalar(c, "SELECT NVL(NUMERO, 'none') FROM TAVRO_FIN.CODIGO_MOEDA WHERE CODIGO_ISO = 'XTS'"), "none");
}

}  // namespace

namespace {

// What the host's database path holds that no database is to be opened or made at: each is
// refused with its cause and the file's name, and nothing is made or replaced.
TEST(DatabasePath, WhatIsNoDatabaseAndWhereNoneMayBeMadeIsRefusedByName) {
    struct Case {
        const char* name;
        std::function<void(const std::string& db)> lay;  // puts the bad files beside db
        int code;
        const char* says;
        const char* names;  // the file named, after db's path ("" for db itself)
    } cases[] = {
        {"an empty file", [](const std::string& db) { std::ofstream(db).close(); }, 1122, "it is empty, not a database",
         ""},
        {"a link to nothing", [](const std::string& db) { ASSERT_EQ(::symlink("nowhere.db", db.c_str()), 0); }, 1157,
         "symbolic link to nowhere.db, which does not exist", ""},
        {"the log of an earlier database", [](const std::string& db) { std::ofstream(db + "-wal") << "old log"; }, 1119,
         "left beside it by an earlier database", "-wal"},
        {"its shared memory", [](const std::string& db) { std::ofstream(db + "-shm") << "old"; }, 1119,
         "would be read into the new one", "-shm"},
        {"a rollback journal", [](const std::string& db) { std::ofstream(db + "-journal") << "old"; }, 1119,
         "left beside it", "-journal"},
        {"the sequence file's log", [](const std::string& db) { std::ofstream(db + "-seq-wal") << "old"; }, 1119,
         "left beside it", "-seq-wal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string db = dir.path() + "/demo.db";
        c.lay(db);
        std::vector<std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            before.push_back(entry.path().filename().string());
        try {
            bde_close(tavrodb::open_demo_database(db));
            ADD_FAILURE() << "opened";
        } catch (const tavrodb::Error& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
            EXPECT_THAT(e.what(), HasSubstr(c.says));
            EXPECT_THAT(e.what(), HasSubstr(db + c.names));
        }
        std::vector<std::string> after;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            after.push_back(entry.path().filename().string());
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "nothing made or replaced";
    }
}

}  // namespace
