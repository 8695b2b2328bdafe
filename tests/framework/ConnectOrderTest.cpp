/*
** Tests of the order of the connect handler's statements, against a server of the test's own
** whose role check and routines record every call: the role first, then the session's language
** settings, then the company; each only after the one before it succeeded.
*/
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "rtl/SysUtils.h"

namespace {

std::vector<std::string> gCalls;
std::string gPassword;

int RoleCheck(bde_conn*, const char* role, const char* password, void*) {
    gCalls.push_back(std::string("role ") + role);
    return gPassword == password;
}

int SetNls(bde_call*, void*) {
    gCalls.push_back("language settings");
    return BDE_OK;
}

int SetEmpresa(bde_call* call, void*) {
    gCalls.push_back("company " + FloatToStr(bde_call_arg_double(call, 0)));
    return BDE_OK;
}

class ConnectOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        bde_set_role_check(RoleCheck, nullptr);
        bde_register_routine("TAVRO.SET_NLS_PARAMETERS", BDE_PROCEDURE, 0, 0, SetNls, nullptr);
        bde_register_routine("TAVRO.PKG_TAVRO.SET_EMPRESA", BDE_PROCEDURE, 1, 1, SetEmpresa, nullptr);
        gPassword = fwtest::RandomRolePassword();
        gCalls.clear();
        LibInit();
        db = DataModule_Library->Database1;
        db->Params()->SetValues("SERVER NAME", dir.path() + "/servidor.db");
        db->Params()->SetValues("USER NAME", "DEMO");
    }
    void TearDown() override {
        ::unsetenv(kRolePasswordSetting);
        LibExit();
    }
    fwtest::TempDir dir;
    TDatabase* db = nullptr;
};

}  // namespace

TEST_F(ConnectOrderTest, RoleThenLanguageSettingsThenTheDefaultCompany) {
    const struct {
        const char* company;  // nullptr: no parameter
        const char* call;
    } cases[] = {
        {"12", "company 12"}, {nullptr, "company 1"}, {"abc", "company 1"}, {"2,5", "company 2,5"}, {"", "company 1"}};
    ::setenv(kRolePasswordSetting, gPassword.c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company ? c.company : "missing");
        gCalls.clear();
        db->Close();
        db->Params()->SetValues("DEFAULT COMPANY", c.company ? c.company : "");
        db->Open();
        EXPECT_EQ(gCalls, (std::vector<std::string>{"role TAVRO_USER", "language settings", c.call}));
    }
}

TEST_F(ConnectOrderTest, AWrongPasswordStopsAtTheRole) {
    ::setenv(kRolePasswordSetting, fwtest::RandomRolePassword().c_str(), 1);
    EXPECT_THROW(db->Open(), EDatabaseError);
    EXPECT_EQ(gCalls, std::vector<std::string>{"role TAVRO_USER"});
}

TEST_F(ConnectOrderTest, BindingAHandleRunsNoneOfThem) {
    ::setenv(kRolePasswordSetting, gPassword.c_str(), 1);
    bde_conn* host = nullptr;
    ASSERT_EQ(bde_open(":memory:", "DEMO", nullptr, &host), BDE_OK);
    bdetest::must(host, "CREATE TABLE TAVRO.TAVRO_SESSION (NAME VARCHAR2(100), C_VALUE VARCHAR2(100), N_VALUE NUMBER)");
    DBSync(nullptr, host, nullptr);
    DBSync(nullptr, host, nullptr);
    EXPECT_TRUE(gCalls.empty());
    LibExit();
    LibInit();
    bde_close(host);
}
