/*
** The form life cycle through small forms: modal loops (nested, with message boxes answered
** by the driver, a result set while showing, close handlers keeping the form open, a driver
** that runs out of input), Release, CreateForm's reference, exceptions from the create, show
** and close handlers, EAbort, and derived windows replacing a base window's handler.
*/
#include "VclFixture.h"

#include <memory>

#include "db/DBTables.h"

namespace {

class FormsTest : public VclTest {};

TEST_F(FormsTest, NestedModalWindowsWithMessageBoxesAnsweredByTheDriver) {
    TForm* outer = MakeForm("F_Outer");
    TButton* open = Add<TButton>(outer, "B_Abre");
    TButton* ok = Add<TButton>(outer, "B_OK");
    ok->ModalResult = mrOk;
    TForm* inner = MakeForm("F_Inner");
    TButton* ask = Add<TButton>(inner, "B_Pergunta");
    int innerResult = -1, answer = -1;
    open->OnClick = [&](TObject*) { innerResult = inner->ShowModal(); };
    ask->OnClick = [&](TObject*) {
        answer = MessageDlg("Deseja excluir registro?", mtConfirmation, mbYes | mbNo);
        inner->SetModalResult(mrYes);
    };
    ScriptedUser user;
    user.Then([] {
            EXPECT_EQ(ui::TopWindows().front().name, "F_Outer");
            ui::Click("F_Outer.B_Abre");
        })
        .Then([] {
            auto top = ui::TopWindows();
            ASSERT_EQ(top.size(), 2u);
            EXPECT_EQ(top[0].name, "F_Inner");
            EXPECT_TRUE(top[0].modal);
            EXPECT_THROW(ui::Click("F_Outer.B_OK"), std::runtime_error) << "behind the inner modal window";
            ui::Click("F_Inner.B_Pergunta");
        })
        .Answer(mrYes, "Deseja excluir registro?")
        .Then([] { ui::Click("F_Outer.B_OK"); });
    EXPECT_EQ(outer->ShowModal(), mrOk);
    EXPECT_EQ(answer, mrYes);
    EXPECT_EQ(innerResult, mrYes);
    EXPECT_EQ(user.Pending(), 0);
    EXPECT_TRUE(user.Errors().empty());
    EXPECT_EQ(ws_failure_count(), 0);
    EXPECT_FALSE(outer->Visible());
    EXPECT_FALSE(inner->Visible());
}

TEST_F(FormsTest, AModalResultSetByTheShowHandlerClosesTheWindowAtOnce) {
    TForm* f = MakeForm("F_Busca");
    f->OnShow = [&](TObject*) {
        log.push_back("show");
        f->SetModalResult(mrOk);
    };
    f->OnActivate = [&](TObject*) { log.push_back("activate"); };
    f->OnCloseQuery = [&](TObject*, bool&) { log.push_back("closequery"); };
    f->OnClose = [&](TObject*, TCloseAction&) { log.push_back("close"); };
    ScriptedUser user;  // no user action is needed
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(log, (std::vector<std::string>{"show", "activate", "closequery", "close"}));
    EXPECT_EQ(ws_failure_count(), 0);
}

TEST_F(FormsTest, CloseHandlersMayKeepAModalWindowOpenAndAClosedOneGivesCancel) {
    TForm* f = MakeForm("F_Edita");
    int closes = 0;
    bool allow = false;
    f->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    f->OnClose = [&](TObject*, TCloseAction& action) {
        if (++closes == 1) action = caNone;
    };
    ScriptedUser user;
    user.Then([] { ui::CloseWindow("F_Edita"); })  // close query refuses
        .Then([&] {
            allow = true;
            ui::CloseWindow("F_Edita");
        })  // close handler keeps it open
        .Then([] {
            EXPECT_TRUE(ui::Visible("F_Edita"));
            ui::CloseWindow("F_Edita");
        });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(user.Pending(), 0);
}

TEST_F(FormsTest, ADriverThatRunsOutOfInputEndsTheLoopWithAFailure) {
    TForm* f = MakeForm("F_Esquecida");
    f->SetCaption("Esquecida");
    ScriptedUser user;
    user.Then([] {});  // one action, then nothing
    EXPECT_EQ(f->ShowModal(), mrCancel);
    ASSERT_EQ(ws_failure_count(), 1);
    EXPECT_NE(std::string(ws_failure(0)).find("F_Esquecida"), std::string::npos);
    ASSERT_EQ(user.Errors().size(), 1u);
    EXPECT_FALSE(f->Visible());
    EXPECT_EQ(ws_modal_depth(), 0);
}

// A form that notes a message of its own when it is handled.
class TNotingForm : public TForm {
public:
    using TForm::TForm;
    std::vector<std::string>* log = nullptr;

protected:
    ws_param WndProc(int msg, ws_param wparam, ws_param lparam) override {
        if (msg == WS_MSG_USER + 7) log->push_back("queued message");
        return TForm::WndProc(msg, wparam, lparam);
    }
};

TEST_F(FormsTest, WindowsIgnoreAQueryMessageWithoutAQuery) {
    TForm* f = MakeForm("F_Q");
    f->Show();
    Application->CreateHandle();
    for (ws_hwnd h : {Application->Handle(), f->Handle()}) EXPECT_EQ(ws_send(h, WS_MSG_QUERY, 0, 0), 0);
    EXPECT_EQ(ui::Kind("F_Q"), "form");
}

TEST_F(FormsTest, ReleaseFreesTheFormOnlyAfterTheQueuedMessages) {
    TForm* owner = MakeForm("F_Dona");
    auto* f = new TNotingForm(owner);
    f->log = &log;
    f->OnDestroy = [&](TObject*) { log.push_back("destroyed"); };
    f->Show();
    ws_post(f->Handle(), WS_MSG_USER + 7, 0, 0);
    f->Release();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(owner->ComponentCount(), 1);
    Application->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"queued message", "destroyed"}));
    EXPECT_EQ(owner->ComponentCount(), 0);
}

