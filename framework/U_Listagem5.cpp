/*
** U_Listagem5.cpp: the listing's bands and its columns from a table view, a banded table view
** or a data-aware grid.
*/
#include "U_Listagem5.h"

#include "RelatorioLayout.h"

TF_Listagem5* F_Listagem5 = nullptr;

namespace {

// Right-aligned in the data-aware grid's listing: the number fields.
bool RightInGrid(TFieldType type) {
    switch (type) {
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftFloat:
        case ftCurrency:
        case ftBCD:
        case ftLargeint: return true;
        default: return false;
    }
}

// Right-aligned in the views' listings: the number fields, texts and dates with times.
bool RightInView(TFieldType type) { return RightInGrid(type) || type == ftString || type == ftDateTime; }

TFieldType TypeOf(const TField* field) { return field ? field->DataType() : ftUnknown; }

}  // namespace

TF_Listagem5::TF_Listagem5(TComponent* AOwner) : TF_Relatorio_Default5(AOwner) {
    SetName("F_Listagem5");
    QRShape1->Enabled = false;
    QRShape2->Enabled = false;
    QRBand4->Frame.DrawTop = true;

    DetailBand1 = new TQRBand(this);
    DetailBand1->SetName("DetailBand1");
    DetailBand1->BandType = rbDetail;
    DetailBand1->Color = clWhite;
    DetailBand1->Height = 16;

    ColumnHeaderBand1 = new TQRBand(this);
    ColumnHeaderBand1->SetName("ColumnHeaderBand1");
    ColumnHeaderBand1->BandType = rbColumnHeader;
    ColumnHeaderBand1->Color = clSilver;
    ColumnHeaderBand1->Height = 18;

    DetailBand1->SetParent(this);
    ColumnHeaderBand1->SetParent(this);
}

TF_Listagem5::~TF_Listagem5() {
    if (F_Listagem5 == this) F_Listagem5 = nullptr;
}

void TF_Listagem5::CriaRelatorio(TcxGridDBTableView* Grid) {
    TDataSource* source = Grid ? Grid->DataController()->DataSource() : nullptr;
    TDataSet* ds = source ? source->DataSet() : nullptr;
    SetDataSet(ds);
    if (!ds) return;
    const relatorio_layout::Listing listing{
        this, ColumnHeaderBand1, DetailBand1, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}};
    for (int i = 0; i < Grid->ColumnCount(); ++i) {
        TcxGridDBColumn* c = Grid->Columns(i);
        const TAlignment a = RightInView(TypeOf(c->DataBinding()->Field())) ? taRightJustify : taLeftJustify;
        relatorio_layout::AddColumn(listing, ds, {c->Caption, c->Width, c->DataBinding()->FieldName(), a, a});
    }
}

void TF_Listagem5::CriaRelatorio(TcxGridDBBandedTableView* Grid) {
    TDataSource* source = Grid ? Grid->DataController()->DataSource() : nullptr;
    TDataSet* ds = source ? source->DataSet() : nullptr;
    SetDataSet(ds);
    if (!ds) return;
    const relatorio_layout::Listing listing{
        this, ColumnHeaderBand1, DetailBand1, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}};
    for (int i = 0; i < Grid->VisibleColumnCount(); ++i) {
        TcxGridColumn* c = Grid->VisibleColumns(i);
        const TAlignment a = RightInView(TypeOf(c->DataBinding()->Field())) ? taRightJustify : taLeftJustify;
        relatorio_layout::AddColumn(listing, ds, {c->Caption, c->Width, c->DataBinding()->FieldName(), a, a});
    }
}

void TF_Listagem5::CriaRelatorio(TCustomDBGrid* Grid) {
    TDataSet* ds = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    SetDataSet(ds);
    if (!ds) return;
    const relatorio_layout::Listing listing{
        this, ColumnHeaderBand1, DetailBand1, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}};
    TDBGridColumns* columns = Grid->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        const TColumn* c = columns->Items(i);
        const TAlignment a = RightInGrid(TypeOf(c->Field())) ? taRightJustify : taLeftJustify;
        relatorio_layout::AddColumn(listing, ds, {c->Title.Caption, c->Width, c->FieldName, a, a});
    }
}
