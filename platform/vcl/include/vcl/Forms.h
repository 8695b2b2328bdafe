/*
** vcl/Forms.h: forms, data modules, the application object and the screen.
**
** TCustomForm is a top-level window with the VCL's life cycle:
**   - creation (Create<T> or Application->CreateForm): the layout is built by the
**     constructors, then OnCreate runs; an exception from it goes to HandleException and the
**     form is still created. A name that the layout gives the form while another form of this
**     library, or a component of its owner, has it already becomes unique as the form loads:
**     NAME_1, NAME_2, ... (the first free); a name set after construction must be unique;
**   - Show: OnShow (an exception from it goes to HandleException; the form stays shown), then
**     the window shows and is activated: the active control (or the first in tab order) gets
**     the focus, then OnActivate;
**   - ShowModal: the modal result is cleared, the form shows as above, and a loop in the window
**     system waits for the user while no modal result is set; a result set at any time, the
**     show handler included, closes it: OnCloseQuery and OnClose run (an exception there goes
**     to HandleException and keeps the form open, as does a close action caNone or a refused
**     close query); Close of a modal form sets mrCancel. The loop also ends, with mrCancel,
**     when the automation driver has no action left (the window system records the failure).
**     While the loop runs the screen cursor is the default one; the cursor from before comes
**     back when it ends;
**   - Release: the form is freed once the messages already queued are handled; if it is freed
**     before (for instance by its owner), the queued release is dropped;
**   - freeing: OnDestroy runs first, with the whole form alive.
** Focus changes run the exit handling of the controls left (innermost first) before the enter
** handling of the controls entered (outermost first); a control that takes the focus back
** during its exit handling (TNumEdit, TDBEdit) keeps it and the change stops there.
**
** Application and Screen are this library's own objects (each plug-in has its own copy).
** Exceptions that escape a handler run from input reach Application->HandleException, which
** drops EAbort silently and otherwise calls OnException, or shows the plain error message
** while none is installed.
*/
#ifndef TAVRO_VCL_FORMS_H
#define TAVRO_VCL_FORMS_H

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "vcl/Controls.h"
#include "vcl/Menus.h"

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
public:
    VCL_CLASS(TCustomForm, TWinControl)
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void DestroyContents() override;

    virtual int ShowModal();
    void Show();
    void Close();
    void Release();
    void SetVisible(bool visible) override;
    void SetFocus() override;
    bool CanFocus() const override;
    void SetName(const std::string& name) override;

    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult result) { FModalResult = result; }
    bool Modal() const { return FModal; }
    bool Active() const { return FActive; }

    TWinControl* ActiveControl() const { return FActiveControl; }
    // Records the control that has (or gets, when the form is activated) the focus; nullptr
    // takes the focus from the focused control, which then runs its exit handling.
    void SetActiveControl(TWinControl* control);
    void FocusControl(TWinControl* control);
    // Bookkeeping of the focus within the form: runs the exit and enter handling. Returns
    // false when a handler moved the focus elsewhere.
    bool SetFocusedControl(TWinControl* control);
    // The control whose enter handling ran last (the focused one while the form is active).
    TWinControl* FocusedControl() const { return FFocusedControl; }
    void DefocusControl(TWinControl* control, bool removing);

    bool KeyPreview = false;
    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = poDesigned;

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    virtual bool CloseQuery();

protected:
    ws_param WndProc(int msg, ws_param wparam, ws_param lparam) override;
    void CreateHandle() override;
    std::string Kind() const override { return "form"; }
    bool DialogKey(WORD key, TShiftState shift) override;
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& action);
    virtual void Activate();
    virtual void Deactivate();
    void CloseModal();

private:
    void SetWindowFocus();
    void WMActivate(bool active);
    int FocusCount = 0;
    TModalResult FModalResult = mrNone;
    bool FModal = false;
    bool FActive = false;
    bool FShowing = false;  // inside Show's handlers
    bool FLoading = true;   // the constructors are building the layout
    TWinControl* FActiveControl = nullptr;
    TWinControl* FFocusedControl = nullptr;
};

class TForm : public TCustomForm {
public:
    VCL_CLASS(TForm, TCustomForm)
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// A non-visual container; OnCreate runs once it is constructed, OnDestroy when it is freed.
class TDataModule : public TComponent {
public:
    VCL_CLASS(TDataModule, TComponent)
    explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
    void AfterConstruction() override;
    void BeforeDestruction() override;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
};

using TExceptionEvent = std::function<void(TObject* Sender, Exception& E)>;

class TApplication : public TComponent {
public:
    VCL_CLASS(TApplication, TComponent)
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    // The hidden application window; CreateHandle makes it once (later calls keep it).
    void CreateHandle();
    ws_hwnd Handle() const { return FHandle; }

    // Makes a form (or any component) owned by the application: Reference is set before the
    // constructor runs (so the create handler finds it) and cleared when construction fails.
    template <class T>
    void CreateForm(T*& Reference) {
        void* memory = ::operator new(sizeof(T));
        Reference = static_cast<T*>(memory);
        try {
            new (memory) T(this);
        } catch (...) {
            Reference = nullptr;
            ::operator delete(memory);
            throw;
        }
        Reference->AfterConstruction();
        if (!FMainForm) FMainForm = dynamic_cast<TCustomForm*>(static_cast<TComponent*>(Reference));
    }

    // Call inside a catch block: drops EAbort, else OnException or ShowException.
    void HandleException(TObject* Sender);
    // The plain error message box (the message, with a final full stop added).
    void ShowException(const Exception& E);
    void ProcessMessages();
    TCustomForm* MainForm() const { return FMainForm; }

    std::string Title = "TAVRO";
    TExceptionEvent OnException;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    static ws_param AppWndProc(ws_hwnd, int, ws_param, ws_param, void*);
    ws_hwnd FHandle = 0;
    TCustomForm* FMainForm = nullptr;
};

class TScreen : public TComponent {
public:
    VCL_CLASS(TScreen, TComponent)
    explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);
    // The form that holds the focus (its top-level window is the active one), or nullptr.
    TCustomForm* ActiveForm() const;
    // The focused control of the active form, or nullptr.
    TWinControl* ActiveControl() const;
    int Width = 1024;
    int Height = 768;

private:
    TCursor FCursor = crDefault;
};

// The library's application object and screen, made on first use.
struct TApplicationRef {
    TApplication* operator->() const;
    operator TApplication*() const;
};
struct TScreenRef {
    TScreen* operator->() const;
    operator TScreen*() const;
};
extern const TApplicationRef Application;
extern const TScreenRef Screen;

// The default message beep (MessageBeep(0)).
void MessageBeep(unsigned type);

#endif  // TAVRO_VCL_FORMS_H
