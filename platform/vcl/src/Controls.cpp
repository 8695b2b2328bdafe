/*
** Controls.cpp: controls and their windows, focus, tab order, alignment and the key pipeline
** (the order is described in vcl/Controls.h).
*/
#include "vcl/Controls.h"

#include <algorithm>

#include "rtl/ScopeExit.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

/* ---- TControl ---- */

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Forwards the font's coming change to the control that owns it.
void TControl::TControlFont::Changing() { FControl->FontChanging(); }

// A change made while CopyParentFont runs keeps the control following its parent's font. Any other
// change, such as the program setting Size, ends that.
void TControl::TControlFont::Changed() {
    if (!FControl->FCopyingFont) FControl->FParentFont = false;
    FControl->FontChanged();
    TFont::Changed();
}

// FWindowed is set by the TWinControl constructor and cleared by its destructor. Once the windowed
// part is gone, the base destructor and RemoveControl no longer treat the object as a TWinControl.
TWinControl* TControl::AsWinControl() { return FWindowed ? static_cast<TWinControl*>(this) : nullptr; }

// The window goes first, then the control leaves its parent's lists, so the parent never keeps a
// pointer to a freed control.
TControl::~TControl() {
    if (FHandle) DestroyHandle();
    if (FParent) FParent->RemoveControl(this);
}

void TControl::DestroyContents() {
    DestroyHandle();
    if (FParent) FParent->RemoveControl(this);
    TComponent::DestroyContents();
}

void TControl::SetName(const std::string& name) {
    TComponent::SetName(name);
    if (FHandle) ws_set_name(FHandle, name.c_str());
}

// Leaving a parent realizes that parent's pending layout first, so the control keeps the bounds it
// was last given. Joining the new parent adds the control to its tab list, copies the font and may
// create the window.
void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (parent == this) throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent) {
        RealizeParentLayout();  // the control leaves with the bounds its parent gave it
        FParent->RemoveControl(this);
    }
    if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Values below zero are stored as 0. Stored values that are unchanged cause no window move and
    // no new layout.
    if (FParent && FParent->FAlignPending) FParent->ControlBoundsChanging(this);
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    bool changed = left != FLeft || top != FTop || width != FWidth || height != FHeight;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    if (!changed) return;
    if (FHandle) ws_set_bounds(FHandle, FLeft, FTop, FWidth, FHeight);
    // An aligned control changes its parent's layout. A windowed control also lays out its own
    // children within its new size.
    if (FParent && FAlign != alNone) FParent->RequestAlign();
    if (TWinControl* w = AsWinControl()) w->RequestAlign();
}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign) return;
    // A control placed by its parent keeps what the layout gave it of what it now sets itself.
    if (FParent && FParent->AlignsControl(this)) RealizeParentLayout();
    FAlign = align;
    if (FParent) FParent->RequestAlign();
}

// True only when this control and every parent up the chain are visible. Having no parent counts
// as shown.
bool TControl::Showing() const {
    if (!FVisible) return false;
    return FParent ? FParent->Showing() : true;
}

// Hiding or showing an aligned control makes the parent lay out again, because hidden controls
// take no room.
void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    RealizeParentLayout();  // a control hidden keeps the bounds it was given
    FVisible = visible;
    if (FHandle) ws_show(FHandle, visible ? 1 : 0);
    VisibleChanged();
    if (FParent && FAlign != alNone) FParent->RequestAlign();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    if (FHandle) ws_enable(FHandle, enabled ? 1 : 0);
    EnabledChanged();
    Repaint();
}

void TControl::VisibleChanged() {}

void TControl::EnabledChanged() {}

// FTextVersion rises with each change, so a cache of positions in the text (such as an edit box's
// TextPlace) can tell when it has gone stale.
void TControl::SetTextValue(const std::string& text) {
    if (text == FText) return;
    FText = text;
    ++FTextVersion;
    TextChanged();
    Repaint();
}

