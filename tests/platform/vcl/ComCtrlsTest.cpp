/*
** The tool bar as the user meets it: its buttons sit side by side at the bar's button size,
** separators and other controls keep their widths, and a click at a place on the bar reaches
** the control that sits there.
*/
#include <algorithm>
#include <functional>

#include "VclFixture.h"

namespace {

class ToolBarTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = MakeForm("F_T");
        form->SetBounds(0, 0, 400, 200);
        bar = Add<TToolBar>(form, "Bar");
        bar->SetButtonWidth(70);
        bar->SetButtonHeight(26);
        edge = Add<TPanel>(bar, "Edge");
        edge->SetWidth(1);
        first = AddButton("First");
        gap = AddButton("Gap");
        gap->SetStyle(tbsSeparator);
        second = AddButton("Second");
    }
    TToolButton* AddButton(const std::string& name) {
        TToolButton* b = Add<TToolButton>(bar, name);
        b->SetCaption(name);
        b->OnClick = [this, name](TObject*) { log.push_back(name); };
        return b;
    }
    // Each control's left edge and width.
    std::vector<std::pair<int, int>> Places() const {
        std::vector<std::pair<int, int>> places;
        for (TControl* c : std::vector<TControl*>{edge, first, gap, second}) places.emplace_back(c->Left(), c->Width());
        return places;
    }
    TForm* form = nullptr;
    TToolBar* bar = nullptr;
    TPanel* edge = nullptr;
    TToolButton *first = nullptr, *gap = nullptr, *second = nullptr;
};

TEST_F(ToolBarTest, ButtonsSitSideBySideAtTheBarsButtonSize) {
    using Places = std::vector<std::pair<int, int>>;
    EXPECT_EQ(this->Places(), (Places{{0, 1}, {1, 70}, {71, 8}, {79, 70}}));
    EXPECT_EQ(first->Height(), 26);
    EXPECT_EQ(gap->Height(), 26);

    bar->SetButtonWidth(60);
    EXPECT_EQ(this->Places(), (Places{{0, 1}, {1, 60}, {61, 8}, {69, 60}}));
    first->Hide();
    EXPECT_EQ(gap->Left(), 1);
    EXPECT_EQ(second->Left(), 9);
    // A button put elsewhere by its own code goes back into the row.
    first->Show();
    second->SetBounds(300, 40, 10, 10);
    EXPECT_EQ(this->Places(), (Places{{0, 1}, {1, 60}, {61, 8}, {69, 60}}));
    EXPECT_EQ(second->Height(), 26);
}

TEST_F(ToolBarTest, AClickOnTheBarReachesTheButtonAtThatPlace) {
    form->Show();
    struct Case {
        int x;
        std::vector<std::string> clicked;
    } cases[] = {
        {5, {"First"}}, {70, {"First"}}, {75, {}}, {80, {"Second"}}, {148, {"Second"}}, {200, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        ui::ClickAt("F_T.Bar", c.x, 10);
        EXPECT_EQ(log, c.clicked) << "x = " << c.x;
    }
    // A disabled button takes no click.
    second->SetEnabled(false);
    log.clear();
    ui::ClickAt("F_T.Bar", 100, 10);
    EXPECT_TRUE(log.empty());
    // Clicking the button itself, or its accelerator, works as before.
    ui::Click("F_T.First");
    first->SetCaption("&First");
    ui::Key('F', WS_ALT);
    EXPECT_EQ(log, (std::vector<std::string>{"First", "First"}));
}

// As the desktop's bar lays its buttons out: each takes its place in the row as it joins the
// bar, at the width asked; shown with captions, a button is never narrower than its caption.
TEST_F(VclTest, ABarWithCaptionsLaysEachButtonOutAsItJoinsAndFitsItsCaption) {
    TForm* form = MakeForm("F_B");
    form->SetBounds(0, 0, 400, 100);
    auto* bar = Add<TToolBar>(form, "Bar");
    bar->ShowCaptions = true;
    bar->SetButtonWidth(68);
    bar->SetButtonHeight(24);
    std::vector<TToolButton*> buttons;
    for (const char* caption : {"&OK", "&Cancela", "&Inconsistências"}) {
        TToolButton* b = Add<TToolButton>(bar, std::string("B") + std::to_string(buttons.size()));
        b->Font()->SetStyle(fsBold);
        b->SetCaption(caption);
        buttons.push_back(b);
    }
    TCanvas canvas;
    canvas.Font()->Assign(*buttons[2]->Font());
    const int wide = canvas.TextWidth("Inconsistências");
    ASSERT_GT(wide, 68 - 14) << "the case needs a caption wider than the button asked";
    EXPECT_EQ(buttons[0]->Left(), 0);
    EXPECT_EQ(buttons[0]->Width(), 68);
    EXPECT_EQ(buttons[1]->Left(), 68);
    EXPECT_EQ(buttons[1]->Width(), 68);
    EXPECT_EQ(buttons[2]->Left(), 136);
    EXPECT_GE(buttons[2]->Width(), wide + 2);
    EXPECT_EQ(buttons[2]->Height(), 24);
    // Without captions shown, the width asked holds.
    bar->ShowCaptions = false;
    bar->AlignControls();
    EXPECT_EQ(buttons[2]->Width(), 68);
}

// A button laid out once follows each later change of its caption and of its font's size and
// style, and the buttons after it move with it; a colour leaves the row as it is.
TEST_F(VclTest, ABarLaysItsRowOutAgainAfterACaptionOrFontChangeOfAButton) {
    TForm* form = MakeForm("F_C");
    form->SetBounds(0, 0, 600, 100);
    auto* bar = Add<TToolBar>(form, "Bar");
    bar->ShowCaptions = true;
    TToolButton* button = Add<TToolButton>(bar, "B0");
    button->SetCaption("&Inconsistências");
    TToolButton* next = Add<TToolButton>(bar, "B1");
    next->SetCaption("OK");
    auto fitted = [&] {
        TCanvas canvas;
        canvas.Font()->Assign(*button->Font());
        return std::max(bar->ButtonWidth(), canvas.TextWidth(StripHotkey(button->Caption())) + 14);
    };
    const struct {
        const char* change;
        std::function<void()> make;
    } cases[] = {
        {"a shorter caption", [&] { button->SetCaption("&Sair"); }},
        {"a longer caption", [&] { button->SetCaption("Inconsistências da correção"); }},
        {"a larger font", [&] { button->Font()->SetSize(14); }},
        {"a bold font", [&] { button->Font()->SetStyle(fsBold); }},
        {"a colour", [&] { button->Font()->SetColor(clNavy); }},
        {"a plain font", [&] { button->Font()->SetStyle(0); }},
    };
    for (const auto& c : cases) {
        c.make();
        EXPECT_EQ(button->Width(), fitted()) << c.change;
        EXPECT_EQ(next->Left(), button->Width()) << c.change;
    }
}

}  // namespace

