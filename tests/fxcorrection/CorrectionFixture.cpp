/*
** CorrectionFixture.cpp: the correction window's test support.
*/
#include "CorrectionFixture.h"

#include "U_Datamodule_Library.h"
#include "U_Library.h"
#include "U_ProcessarContabilizacaoCorrecaoCambio.h"
#include "bdetest.h"
#include "tavrodb/tavrodb.h"
#include "vcl/Controls.h"

namespace fxtest {

void CorrectionTest::SetUp() {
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
    trace.Attach(host);
}

void CorrectionTest::TearDown() {
    trace.Detach(host);
    if (DataModule_Library) LibExit();
    ws_process_messages();
    bde_close(other);
    bde_close(host);
}

void CorrectionTest::Open(ScriptedUser& user) {
    Ex_F_ProcessarContabilizacaoCorrecaoCambio(nullptr, true);
    for (const std::string& e : user.Errors()) ADD_FAILURE() << e;
    EXPECT_EQ(user.Pending(), 0) << "steps the user did not get to";
    EXPECT_EQ(F_ProcessarContabilizacaoCorrecaoCambio, nullptr) << "the freed window is still named";
}

std::string CorrectionTest::Host(const std::string& sql) { return bdetest::scalar(host, sql); }

std::string CorrectionTest::Other(const std::string& sql) { return bdetest::scalar(other, sql); }

void CorrectionTest::Exec(const std::string& sql) {
    bdetest::must(host, sql);
    bdetest::must(host, "COMMIT");
}

namespace {

int IndexOf(const std::string& path, const std::string& text) {
    const std::vector<std::string> items = ui::Items(path);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].find(text) != std::string::npos) return (int)i;
    ADD_FAILURE() << "no item '" << text << "' in " << path;
    return 0;
}

}  // namespace

void CorrectionTest::ChooseCompany(const std::string& name) {
    ui::Choose(At("DBLookupComboBox1"), IndexOf(At("DBLookupComboBox1"), name));
}

void CorrectionTest::ChooseBranch(const std::string& text) {
    ui::Choose(At("DBLookupComboBox2"), IndexOf(At("DBLookupComboBox2"), text));
}

void CorrectionTest::TypeMonth(int month, int year) {
    ui::Click(At("NumEdit3"));
    ui::Type(std::to_string(month));
    ui::Key(VK_TAB);
    ui::Type(std::to_string(year));
    ui::Key(VK_TAB);
}

}  // namespace fxtest
