/*
** cxDBLookupComboBox.cpp: the lookup box's list, its choices by list, arrow keys and typing,
** and what it tells the automation interface.
*/
#include "cx/cxDBLookupComboBox.h"

#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

/* ---- columns and properties ---- */

TcxLookupDBGridColumn* TcxLookupDBGridColumns::Add() {
    FItems.push_back(std::make_unique<TcxLookupDBGridColumn>());
    return FItems.back().get();
}

TcxLookupComboBoxProperties::TcxLookupComboBoxProperties(TcxDBLookupComboBox* owner) : FOwner(owner) {}

TDataSource* TcxLookupComboBoxProperties::ListSource() const { return FOwner->ListLink_().DataSource(); }

void TcxLookupComboBoxProperties::SetListSource(TDataSource* source) { FOwner->ListLink_().SetDataSource(source); }

std::vector<std::string> TcxLookupComboBoxProperties::ListFields() const {
    if (ListColumns.Count() == 0) return SplitFieldNames(ListFieldNames);
    std::vector<std::string> fields;
    for (int i = 0; i < ListColumns.Count(); ++i) fields.push_back(ListColumns.Items(i)->FieldName);
    return fields;
}

/* ---- the box ---- */

TcxDBLookupComboBox::TcxDBLookupComboBox(TComponent* AOwner)
    : TWinControl(AOwner), FBinding(FDataLink), FProperties(this) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
    FDataLink.Control = this;
    FDataLink.OnDataChange = [this](TObject*) { DataChange(); };
    FListLink.Control = this;
    FListLink.OnDataChange = [this](TObject*) { Repaint(); };
    FListLink.OnActiveChange = [this](TObject*) { Repaint(); };
}

TcxDBLookupComboBox::~TcxDBLookupComboBox() {
    FDataLink.SetDataSource(nullptr);
    FListLink.SetDataSource(nullptr);
}

int TcxDBLookupComboBox::ListRowCount() const { return List().Count(); }

std::string TcxDBLookupComboBox::ShownField() const {
    const std::vector<std::string> fields = FProperties.ListFields();
    if (fields.empty()) return "";
    const int index = FProperties.ListFieldIndex;
    return fields[index >= 0 && index < static_cast<int>(fields.size()) ? static_cast<std::size_t>(index) : 0];
}

std::string TcxDBLookupComboBox::ListText(int row) const { return List().Text(row); }

std::string TcxDBLookupComboBox::Text() const {
    const int row = RowOfKey(FKeyValue);
    return row >= 0 ? ListText(row) : "";
}

bool TcxDBLookupComboBox::CanModify() const {
    if (FProperties.ReadOnly) return false;
    return !FDataLink.Field() || FDataLink.CanModify();
}

void TcxDBLookupComboBox::DataChange() {
    TField* f = FDataLink.Field();
    FKeyValue = f ? f->Value() : Variant::Null();
    Repaint();
}

void TcxDBLookupComboBox::SetEditValue(const Variant& value) {
    if (TField* f = FDataLink.Field()) {
        if (FDataLink.Edit()) f->SetValue(value);  // DataChange follows
        return;
    }
    FKeyValue = value;
    Repaint();
}

void TcxDBLookupComboBox::SelectRow(int row) {
    if (!CanModify()) return;
    const Variant key = ListValue(row, FProperties.KeyFieldNames);
    if (TField* f = FDataLink.Field()) {
        if (!FDataLink.Edit()) return;
        f->SetValue(key);
    } else {
        FKeyValue = key;
        Repaint();
    }
    if (FProperties.OnChange) FProperties.OnChange(this);
}

bool TcxDBLookupComboBox::Action(ws_action& a) {
    if (a.what != WS_ACT_CHOOSE_ITEM && a.what != WS_ACT_DROP_DOWN) return false;
    if (a.what == WS_ACT_CHOOSE_ITEM && (a.index < 0 || a.index >= ListRowCount())) return false;
    if (!Focused() && CanFocus()) SetFocus();
    if (!Focused()) return true;
    if (a.what == WS_ACT_CHOOSE_ITEM) SelectRow(a.index);
    return true;
}

void TcxDBLookupComboBox::CMEnter() {
    FSearch.clear();
    TWinControl::CMEnter();
}

void TcxDBLookupComboBox::CMExit() {
    FSearch.clear();
    TWinControl::CMExit();
}

void TcxDBLookupComboBox::DefaultKeyDown(WORD& key, TShiftState) {
    const int row = List().Step(RowOfKey(FKeyValue), key);
    if (row >= 0) SelectRow(row);
}

void TcxDBLookupComboBox::DefaultChar(char32_t key) {
    if (key == 8) {
        if (!FSearch.empty()) FSearch.pop_back();
        return;
    }
    if (key < 32) return;
    std::u32string search;
    const int row = List().Search(FSearch, key, search);
    if (row < 0 || !CanModify()) {
        ws_beep(0);
        return;
    }
    FSearch = search;
    SelectRow(row);
}

bool TcxDBLookupComboBox::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_ITEM_COUNT:
        case WS_Q_ITEM_INDEX:
        case WS_Q_ITEM: return List().Answer(q, RowOfKey(FKeyValue));
        case WS_Q_READONLY: q.value = CanModify() ? 0 : 1; return true;
        default: return TWinControl::Query(q);
    }
}

void TcxDBLookupComboBox::PaintWindow(TCanvas& canvas) {
    PaintComboFace(canvas, *this, Text(), Focused(), taLeftJustify);
}