// Replaces count bytes at byte pos in place, which avoids copying a long text. A call that neither
// removes nor inserts anything changes nothing, not even the version.
void TControl::ReplaceTextValue(size_t pos, size_t count, std::string_view with) {
    if (count == 0 && with.empty()) return;
    FText.replace(pos, count, with);
    ++FTextVersion;
    TextChanged();
    Repaint();
}

void TControl::SetParentFont(bool value) {
    FParentFont = value;
    if (value && FParent) CopyParentFont(*FParent->Font());
}

// FCopyingFont is raised only while copying, so TControlFont::Changed leaves FParentFont set.
void TControl::CopyParentFont(const TFont& font) {
    FCopyingFont = true;
    FFont.Assign(font);
    FCopyingFont = false;
}

void TControl::FontChanged() { Repaint(); }

void TControl::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Repaint();
}

// The free notification makes Notification clear FPopupMenu when the menu is freed. The old menu's
// notification is dropped so it no longer reports to this control.
void TControl::SetPopupMenu(TPopupMenu* menu) {
    if (menu == FPopupMenu) return;
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = menu;
    if (menu) menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

// Unlike RealizeParentLayout, this does nothing for a control that its parent does not align.
void TControl::RealizeLayouts() const {
    // Only the parent's layout sets this control's bounds, and only if it places it; the parent's
    // own bounds (which that layout reads) are made right first, the same way.
    if (!FParent->AlignsControl(this)) return;
    FParent->RealizeBounds();
    FParent->FlushAlign();
}

void TControl::RealizeParentLayout() const {
    if (!FParent) return;
    FParent->RealizeBounds();
    FParent->FlushAlign();
}

ws_hwnd TControl::Handle() {
    HandleNeeded();
    return FHandle;
}

// A parent's window is made before its child's window. The parent's CreateHandle also creates its
// children's windows, so this control may already have a window when that returns.
void TControl::HandleNeeded() {
    if (FHandle) return;
    // A control being freed never gets a new window.
    for (const TControl* c = this; c; c = c->Parent())
        if (c->Destroying()) return;
    if (FParent) FParent->HandleNeeded();
    if (!FHandle) CreateHandle();
}

void TControl::CreateHandle() {
    if (FHandle) return;
    ws_hwnd parent = FParent ? FParent->Handle() : 0;
    // Creating the parent's window can also have created this control's window, so this check
    // guards against making it a second time.
    if (FHandle) return;  // the parent's creation made this one too
    FHandle = ws_create_window(ClassName().c_str(), Name().c_str(), parent, 0, &TControl::MainWndProc, this);
    if (!FHandle) throw EInvalidOperation(std::string("Error creating window: ") + ws_errmsg());
    // The window starts with the bounds, enabled state and visibility that were set before it
    // existed.
    ApplyState();
}

void TControl::ApplyState() {
    ws_set_bounds(FHandle, FLeft, FTop, FWidth, FHeight);
    ws_enable(FHandle, FEnabled ? 1 : 0);
    ws_show(FHandle, FVisible ? 1 : 0);
}

void TControl::DestroyHandle() {
    if (FHandle) ws_destroy_window(FHandle);  // WS_MSG_DESTROY clears FHandle of each control
    FHandle = 0;
}

// A hidden control or one with no window is not repainted, even when its own Visible is true.
void TControl::Repaint() {
    if (FHandle && Showing()) ws_repaint(FHandle);
}

// Only a top-level window is raised.
void TControl::BringToFront() {
    if (FHandle && !FParent) ws_bring_to_front(FHandle);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// A click is a button-down followed by a button-up on the same control. FClicked links the two,
// and a double click clears it so that no click follows the double click.
void TControl::WMLButtonDown(TWMMouse& message) {
    FClicked = true;
    MouseDown(mbLeft, message.Keys, message.XPos, message.YPos);
}

void TControl::WMLButtonUp(TWMMouse& message) {
    MouseUp(mbLeft, message.Keys, message.XPos, message.YPos);
    if (FClicked) {
        FClicked = false;
        UserClick();
    }
}

void TControl::WMPaint(TWMPaint&) {}

bool TControl::DialogChar(char32_t) { return false; }

bool TControl::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_KIND: ws_query_set_text(&q, Kind().c_str()); return true;
        case WS_Q_TEXT: ws_query_set_text(&q, DisplayText().c_str()); return true;
        case WS_Q_CLASS: ws_query_set_text(&q, ClassName().c_str()); return true;
        case WS_Q_HINT: ws_query_set_text(&q, Hint.c_str()); return true;
        case WS_Q_COLOR: q.value = Color(); return true;
        case WS_Q_FONT:
            ws_query_set_text(&q, FFont.Name().c_str());
            q.font_name = q.text;
            q.font_size = FFont.Size();
            q.font_style = (int)FFont.Style();
            q.font_color = FFont.Color();
            return true;
        default: return false;
    }
}

