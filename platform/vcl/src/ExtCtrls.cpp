/*
** ExtCtrls.cpp: panels, bevels, shapes, images, speed buttons, tool bars and page controls.
*/
#include "vcl/ExtCtrls.h"

#include <algorithm>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

/* ---- TPanel ---- */

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 41); }

void TPanel::Paint() {
    TCanvas* c = Canvas();
    c->FillRect(ClientRect());
    if (BevelOuter != bvNone) {
        c->Brush()->Color = BevelOuter == bvLowered ? clBtnShadow : clWhite;
        c->FrameRect(ClientRect());
        c->Brush()->Color = Color();
    }
    std::string text = StripHotkey(Caption());
    if (!text.empty()) {
        int w = c->TextWidth(text);
        int x = Alignment == taLeftJustify ? 2 : Alignment == taRightJustify ? Width() - w - 2 : (Width() - w) / 2;
        c->Brush()->Style = bsClear;
        c->TextRect(ClientRect(), x, (Height() - c->TextHeight(text)) / 2, text);
    }
}

/* ---- TBevel ---- */

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::Paint() {
    TCanvas* c = Canvas();
    c->Pen()->Color = Style == bsLowered ? clBtnShadow : clWhite;
    switch (Shape) {
        case bsBox:
        case bsFrame:
            c->Brush()->Color = c->Pen()->Color;
            c->FrameRect(ClientRect());
            break;
        case bsTopLine:
            c->MoveTo(0, 0);
            c->LineTo(Width(), 0);
            break;
        case bsBottomLine:
            c->MoveTo(0, Height() - 1);
            c->LineTo(Width(), Height() - 1);
            break;
        case bsLeftLine:
            c->MoveTo(0, 0);
            c->LineTo(0, Height());
            break;
        case bsRightLine:
            c->MoveTo(Width() - 1, 0);
            c->LineTo(Width() - 1, Height());
            break;
        case bsSpacer: break;
    }
}

/* ---- TShape ---- */

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FBrush(std::make_unique<TBrush>()), FPen(std::make_unique<TPen>()) {
    SetBounds(0, 0, 65, 65);
}

TShape::~TShape() = default;

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->Color = FBrush->Color;
    c->Brush()->Style = FBrush->Style;
    c->Pen()->Color = FPen->Color;
    c->Rectangle(0, 0, Width(), Height());
}

bool TShape::Query(ws_query& q) {
    if (q.what == WS_Q_COLOR) {
        q.value = FBrush->Color;
        return true;
    }
    return TGraphicControl::Query(q);
}

/* ---- TImage ---- */

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), FPicture(std::make_unique<TPicture>()) {
    SetBounds(0, 0, 105, 105);
    FPicture->OnChange = [this](TObject*) { Repaint(); };
}

TImage::~TImage() = default;

std::string TImage::DisplayText() const {
    TGraphic* g = FPicture->Graphic();
    return g && !g->Empty() ? g->Description() : "";
}

void TImage::Paint() {
    TGraphic* g = FPicture->Graphic();
    if (!g || g->Empty()) return;
    if (Stretch) Canvas()->StretchDraw(ClientRect(), g);
    else if (Center) Canvas()->Draw((Width() - g->Width()) / 2, (Height() - g->Height()) / 2, g);
    else Canvas()->Draw(0, 0, g);
}

/* ---- TSpeedButton ---- */

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

TSpeedButton::~TSpeedButton() = default;

