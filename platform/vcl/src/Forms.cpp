/*
** Forms.cpp: the form life cycle, focus bookkeeping, modal loops, the application object and
** the screen (behaviour described in vcl/Forms.h).
*/
#include "vcl/Forms.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "rtl/ScopeExit.h"
#include "rtl/SysUtils.h"

namespace {

// Keeps a list of every live form, runs each form's life cycle (creation events, showing and
// hiding, closing and deferred release), tracks which control holds the focus and sends enter and
// exit along the parent chain, and runs modal loops on the window system's modal wait. Each form
// adds itself to the list when constructed and leaves it when destroyed. The screen searches the
// list to map the active window to a form, and SetName searches it to keep the names of loading
// forms apart. The application object reports what event handlers throw, and it and the screen are
// made on first use through Application and Screen. CM_RELEASE is the message Release posts so
// that a form deletes itself only once the window system dispatches it.
constexpr int CM_RELEASE = WS_MSG_USER + 1;

// The library's forms, freed with the library. The application object, which frees the forms it
// owns, is made after the list (see AppInstance), so it is destroyed first; a form that a static
// object frees later still finds the list gone, not dangling.
bool gFormsGone = false;

// Its destructor raises gFormsGone, so a form destroyed after this static object skips the list
// instead of touching a destroyed vector.
struct FormList {
    std::vector<TCustomForm*> Items;
    ~FormList() { gFormsGone = true; }
};

// The list is a function-local static, made on the first call; AppInstance calls this first so the
// list is made before the application object.
std::vector<TCustomForm*>& AllForms() {
    static FormList forms;
    return forms.Items;
}

// OnCreate and OnDestroy: an exception goes to the application, not to the caller.
void RunGuarded(const TNotifyEvent& event, TObject* sender) {
    // An empty event does nothing.
    if (!event) return;
    try {
        event(sender);
    } catch (...) {
        // HandleException reads the exception with std::current_exception, so it must be called
        // inside a catch block, as here.
        Application->HandleException(sender);
    }
}

}  // namespace

/* ---- TCustomForm ---- */

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    FForm = true;
    // A form starts hidden and 320 by 240 at the origin until shown or moved.
    FVisible = false;
    FParentFont = false;
    SetBounds(0, 0, 320, 240);
    // A program mostly makes several forms at its start: room for a few at the first.
    std::vector<TCustomForm*>& forms = AllForms();
    if (forms.empty()) forms.reserve(8);
    forms.push_back(this);
}