// A bar on a form never shown has no window and lays its row out only once it is needed; what
// its controls' bounds read, after any run of changes, is what a bar with a window (which lays
// the row out at each change) reads, and the windows made when the form shows have those bounds.
TEST_F(VclTest, ABarWithoutAWindowReadsTheRowABarLayingItOutAtEachChangeReads) {
    struct Bar {
        TForm* form;
        TToolBar* bar;
        TPanel* edge;
        std::vector<TToolButton*> buttons;
    };
    auto make = [&](const std::string& name) {
        Bar b{MakeForm(name), nullptr, nullptr, {}};
        b.form->SetBounds(0, 0, 500, 200);
        return b;
    };
    Bar shown = make("F_Shown"), hidden = make("F_Hidden");
    shown.form->Show();
    auto places = [](const Bar& b) {
        std::vector<std::vector<int>> p;
        for (const TControl* c :
             {static_cast<const TControl*>(b.edge), static_cast<const TControl*>(b.buttons[0]),
              static_cast<const TControl*>(b.buttons[1]), static_cast<const TControl*>(b.buttons[2])})
            p.push_back({c->Left(), c->Top(), c->Width(), c->Height(), c->Visible() ? 1 : 0});
        return p;
    };
    const struct Step {
        const char* what;
        std::function<void(Bar&)> change;
    } steps[] = {
        {"buttons with captions, a bold font and a colour join the bar",
         [&](Bar& b) {
             b.bar = Add<TToolBar>(b.form, "Bar");
             b.bar->SetAlign(alTop);
             b.bar->ShowCaptions = true;
             b.bar->SetButtonWidth(40);
             b.bar->SetButtonHeight(24);
             b.edge = Add<TPanel>(b.bar, "Edge");
             b.edge->SetWidth(3);
             for (const char* caption : {"&OK", "&Cancela", "&Inconsistências"}) {
                 TToolButton* button = Add<TToolButton>(b.bar, std::string("B") + std::to_string(b.buttons.size()));
                 button->SetCaption(caption);
                 button->Font()->SetStyle(fsBold);
                 button->Font()->SetColor(clNavy);
                 b.buttons.push_back(button);
             }
         }},
        {"captions shown no more, without a new layout asked", [](Bar& b) { b.bar->ShowCaptions = false; }},
        // Each change below follows one that asks for a layout, which a bar without a window
        // leaves waiting.
        {"the width asked changed, then a button hidden",
         [](Bar& b) {
             b.bar->SetButtonWidth(50);
             b.buttons[0]->Hide();
         }},
        {"captions shown again and a longer caption, then the edge widened (which asks for no layout)",
         [](Bar& b) {
             b.bar->ShowCaptions = true;
             b.buttons[1]->SetCaption("Cancelar a operação");
             b.edge->SetBounds(0, 0, 12, 41);
             b.bar->SetIndent(5);
             b.edge->SetTop(2);
         }},
        {"a button shown again, then a separator made of a button",
         [](Bar& b) {
             b.buttons[0]->Show();
             b.buttons[2]->SetStyle(tbsSeparator);
         }},
        {"the height asked changed, then a button put on the form and the bar narrowed",
         [](Bar& b) {
             b.bar->SetButtonHeight(30);
             b.buttons[1]->SetParent(b.form);
             b.form->SetWidth(300);
         }},
    };
    for (const Step& step : steps) {
        step.change(shown);
        step.change(hidden);
        EXPECT_FALSE(hidden.bar->HandleAllocated()) << step.what;
        EXPECT_EQ(places(hidden), places(shown)) << step.what;
    }
    // The windows made as the form shows have the bounds of a layout left waiting until then.
    shown.bar->SetButtonWidth(45);
    hidden.bar->SetButtonWidth(45);
    hidden.form->Show();
    const auto laidOut = places(shown);
    for (size_t i = 0; i < hidden.buttons.size(); ++i)
        EXPECT_EQ(WindowBounds(hidden.buttons[i]), std::vector<int>(laidOut[i + 1].begin(), laidOut[i + 1].end() - 1))
            << hidden.buttons[i]->Name();
    EXPECT_EQ(places(hidden), laidOut);
}
