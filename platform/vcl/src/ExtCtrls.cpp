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

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::Paint() {
    TCanvas* c = Canvas();
    c->FillRect(ClientRect());
    if (!Flat) {
        c->Brush()->Color = clBtnShadow;
        c->FrameRect(ClientRect());
        c->Brush()->Color = Color();
    }
    std::string text = StripHotkey(Caption());
    // A glyph alone is centred on the button; with a caption it keeps to the left.
    if (!FGlyph->Empty()) {
        if (text.empty())
            c->Draw((Width() - FGlyph->Width() + 1) / 2, (Height() - FGlyph->Height() + 1) / 2, FGlyph.get());
        else c->Draw(2, 2, FGlyph.get());
    }
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    c->Brush()->Style = bsClear;
    c->TextRect(ClientRect(), (Width() - c->TextWidth(text)) / 2, (Height() - c->TextHeight(text)) / 2, text);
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
    AlignControls();
}

void TToolBar::SetButtonHeight(int height) {
    FButtonHeight = height;
    AlignControls();
}

void TToolBar::SetIndent(int indent) {
    FIndent = indent;
    AlignControls();
}

void TToolBar::AlignControls() {
    if (FLayingOut) return;
    FLayingOut = true;
    int x = FIndent;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        if (auto* button = dynamic_cast<TToolButton*>(c)) {
            // As the desktop's bar does, a button shown with its caption is never narrower
            // than the caption.
            const int width = button->IsSeparator() ? button->Width()
                              : ShowCaptions        ? std::max(FButtonWidth, button->CaptionWidth())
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
    else if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->AlignControls();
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
    if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->AlignControls();
}

void TToolButton::SetBounds(int left, int top, int width, int height) {
    TGraphicControl::SetBounds(left, top, width, height);
    if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->AlignControls();
}

void TToolButton::SetParent(TWinControl* parent) {
    TGraphicControl::SetParent(parent);
    if (auto* bar = dynamic_cast<TToolBar*>(parent)) bar->AlignControls();
}

int TToolButton::CaptionWidth() const {
    const std::string text = StripHotkey(Caption());
    if (text.empty()) return 0;
    TCanvas c;
    c.Font()->Assign(*Font());
    return c.TextWidth(text) + 2 * kToolButtonMargin;
}

void TToolButton::TextChanged() {
    if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->AlignControls();
}

void TToolButton::FontChanged() {
    TGraphicControl::FontChanged();
    if (auto* bar = dynamic_cast<TToolBar*>(Parent())) bar->AlignControls();
}

void TToolButton::Paint() {
    TCanvas* c = Canvas();
    c->FillRect(ClientRect());
    if (IsSeparator()) return;
    std::string text = StripHotkey(Caption());
    c->Brush()->Style = bsClear;
    c->TextRect(ClientRect(), (Width() - c->TextWidth(text)) / 2, (Height() - c->TextHeight(text)) / 2, text);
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
    page->SetAlign(alClient);
    if (!FActivePage) SetActivePage(page);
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
