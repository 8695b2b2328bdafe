/*
** The key pipeline and the focus, through small forms acted on as a user would: shortcuts of
** the focused control's pop-up menus before its parents' and the form's, dialog keys before
** key preview before the control, characters through key preview and the control's key
** press, tab order, and the order of exit and enter handling.
*/
#include "VclFixture.h"

namespace {

// A form with an edit in a panel, a second edit, OK (default) and Cancel buttons, pop-up
// menus on the edit, the panel and the form, and a log of every handler.
class KeyForm : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = MakeForm("F_Keys");
        form->KeyPreview = true;
        panel = Add<TPanel>(form, "Panel1");
        edit = Add<TEdit>(panel, "Edit1");
        edit2 = Add<TEdit>(form, "Edit2");
        ok = Add<TButton>(form, "B_OK");
        ok->Default = true;
        ok->SetCaption("&OK");
        cancel = Add<TButton>(form, "B_Cancela");
        cancel->Cancel = true;
        ok->OnClick = [this](TObject*) { log.push_back("OK"); };
        cancel->OnClick = [this](TObject*) { log.push_back("Cancel"); };
        form->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            log.push_back("form down " + std::to_string(key));
            if (key == 'Q') key = 0;
        };
        form->OnKeyPress = [this](TObject*, char32_t& key) {
            log.push_back(std::string("form press ") + (char)key);
            if (key == 'b') key = 'c';
            if (key == 'x') key = 0;
        };
        edit->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
            log.push_back("edit down " + std::to_string(key));
        };
        edit->OnKeyPress = [this](TObject*, char32_t& key) { log.push_back(std::string("edit press ") + (char)key); };
        editMenu = Menu("EditMenu", edit);
        panelMenu = Menu("PanelMenu", panel);
        formMenu = Menu("FormMenu", form);
        Item(editMenu, "F3 edit", VK_F3);
        Item(panelMenu, "Ins panel", VK_INSERT);
        Item(formMenu, "Ins form", VK_INSERT);
        Item(formMenu, "F3 form", VK_F3);
        Item(formMenu, "Ctrl+S form", ShortCut('S', ssCtrl));
        TMenuItem* hidden = Item(formMenu, "F5 hidden", VK_F5);
        hidden->Visible = false;
        Item(editMenu, "F6 disabled", VK_F6)->Enabled = false;
        Item(formMenu, "F6 form", VK_F6);
        form->Show();
        edit->SetFocus();
        log.clear();
    }
    TPopupMenu* Menu(const std::string& name, TControl* control) {
        auto* m = new TPopupMenu(form);
        m->SetName(name);
        control->SetPopupMenu(m);
        return m;
    }
    TMenuItem* Item(TPopupMenu* menu, const std::string& caption, TShortCut shortCut) {
        auto* item = new TMenuItem(form);
        item->Caption = caption;
        item->ShortCut = shortCut;
        item->OnClick = [this, caption](TObject*) { log.push_back(caption); };
        menu->Items()->Add(item);
        return item;
    }
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TEdit *edit = nullptr, *edit2 = nullptr;
    TButton *ok = nullptr, *cancel = nullptr;
    TPopupMenu *editMenu = nullptr, *panelMenu = nullptr, *formMenu = nullptr;
};

TEST_F(KeyForm, ShortcutsGoToTheFocusedControlsMenuThenItsParentsThenTheForms) {
    struct Case {
        WORD key;
        TShiftState shift;
        std::string ran;
    } cases[] = {
        {VK_F3, 0, "F3 edit"},                                  // the edit's own menu before the form's
        {VK_INSERT, 0, "Ins panel"},                            // the parent panel's before the form's
        {'S', ssCtrl, "Ctrl+S form"}, {VK_F5, 0, "F5 hidden"},  // a hidden item's shortcut still works
        {VK_F6, 0, "F6 form"},                                  // a disabled item lets the key go on
    };
    for (const Case& c : cases) {
        log.clear();
        ui::Key(c.key, c.shift);
        EXPECT_EQ(log, std::vector<std::string>{c.ran}) << c.ran;  // consumed: no key handler, no character
    }
    EXPECT_EQ(edit->Text(), "");
}