namespace {

// A glyph as a button draws it: the colour of its bottom left pixel shows the button's face
// through; a disabled button's glyph is its dark pixels in the shadow colour.
void DrawGlyph(TCanvas& canvas, int x, int y, const TBitmap& glyph, TColor face, bool enabled) {
    std::vector<uint32_t> pixels = glyph.Pixels();
    if (pixels.empty()) {
        canvas.Draw(x, y, const_cast<TBitmap*>(&glyph));
        return;
    }
    const int w = glyph.Width(), h = glyph.Height();
    const uint32_t clear = pixels[(size_t)(h - 1) * w];
    auto rgb = [](TColor color) {
        const int bgr = ColorToRGB(color);
        return (uint32_t)(((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
    };
    const uint32_t back = rgb(face), shadow = rgb(clBtnShadow);
    for (uint32_t& p : pixels) {
        if (p == clear) p = back;
        else if (!enabled) {
            const int light = (int)(((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
            p = light < 0xC0 ? shadow : back;
        }
    }
    canvas.DrawPixels(Rect(x, y, x + w, y + h), pixels, w, h, glyph.Description());
}

// A button's glyph and caption laid out as the class library lays them: side by side or one
// above the other as Layout says, 4 pixels apart, the pair centred on the button; a pressed
// button's content one pixel down and right.
void PaintButtonContent(TCanvas& canvas, const TControl& button, const TBitmap* glyph, TButtonLayout layout,
                        bool pressed, TColor face) {
    const std::string text = StripHotkey(button.Caption());
    const bool hasGlyph = glyph && !glyph->Empty(), hasText = !text.empty();
    const int gw = hasGlyph ? glyph->Width() : 0, gh = hasGlyph ? glyph->Height() : 0;
    const int tw = hasText ? canvas.TextWidth(text) : 0, th = hasText ? canvas.TextHeight(text) : 0;
    const int spacing = hasGlyph && hasText ? 4 : 0;
    const int W = button.Width(), H = button.Height(), shift = pressed ? 1 : 0;
    int gx = 0, gy = 0, tx = 0, ty = 0;
    if (layout == blGlyphTop || layout == blGlyphBottom) {
        const int top = (H - (gh + spacing + th) + 1) / 2;
        gx = (W - gw + 1) / 2;
        tx = (W - tw + 1) / 2;
        gy = layout == blGlyphTop ? top : top + th + spacing;
        ty = layout == blGlyphTop ? top + gh + spacing : top;
    } else {
        const int left = (W - (gw + spacing + tw) + 1) / 2;
        gy = (H - gh + 1) / 2;
        ty = (H - th + 1) / 2;
        gx = layout == blGlyphLeft ? left : left + tw + spacing;
        tx = layout == blGlyphLeft ? left + gw + spacing : left;
    }
    if (hasGlyph) DrawGlyph(canvas, gx + shift, gy + shift, *glyph, face, button.Enabled());
    if (!hasText) return;
    canvas.Brush()->Style = bsClear;
    if (button.Enabled()) canvas.TextRect(button.ClientRect(), tx + shift, ty + shift, text);
    else DrawDisabledText(canvas, button.ClientRect(), tx, ty, text);
}

}  // namespace

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    // A flat button shows its parent's colour and no edge; another is raised, or sunken while
    // down.
    const TColor face = Flat && Parent() ? Parent()->Color() : Color();
    c->Brush()->Color = face;
    c->FillRect(ClientRect());
    TRect r = ClientRect();
    if (Down) Frame3D(*c, r, clBtnShadow, clBtnHighlight, 1);
    else if (!Flat) DrawRaisedEdge(*c, r);
    PaintButtonContent(*c, *this, FGlyph.get(), Layout, Down, face);
}

bool TSpeedButton::DialogChar(char32_t key) {
    if (IsAccel(key, Caption()) && Enabled() && Visible() && Parent() && Parent()->Showing()) {
        Click();
        return true;
    }
    return false;
}

/* ---- TToolBar, TToolButton ---- */

namespace {
// The blank the desktop's bar keeps on each side of a button's caption.
constexpr int kToolButtonMargin = 7;
}  // namespace

TToolBar::TToolBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 29); }

void TToolBar::SetButtonWidth(int width) {
    FButtonWidth = width;
    RequestAlign();
}

void TToolBar::SetButtonHeight(int height) {
    FButtonHeight = height;
    RequestAlign();
}

void TToolBar::SetIndent(int indent) {
    FIndent = indent;
    RequestAlign();
}

void TToolBar::AlignControls() {
    if (FLayingOut) return;
    FAlignPending = false;
    LayOut(ShowCaptions);
}

void TToolBar::RequestAlign() {
    if (FLayingOut) return;
    if (HandleAllocated()) {
        AlignControls();
        return;
    }
    FAlignPending = true;
    FShowCaptionsAsked = ShowCaptions;
}

void TToolBar::AlignPending() { LayOut(FShowCaptionsAsked); }

bool TToolBar::AlignsControl(const TControl* control) const { return control->Visible(); }

bool TToolBar::LaysOutAfterBoundsOf(const TControl* control) const {
    return dynamic_cast<const TToolButton*>(control) != nullptr;
}

void TToolBar::ControlChanged(TControl*) { RequestAlign(); }

void TToolBar::ControlBoundsChanging(TControl* control) {
    // A button's new bounds ask for a layout, another control's do not: the row laid out before
    // is the one that other control changes in.
    if (!dynamic_cast<TToolButton*>(control)) FlushAlign();
}

void TToolBar::LayOut(bool showCaptions) {
    FLayingOut = true;
    int x = FIndent;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        if (auto* button = dynamic_cast<TToolButton*>(c)) {
            // As the desktop's bar does, a button shown with its caption is never narrower
            // than the caption.
            const int width = button->IsSeparator() ? button->Width()
                              : showCaptions        ? std::max(FButtonWidth, button->CaptionWidth())
                                                    : FButtonWidth;
            button->SetBounds(x, 0, width, FButtonHeight);
        } else {
            c->SetBounds(x, c->Top(), c->Width(), c->Height());
        }
        x += c->Width();
    }
    FLayingOut = false;
}

TControl* TToolBar::ControlAt(int x, int y) const {
    for (int i = ControlCount() - 1; i >= 0; --i) {
        TControl* c = Controls(i);
        if (c->Visible() && c->Enabled() && x >= c->Left() && x < c->Left() + c->Width() && y >= c->Top() &&
            y < c->Top() + c->Height())
            return c;
    }
    return nullptr;
}

ws_param TToolBar::WndProc(int msg, ws_param wparam, ws_param lparam) {
    if (msg == WS_MSG_LBUTTONDOWN || msg == WS_MSG_LBUTTONUP || msg == WS_MSG_LBUTTONDBLCLK) {
        const int x = WS_POINT_X(lparam), y = WS_POINT_Y(lparam);
        TControl* target = msg == WS_MSG_LBUTTONDOWN ? ControlAt(x, y) : FMouseControl;
        // The pressed control may have left the bar since.
        if (target && msg != WS_MSG_LBUTTONDOWN) {
            bool onBar = false;
            for (int i = 0; i < ControlCount() && !onBar; ++i) onBar = Controls(i) == target;
            if (!onBar) target = nullptr;
        }
        if (msg == WS_MSG_LBUTTONDOWN) FMouseControl = target;
        if (msg == WS_MSG_LBUTTONUP) FMouseControl = nullptr;
        if (target) return target->Perform(msg, wparam, WS_POINT(x - target->Left(), y - target->Top()));
    }
    return TWinControl::WndProc(msg, wparam, lparam);
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 23, 22); }

void TToolButton::SetStyle(TToolButtonStyle style) {
    FStyle = style;
    if (IsSeparator()) SetWidth(8);
    else if (Parent()) Parent()->ControlChanged(this);
}

void TToolButton::UserClick() {
    if (!IsSeparator()) Click();
}

bool TToolButton::DialogChar(char32_t key) {
    if (IsSeparator() || !Enabled() || !Showing() || !IsAccel(key, Caption())) return false;
    Click();
    return true;
}

void TToolButton::VisibleChanged() {
    if (Parent()) Parent()->ControlChanged(this);
}

void TToolButton::SetBounds(int left, int top, int width, int height) {
    TGraphicControl::SetBounds(left, top, width, height);
    if (Parent()) Parent()->ControlChanged(this);
}

void TToolButton::SetParent(TWinControl* parent) {
    TGraphicControl::SetParent(parent);
    if (parent) parent->ControlChanged(this);
}

bool TToolButton::CaptionMeasure::Fits(const TFont& font) const {
    return Valid && FontSize == font.Size() && FontStyle == font.Style() && FontName == font.Name();
}

int TToolButton::CaptionWidth() const {
    const TFont& font = *Font();
    CaptionMeasure& m = FCaptionMeasure;
    if (m.Fits(font)) return m.Width;
    const std::string text = StripHotkey(Caption());
    int width = 0;
    if (!text.empty()) {
        TCanvas c;
        c.Font()->Assign(font);
        width = c.TextWidth(text) + 2 * kToolButtonMargin;
    }
    m = {true, font.Name(), font.Size(), font.Style(), width};
    return width;
}

void TToolButton::TextChanged() {
    FCaptionMeasure.Valid = false;
    if (Parent()) Parent()->ControlChanged(this);
}

void TToolButton::FontChanged() {
    TGraphicControl::FontChanged();
    // A new colour, or the same font again, leaves the caption's width and so the row as they are.
    if (FCaptionMeasure.Fits(*Font())) return;
    if (Parent()) Parent()->ControlChanged(this);
}

void TToolButton::Paint() {
    TCanvas* c = Canvas();
    auto* bar = dynamic_cast<TToolBar*>(Parent());
    const bool flat = bar && bar->Flat;
    // On a flat bar a button is drawn on the bar's own colour with no edge, and a divider as an
    // etched line; on another bar a button is raised.
    const TColor face = flat ? bar->Color() : Color();
    c->Brush()->Color = face;
    c->FillRect(ClientRect());
    if (IsSeparator()) {
        if (FStyle == tbsDivider) {
            TRect line = Rect(Width() / 2 - 1, 0, Width() / 2 + 1, Height());
            Frame3D(*c, line, clBtnShadow, clBtnHighlight, 1);
        }
        return;
    }
    TRect r = ClientRect();
    if (!flat) DrawRaisedEdge(*c, r);
    PaintButtonContent(*c, *this, nullptr, blGlyphTop, false, face);
}

/* ---- TPageControl, TTabSheet ---- */

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) { SetVisible(false); }

