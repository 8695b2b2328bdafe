/*
** CorrectionFixture.cpp: the correction window's test support.
*/
#include "CorrectionFixture.h"

#include "U_ProcessarContabilizacaoCorrecaoCambio.h"
#include "vcl/Controls.h"

namespace fxtest {

void CorrectionTest::Open(ScriptedUser& user) {
    Ex_F_ProcessarContabilizacaoCorrecaoCambio(nullptr, true);
    for (const std::string& e : user.Errors()) ADD_FAILURE() << e;
    EXPECT_EQ(user.Pending(), 0) << "steps the user did not get to";
    EXPECT_EQ(F_ProcessarContabilizacaoCorrecaoCambio, nullptr) << "the freed window is still named";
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