bool TControl::Action(ws_action&) { return false; }

// Translates window-system messages into the control's virtual handlers. The handlers' results are
// reported through the ws_query and ws_action structures, not the return value.
ws_param TControl::WndProc(int msg, ws_param wparam, ws_param lparam) {
    switch (msg) {
        case WS_MSG_LBUTTONDOWN: {
            TWMMouse m{(TShiftState)wparam, WS_POINT_X(lparam), WS_POINT_Y(lparam)};
            WMLButtonDown(m);
            return 0;
        }
        case WS_MSG_LBUTTONUP: {
            TWMMouse m{(TShiftState)wparam, WS_POINT_X(lparam), WS_POINT_Y(lparam)};
            WMLButtonUp(m);
            return 0;
        }
        case WS_MSG_LBUTTONDBLCLK:
            FClicked = false;
            DblClick();
            return 0;
        case WS_MSG_CONTEXTMENU:
            // The popup menu is looked for from this control up through its parents, and the first
            // one with AutoPopup opens. PopupComponent is always the control that was clicked,
            // even when the menu belongs to a parent.
            for (TControl* c = this; c; c = c->Parent())
                if (TPopupMenu* menu = c->PopupMenu(); menu && menu->AutoPopup) {
                    menu->PopupComponent = this;
                    menu->Popup(FLeft, FTop);
                    return 1;
                }
            return 0;
        case WS_MSG_PAINT: {
            TWMPaint m{(int)wparam};
            WMPaint(m);
            return 0;
        }
        case WS_MSG_QUERY: {
            auto* q = reinterpret_cast<ws_query*>(lparam);
            if (q && Query(*q)) q->handled = 1;
            return 0;
        }
        case WS_MSG_ACTION: {
            auto* a = reinterpret_cast<ws_action*>(lparam);
            if (a && Action(*a)) a->handled = 1;
            return 0;
        }
        default: return 0;
    }
}

// WS_MSG_DESTROY only clears FHandle. An exception from a handler goes to
// Application->HandleException, and a second exception raised by that handler is swallowed.
// Returning 1 for a key that failed marks it as consumed.
ws_param TControl::MainWndProc(ws_hwnd, int msg, ws_param wparam, ws_param lparam, void* user) {
    auto* control = static_cast<TControl*>(user);
    if (msg == WS_MSG_DESTROY) {
        control->FHandle = 0;
        return 0;
    }
    try {
        return control->WndProc(msg, wparam, lparam);
    } catch (...) {
        try {
            Application->HandleException(control);
        } catch (...) {}
        return msg == WS_MSG_KEYDOWN ? 1 : 0;
    }
}

/* ---- TWinControl ---- */

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { FWindowed = true; }

// Each child's destructor calls RemoveControl, which takes the child off the back of FControls.
// That is how this loop moves on and ends once the list is empty.
TWinControl::~TWinControl() {
    while (!FControls.empty()) delete FControls.back();
    FWindowed = false;  // what remains of the object is no windowed control any more
}

void TWinControl::DestroyContents() {
    // The focus leaves this control, or any child of it, before the windows and children go.
    if (TCustomForm* form = GetParentForm(this); form && form != this) form->DefocusControl(this, true);
    DestroyHandle();
    while (!FControls.empty()) delete FControls.back();  // child controls, as the VCL frees them
    TControl::DestroyContents();
}