TCustomForm::~TCustomForm() {
    FForm = false;  // what remains of the object is no form any more
    // Once the list's static object is destroyed, the vector must not be touched.
    if (gFormsGone) return;
    auto& forms = AllForms();
    // Erase-remove drops every entry for this form, so a form is never left in the list after its
    // destructor.
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void TCustomForm::AfterConstruction() {
    // Loading ends before the base class finishes, so SetName renames only while the form is still
    // being constructed.
    FLoading = false;
    TWinControl::AfterConstruction();
    // OnCreate runs last, on a fully constructed form.
    DoCreate();
}

void TCustomForm::SetName(const std::string& name) {
    // Outside loading, and for an empty name, the name goes to the base class unchanged.
    if (!FLoading || name.empty()) {
        TWinControl::SetName(name);
        return;
    }
    // As a form loads, its stored name yields to a form or an owner's component that has it.
    auto taken = [this](const std::string& candidate) {
        for (TCustomForm* f : AllForms())
            if (f != this && SameText(f->Name(), candidate)) return true;
        // A component of the owner with the name counts as taken, unless it is this form.
        TComponent* other = Owner() ? Owner()->FindComponent(candidate) : nullptr;
        return other && other != this;
    };
    std::string unique = name;
    // The suffix goes on the stored name each time, not on the last try: if "Form1" and "Form1_1"
    // are taken, "Form1_2" is used.
    for (int n = 1; taken(unique); ++n) unique = name + "_" + std::to_string(n);
    TWinControl::SetName(unique);
}

void TCustomForm::BeforeDestruction() {
    TWinControl::BeforeDestruction();
    // OnDestroy runs after the base class's BeforeDestruction, and guarded, so a throwing handler
    // does not stop the destruction.
    DoDestroy();
}

void TCustomForm::DestroyContents() {
    // The focus pointers are cleared before the controls go, so none is left pointing at a
    // destroyed control.
    FActive = false;
    FActiveControl = nullptr;
    FFocusedControl = nullptr;
    TWinControl::DestroyContents();
}

void TCustomForm::DoCreate() { RunGuarded(OnCreate, this); }

void TCustomForm::DoDestroy() { RunGuarded(OnDestroy, this); }

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::CreateHandle() {
    if (WindowHandle()) return;
    // The application's window is made first, since it is passed as the owner of the form's
    // window.
    Application->CreateHandle();
    CreateParams(FParams);
    FHandle =
        ws_create_window(ClassName().c_str(), Name().c_str(), 0, Application->Handle(), &TControl::MainWndProc, this);
    if (!FHandle) throw EInvalidOperation(std::string("Error creating window: ") + ws_errmsg());
    ApplyState();
    FlushAlign();  // the controls' windows are made with the bounds laid out
    // The children's windows are made only after the form's own window exists and the layout is
    // flushed.
    for (TControl* c : FControls) c->CreateHandle();
}

void TCustomForm::SetVisible(bool visible) {
    // Showing a form that is already visible only brings it to the front; hiding a hidden one does
    // nothing.
    if (visible == Visible()) {
        if (visible) BringToFront();
        return;
    }
    if (visible) {
        HandleNeeded();
        FVisible = true;
        // All four centring positions centre on the screen here: a 320x240 form on a 1024x768
        // screen goes to (352, 264).
        if (Position == poScreenCenter || Position == poDesktopCenter || Position == poMainFormCenter ||
            Position == poOwnerFormCenter)
            SetBounds((Screen->Width - Width()) / 2, (Screen->Height - Height()) / 2, Width(), Height());
        try {
            DoShow();
        } catch (...) {
            Application->HandleException(this);
        }
        if (!Visible() || !WindowHandle()) return;  // the show handler hid or freed it
        // The desktop draws the frame and title bar the border style gives the window.
        ws_set_frame(WindowHandle(), BorderStyle == bsNone       ? WS_FRAME_NONE
                                     : BorderStyle == bsDialog   ? WS_FRAME_DIALOG
                                     : BorderStyle == bsSingle   ? WS_FRAME_SINGLE
                                     : BorderStyle == bsSizeable ? WS_FRAME_SIZEABLE
                                                                 : WS_FRAME_TOOL);
        ws_show(WindowHandle(), 1);
    } else {
        try {
            DoHide();
        } catch (...) {
            Application->HandleException(this);
        }
        FVisible = false;
        if (WindowHandle()) ws_show(WindowHandle(), 0);
        // After hiding, FActive is read back from the window system rather than simply cleared.
        FActive = WindowHandle() && ws_active_window() == WindowHandle();
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
}

// Only the form's own visibility and enabled state count.
bool TCustomForm::CanFocus() const { return Visible() && Enabled(); }

void TCustomForm::SetFocus() {
    // An inactive form must be visible and enabled to take the focus; an active one only gives the
    // focus back to its window.
    if (!FActive) {
        if (!(Visible() && Enabled())) throw EInvalidOperation("Cannot focus a disabled or invisible window");
        SetWindowFocus();
    } else if (WindowHandle()) {
        ws_set_focus(WindowHandle());
    }
}

void TCustomForm::SetWindowFocus() {
    if (Destroying()) return;
    // The focus goes to the active control's window, or to the form's own when there is none.
    ws_hwnd target = FActiveControl ? FActiveControl->Handle() : Handle();
    if (target) ws_set_focus(target);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
    // A control other than null must be another control whose parent form is this one and that can
    // take the focus; null clears the active control.
    if (control && !(control != this && GetParentForm(control) == this && control->CanFocus()))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    if (FActiveControl == control) {
        // Setting the same control again takes the focus back to it if it lost it while the form
        // is active.
        if (FActive && control && !control->Focused()) SetWindowFocus();
        return;
    }
    FActiveControl = control;
    if (FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* control) {
    bool wasActive = FActive;
    SetActiveControl(control);
    // A form that was not active is activated after the control is recorded, so the focus lands on
    // that control.
    if (!wasActive) SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* control, bool removing) {
    // When a subtree holding the focused control is removed, the focus chain moves up to the
    // removed control's parent.
    if (removing && FFocusedControl && control->ContainsControl(FFocusedControl)) FFocusedControl = control->Parent();
    if (FActiveControl && control->ContainsControl(FActiveControl)) {
        FActiveControl = nullptr;
        // The form's window keeps the focus once its active control is gone.
        if (FActive && !Destroying() && WindowHandle()) ws_set_focus(WindowHandle());
    }
}

// Walks the focus from the focused control up to the nearest ancestor that contains the target,
// sending exit to each control left, then down to the target, sending enter to each. With Edit1 on
// Panel1 focused and Button1 on Panel2 as the target, Edit1 and Panel1 get exit and Panel2 and
// Button1 get enter. Each call raises FocusCount, so a nested call made by a handler shows up as a
// changed count.
bool TCustomForm::SetFocusedControl(TWinControl* control) {
    ++FocusCount;
    FActiveControl = control != this ? control : nullptr;
    // A control already in the middle of this change for itself is not entered again.
    if (control->FFocusing) return false;
    control->FFocusing = true;
    const ScopeExit reset([control] { control->FFocusing = false; });
    // A handler that moves the focus elsewhere ends this change (the VCL's FocusCount check).
    auto send = [this](TWinControl* c, bool enter) {
        int count = FocusCount;
        try {
            if (enter) c->CMEnter();
            else c->CMExit();
        } catch (...) {
            Application->HandleException(c);
        }
        return FocusCount == count;
    };
    // With nothing focused yet, the walk starts at the form.
    if (!FFocusedControl) FFocusedControl = this;
    if (FFocusedControl != control) {
        while (FFocusedControl && !FFocusedControl->ContainsControl(control)) {
            TWinControl* leaving = FFocusedControl;
            FFocusedControl = FFocusedControl->Parent();
            if (!send(leaving, false)) return false;
        }
        while (FFocusedControl && FFocusedControl != control) {
            TWinControl* entering = control;
            while (entering->Parent() && entering->Parent() != FFocusedControl) entering = entering->Parent();
            FFocusedControl = entering;
            if (!send(entering, true)) return false;
        }
    }
    // Returns false whenever a handler moved the focus away and ended the walk early.
    return true;
}

void TCustomForm::WMActivate(bool active) {
    if (active) {
        FActive = true;
        // An activated form with no active control takes the one FindNextControl gives from none.
        if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
        ws_hwnd focus = ws_get_focus();
        // The focus is moved only when it lies outside this form's top-level window, so a control
        // inside it keeps the focus.
        if (!focus || ws_top_level(focus) != WindowHandle()) SetWindowFocus();
        Activate();
    } else {
        FActive = false;
        Deactivate();
    }
}

int TCustomForm::ShowModal() {
    // Only a hidden, enabled form that is not already modal can be shown modally.
    if (Visible() || !Enabled() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
    HandleNeeded();
    ws_hwnd handle = WindowHandle();
    FModal = true;
    TCursor savedCursor = Screen->Cursor();
    Screen->SetCursor(crDefault);
    ws_modal_begin(handle);
    // The guard runs on every exit, exceptions included: it hides the form if its window remains,
    // ends the modal state and restores the saved cursor.
    const ScopeExit finish([&] {
        if (WindowHandle()) Hide();
        ws_modal_end(handle);
        FModal = false;
        Screen->SetCursor(savedCursor);
    });
    FModalResult = mrNone;
    Show();
    for (;;) {
        // A set result runs the close checks; if they refuse, CloseModal resets the result to
        // mrNone and the loop keeps waiting.
        if (FModalResult != mrNone) {
            CloseModal();
            if (FModalResult != mrNone) break;
            continue;
        }
        if (!WindowHandle() || ws_modal_wait(handle) != WS_OK) {
            // No user action left (the window system recorded the failure): the loop ends.
            FModalResult = mrCancel;
            break;
        }
    }
    return FModalResult;
}

void TCustomForm::CloseModal() {
    // A refused close or caNone resets the result so the loop goes on; caFree posts the release;
    // caHide keeps the result so the loop ends and the guard in ShowModal hides the form.
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone) FModalResult = mrNone;
        else if (action == caFree) Release();
    } catch (...) {
        FModalResult = mrNone;
        Application->HandleException(this);
    }
}

void TCustomForm::Close() {
    if (FModal) {
        // A modal form only sets mrCancel here; the modal loop then runs CloseQuery and OnClose
        // through CloseModal.
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (action == caFree) Release();
    else Hide();
}

// Posting defers the deletion until the window system dispatches the message, after the current
// handler returns.
void TCustomForm::Release() { ws_post(Handle(), CM_RELEASE, 0, 0); }

bool TCustomForm::DialogKey(WORD key, TShiftState shift) {
    if (!(shift & ssAlt)) {
        // Tab without Alt or Ctrl moves through the whole form, backwards with Shift.
        if (key == VK_TAB && !(shift & ssCtrl)) {
            SelectNext(FActiveControl, !(shift & ssShift), true);
            return true;
        }
        if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
            // Arrow keys move among the controls of the active control's parent, forwards with
            // Right and Down.
            if (!FActiveControl || !FActiveControl->Parent()) return false;
            FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
            return true;
        }
    }
    return TWinControl::DialogKey(key, shift);
}

ws_param TCustomForm::WndProc(int msg, ws_param wparam, ws_param lparam) {
    switch (msg) {
        case WS_MSG_CLOSE: Close(); return 0;
        case WS_MSG_ACTIVATE: WMActivate(wparam != 0); return 0;
        // Nothing of the object is touched after the delete; only 0 is returned.
        case CM_RELEASE: delete this; return 0;
        default: return TWinControl::WndProc(msg, wparam, lparam);
    }
}

/* ---- TDataModule ---- */

void TDataModule::AfterConstruction() {
    TComponent::AfterConstruction();
    // OnCreate runs after the base class's AfterConstruction and OnDestroy after its
    // BeforeDestruction, both guarded as for forms.
    RunGuarded(OnCreate, this);
}

void TDataModule::BeforeDestruction() {
    TComponent::BeforeDestruction();
    RunGuarded(OnDestroy, this);
}

/* ---- TApplication ---- */

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
    // The owned components, forms among them, go before the application's window.
    DestroyComponents();
    if (FHandle) ws_destroy_window(FHandle);
}

ws_param TApplication::AppWndProc(ws_hwnd, int msg, ws_param, ws_param lparam, void*) {
    // Only a query naming a kind or a class gets an answer; every message returns 0.
    if (msg == WS_MSG_QUERY && lparam) {
        auto* q = reinterpret_cast<ws_query*>(lparam);
        if (q->what == WS_Q_KIND) ws_query_set_text(q, "application");
        else if (q->what == WS_Q_CLASS) ws_query_set_text(q, "TApplication");
    }
    return 0;
}

void TApplication::CreateHandle() {
    // A handle that is no longer a window is made again.
    if (FHandle && ws_is_window(FHandle)) return;
    FHandle = ws_create_window("TApplication", "", 0, 0, &TApplication::AppWndProc, this);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // The main form pointer is cleared when that form is removed.
    if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}

void TApplication::ShowException(const Exception& E) {
    std::string msg = E.Message;
    // A message that ends in a character coded above '.', such as a letter, gets a final period:
    // "File not found" becomes "File not found.".
    if (!msg.empty() && (unsigned char)msg.back() > '.') msg += '.';
    ws_hwnd owner = ws_active_window();
    ws_message_box(owner, msg.c_str(), Title.c_str(), WS_MB_ERROR, WS_BTN_OK);
}

void TApplication::HandleException(TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    // Called outside a catch block it does nothing.
    if (!current) return;
    auto report = [&](Exception& e) {
        // Without OnException the message box is shown; with it, the handler takes over, and what
        // it throws is shown plainly, except EAbort.
        if (!OnException) {
            ShowException(e);
            return;
        }
        try {
            OnException(Sender, e);
        } catch (EAbort&) {
        } catch (Exception& inner) {
            ShowException(inner);  // the handler failed itself: the plain message
        } catch (std::exception& inner) {
            ShowException(Exception(inner.what()));
        } catch (...) {
            ShowException(Exception("Unknown exception"));
        }
    };
    try {
        // Rethrowing sorts the exception: EAbort is silent, an Exception is reported as is, a
        // std::exception is wrapped with its what() text, anything else becomes "Unknown
        // exception".
        std::rethrow_exception(current);
    } catch (EAbort&) {
    } catch (Exception& e) {
        report(e);
    } catch (std::exception& e) {
        Exception wrapped(e.what());
        report(wrapped);
    } catch (...) {
        Exception wrapped("Unknown exception");
        report(wrapped);
    }
}

void TApplication::ProcessMessages() { ws_process_messages(); }

/* ---- TScreen ---- */

void TScreen::SetCursor(TCursor cursor) {
    // Setting the same cursor again skips the window system call.
    if (cursor == FCursor) return;
    FCursor = cursor;
    ws_set_cursor(cursor);
}

TCustomForm* TScreen::ActiveForm() const {
    ws_hwnd active = ws_active_window();
    if (!active) return nullptr;
    // A linear search by window handle; an active window that belongs to no form gives null.
    for (TCustomForm* f : AllForms())
        if (f->WindowHandle() == active) return f;
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
    TCustomForm* form = ActiveForm();
    return form ? form->ActiveControl() : nullptr;
}

/* ---- the library's objects ---- */

namespace {

TApplication* AppInstance() {
    // The list of forms first: it must outlive the forms that the application frees at exit.
    static std::unique_ptr<TApplication> app((AllForms(), new TApplication(nullptr)));
    return app.get();
}

TScreen* ScreenInstance() {
    static std::unique_ptr<TScreen> screen(new TScreen(nullptr));
    return screen.get();
}

}  // namespace

// Each use goes through the function-local statics, so the objects are made on first use.
TApplication* TApplicationRef::operator->() const { return AppInstance(); }
TApplicationRef::operator TApplication*() const { return AppInstance(); }
TScreen* TScreenRef::operator->() const { return ScreenInstance(); }
TScreenRef::operator TScreen*() const { return ScreenInstance(); }

const TApplicationRef Application{};
const TScreenRef Screen{};

void MessageBeep(unsigned type) { ws_beep(type); }
