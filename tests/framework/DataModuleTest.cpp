/*
** Tests of the data module's own connection on a real TAVRO server: the connect handler enables
** the role with the password setting, sets the session's language settings and the company.
*/
#include <gtest/gtest.h>
#include <stdlib.h>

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
