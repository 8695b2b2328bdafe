/*
** Tests of the data module's own connection on a real TAVRO server: the connect handler enables
** the role with the password setting, sets the session's language settings and the company; the
** settings file is read only when it is safe to.
*/
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "FrameworkFixture.h"
#include "U_TAVRO.h"
#include "tavrodb/tavrodb.h"

namespace {

class OwnConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.path() + "/tavro.db";
        password = fwtest::RandomRolePassword();
        tavrodb::SeedOptions options;
        options.role_password = password;
        options.settings_path = dir.path() + "/settings";
        bde_close(tavrodb::open_demo_database(path, tavrodb::kDemoUser, options));
        LibInit();
        db = DataModule_Library->Database1;
    }
    void TearDown() override {
        ::unsetenv(kRolePasswordSetting);
        LibExit();
    }
    void Connect(const std::string& user, const std::string& company) {
        db->Params()->SetValues("SERVER NAME", path);
        db->Params()->SetValues("USER NAME", user);
        db->Params()->SetValues("DEFAULT COMPANY", company);
        db->Open();
    }
    fwtest::TempDir dir;
    std::string path;
    std::string password;
    TDatabase* db = nullptr;
};

}  // namespace

TEST_F(OwnConnectionTest, TheRoleIsEnabledAndTheDefaultCompanyMadeCurrent) {
    ::setenv(kRolePasswordSetting, password.c_str(), 1);
    Connect(tavrodb::kRestrictedUser, "1");  // the user's own default company is 2
    EXPECT_EQ(GetEmpresaAtual().AsInteger(), 1);
}

TEST_F(OwnConnectionTest, WithoutTheParameterCompanyOneIsMadeCurrent) {
    ::setenv(kRolePasswordSetting, password.c_str(), 1);
    Connect(tavrodb::kRestrictedUser, "");
    EXPECT_EQ(GetEmpresaAtual().AsInteger(), 1);
}

TEST_F(OwnConnectionTest, AWrongPasswordStopsTheLanguageAndCompanyStatements) {
    std::string wrong = fwtest::RandomRolePassword();
    ::setenv(kRolePasswordSetting, wrong.c_str(), 1);
    try {
        Connect(tavrodb::kRestrictedUser, "1");
        FAIL() << "connected with a wrong role password";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(std::string(e.what()).find(wrong), std::string::npos) << "the password is shown";
    }
    // The company statement never ran: the session keeps the user's default.
    EXPECT_EQ(GetEmpresaAtual().AsInteger(), 2);
}

TEST_F(OwnConnectionTest, AMissingOrMalformedSettingIsRefusedBeforeAnyStatement) {
    const struct {
        const char* value;  // nullptr: not set
        const char* message;
    } cases[] = {{nullptr, "não está configurada"},
                 {"ABC", "29 letras"},
                 {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0 1", "29 letras"},
                 {"abcdefghijklmnopqrstuvwxyz012", "29 letras"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value) ::setenv(kRolePasswordSetting, c.value, 1);
        else ::unsetenv(kRolePasswordSetting);
        db->Close();
        try {
            Connect(tavrodb::kRestrictedUser, "1");
            ADD_FAILURE() << "connected";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            if (c.value) {
                EXPECT_EQ(std::string(e.what()).find(c.value), std::string::npos);
            }
        }
        EXPECT_EQ(GetEmpresaAtual().AsInteger(), 2);
    }
}

TEST(RolePasswordSettingFile, IsReadOnlyWhenOnlyItsOwnerMayReadOrWriteItAndTheVariableStillComesFirst) {
    ::unsetenv(kRolePasswordSetting);
    fwtest::TempDir dir;
    const std::string password = fwtest::RandomRolePassword();
    const std::string file = dir.path() + "/tavro.settings";
    std::ofstream(file) << "# settings\n" << kRolePasswordSetting << "=" << password << "\n";
    const std::string link = dir.path() + "/link.settings";
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);

    const struct {
        const char* name;
        mode_t mode;          // of the file
        bool throughLink;     // read through the symbolic link
        const char* message;  // nullptr: the password is read
    } cases[] = {{"owner only", 0600, false, nullptr},
                 {"owner may only read", 0400, false, nullptr},
                 {"group may read", 0640, false, "modo 0640"},
                 {"others may read", 0604, false, "modo 0604"},
                 {"group may write", 0620, false, "modo 0620"},
                 {"others may write", 0602, false, "modo 0602"},
                 {"a symbolic link to a sound file", 0600, true, "link simbólico"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        const std::string path = c.throughLink ? link : file;
        if (!c.message) {
            EXPECT_EQ(RolePasswordSetting(path), password);
            continue;
        }
        try {
            RolePasswordSetting(path);
            ADD_FAILURE() << "read";
        } catch (const EDatabaseError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            EXPECT_NE(text.find(path), std::string::npos) << "the file is not named: " << text;
            EXPECT_EQ(text.find(password), std::string::npos) << "the password is shown";
        }
    }

    // The environment variable comes before any file, sound or not.
    const std::string fromEnvironment = fwtest::RandomRolePassword();
    ::setenv(kRolePasswordSetting, fromEnvironment.c_str(), 1);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(RolePasswordSetting(file), fromEnvironment);
    EXPECT_EQ(RolePasswordSetting(link), fromEnvironment);
    ::unsetenv(kRolePasswordSetting);

    // No file at all is no setting.
    try {
        RolePasswordSetting(dir.path() + "/none.settings");
        ADD_FAILURE() << "read";
    } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("não está configurada"), std::string::npos) << e.what();
    }
}