TTabSheet::~TTabSheet() {
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* control) {
    if (control == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    if (control) control->InsertPage(this);
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    auto& p = FPageControl->FPages;
    return (int)(std::find(p.begin(), p.end(), this) - p.begin());
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetBounds(0, 0, 289, 193);
}

TPageControl::~TPageControl() {
    for (TTabSheet* p : FPages) p->FPageControl = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
    FPages.push_back(page);
    page->FPageControl = this;
    page->SetParent(this);
    AlignControls();
    if (!FActivePage) SetActivePage(page);
}

int TPageControl::TabHeight() const {
    TCanvas c;
    c.Font()->Assign(*Font());
    return c.TextHeight("0") + 6;
}

TRect TPageControl::TabRect(int index) const {
    // Tabs in one row from the left, each its caption and 6 pixels either side; the active
    // one 2 pixels larger on every side but the bottom.
    TCanvas c;
    c.Font()->Assign(*Font());
    int x = 2;
    const int h = TabHeight();
    for (int i = 0; i < (int)FPages.size(); ++i) {
        if (!FPages[i]->TabVisible) continue;
        const int w = c.TextWidth(StripHotkey(FPages[i]->Caption())) + 12;
        if (i == index) {
            if (FPages[i] == FActivePage) return Rect(x - 2, 0, x + w + 2, h + 1);
            return Rect(x, 2, x + w, h);
        }
        x += w;
    }
    return Rect(0, 0, 0, 0);
}

TRect TPageControl::DisplayRect() const {
    const int top = FPages.empty() ? 0 : TabHeight();
    return Rect(4, top + 4, std::max(4, Width() - 4), std::max(top + 4, Height() - 4));
}

bool TPageControl::AlignsControl(const TControl* control) const {
    return std::find(FPages.begin(), FPages.end(), control) != FPages.end() || TWinControl::AlignsControl(control);
}

bool TPageControl::LaysOutAfterBoundsOf(const TControl* control) const {
    return std::find(FPages.begin(), FPages.end(), control) == FPages.end();
}

void TPageControl::AlignControls() {
    const TRect r = DisplayRect();
    for (TTabSheet* page : FPages) page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    TWinControl::AlignControls();
}

void TPageControl::PaintWindow(TCanvas& canvas) {
    canvas.FillRect(ClientRect());
    const int top = FPages.empty() ? 0 : TabHeight();
    // The body: a raised edge below the tabs.
    TRect body = Rect(0, top, Width(), Height());
    DrawRaisedEdge(canvas, body);
    const int active = ActivePageIndex();
    for (int i = 0; i < (int)FPages.size(); ++i) {
        if (!FPages[i]->TabVisible) continue;
        const TRect t = TabRect(i);
        const bool raised = i == active;
        canvas.Brush()->Color = Color();
        // The active tab stands on the body, over its top edge.
        canvas.FillRect(Rect(t.Left, t.Top, t.Right, raised ? t.Bottom + 1 : t.Bottom));
        canvas.Brush()->Color = clBtnHighlight;
        canvas.FillRect(Rect(t.Left, t.Top + 2, t.Left + 1, t.Bottom));
        canvas.FillRect(Rect(t.Left + 2, t.Top, t.Right - 2, t.Top + 1));
        canvas.FillRect(Rect(t.Left + 1, t.Top + 1, t.Left + 2, t.Top + 2));
        canvas.Brush()->Color = cl3DDkShadow;
        canvas.FillRect(Rect(t.Right - 1, t.Top + 2, t.Right, t.Bottom));
        canvas.FillRect(Rect(t.Right - 2, t.Top + 1, t.Right - 1, t.Top + 2));
        canvas.Brush()->Color = clBtnShadow;
        canvas.FillRect(Rect(t.Right - 2, t.Top + 2, t.Right - 1, t.Bottom));
        canvas.Brush()->Color = Color();
        const std::string text = StripHotkey(FPages[i]->Caption());
        canvas.Brush()->Style = bsClear;
        const int x = t.Left + (t.Width() - canvas.TextWidth(text)) / 2;
        const int y = t.Top + (t.Height() - canvas.TextHeight(text)) / 2 + (raised ? -1 : 0);
        if (Enabled()) canvas.TextRect(t, x, y, text);
        else DrawDisabledText(canvas, t, x, y, text);
        canvas.Brush()->Style = bsSolid;
    }
}

void TPageControl::WMLButtonDown(TWMMouse& message) {
    TWinControl::WMLButtonDown(message);
    // A click on a tab opens its page, as choosing it does.
    for (int i = 0; i < (int)FPages.size(); ++i) {
        const TRect t = TabRect(i);
        if (FPages[i]->TabVisible && message.XPos >= t.Left && message.XPos < t.Right && message.YPos >= t.Top &&
            message.YPos < t.Bottom) {
            ws_action a{};
            a.what = WS_ACT_CHOOSE_ITEM;
            a.index = i;
            Action(a);
            return;
        }
    }
}

void TPageControl::RemovePage(TTabSheet* page) {
    FPages.erase(std::remove(FPages.begin(), FPages.end(), page), FPages.end());
    page->FPageControl = nullptr;
    if (FActivePage == page) {
        FActivePage = nullptr;
        if (!FPages.empty() && !Destroying()) SetActivePage(FPages.front());
    }
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page && page->FPageControl != this) return;
    if (page == FActivePage) return;
    TTabSheet* old = FActivePage;
    FActivePage = page;
    if (page) page->SetVisible(true);
    if (old) old->SetVisible(false);
    Repaint();
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < (int)FPages.size() ? FPages[index] : nullptr);
}

bool TPageControl::Action(ws_action& a) {
    if (a.what != WS_ACT_CHOOSE_ITEM) return false;
    if (a.index < 0 || a.index >= (int)FPages.size() || !FPages[a.index]->TabVisible) return false;
    if (FPages[a.index] == FActivePage) return true;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return true;
    SetActivePage(FPages[a.index]);
    if (OnChange) OnChange(this);
    return true;
}

bool TPageControl::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_ITEM_COUNT: q.value = (int)FPages.size(); return true;
        case WS_Q_ITEM_INDEX: q.value = ActivePageIndex(); return true;
        case WS_Q_ITEM:
            if (q.index < 0 || q.index >= (int)FPages.size()) return false;
            ws_query_set_text(&q, FPages[q.index]->Caption().c_str());
            return true;
        default: return TWinControl::Query(q);
    }
}
