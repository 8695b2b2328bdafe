/*
** vcl/Controls.h: TControl, TWinControl, TGraphicControl, TCustomControl and the keyboard.
**
** Every control has a window in the window system (graphic controls too, so that the
** automation can find and click them; a graphic control never takes the focus). Windows are
** made when first needed, once the control and its form are fully constructed, under the
** parent's window, and serve the window system's messages through WndProc. An exception that
** escapes the handling of a message goes to Application->HandleException.
**
** The keyboard follows the VCL. A key down goes, in this order, to:
**   1. the shortcuts of the pop-up menus of the focused control and of its parents up to the
**      form (an enabled matching item runs and the key is consumed);
**   2. the dialog keys, unless the control wants the key (GetDlgCode): Tab and Shift+Tab move
**      the focus, Enter and Esc press the default and cancel buttons, arrows move between
**      controls that do not want them, Alt+F4 closes the window;
**      a key consumed in 1 or 2 produces no character;
**   3. the form's OnKeyDown when KeyPreview is on (a key set to 0 stops here);
**   4. the control's KeyDown (OnKeyDown), then its default action (DefaultKeyDown).
** A character goes to the form's OnKeyPress with key preview (which may change it or drop it
** by setting it to 0), then to the control's KeyPress (which raises OnKeyPress and which a
** control may override), then to the control's default action (DefaultChar).
*/
#ifndef TAVRO_VCL_CONTROLS_H
#define TAVRO_VCL_CONTROLS_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"
#include "ws.h"

using WORD = unsigned short;

// Virtual keys, as the desktop numbers them.
constexpr WORD VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12,
               VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
               VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E,
               VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75, VK_F7 = 0x76,
               VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B;

enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssDouble = 16 };
using TShiftState = unsigned;

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crHourGlass = -11, crDrag = -12,
                  crNoDrop = -13, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20, crHandPoint = -21;

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                       mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

// The desktop draws controls in the new (3D) style.
constexpr bool NewStyleControls = true;

// What a control wants of the dialog keys (its GetDlgCode).
constexpr int DLGC_WANTARROWS = 1, DLGC_WANTTAB = 2, DLGC_WANTALLKEYS = 4, DLGC_WANTCHARS = 0x80;

// Window styles a control's CreateParams sets.
constexpr unsigned ES_LEFT = 0, ES_CENTER = 1, ES_RIGHT = 2, ES_MULTILINE = 4, ES_AUTOVSCROLL = 0x40,
                   ES_AUTOHSCROLL = 0x80, ES_READONLY = 0x800, WS_TABSTOP = 0x10000, WS_BORDER = 0x800000;

struct TCreateParams {
    std::string WinClassName;  // the window class the control is made of ("EDIT", ...)
    unsigned Style = 0;
    unsigned ExStyle = 0;
};

struct TWMMouse {
    TShiftState Keys = 0;
    int XPos = 0, YPos = 0;
};
struct TWMPaint {
    int DC = 0;  // the drawing surface given with the message, 0 for none
};

using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

class TWinControl;
class TCustomForm;
class TPopupMenu;

class TControl : public TComponent {
public:
    VCL_CLASS(TControl, TComponent)
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void DestroyContents() override;
    void SetName(const std::string& name) override;

    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);

    // The bounds read are those the parent's layout gives, also while that layout waits (see
    // TWinControl::RequestAlign): reading them runs the layouts that place the control first.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    virtual void SetBounds(int left, int top, int width, int height);
    TRect ClientRect() const { return Rect(0, 0, Width(), Height()); }
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible with every parent (and the parents' windows showing).
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);

    // Caption and Text are the same window text, as in the VCL.
    std::string Caption() const { return GetText(); }
    void SetCaption(const std::string& text) { SetText(text); }
    std::string Text() const { return GetText(); }
    void SetText(const std::string& text) { SetTextValue(text); }

    TFont* Font() const { return &FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool value);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    std::string Hint;
    bool ShowHint = false;
    TCursor Cursor = crDefault;

    // The window; made on first use.
    ws_hwnd Handle();
    ws_hwnd WindowHandle() const { return FHandle; }
    bool HandleAllocated() const { return FHandle != 0; }
    virtual void HandleNeeded();

    void Invalidate() { Repaint(); }
    void Repaint();
    void Refresh() { Repaint(); }
    void BringToFront();

    virtual void Click();
    virtual void DblClick();

    // Sends a window system message to this control's WndProc directly (no exception guard).
    ws_param Perform(int msg, ws_param wparam, ws_param lparam) { return WndProc(msg, wparam, lparam); }

    // The events of controls are held as TEvent: most of them never get a handler.
    TEvent<void(TObject*)> OnClick;
    TEvent<void(TObject*)> OnDblClick;
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> OnMouseDown;
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> OnMouseUp;

    // Window procedure entry point (exception guard, then WndProc).
    static ws_param MainWndProc(ws_hwnd hwnd, int msg, ws_param wparam, ws_param lparam, void* user);