// A windowed child goes to the end of the tab order. A child that follows its parent's font copies
// it. If this control already has a window, the child's window is moved under it or created now.
void TWinControl::InsertControl(TControl* control) {
    // A container mostly holds several: room for a few at once spares the first regrowths.
    if (FControls.empty()) FControls.reserve(4);
    FControls.push_back(control);
    control->FParent = this;
    if (TWinControl* w = control->AsWinControl()) {
        if (FTabList.empty()) FTabList.reserve(4);
        FTabList.push_back(w);
    }
    if (control->FParentFont) control->CopyParentFont(*Font());
    if (HandleAllocated()) {
        if (control->FHandle) ws_set_parent(control->FHandle, WindowHandle());
        else control->CreateHandle();
    }
    RequestAlign();
}

void TWinControl::RemoveControl(TControl* control) {
    // Sought from the end: a container frees its controls last first.
    if (std::find(FControls.rbegin(), FControls.rend(), control) == FControls.rend()) return;
    if (TWinControl* w = control->AsWinControl()) {
        if (TCustomForm* form = GetParentForm(this)) form->DefocusControl(w, true);
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), w), FTabList.end());
    }
    // DefocusControl may run exit handlers: look again rather than trust an iterator.
    if (auto at = std::find(FControls.rbegin(), FControls.rend(), control); at != FControls.rend())
        FControls.erase(std::next(at).base());
    control->FParent = nullptr;
    if (control->FHandle) control->DestroyHandle();
    // The child's window is destroyed because it can only live under a parent window.
    if (!Destroying()) RequestAlign();  // a control being freed lays out nothing it loses
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

// The position in the parent's tab list, or -1 when there is no parent or the control is not in
// the list.
int TWinControl::TabOrder() const {
    TWinControl* p = Parent();
    if (!p) return -1;
    auto it = std::find(p->FTabList.begin(), p->FTabList.end(), this);
    return it == p->FTabList.end() ? -1 : (int)(it - p->FTabList.begin());
}

// The order is clamped to the list. With three other controls in the list, an order of 10 puts the
// control last, at 3, and -2 puts it first.
void TWinControl::SetTabOrder(int order) {
    TWinControl* p = Parent();
    if (!p) return;
    auto& list = p->FTabList;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (order < 0) order = 0;
    if (order > (int)list.size()) order = (int)list.size();
    list.insert(list.begin() + order, this);
}

// Depth first: each control is followed by its own controls in their tab order, so a group box's
// children come right after the group box.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
    for (TWinControl* c : FTabList) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

// Searches the flattened tab list cyclically. When current is not in the list, going forward
// starts at the first control and going backward starts at the last. The loop stops after one full
// turn, so current itself is checked last. With [A,B,C] and current B going forward, the order
// tried is C, A, B.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) const {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int count = (int)list.size();
    auto it = std::find(list.begin(), list.end(), current);
    int start = it == list.end() ? (goForward ? count - 1 : 0) : (int)(it - list.begin());
    int i = start;
    do {
        if (goForward) {
            if (++i == count) i = 0;
        } else {
            if (i == 0) i = count;
            --i;
        }
        TWinControl* c = list[i];
        if (c->CanFocus() && (!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this)) return c;
    } while (i != start);
    return nullptr;
}

// When tab stops are ignored, only direct children of this control are taken.
void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop);
    if (next) next->SetFocus();
}

// The first control with a tab stop is chosen. If there is none, the first control that can take
// the focus is chosen.
void TWinControl::SelectFirst() {
    TCustomForm* form = GetParentForm(this);
    TWinControl* first = FindNextControl(nullptr, true, true, false);
    if (!first) first = FindNextControl(nullptr, true, false, false);
    if (first && form) form->SetActiveControl(first);
}