TEST_F(FormsTest, AReleasedFormFreedByItsOwnerFirstIsNotTouchedAgain) {
    // The owner releases its child in its destroy handler and then frees it with itself.
    auto* owner = TComponent::Create<TForm>(nullptr);
    auto* child = new TForm(owner);
    child->Show();
    owner->OnDestroy = [&](TObject*) { child->Release(); };
    delete owner;
    EXPECT_EQ(ws_pending_messages(), 1);
    EXPECT_EQ(ws_process_messages(), 0) << "the release of a freed window is dropped";
}

TEST_F(FormsTest, CloseWithCaFreeReleasesAModelessForm) {
    auto* f = TComponent::Create<TForm>(nullptr);
    f->SetName("F_Livre");
    bool destroyed = false;
    f->OnDestroy = [&](TObject*) { destroyed = true; };
    f->OnClose = [](TObject*, TCloseAction& a) { a = caFree; };
    f->Show();
    ui::CloseWindow("F_Livre");
    EXPECT_FALSE(destroyed);
    Application->ProcessMessages();
    EXPECT_TRUE(destroyed);
}

class TTimingForm;
TTimingForm* F_Timing = nullptr;

class TTimingForm : public TForm {
public:
    explicit TTimingForm(TComponent* owner) : TForm(owner) {
        seenInConstructor = F_Timing == this;
        OnCreate = [this](TObject*) { seenInCreate = F_Timing == this; };
    }
    bool seenInConstructor = false;
    bool seenInCreate = false;
};

class TFailingForm : public TForm {
public:
    explicit TFailingForm(TComponent* owner) : TForm(owner) { throw Exception("layout failed"); }
};

TEST_F(FormsTest, CreateFormSetsTheReferenceBeforeTheCreateHandlerAndClearsItOnFailure) {
    Application->CreateForm(F_Timing);
    ASSERT_NE(F_Timing, nullptr);
    EXPECT_TRUE(F_Timing->seenInConstructor);
    EXPECT_TRUE(F_Timing->seenInCreate);
    EXPECT_EQ(F_Timing->Owner(), static_cast<TComponent*>(Application));
    delete F_Timing;
    F_Timing = nullptr;
    TFailingForm* failing = nullptr;
    EXPECT_THROW(Application->CreateForm(failing), Exception);
    EXPECT_EQ(failing, nullptr);
}

