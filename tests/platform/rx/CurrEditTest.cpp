/*
** The currency edit box as the user meets it: the value read from what was typed, the display
** format shown when the box is left (before its exit handler runs), zero shown as a value or
** as nothing, and the key filter.
*/
#include <gtest/gtest.h>

#include <string>

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rx/CurrEdit.h"
#include "vcl/Menus.h"
#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

class CurrEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_C");
        edit = new TCurrencyEdit(form);
        edit->SetName("Edit1");
        edit->SetParent(form);
        edit->SetBounds(10, 10, 120, 21);
        other = new TEdit(form);
        other->SetName("Other");
        other->SetParent(form);
        other->SetBounds(10, 40, 120, 21);
        edit->OnExit = [this](TObject*) { exitTexts.push_back(edit->Text()); };
        form->Show();
        other->SetFocus();  // the box starts unfocused
        exitTexts.clear();
    }
    void TearDown() override {
        delete form;
        ws_process_messages();
    }
    // Types into the box from an empty text, then leaves it.
    void TypeAndLeave(const std::string& keys) {
        ui::Click("F_C.Edit1");
        ui::Key('A', ssCtrl);
        ui::Key(VK_BACK);
        ui::Type(keys);
        ui::Click("F_C.Other");
    }
    TForm* form = nullptr;
    TCurrencyEdit* edit = nullptr;
    TEdit* other = nullptr;
    std::vector<std::string> exitTexts;
};

TEST_F(CurrEditTest, TheValueIsReadWithTheDecimalSeparatorAndShownInTheDisplayFormatWhenLeft) {
    edit->SetDisplayFormat("0.00");
    edit->SetZeroEmpty(false);
    EXPECT_EQ(ui::Text("F_C.Edit1"), "0,00");  // zero shown as a value
    struct Case {
        const char* keys;
        double value;
        const char* shown;
    };
    const Case cases[] = {
        {"2235,36", 2235.36, "2235,36"},    {"8.87", 8.87, "8,87"},  // "." gives the separator too
        {"-1110,87", -1110.87, "-1110,87"}, {"", 0, "0,00"},        {"70,1", 70.1, "70,10"},
        {"12a3b", 123, "123,00"},  // letters are refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        exitTexts.clear();
        TypeAndLeave(c.keys);
        EXPECT_DOUBLE_EQ(edit->Value(), c.value);
        EXPECT_EQ(ui::Text("F_C.Edit1"), c.shown);
        // The exit handler sees the formatted text.
        ASSERT_EQ(exitTexts.size(), 1u);
        EXPECT_EQ(exitTexts[0], c.shown);
    }
    // Back in the box the value is plain text to edit.
    ui::Click("F_C.Edit1");
    EXPECT_EQ(ui::Text("F_C.Edit1"), "123");
}

TEST_F(CurrEditTest, ZeroIsEmptyByDefaultAndTheDefaultFormatGroupsThousands) {
    EXPECT_EQ(ui::Text("F_C.Edit1"), "");
    edit->SetValue(1234567.5);
    EXPECT_EQ(ui::Text("F_C.Edit1"), "1.234.567,50");
    edit->SetValue(0);
    EXPECT_EQ(ui::Text("F_C.Edit1"), "");
    EXPECT_DOUBLE_EQ(edit->Value(), 0);
}

TEST_F(CurrEditTest, KeysOutsideANumberBeepAndOnlyOneSeparatorAndALeadingMinusGoIn) {
    ui::Click("F_C.Edit1");
    int beeps = ws_beep_count();
    ui::Type("1,2,3-x");
    EXPECT_EQ(ui::Text("F_C.Edit1"), "1,23");
    EXPECT_EQ(ws_beep_count() - beeps, 3);
    ui::Key(VK_HOME);
    ui::Type("-");
    EXPECT_EQ(ui::Text("F_C.Edit1"), "-1,23");
    edit->SetDecimalPlaces(0);
    ui::Key(VK_END);
    ui::Type(",");
    EXPECT_EQ(ui::Text("F_C.Edit1"), "-1");  // the text is redone without decimals; no separator now
}

TEST_F(CurrEditTest, ATextThatIsNoNumberStaysAsItIsAndTheValueRaises) {
    edit->SetDisplayFormat("0.00");
    ui::Click("F_C.Edit1");
    ui::Key('A', ssCtrl);
    ui::Key(VK_BACK);
    ui::Type("-");
    ui::Click("F_C.Other");
    EXPECT_EQ(ui::Text("F_C.Edit1"), "-");
    EXPECT_THROW(edit->Value(), EConvertError);
    ASSERT_EQ(exitTexts.size(), 1u);
}

TEST_F(CurrEditTest, EnterRunsTheHiddenItemOfItsPopupMenuAndTheFocusStays) {
    auto* menu = new TPopupMenu(form);
    auto* enter = new TMenuItem(form);
    enter->Caption = "Enter";
    enter->ShortCut = ShortCut(VK_RETURN, 0);
    enter->Visible = false;
    int runs = 0;
    enter->OnClick = [&](TObject*) { ++runs; };
    menu->Items()->Add(enter);
    edit->SetPopupMenu(menu);
    ui::Click("F_C.Edit1");
    ui::Type("5");
    ui::Key(VK_RETURN);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ui::FocusPath(), "F_C.Edit1");
    EXPECT_EQ(ui::Text("F_C.Edit1"), "5");
}

}  // namespace