// Every control from this one up to the form, not counting the form, must be visible and enabled.
// A control with no form can never take the focus.
bool TWinControl::CanFocus() const {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (const TWinControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

bool TWinControl::Focused() const { return WindowHandle() && ws_get_focus() == WindowHandle(); }

// Focus goes through the form so that it can track the active control. Only a control outside any
// form sets the window focus directly.
void TWinControl::SetFocus() {
    if (TCustomForm* form = GetParentForm(this)) form->FocusControl(this);
    else ws_set_focus(Handle());
}

// CreateParams is virtual and non-const, so the cast lets a const caller get a subclass's
// parameters.
TCreateParams TWinControl::Params() const {
    TCreateParams params;
    const_cast<TWinControl*>(this)->CreateParams(params);
    return params;
}

// Recomputes the creation parameters and repaints. The window itself is kept.
void TWinControl::RecreateWnd() {
    CreateParams(FParams);
    Repaint();
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.WinClassName = ClassName();
    params.Style = TabStop() ? WS_TABSTOP : 0;
    params.ExStyle = 0;
}

// The order matters here. The window is made first, then the pending layout is applied, and only
// then are the children's windows made with their final bounds.
void TWinControl::CreateHandle() {
    if (WindowHandle()) return;
    CreateParams(FParams);
    TControl::CreateHandle();
    FlushAlign();  // the controls' windows are made with the bounds laid out
    for (TControl* c : FControls) c->CreateHandle();
}

// With no window yet, the layout is only marked pending. It runs later, when the window is made or
// a child's bounds are read.
void TWinControl::RequestAlign() {
    if (FAligning) return;  // the layout under way places them
    if (!HandleAllocated()) {
        FAlignPending = true;
        return;
    }
    AlignControls();
}

bool TWinControl::AlignsControl(const TControl* control) const {
    return control->FAlign != alNone && control->FVisible;
}

void TWinControl::FontChanged() {
    for (TControl* c : FControls)
        if (c->FParentFont) c->CopyParentFont(*Font());
    TControl::FontChanged();
}

// Lays out the visible aligned controls in the order top, bottom, left, right, client, each taking
// its side of what is left. For a 100 by 80 client area at 0,0: a top bar of height 20 gets 0,20
// as its top and 100 wide; a bottom bar of height 10 sits at y 70; a left panel 30 wide gets
// 0,20,30,50; the client control gets 30,20,70,50.
void TWinControl::AlignControls() {
    if (FAligning) return;
    FAlignPending = false;
    // Most containers align none of their controls: those are left as they are at once.
    if (std::none_of(FControls.begin(), FControls.end(),
                     [](const TControl* c) { return c->FAlign != alNone && c->FVisible; }))
        return;
    // FAligning stops the SetBounds calls below from asking this control for another layout
    // partway through.
    FAligning = true;
    TRect r = ClientRect();
    for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : FControls) {
            if (c->Align() != a || !c->Visible()) continue;
            switch (a) {
                case alTop:
                    c->SetBounds(r.Left, r.Top, r.Width(), c->Height());
                    r.Top += c->Height();
                    break;
                case alBottom:
                    c->SetBounds(r.Left, r.Bottom - c->Height(), r.Width(), c->Height());
                    r.Bottom -= c->Height();
                    break;
                case alLeft:
                    c->SetBounds(r.Left, r.Top, c->Width(), r.Height());
                    r.Left += c->Width();
                    break;
                case alRight:
                    c->SetBounds(r.Right - c->Width(), r.Top, c->Width(), r.Height());
                    r.Right -= c->Width();
                    break;
                default: c->SetBounds(r.Left, r.Top, std::max(0, r.Width()), std::max(0, r.Height())); break;
            }
        }
    }
    FAligning = false;
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::CMEnter() { DoEnter(); }

void TWinControl::CMExit() { DoExit(); }

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

// The windowed children are asked in insertion order, and the first one to accept the key ends the
// search. Graphic children are not asked.
bool TWinControl::DialogKey(WORD key, TShiftState shift) {
    for (size_t i = 0; i < FControls.size(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(FControls[i]); w && w->DialogKey(key, shift)) return true;
    return false;
}

// Unlike DialogKey, every child is asked, including graphic controls such as labels.
bool TWinControl::DialogChar(char32_t key) {
    for (size_t i = 0; i < FControls.size(); ++i)
        if (FControls[i]->DialogChar(key)) return true;
    return false;
}

void TWinControl::DefaultKeyDown(WORD&, TShiftState) {}

void TWinControl::DefaultChar(char32_t) {}

// Menu shortcuts are checked from this control up through its parents, so a form's popup menu
// shortcut works in any of its controls.
bool TWinControl::IsMenuKey(WORD key, TShiftState shift) {
    for (TControl* c = this; c; c = c->Parent())
        if (TPopupMenu* menu = c->PopupMenu(); menu && menu->IsShortCut(key, shift)) return true;
    return false;
}

// Alt+F4 closes the form. Tab, the arrows, Enter and Escape go to the form's DialogKey unless the
// control's dialog code asks for them. For example, an edit box's DLGC_WANTARROWS keeps the arrows
// in the box.
bool TWinControl::IsDialogKey(WORD key, TShiftState shift) {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    if (key == VK_F4 && shift == ssAlt) {
        form->Close();
        return true;
    }
    int mask = 0;
    switch (key) {
        case VK_TAB: mask = DLGC_WANTTAB; break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: mask = DLGC_WANTARROWS; break;
        case VK_RETURN:
        case VK_ESCAPE: mask = DLGC_WANTALLKEYS; break;
        default: return false;
    }
    if (GetDlgCode() & mask) return false;
    return static_cast<TWinControl*>(form)->DialogKey(key, shift);
}

// With KeyPreview, the form sees the key first. If it sets the key to 0, the control's OnKeyDown
// and default handling are skipped.
void TWinControl::DoKeyDown(WORD& key, TShiftState shift) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview) {
        form->KeyDown(key, shift);
        if (key == 0) return;
    }
    KeyDown(key, shift);
}