TEST_F(FormsTest, ExceptionsFromCreateShowAndCloseHandlersGoToTheExceptionHandler) {
    std::vector<std::string> errors;
    Application->OnException = [&](TObject*, Exception& e) { errors.push_back(e.Message); };
    struct TBadForm : TForm {
        explicit TBadForm(TComponent* o) : TForm(o) {
            SetName("F_Bad");
            OnCreate = [](TObject*) { throw Exception("create"); };
            OnShow = [](TObject*) { throw Exception("show"); };
            OnClose = [this](TObject*, TCloseAction&) {
                if (!closedOnce) {
                    closedOnce = true;
                    throw Exception("close");
                }
            };
        }
        bool closedOnce = false;
    };
    auto* f = TComponent::Create<TBadForm>(nullptr);
    forms.push_back(f);
    EXPECT_EQ(errors, std::vector<std::string>{"create"}) << "the form is still created";
    ScriptedUser user;
    user.Then([&] {
            EXPECT_TRUE(ui::Visible("F_Bad")) << "the form stays shown";
            ui::CloseWindow("F_Bad");
        })
        .Then([] {
            EXPECT_TRUE(ui::Visible("F_Bad")) << "the form stays open";
            ui::CloseWindow("F_Bad");
        });
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(errors, (std::vector<std::string>{"create", "show", "close"}));
}

TEST_F(FormsTest, EAbortIsDroppedAndOtherErrorsShowThePlainMessageWithoutAHandler) {
    TForm* f = MakeForm("F_Erros");
    TButton* quiet = Add<TButton>(f, "B_Quiet");
    TButton* loud = Add<TButton>(f, "B_Loud");
    quiet->OnClick = [](TObject*) { Abort(); };
    loud->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    f->Show();
    ScriptedUser user;
    user.Answer(mrOk);
    ui::Click("F_Erros.B_Quiet");
    EXPECT_EQ(ws_box_count(), 0);
    ui::Click("F_Erros.B_Loud");
    ASSERT_EQ(ws_box_count(), 1);
    EXPECT_EQ(ui::Boxes()[0].text, "'x' is not a valid integer value.");
    EXPECT_EQ(ui::Boxes()[0].kind, WS_MB_ERROR);
    int handled = 0;
    Application->OnException = [&](TObject*, Exception&) { ++handled; };
    ui::Click("F_Erros.B_Quiet");
    EXPECT_EQ(handled, 0) << "EAbort never reaches the handler";
}

// A base window whose layout binds the button to a virtual handler, and a derived window
// that declares a handler of the same name.
class TBaseDialog : public TForm {
public:
    explicit TBaseDialog(TComponent* owner) : TForm(owner) {
        SetName("F_Dialog");
        B_OK = new TButton(this);
        B_OK->SetName("B_OK");
        B_OK->SetParent(this);
        B_OK->OnClick = [this](TObject* s) { B_OKClick(s); };
    }
    virtual void B_OKClick(TObject*) { Close(); }
    TButton* B_OK;
};

class TPickDialog : public TBaseDialog {
public:
    using TBaseDialog::TBaseDialog;
    void B_OKClick(TObject* s) override {
        TBaseDialog::B_OKClick(s);
        SetModalResult(mrOk);
    }
};

TEST_F(FormsTest, ADerivedWindowsHandlerReplacesTheBasesWhileTheInheritedButtonCallsIt) {
    struct Case {
        bool derived;
        int expected;
    } cases[] = {{false, mrCancel}, {true, mrOk}};
    for (const Case& c : cases) {
        TBaseDialog* f =
            c.derived ? TComponent::Create<TPickDialog>(nullptr) : TComponent::Create<TBaseDialog>(nullptr);
        ScriptedUser user;
        user.Then([] { ui::Click("F_Dialog.B_OK"); });
        EXPECT_EQ(f->ShowModal(), c.expected);
        delete f;
    }
}

TEST_F(FormsTest, FreeingAFormRunsOnDestroyWithTheWholeFormAndFreesItsComponents) {
    struct TOwnerForm : TForm {
        explicit TOwnerForm(TComponent* o) : TForm(o) {
            Q = new TEdit(this);
            Q->SetParent(this);
            OnDestroy = [this](TObject*) { *out = Q->Text() + note; };
        }
        TEdit* Q;
        std::string note = " (derived field alive)";
        std::string* out = nullptr;
    };
    std::string seen;
    auto* f = TComponent::Create<TOwnerForm>(nullptr);
    f->out = &seen;
    f->Q->SetText("valor");
    f->Show();
    delete f;
    EXPECT_EQ(seen, "valor (derived field alive)");
}

}  // namespace

