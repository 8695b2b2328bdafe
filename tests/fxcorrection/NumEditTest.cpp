/*
** The numeric edit box as the user meets it: keys typed into it (text, caret and beeps
** afterwards), leaving it with a value outside its range, clicking into it, and what it paints
** while another control has the focus.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NumEdit.h"
#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_N");
        other = new TEdit(form);
        other->SetName("Other");
        other->SetParent(form);
        edit = new TNumEdit(form);
        edit->SetName("N");
        edit->SetParent(form);
        edit->SetLeft(130);
        edit->OnExit = [this](TObject*) { ++exits; };
        form->Show();
    }
    void TearDown() override {
        delete form;
        ws_process_messages();
    }
    // The first text operation the box paints, repainted now.
    ui::PaintOp PaintedText() {
        auto ops = ui::Painted("F_N.N");
        auto it = std::find_if(ops.begin(), ops.end(), [](const ui::PaintOp& o) { return o.op == WS_PAINT_TEXT; });
        EXPECT_NE(it, ops.end());
        return it == ops.end() ? ui::PaintOp{} : *it;
    }
    TForm* form = nullptr;
    TEdit* other = nullptr;
    TNumEdit* edit = nullptr;
    int exits = 0;
};

// Presses the keys of a sequence: \b Backspace, \r Enter, \3 Ctrl+C, \26 Ctrl+V, \30 Ctrl+X;
// any other character is typed.
void Press(const std::string& keys) {
    for (char c : keys) {
        switch (c) {
            case '\b': ui::Key(VK_BACK); break;
            case '\r': ui::Key(VK_RETURN); break;
            case '\3': ui::Key('C', ssCtrl); break;
            case '\26': ui::Key('V', ssCtrl); break;
            case '\30': ui::Key('X', ssCtrl); break;
            default: ui::Type(std::string(1, c)); break;
        }
    }
}

TEST_F(NumEditTest, KeysAreFilteredSignedSeparatedAndLimitedToTheDecimals) {
    struct Case {
        int decimals;
        const char* text;
        int selStart, selLength;
        const char* keys;
        const char* expected;
        int caret, beeps;
    };
    const Case cases[] = {
        // the minus toggles the sign and moves the caret with the text
        {2, "12,5", 4, 0, "-", "-12,5", 5, 0},
        {2, "12,5", 1, 0, "-", "-12,5", 2, 0},
        {2, "-12,5", 3, 0, "-", "12,5", 2, 0},
        {2, "-12,5", 0, 0, "-", "12,5", 0, 0},
        {2, "0", 1, 0, "-", "0", 1, 0},
        {2, "12,5", 0, 4, "-", "-", 1, 0},
        {2, "", 0, 0, "-", "-", 1, 0},
        // in front of a negative value's minus nothing else goes
        {2, "-12,5", 0, 0, "3", "-12,5", 0, 1},
        // a full decimal part: refused at its end, the last digit pushed out inside it
        {2, "12,34", 5, 0, "5", "12,34", 5, 1},
        {2, "12,34", 5, 0, "\b", "12,3", 4, 0},
        {2, "12,34", 4, 0, "5", "12,35", 5, 0},
        {2, "12,34", 4, 0, "\b", "12,4", 3, 0},
        {2, "", 0, 0, "12,345", "12,34", 5, 1},
        // the separator cuts what would be too many decimals; "," and "." alike
        {2, "1234", 1, 0, ",", "1,23", 2, 0},
        {2, "1234", 1, 0, ".", "1,23", 2, 0},
        {2, "1,5", 1, 0, ",", "1,5", 2, 0},
        {2, "1,5", 0, 3, ".", ",", 1, 0},
        {0, "12", 2, 0, ",.", "12", 2, 2},
        // letters, blanks and Enter are refused
        {2, "12", 2, 0, "a \r", "12", 2, 3},
        // copy and cut never change the text, also in a full decimal part
        {2, "12,34", 4, 0, "\3", "12,34", 4, 0},
        {2, "12,34", 5, 0, "\3", "12,34", 5, 0},
        {2, "12,34", 4, 0, "\30", "12,34", 4, 0},
        // a paste is held to the decimals as typing is ("7" on the clipboard)
        {2, "12,34", 4, 0, "\26", "12,37", 5, 0},
        {2, "12,34", 5, 0, "\26", "12,34", 5, 1},
        {2, "12", 2, 0, "\26", "127", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "' keys '" + c.keys + "'");
        edit->SetDecimals(c.decimals);
        edit->SetFocus();
        edit->SetText(c.text);
        edit->SetSelStart(c.selStart);
        edit->SetSelLength(c.selLength);
        ws_clipboard_set_text("7");
        ws_reset_logs();
        Press(c.keys);
        EXPECT_EQ(ui::Text("F_N.N"), c.expected);
        EXPECT_EQ(ui::SelStart("F_N.N"), c.caret);
        EXPECT_EQ(ui::SelLength("F_N.N"), 0);
        EXPECT_EQ(ws_beep_count(), c.beeps);
    }
}

TEST_F(NumEditTest, ACopyTakesTheSelectionToTheClipboard) {
    edit->SetFocus();
    edit->SetText("12,34");
    edit->SetSelStart(3);
    edit->SetSelLength(2);
    ws_clipboard_set_text("");
    Press("\3");
    EXPECT_STREQ(ws_clipboard_text(), "34");
    EXPECT_EQ(edit->Text(), "12,34");
}

TEST_F(NumEditTest, TheValueIsReadFromTheTextAndEnteringRewritesItAsFixedText) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"", 0},         {"-", 0},      {"12,5", 12.5}, {"-12,5", -12.5}, {"1.234,5", 1234.5},
        {"1,2,3", 1.23}, {"12-3", 123}, {"ab7", 7},     {"N", 0},  // the control's own name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        edit->SetText(c.text);
        EXPECT_DOUBLE_EQ((double)edit->Value(), c.value);
    }
    edit->SetText("3,5");
    ui::Click("F_N.N");
    EXPECT_EQ(ui::Text("F_N.N"), "3,50");
    EXPECT_EQ(ui::SelLength("F_N.N"), 4);
    edit->SetValue(-7);
    EXPECT_EQ(edit->Text(), "-7,00");
    EXPECT_EQ(ui::SelLength("F_N.N"), 5) << "setting the value of the focused box selects it";
    edit->SetDecimals(0);
    EXPECT_EQ(edit->Text(), "-7");
}

TEST_F(NumEditTest, LeavingIsRefusedWhileTheValueIsOutsideASetRange) {
    struct Case {
        double min, max, value;
        bool leaves;
    };
    const Case cases[] = {
        {0, 0, 99, true},  {-5, 0, 3, false}, {-5, 0, -5, true},  {-5, 0, 0, true},
        {1, 12, 12, true}, {1, 12, 1, true},  {1, 12, 13, false}, {1, 12, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " value " << c.value);
        edit->SetMinValue(c.min);
        edit->SetMaxValue(c.max);
        edit->SetValue(c.value);
        edit->SetFocus();
        exits = 0;
        ws_reset_logs();
        ui::Key(VK_TAB);
        EXPECT_EQ(ui::FocusPath(), c.leaves ? "F_N.Other" : "F_N.N");
        EXPECT_EQ(exits, c.leaves ? 1 : 0);
        EXPECT_EQ(ws_beep_count(), c.leaves ? 0 : 1);
        if (!c.leaves) {
            EXPECT_EQ(ui::SelLength("F_N.N"), (int)edit->Text().size());
        }
    }
}

TEST_F(NumEditTest, AnOutOfRangeHandlerIsCalledInsteadOfTheBeep) {
    int calls = 0;
    edit->OnOutOfRange = [&](TObject* sender) {
        EXPECT_EQ(sender, edit);
        ++calls;
    };
    edit->SetMinValue(1);
    edit->SetMaxValue(12);
    edit->SetFocus();
    Press("13");
    ws_reset_logs();
    ui::Click("F_N.Other");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ws_beep_count(), 0);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(exits, 0);
}

TEST_F(NumEditTest, TheFirstClickSelectsAllAndTheNextPlacesTheCaret) {
    edit->SetValue(1234);
    ui::ClickAt("F_N.N", 10, 5);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 7);  // 1234,00
    ui::ClickAt("F_N.N", edit->Width() - 4, 5);
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->SelStart(), 7);
}

TEST_F(NumEditTest, UnfocusedItPaintsTheFormattedValueAlignedInItsMargins) {
    // An empty box reads 0 and paints it with its decimals.
    EXPECT_EQ(PaintedText().text, "0,00");

    edit->SetDecimals(0);
    edit->SetValue(2024);
    // The text's width in the face that draws it; new-style 3D border: margins 1 + 1 and 1.
    struct Case {
        TAlignment alignment;
        int x;
    };
    const int width = edit->Width();
    TCanvas measure;
    measure.Font()->Assign(*edit->Font());
    const int w = measure.TextWidth("2.024");
    const Case cases[] = {{taRightJustify, width - w - 2 - 1}, {taLeftJustify, 2}, {taCenter, (width - w) / 2}};
    for (const Case& c : cases) {
        edit->SetAlignment(c.alignment);
        ui::PaintOp text = PaintedText();
        EXPECT_EQ(text.text, "2.024");
        EXPECT_EQ(text.x, c.x);
        EXPECT_EQ(text.y, 1);
        EXPECT_EQ(text.color, ColorToRGB(clWindowText));
    }
    edit->SetShowSeparator(false);
    EXPECT_EQ(PaintedText().text, "2024");
    edit->SetShowSeparator(true);

    edit->SetFocus();
    EXPECT_EQ(PaintedText().text, "2024") << "focused, the text as typed";
    EXPECT_DOUBLE_EQ((double)edit->Value(), 2024);
    other->SetFocus();

    edit->SetEnabled(false);
    EXPECT_EQ(PaintedText().color, ColorToRGB(clGrayText));
}

TEST_F(NumEditTest, AFlatSingleBorderIsFramedInTheWindowFrameColour) {
    edit->Ctl3D = false;
    edit->SetAlignment(taLeftJustify);
    edit->SetColor(clYellow);
    auto ops = ui::Painted("F_N.N");
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0].op, WS_PAINT_FRAME);
    EXPECT_EQ(ops[0].color, ColorToRGB(clWindowFrame));
    EXPECT_EQ(ops[0].right, edit->Width());
    EXPECT_EQ(ops[1].op, WS_PAINT_FILL);
    EXPECT_EQ(ops[1].color, clYellow);
    EXPECT_EQ(ops[1].left, 1);
    EXPECT_EQ(ops[1].right, edit->Width() - 1);
    EXPECT_EQ(ops[2].op, WS_PAINT_TEXT);
    EXPECT_EQ(ops[2].x, 3);  // margin 1 + 2 without 3D
    EXPECT_EQ(ops[2].y, 2);
}

}  // namespace