void TWinControl::DoKeyPress(char32_t& key) {
    TCustomForm* form = GetParentForm(this);
    if (form && form != this && form->KeyPreview) {
        form->KeyPress(key);
        if (key == 0) return;
    }
    KeyPress(key);
}

// Focus comes before the click. If the focus was refused, for example by an exit handler, no click
// is recorded.
void TWinControl::WMLButtonDown(TWMMouse& message) {
    if (TakesFocusOnClick() && !Focused()) {
        if (CanFocus()) SetFocus();
        if (!Focused()) return;  // the focus was refused: no click
    }
    TControl::WMLButtonDown(message);
}

void TWinControl::PaintWindow(TCanvas& canvas) { canvas.FillRect(ClientRect()); }

namespace {

// A paint cycle on the surface given with the message, or on the control's own window
// (begun here and ended however the painting ends).
template <class PaintFn>
void PaintCycle(TControl& control, int dc, PaintFn paint) {
    // A DC of 0 means the message brought no surface, so the control's own window is painted and
    // the paint is ended even if painting throws.
    bool own = dc == 0;
    if (own) dc = ws_begin_paint(control.Handle());
    const ScopeExit endPaint([own, dc] {
        if (own) ws_end_paint(dc);
    });
    paint(dc);
}

// Paints a control on its canvas, bound to dc for the call with the control's font and a solid
// brush of its colour; the canvas lets dc go however the painting ends.
template <class PaintFn>
void PaintOnCanvas(TCanvas& canvas, int dc, const TControl& control, PaintFn paint) {
    // The canvas is released on exit even if painting throws, so it never holds a DC after this
    // call.
    canvas.SetHandle(dc);
    canvas.Font()->Assign(*control.Font());
    canvas.Brush()->Color = control.Color();
    canvas.Brush()->Style = bsSolid;
    const ScopeExit release([&canvas] { canvas.SetHandle(0); });
    paint();
}

}  // namespace

void TWinControl::WMPaint(TWMPaint& message) {
    PaintCycle(*this, message.DC, [this](int dc) {
        TCanvas canvas;
        canvas.SetHandle(dc);
        canvas.Brush()->Color = Color();
        canvas.Font()->Assign(*Font());
        PaintWindow(canvas);
    });
}