TEST_F(KeyForm, DialogKeysComeAfterShortcutsAndBeforeKeyPreviewAndProduceNoCharacter) {
    ui::Key(VK_RETURN);
    EXPECT_EQ(log, std::vector<std::string>{"OK"});
    log.clear();
    ui::Key(VK_ESCAPE);
    EXPECT_EQ(log, std::vector<std::string>{"Cancel"});
    log.clear();
    ui::Key(VK_TAB);
    EXPECT_TRUE(ui::Focused("F_Keys.Edit2"));
    EXPECT_TRUE(log.empty()) << "Tab reaches neither the key preview nor a key press";
    EXPECT_EQ(edit2->Text(), "");
    ui::Key(VK_TAB, ssShift);
    EXPECT_TRUE(ui::Focused("F_Keys.Edit1"));
    // A menu item with the dialog key's shortcut wins over the dialog key.
    Item(formMenu, "Enter form", VK_RETURN);
    log.clear();
    ui::Key(VK_RETURN);
    EXPECT_EQ(log, std::vector<std::string>{"Enter form"});
}

TEST_F(KeyForm, KeyPreviewSeesKeysAndCharactersBeforeTheControl) {
    ui::Type("a");
    EXPECT_EQ(log, (std::vector<std::string>{"form down 65", "edit down 65", "form press a", "edit press a"}));
    log.clear();
    ui::Type("b");  // the form's key press changes it
    EXPECT_EQ(log, (std::vector<std::string>{"form down 66", "edit down 66", "form press b", "edit press c"}));
    log.clear();
    ui::Type("x");  // and drops this one
    EXPECT_EQ(log, (std::vector<std::string>{"form down 88", "edit down 88", "form press x"}));
    log.clear();
    ui::Key('Q');  // a key down set to 0 by the preview does not reach the control
    EXPECT_EQ(log, (std::vector<std::string>{"form down 81", "form press q", "edit press q"}));
    EXPECT_EQ(edit->Text(), "acq");
}

// A control that filters its own key press after the inherited handling, as TNumEdit does.
class TDigitsEdit : public TEdit {
public:
    using TEdit::TEdit;
    std::vector<std::string>* log = nullptr;
    void KeyPress(char32_t& key) override {
        TEdit::KeyPress(key);
        log->push_back(std::string("KeyPress ") + (char)key);
        if (key < '0' || key > '9') key = 0;
    }
};

TEST_F(KeyForm, ACharacterGoesToTheControlsHandlerThenItsKeyPressThenTheDefaultAction) {
    auto* digits = Add<TDigitsEdit>(form, "Digits");
    digits->log = &log;
    digits->OnKeyPress = [this](TObject*, char32_t& key) { log.push_back(std::string("OnKeyPress ") + (char)key); };
    digits->SetFocus();
    log.clear();
    ui::Type("7z");
    EXPECT_EQ(log, (std::vector<std::string>{"form down 55", "form press 7", "OnKeyPress 7", "KeyPress 7",
                                             "form down 90", "form press z", "OnKeyPress z", "KeyPress z"}));
    EXPECT_EQ(digits->Text(), "7");
}

TEST_F(KeyForm, AltF4ClosesTheWindowUnlessAMenuTakesIt) {
    ui::Key(VK_F4, ssAlt);
    EXPECT_FALSE(form->Visible());
}

TEST_F(KeyForm, AnAcceleratorClicksItsButton) {
    ui::Key('O', ssAlt);  // the key down goes its usual way; the character is the accelerator
    EXPECT_EQ(log, (std::vector<std::string>{"form down 79", "edit down 79", "OK"}));
    EXPECT_EQ(edit->Text(), "");
}

/* ---- focus ---- */

class FocusForm : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = MakeForm("F_Focus");
        left = Add<TPanel>(form, "Left");
        right = Add<TPanel>(form, "Right");
        a = Add<TEdit>(left, "A");
        b = Add<TEdit>(left, "B");
        c = Add<TEdit>(right, "C");
        d = Add<TEdit>(form, "D");
        for (TWinControl* w : std::vector<TWinControl*>{left, right, a, b, c, d}) {
            std::string n = w->Name();
            w->OnEnter = [this, n](TObject*) { log.push_back("enter " + n); };
            w->OnExit = [this, n](TObject*) { log.push_back("exit " + n); };
        }
    }
    TForm* form = nullptr;
    TPanel *left = nullptr, *right = nullptr;
    TEdit *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(FocusForm, ShowingFocusesTheFirstControlInTabOrder) {
    form->Show();
    EXPECT_TRUE(ui::Focused("F_Focus.A"));
    EXPECT_EQ(log, (std::vector<std::string>{"enter Left", "enter A"}));
}

