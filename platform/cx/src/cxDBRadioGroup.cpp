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
    SetItemIndex(a.index);
    return true;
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
    const int columns = FProperties.Columns > 0 ? FProperties.Columns : 1;
    const int count = FProperties.Items()->Count();
    const int rows = (count + columns - 1) / columns;
    const int checked = ItemIndex();
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    for (int i = 0; i < count; ++i) {
        const int x = 4 + (i / (rows > 0 ? rows : 1)) * (Width() / columns);
        const int y = 4 + (i % (rows > 0 ? rows : 1)) * (h + 6);
        c->Brush()->Color = clWindow;
        c->Rectangle(x, y, x + h, y + h);
        if (i == checked) {
            c->Brush()->Color = clWindowText;
            c->FillRect(Rect(x + 3, y + 3, x + h - 3, y + h - 3));
        }
        c->Brush()->Style = bsClear;
        c->TextOut(x + h + 4, y, FProperties.Items()->Items(i)->Caption);
        c->Brush()->Style = bsSolid;
    }
}