ws_param TWinControl::WndProc(int msg, ws_param wparam, ws_param lparam) {
    switch (msg) {
        case WS_MSG_SETFOCUS: {
            if (TCustomForm* form = GetParentForm(this)) form->SetFocusedControl(this);
            WMSetFocus();
            return 0;
        }
        case WS_MSG_KILLFOCUS: WMKillFocus(); return 0;
        // Menu shortcuts come first, then dialog keys. An exception thrown by either is reported,
        // and the key counts as consumed. Default handling runs only if OnKeyDown left the key
        // nonzero.
        case WS_MSG_KEYDOWN: {
            WORD key = (WORD)wparam;
            TShiftState shift = (TShiftState)lparam;
            try {
                if (IsMenuKey(key, shift) || IsDialogKey(key, shift)) return 1;
            } catch (...) {
                Application->HandleException(this);
                return 1;
            }
            DoKeyDown(key, shift);
            if (key) DefaultKeyDown(key, shift);
            return 0;
        }
        case WS_MSG_CHAR: {
            auto key = (char32_t)wparam;
            TShiftState shift = (TShiftState)lparam;
            // A character typed with Alt, or one the control does not want, is offered to the
            // form's accelerators. Space, control characters and Ctrl chords are never offered.
            // The qualified call runs the base search over the form's controls. An Alt character
            // stops there even when nothing matches.
            if ((shift & ssAlt) || !(GetDlgCode() & DLGC_WANTCHARS)) {
                TCustomForm* form = GetParentForm(this);
                if (form && !(shift & ssCtrl) && key > ' ' &&
                    static_cast<TWinControl*>(form)->TWinControl::DialogChar(key))
                    return 0;
                if (shift & ssAlt) return 0;
            }
            DoKeyPress(key);
            if (key) DefaultChar(key);
            return 0;
        }
        default: return TControl::WndProc(msg, wparam, lparam);
    }
}

/* ---- TGraphicControl, TCustomControl ---- */

namespace {

// The canvas that paints control, made when first asked for.
TCanvas* ControlCanvas(std::unique_ptr<TCanvas>& canvas, const TControl* control) {
    // The canvas is made on first use and owned by the control's unique_ptr.
    if (!canvas) {
        auto made = std::make_unique<TControlCanvas>();
        made->Control = const_cast<TControl*>(control);
        canvas = std::move(made);
    }
    return canvas.get();
}

}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}

TGraphicControl::~TGraphicControl() = default;

TCanvas* TGraphicControl::Canvas() const { return ControlCanvas(FCanvas, this); }

void TGraphicControl::WMPaint(TWMPaint& message) {
    PaintCycle(*this, message.DC, [this](int dc) { PaintOnCanvas(*Canvas(), dc, *this, [this] { Paint(); }); });
}

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCustomControl::~TCustomControl() = default;

TCanvas* TCustomControl::Canvas() const { return ControlCanvas(FCanvas, this); }

void TCustomControl::PaintWindow(TCanvas& canvas) {
    PaintOnCanvas(*Canvas(), canvas.Handle(), *this, [this] { Paint(); });
}

/* ---- helpers ---- */

TCustomForm* GetParentForm(const TControl* control) {
    // The top of the parent chain is a form only if its FForm flag is set. A control in a
    // parentless container that is not a form has no form.
    if (!control) return nullptr;
    const TControl* c = control;
    while (c->Parent()) c = c->Parent();
    return c->FForm ? static_cast<TCustomForm*>(const_cast<TControl*>(c)) : nullptr;
}

// Removes each single ampersand and turns a double one into one. For example, "&Save && Exit"
// becomes "Save & Exit".
std::string StripHotkey(const std::string& caption) {
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Only the first single ampersand counts, compared without regard to case. "Save && E&xit" matches
// 'X' and 'x'. A trailing ampersand marks nothing.
bool IsAccel(char32_t key, const std::string& caption) {
    std::u32string s = Utf8Decode(caption);
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != U'&') continue;
        if (s[i + 1] == U'&') {
            ++i;
            continue;
        }
        return UnicodeUpper(s[i + 1]) == UnicodeUpper(key);
    }
    return false;
}
