/*
** The layout check on small windows of the class library, each with one fault planted: it
** names the control and the fault, and finds nothing on a window laid out whole.
*/
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LayoutCheck.h"
#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

// A list that holds its items but draws only its background.
class TBlankList : public TListBox {
public:
    using TListBox::TListBox;

protected:
    void PaintWindow(TCanvas& canvas) override { canvas.FillRect(ClientRect()); }
};

// A check box drawn as a push button: its caption in a frame, no box to tick.
class TButtonLikeCheckBox : public TCheckBox {
public:
    using TCheckBox::TCheckBox;

protected:
    void PaintWindow(TCanvas& canvas) override { TButtonControl::PaintWindow(canvas); }
};

class LayoutCheckTest : public ::testing::Test {
public:
    void SetUp() override {
        ws_reset_logs();
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_L");
        form->SetBounds(0, 0, 300, 200);
    }
    void TearDown() override {
        delete form;
        ws_process_messages();
    }
    template <class T>
    T* Add(TWinControl* parent, const std::string& name, int left, int top, int width, int height) {
        T* c = new T(form);
        c->SetName(name);
        c->SetParent(parent);
        c->SetBounds(left, top, width, height);
        return c;
    }
    TLabel* Label(const std::string& name, const std::string& caption, int left, int top) {
        auto* label = Add<TLabel>(form, name, left, top, 10, 13);
        label->SetCaption(caption);
        return label;
    }
    std::vector<std::string> Faults() {
        form->Show();
        return host::LayoutFaults(form->Handle());
    }
    TForm* form = nullptr;
};

TEST_F(LayoutCheckTest, AWindowLaidOutWholeHasNoFault) {
    Label("Label1", "Código", 8, 8);
    Add<TEdit>(form, "Edit1", 8, 24, 120, 21)->SetText("310.101");
    Label("Label2", "Descrição", 140, 8);
    Add<TEdit>(form, "Edit2", 140, 24, 150, 21);
    Add<TButton>(form, "Button1", 8, 60, 90, 25)->SetCaption("&Grava");
    auto* panel = Add<TPanel>(form, "Panel1", 0, 100, 300, 100);
    Add<TEdit>(panel, "Edit3", 8, 8, 280, 21)->SetText(std::string(200, 'W'));  // longer than the box: it scrolls
    EXPECT_EQ(Faults(), std::vector<std::string>{});
}

TEST_F(LayoutCheckTest, EachPlantedFaultIsNamedWithItsControl) {
    const struct {
        const char* fault;
        std::function<void(LayoutCheckTest&)> plant;
        const char* expected;
    } cases[] = {
        {"a caption cut by its fixed width",
         [](LayoutCheckTest& t) {
             TLabel* label = t.Label("Label1", "Código Internacional (ISO)", 8, 8);
             label->AutoSize = false;
             label->SetBounds(8, 8, 40, 13);
         },
         "F_L.Label1: its caption \"Código Internacional (ISO)\" shows as"},
        {"a button narrower than its caption",
         [](LayoutCheckTest& t) {
             t.Add<TButton>(t.form, "B_Inconsistencias", 8, 8, 30, 25)->SetCaption("&Inconsistências");
         },
         "F_L.B_Inconsistencias: its caption \"Inconsistências\" shows as"},
        {"a label running under its neighbour",
         [](LayoutCheckTest& t) {
             t.Label("Label4", "Código Internacional (ISO)", 8, 8);
             t.Label("Label5", "Cifra", 40, 8);
         },
         "F_L.Label4 and F_L.Label5 lie over each other"},
        {"two boxes over each other",
         [](LayoutCheckTest& t) {
             t.Add<TEdit>(t.form, "Edit1", 8, 8, 100, 21);
             t.Add<TEdit>(t.form, "Edit2", 60, 20, 100, 21);
         },
         "F_L.Edit1 and F_L.Edit2 lie over each other"},
        {"a child past its parent",
         [](LayoutCheckTest& t) {
             auto* panel = t.Add<TPanel>(t.form, "Panel1", 0, 0, 100, 50);
             t.Add<TEdit>(panel, "Edit1", 50, 8, 100, 21);
         },
         "F_L.Panel1.Edit1: past its parent (50,8 to 150,29 in 100x50)"},
        {"a number cut by its box",
         [](LayoutCheckTest& t) {
             TEdit* edit = t.Add<TEdit>(t.form, "Edit1", 8, 8, 100, 21);
             edit->SetText("310.101");
             edit->SetBounds(8, 8, 100, 6);
         },
         "F_L.Edit1: \"310.101\" cut by its box"},
        {"a list that holds items and paints none",
         [](LayoutCheckTest& t) {
             auto* list = t.Add<TBlankList>(t.form, "ListFieldWhere", 8, 8, 120, 80);
             list->Items()->Add("CODIGO_INDICE");
             list->Items()->Add("DESCRICAO");
         },
         "F_L.ListFieldWhere: holds 2 item(s) but paints no text"},
        {"a check box without its box",
         [](LayoutCheckTest& t) {
             t.Add<TButtonLikeCheckBox>(t.form, "ckDesc", 8, 8, 120, 17)->SetCaption("Decrescente");
         },
         "F_L.ckDesc: no check box drawn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        TearDown();
        SetUp();
        c.plant(*this);
        const std::vector<std::string> faults = Faults();
        bool found = false;
        for (const std::string& f : faults) found = found || f.find(c.expected) == 0;
        EXPECT_TRUE(found) << "expected a fault starting \"" << c.expected << "\"; found:\n"
                           << ::testing::PrintToString(faults);
    }
}

}  // namespace