protected:
    virtual ws_param WndProc(int msg, ws_param wparam, ws_param lparam);
    virtual std::string GetText() const { return FText; }
    virtual void SetTextValue(const std::string& text);
    // The text as held, and a count that changes whenever it does (for what is kept of it).
    const std::string& TextValue() const { return FText; }
    uint64_t TextVersion() const { return FTextVersion; }
    // Replaces `count` bytes of the text from byte `pos` with `with`, in place: an edit of a
    // long text costs what the edit moves, not the length of the text.
    void ReplaceTextValue(size_t pos, size_t count, std::string_view with);
    virtual void TextChanged() {}
    virtual void FontChanged();
    virtual void VisibleChanged();
    virtual void EnabledChanged();
    virtual void CreateHandle();
    void DestroyHandle();
    virtual void ApplyState();  // pushes visible, enabled and bounds to the window
    // Runs the waiting layouts that place this control (its parent's, and those that place the
    // parent), so that its bounds are the laid out ones. A control with a window has none.
    void RealizeBounds() const;
    // Runs the parent's waiting layout, so that a change of this control that the parent's layout
    // must see (it is hidden or shown, aligned otherwise or leaves) finds the row laid out.
    void RealizeParentLayout() const;
    // Before each change of the font.
    virtual void FontChanging() {}

    // What the automation reads and does.
    virtual std::string Kind() const { return "control"; }
    virtual std::string DisplayText() const { return Caption(); }
    virtual bool Query(ws_query& q);
    virtual bool Action(ws_action& a);
    // Alt+letter: a control whose caption has that accelerator acts on it.
    virtual bool DialogChar(char32_t key);

    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void WMLButtonDown(TWMMouse& message);
    virtual void WMLButtonUp(TWMMouse& message);
    // The click of a user (mouse up over the control): Click, or a check box's toggle.
    virtual void UserClick() { Click(); }
    virtual void WMPaint(TWMPaint& message);
    void Notification(TComponent* component, TOperation operation) override;

    bool FClicked = false;      // a left button went down on this control
    bool FLButtonDown = false;  // a left button click is giving this control the focus

    friend class TWinControl;
    friend class TCustomForm;
    friend TCustomForm* GetParentForm(const TControl* control);

private:
    // Takes the parent's font without turning ParentFont off.
    void CopyParentFont(const TFont& font);
    void RealizeLayouts() const;
    // Before a change of one side of the bounds: the bounds as held are made the laid out ones
    // where the parent needs it (see TWinControl::LaysOutAfterBoundsOf).
    void BoundsToChange() const;
    // The control's font tells the control of each of its changes itself.
    class TControlFont : public TFont {
    public:
        explicit TControlFont(TControl* control) : FControl(control) {}

    protected:
        void Changing() override;
        void Changed() override;

    private:
        TControl* FControl;
    };
    // The control as a windowed one, or nullptr.
    TWinControl* AsWinControl();

    ws_hwnd FHandle = 0;
    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    bool FParentFont = true;
    bool FCopyingFont = false;
    bool FWindowed = false;  // a TWinControl
    bool FForm = false;      // a TCustomForm
    std::string FText;
    uint64_t FTextVersion = 0;
    mutable TControlFont FFont{this};
    TColor FColor = clBtnFace;
    TPopupMenu* FPopupMenu = nullptr;
};

class TWinControl : public TControl {
public:
    VCL_CLASS(TWinControl, TControl)
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    void DestroyContents() override;

    int ControlCount() const { return (int)FControls.size(); }
    TControl* Controls(int index) const { return FControls.at(index); }
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    bool ContainsControl(const TControl* control) const;

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool value) { FTabStop = value; }
    // Windowed children in tab order, each followed by its own (depth first).
    void GetTabOrderList(std::vector<TWinControl*>& list) const;
    TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
    void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
    void SelectFirst();

    // Visible and enabled with every parent, the form included.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Gives this control the focus through its form; raises EInvalidOperation "Cannot focus a
    // disabled or invisible window" when it cannot take it.
    virtual void SetFocus();
    void RecreateWnd();
    // The window's parameters as CreateParams gives them now.
    TCreateParams Params() const;

    // Places the aligned children now; a container with a layout of its own (the tool bar)
    // overrides it.
    virtual void AlignControls();
    // Asks for the children to be placed again, as each change of them, of their alignment or of
    // this control's bounds does. A container without a window (a form never shown, and what is
    // on it) leaves the layout waiting until it is needed: when its window is made, when the
    // bounds of a control it places are read, or before a change that the laid out controls must
    // see; what is read is what a layout at each change gives.
    virtual void RequestAlign();
    // Whether this container's layout sets the bounds of control: an aligned visible one here.
    virtual bool AlignsControl(const TControl* control) const;
    // Whether a change of control's bounds is laid out again wherever this container's layout
    // sets them, and that layout sets nothing it reads of them: then a change made from the
    // bounds as they are held (SetWidth and the like) needs no waiting layout run first. So here
    // (an aligned control asks for the layout at each change).
    virtual bool LaysOutAfterBoundsOf(const TControl*) const { return true; }
    // A control on this one changed something that a layout of its own (a tool bar's) follows.
    virtual void ControlChanged(TControl*) {}

    TEvent<void(TObject*)> OnEnter;
    TEvent<void(TObject*)> OnExit;
    TEvent<void(TObject* Sender, WORD& Key, TShiftState Shift)> OnKeyDown;
    TEvent<void(TObject* Sender, WORD& Key, TShiftState Shift)> OnKeyUp;
    TEvent<void(TObject* Sender, char32_t& Key)> OnKeyPress;

    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char32_t& Key);

