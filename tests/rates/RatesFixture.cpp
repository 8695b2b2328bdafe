/*
** RatesFixture.cpp: the currency routine's test support.
*/
#include "RatesFixture.h"

#include "U_Datamodule_Library.h"
#include "U_Indice_Novo.h"
#include "U_Library.h"
#include "bdetest.h"
#include "tavrodb/tavrodb.h"
#include "vcl/Forms.h"

namespace ratestest {

void RatesTest::SetUp() {
    tavrodb::install();
    const std::string path = dir.path() + "/tavro.db";
    tavrodb::SeedOptions options;
    options.role_password = fwtest::RandomRolePassword();
    options.settings_path = dir.path() + "/settings";
    host = tavrodb::create_demo_database(path, tavrodb::kDemoUser, options);
    ASSERT_EQ(bde_open(path.c_str(), tavrodb::kDemoUser, nullptr, &other), BDE_OK);
    ws_reset_logs();
    LibInit();
    DBSync(nullptr, host, nullptr);
    Application->OnException = [this](TObject*, Exception& e) { erros.push_back(e.Message); };
    trace.Attach(host);
}

void RatesTest::TearDown() {
    trace.Detach(host);
    Application->OnException = nullptr;
    if (DataModule_Library) LibExit();
    ws_process_messages();
    bde_close(other);
    bde_close(host);
}

void RatesTest::Open(ScriptedUser& user) {
    ex_indice(nullptr, true);
    // The host's loop runs before its next call: the windows released with the list go.
    ws_process_messages();
    for (const std::string& e : user.Errors()) ADD_FAILURE() << e;
    EXPECT_EQ(user.Pending(), 0) << "steps the user did not get to";
    EXPECT_EQ(F_Indice_Novo, nullptr) << "the freed window is still named";
}

std::string RatesTest::Host(const std::string& sql) { return bdetest::scalar(host, sql); }

std::string RatesTest::Other(const std::string& sql) { return bdetest::scalar(other, sql); }

void RatesTest::Exec(const std::string& sql) {
    bdetest::must(host, sql);
    bdetest::must(host, "COMMIT");
}

}  // namespace ratestest
