/*
** cxDBRadioGroup.cpp: the radio group's checked item, its choices and its painting.
*/
#include "cx/cxDBRadioGroup.h"

#include "rtl/SysUtils.h"
#include "vcl/Graphics.h"

TcxRadioGroupItem* TcxRadioGroupItems::Add() {
    FItems.push_back(std::make_unique<TcxRadioGroupItem>());
    return FItems.back().get();
}

TcxDBRadioGroup::TcxDBRadioGroup(TComponent* AOwner) : TCustomControl(AOwner), FBinding(FDataLink) {
    SetBounds(0, 0, 185, 105);
    SetTabStop(true);
    FDataLink.Control = this;
    FDataLink.OnDataChange = [this](TObject*) { Repaint(); };
}

TcxDBRadioGroup::~TcxDBRadioGroup() { FDataLink.SetDataSource(nullptr); }

int TcxDBRadioGroup::ItemIndex() const {
    TField* f = FDataLink.Field();
    const Variant value = f ? f->Value() : FValue;
    if (value.IsNull() || value.IsEmpty()) return -1;
    const TcxRadioGroupItems* items = FProperties.Items();
    for (int i = 0; i < items->Count(); ++i)
        if (items->Items(i)->Value.AsString() == value.AsString()) return i;
    return -1;
}

bool TcxDBRadioGroup::CanModify() const {
    if (FProperties.ReadOnly) return false;
    return !FDataLink.Field() || FDataLink.CanModify();
}

void TcxDBRadioGroup::SetItemIndex(int index) {
    if (index < 0 || index >= FProperties.Items()->Count() || !CanModify()) return;
    const Variant value = FProperties.Items()->Items(index)->Value;
    if (TField* f = FDataLink.Field()) {
        if (!FDataLink.Edit()) return;
        f->SetValue(value);
    } else {
        FValue = value;
        Repaint();
    }
    if (FProperties.OnChange) FProperties.OnChange(this);
}

bool TcxDBRadioGroup::Action(ws_action& a) {
    if (a.what != WS_ACT_CHOOSE_ITEM) return false;
    if (a.index < 0 || a.index >= FProperties.Items()->Count()) return false;
    // As a click on the item: the group takes the focus, then the item is chosen.
    if (!Focused() && CanFocus()) SetFocus();
    if (!Focused()) return true;
    SetItemIndex(a.index);
    return true;
}

namespace {

// The height of a line of the group's font, as its canvas measures it.
int LineHeight(const TFont& font) {
    TCanvas c;
    c.Font()->Assign(font);
    return c.TextHeight("0");
}

}  // namespace

TRect TcxDBRadioGroup::ItemRect(int index) const {
    const int h = LineHeight(*Font());
    const int columns = FProperties.Columns > 0 ? FProperties.Columns : 1;
    const int count = FProperties.Items()->Count();
    const int rows = count > 0 ? (count + columns - 1) / columns : 1;
    const int top = h + 2;  // below the caption
    const int x = 4 + (index / rows) * ((Width() - 8) / columns);
    const int y = top + (index % rows) * (h + 6);
    return Rect(x, y, x + (Width() - 8) / columns, y + h + 6);
}

int TcxDBRadioGroup::ItemAt(int x, int y) const {
    for (int i = 0; i < FProperties.Items()->Count(); ++i) {
        const TRect r = ItemRect(i);
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return i;
    }
    return -1;
}

void TcxDBRadioGroup::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    FPressed = button == mbLeft ? ItemAt(x, y) : -1;
    TCustomControl::MouseDown(button, shift, x, y);
}

void TcxDBRadioGroup::UserClick() {
    const int pressed = FPressed;
    FPressed = -1;
    if (pressed >= 0) SetItemIndex(pressed);
    Click();
}

void TcxDBRadioGroup::DefaultKeyDown(WORD& key, TShiftState /*shift*/) {
    const int count = FProperties.Items()->Count();
    if (count == 0) return;
    const int current = ItemIndex();
    if (key == VK_DOWN || key == VK_RIGHT) SetItemIndex(current + 1 < count ? current + 1 : count - 1);
    else if (key == VK_UP || key == VK_LEFT) SetItemIndex(current > 0 ? current - 1 : 0);
}

bool TcxDBRadioGroup::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_ITEM_COUNT: q.value = FProperties.Items()->Count(); return true;
        case WS_Q_ITEM_INDEX: q.value = ItemIndex(); return true;
        case WS_Q_ITEM:
            if (q.index < 0 || q.index >= FProperties.Items()->Count()) return false;
            ws_query_set_text(&q, FProperties.Items()->Items(q.index)->Caption.c_str());
            return true;
        case WS_Q_READONLY: q.value = CanModify() ? 0 : 1; return true;
        default: return TCustomControl::Query(q);
    }
}

void TcxDBRadioGroup::Paint() {
    TCanvas* c = Canvas();
    c->FillRect(ClientRect());
    const int h = c->TextHeight("0");
    // An etched frame under the caption, each item a radio button's round box and dot.
    TRect frame = Rect(0, h / 2, Width(), Height());
    Frame3D(*c, frame, clBtnShadow, clBtnHighlight, 1);
    Frame3D(*c, frame, clBtnHighlight, clBtnShadow, 1);
    c->Brush()->Color = Color();
    const std::string caption = StripHotkey(Caption());
    if (!caption.empty()) c->FillRect(Rect(6, 0, 10 + c->TextWidth(caption), h));
    c->Brush()->Style = bsClear;
    if (Enabled()) c->TextOut(8, 0, caption);
    else DrawDisabledText(*c, ClientRect(), 8, 0, caption);
    const int checked = ItemIndex();
    const TColor inside = Enabled() ? clWindow : clBtnFace;
    for (int i = 0; i < FProperties.Items()->Count(); ++i) {
        const TRect r = ItemRect(i);
        const int x = r.Left, y = r.Top + (r.Height() - 12) / 2;
        c->Mark(x, y, "radio", clWindowText, inside);
        if (i == checked) c->Mark(x + 4, y + 4, "dot", Enabled() ? clWindowText : clGrayText, inside);
        const std::string text = FProperties.Items()->Items(i)->Caption;
        const int ty = r.Top + (r.Height() - h) / 2;
        c->Brush()->Style = bsClear;
        if (Enabled()) c->TextRect(Rect(x + 16, r.Top, r.Right, r.Bottom), x + 16, ty, text);
        else DrawDisabledText(*c, Rect(x + 16, r.Top, r.Right, r.Bottom), x + 16, ty, text);
    }
    c->Brush()->Style = bsSolid;
}