protected:
    ws_param WndProc(int msg, ws_param wparam, ws_param lparam) override;
    void CreateHandle() override;
    void FontChanged() override;
    bool DialogChar(char32_t key) override;
    void WMLButtonDown(TWMMouse& message) override;
    void WMPaint(TWMPaint& message) override;

    virtual void CreateParams(TCreateParams& params);
    virtual void DoEnter();
    virtual void DoExit();
    // Focus arrives and leaves (the VCL's CM_ENTER and CM_EXIT): DoEnter and DoExit.
    virtual void CMEnter();
    virtual void CMExit();
    virtual void WMSetFocus() {}
    virtual void WMKillFocus() {}
    virtual int GetDlgCode() const { return 0; }
    // Dialog keys reach the form, which hands them to its controls until one acts.
    virtual bool DialogKey(WORD key, TShiftState shift);
    virtual void DefaultKeyDown(WORD& key, TShiftState shift);
    virtual void DefaultChar(char32_t key);
    // Whether a click gives the control the focus (edits, buttons, lists, grids).
    virtual bool TakesFocusOnClick() const { return false; }
    // Draws the control in its paint cycle (the canvas is bound to the surface).
    virtual void PaintWindow(TCanvas& canvas);
    // Runs the layout a request left waiting.
    void FlushAlign() {
        if (!FAlignPending) return;
        FAlignPending = false;
        AlignPending();
    }
    // The layout a request left waiting: AlignControls, unless the container says otherwise.
    virtual void AlignPending() { AlignControls(); }
    // A control on this one is about to change its bounds while a layout waits: a container whose
    // layout reads bounds that change without asking for a layout runs the waiting one first.
    virtual void ControlBoundsChanging(TControl*) {}

    bool FFocusing = false;      // csFocusing
    bool FAlignPending = false;  // a requested layout waits

    friend class TCustomForm;
    friend class TControl;

private:
    bool IsMenuKey(WORD key, TShiftState shift);
    bool IsDialogKey(WORD key, TShiftState shift);
    void DoKeyDown(WORD& key, TShiftState shift);
    void DoKeyPress(char32_t& key);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
    bool FAligning = false;
    TCreateParams FParams;
};

inline void TControl::RealizeBounds() const {
    if (!FHandle && FParent) RealizeLayouts();
}
inline int TControl::Left() const {
    RealizeBounds();
    return FLeft;
}
inline int TControl::Top() const {
    RealizeBounds();
    return FTop;
}
inline int TControl::Width() const {
    RealizeBounds();
    return FWidth;
}
inline int TControl::Height() const {
    RealizeBounds();
    return FHeight;
}
inline void TControl::BoundsToChange() const {
    if (!FHandle && FParent && !FParent->LaysOutAfterBoundsOf(this)) RealizeBounds();
}
inline void TControl::SetLeft(int v) {
    BoundsToChange();
    SetBounds(v, FTop, FWidth, FHeight);
}
inline void TControl::SetTop(int v) {
    BoundsToChange();
    SetBounds(FLeft, v, FWidth, FHeight);
}
inline void TControl::SetWidth(int v) {
    BoundsToChange();
    SetBounds(FLeft, FTop, v, FHeight);
}
inline void TControl::SetHeight(int v) {
    BoundsToChange();
    SetBounds(FLeft, FTop, FWidth, v);
}

class TGraphicControl : public TControl {
public:
    VCL_CLASS(TGraphicControl, TControl)
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    // Made on first use: a control that never paints costs no canvas.
    TCanvas* Canvas() const;

protected:
    void WMPaint(TWMPaint& message) override;
    virtual void Paint() {}

private:
    mutable std::unique_ptr<TCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
public:
    VCL_CLASS(TCustomControl, TWinControl)
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    // Made on first use: a control that never paints costs no canvas.
    TCanvas* Canvas() const;

protected:
    void PaintWindow(TCanvas& canvas) override;
    virtual void Paint() {}

private:
    mutable std::unique_ptr<TCanvas> FCanvas;
};

// A canvas that paints a control; bound to a surface by its owner (SetHandle).
class TControlCanvas : public TCanvas {
public:
    std::string ClassName() const override { return "TControlCanvas"; }
    TControl* Control = nullptr;
};

// The form a control sits on, or nullptr.
TCustomForm* GetParentForm(const TControl* control);

// Removes the accelerator marks of a caption ("&Sair" -> "Sair", "&&" -> "&").
std::string StripHotkey(const std::string& caption);
// Whether key is the accelerator of caption (the letter after a single '&', any case).
bool IsAccel(char32_t key, const std::string& caption);

#endif  // TAVRO_VCL_CONTROLS_H