namespace {

class DataModuleTest : public VclTest {};

TEST_F(DataModuleTest, ADataModuleRunsItsCreateHandlerOnceBuiltAndItsErrorsGoToTheHandler) {
    struct TDataModule_Library : TDataModule {
        explicit TDataModule_Library(TComponent* o) : TDataModule(o) {
            Child = new TDatabase(this);
            Child->SetName("Database1");
            Child->SetDatabaseName("Data_Base");
            OnCreate = [this](TObject*) {
                created = FindComponent("database1") == Child;
                throw Exception("traducaodevexpress.ini ilegível");
            };
        }
        TDatabase* Child;
        bool created = false;
    };
    std::vector<std::string> errors;
    Application->OnException = [&](TObject*, Exception& e) { errors.push_back(e.Message); };
    auto* dm = TComponent::Create<TDataModule_Library>(Application);
    EXPECT_TRUE(dm->created);
    EXPECT_EQ(errors, std::vector<std::string>{"traducaodevexpress.ini ilegível"});
    EXPECT_EQ(dm->Owner(), static_cast<TComponent*>(Application));
    EXPECT_EQ(Session->FindDatabase("data_base"), dm->Child);
    delete dm;
    EXPECT_EQ(Session->FindDatabase("data_base"), nullptr);  // freed with its data module
}

}  // namespace

namespace {

class TNamedForm : public TForm {
public:
    explicit TNamedForm(TComponent* owner) : TForm(owner) { SetName("F_Named"); }
};

TEST_F(FormsTest, AFormLoadingUnderATakenNameTakesTheFirstFreeSuffixAndALaterRenameMustBeUnique) {
    TNamedForm* first = nullptr;
    TNamedForm* second = nullptr;
    TNamedForm* third = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    Application->CreateForm(third);
    EXPECT_EQ(first->Name(), "F_Named");
    EXPECT_EQ(second->Name(), "F_Named_1");
    EXPECT_EQ(third->Name(), "F_Named_2");
    // A form of another owner counts too; a freed one leaves its name free again.
    std::unique_ptr<TNamedForm> apart(TComponent::Create<TNamedForm>(nullptr));
    EXPECT_EQ(apart->Name(), "F_Named_3");
    delete second;
    std::unique_ptr<TNamedForm> again(TComponent::Create<TNamedForm>(nullptr));
    EXPECT_EQ(again->Name(), "F_Named_1");
    EXPECT_THROW(third->SetName("F_Named"), EComponentError);
    EXPECT_EQ(third->Name(), "F_Named_2");
    delete first;
    delete third;
}

}  // namespace

TEST_F(FormsTest, AMessageBoxIsCaptionedByItsKindAndAPlainMessageByTheApplicationsTitle) {
    const std::string titulo = Application->Title;
    Application->Title = "Rotina de teste";
    const struct {
        TMsgDlgType type;
        const char* caption;
        int kind;
    } casos[] = {
        {mtWarning, "Warning", WS_MB_WARNING},
        {mtError, "Error", WS_MB_ERROR},
        {mtInformation, "Information", WS_MB_INFORMATION},
        {mtConfirmation, "Confirm", WS_MB_CONFIRMATION},
        {mtCustom, "Rotina de teste", WS_MB_CUSTOM},
    };
    ScriptedUser user;
    for (std::size_t i = 0; i < std::size(casos); ++i) user.Answer(mrOk, "Aviso");
    user.Answer(mrOk, "Só o título");
    for (const auto& c : casos) MessageDlg("Aviso", c.type, mbOK);
    ShowMessage("Só o título");
    EXPECT_EQ(user.Pending(), 0);
    const std::vector<ui::Box> boxes = ui::Boxes();
    ASSERT_EQ(boxes.size(), std::size(casos) + 1);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(boxes[i].caption, casos[i].caption) << i;
        EXPECT_EQ(boxes[i].kind, casos[i].kind) << i;
    }
    EXPECT_EQ(boxes.back().caption, "Rotina de teste");
    EXPECT_EQ(boxes.back().kind, WS_MB_CUSTOM);
    Application->Title = titulo;
}