TEST_F(FocusForm, TabFollowsTabOrderAcrossContainers) {
    d->SetTabOrder(0);  // D, Left(A, B), Right(C)
    b->SetTabOrder(0);  // within Left: B before A
    form->Show();
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i) {
        order.push_back(ui::FocusPath());
        ui::Key(VK_TAB);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"F_Focus.D", "F_Focus.Left.B", "F_Focus.Left.A", "F_Focus.Right.C",
                                               "F_Focus.D"}));
    c->SetEnabled(false);
    a->SetFocus();
    ui::Key(VK_TAB);
    EXPECT_EQ(ui::FocusPath(), "F_Focus.D") << "a disabled control is skipped";
}

TEST_F(FocusForm, ExitHandlingOfTheOldControlsRunsBeforeEnterHandlingOfTheNewOnes) {
    form->Show();
    log.clear();
    ui::Click("F_Focus.Right.C");
    EXPECT_EQ(log, (std::vector<std::string>{"exit A", "exit Left", "enter Right", "enter C"}));
    log.clear();
    ui::Click("F_Focus.D");
    EXPECT_EQ(log, (std::vector<std::string>{"exit C", "exit Right", "enter D"}));
}

TEST_F(FocusForm, AControlThatTakesTheFocusBackDuringItsExitKeepsIt) {
    form->Show();
    a->OnExit = [this](TObject*) {
        log.push_back("exit A");
        if (a->Text().empty()) a->SetFocus();  // refuses to be left empty
    };
    log.clear();
    ui::Click("F_Focus.Right.C");
    EXPECT_TRUE(ui::Focused("F_Focus.Left.A"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "enter C"), 0);
    a->SetText("1");
    log.clear();
    ui::Key(VK_TAB);
    EXPECT_TRUE(ui::Focused("F_Focus.Left.B"));
    EXPECT_EQ(log, (std::vector<std::string>{"exit A", "enter B"}));
}

TEST_F(FocusForm, AnExitHandlerThatFailsGoesToTheExceptionHandlerAndTheFocusMovesOn) {
    form->Show();
    std::vector<std::string> errors;
    Application->OnException = [&](TObject*, Exception& e) { errors.push_back(e.Message); };
    a->OnExit = [](TObject*) { throw Exception("valor inválido"); };
    ui::Click("F_Focus.D");
    EXPECT_EQ(errors, std::vector<std::string>{"valor inválido"});
    EXPECT_TRUE(ui::Focused("F_Focus.D"));
}

TEST_F(FocusForm, SettingTheActiveControlToNoneRunsTheExitOfTheFocusedControl) {
    form->Show();
    log.clear();
    form->SetActiveControl(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"exit A", "exit Left"}));
    EXPECT_EQ(ws_get_focus(), form->Handle());
    a->SetFocus();
    EXPECT_TRUE(ui::Focused("F_Focus.Left.A"));
}

TEST_F(FocusForm, AControlOfAHiddenFormCannotTakeTheFocus) {
    EXPECT_THROW(a->SetFocus(), EInvalidOperation);
    form->Show();
    a->SetVisible(false);
    EXPECT_FALSE(a->CanFocus());
    EXPECT_THROW(a->SetFocus(), EInvalidOperation);
}

TEST_F(FocusForm, ASpeedButtonTakesNoFocusSoNoExitRuns) {
    auto* sb = Add<TSpeedButton>(form, "B_Sair");
    bool clicked = false;
    sb->OnClick = [&](TObject*) { clicked = true; };
    form->Show();
    log.clear();
    ui::Click("F_Focus.B_Sair");
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ui::Focused("F_Focus.Left.A"));
    sb->SetEnabled(false);
    EXPECT_THROW(ui::Click("F_Focus.B_Sair"), std::runtime_error);
}

}  // namespace
