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

// A view's column as its listing shows it.
relatorio_layout::Column ViewColumn(TcxGridColumn* c) {
    const TAlignment a = RightInView(TypeOf(c->DataBinding()->Field())) ? taRightJustify : taLeftJustify;
    return {c->Caption, c->Width, c->DataBinding()->FieldName(), a, a};
}

// The bands and footer items this listing builds on.
relatorio_layout::Listing ListingOf(TF_Listagem5* r) {
    return {r, r->ColumnHeaderBand1, r->DetailBand1, {r->QRLabel5, r->QRSysData1, r->QRLabel6, r->QRSysData2}};
}

}  // namespace

TF_Listagem5::TF_Listagem5(TComponent* AOwner) : TF_Relatorio_Default5(AOwner) {
    SetName("F_Listagem5");
    QRShape1->Enabled = false;
    QRShape2->Enabled = false;
    QRBand4->Frame.DrawTop = true;

    DetailBand1 = relatorio_layout::MakeListingBand(this, "DetailBand1", rbDetail);
    ColumnHeaderBand1 = relatorio_layout::MakeListingBand(this, "ColumnHeaderBand1", rbColumnHeader);
}

TF_Listagem5::~TF_Listagem5() {
    if (F_Listagem5 == this) F_Listagem5 = nullptr;
}

void TF_Listagem5::CriaRelatorio(TcxGridDBTableView* Grid) {
    TDataSource* source = Grid ? Grid->DataController()->DataSource() : nullptr;
    TDataSet* ds = source ? source->DataSet() : nullptr;
    std::vector<relatorio_layout::Column> columns;
    for (int i = 0; ds && i < Grid->ColumnCount(); ++i) columns.push_back(ViewColumn(Grid->Columns(i)));
    relatorio_layout::ListColumns(ListingOf(this), ds, columns);
}

void TF_Listagem5::CriaRelatorio(TcxGridDBBandedTableView* Grid) {
    TDataSource* source = Grid ? Grid->DataController()->DataSource() : nullptr;
    TDataSet* ds = source ? source->DataSet() : nullptr;
    std::vector<relatorio_layout::Column> columns;
    for (int i = 0; ds && i < Grid->VisibleColumnCount(); ++i) columns.push_back(ViewColumn(Grid->VisibleColumns(i)));
    relatorio_layout::ListColumns(ListingOf(this), ds, columns);
}

void TF_Listagem5::CriaRelatorio(TCustomDBGrid* Grid) {
    TDataSet* ds = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    std::vector<relatorio_layout::Column> columns;
    for (int i = 0; ds && i < Grid->Columns()->Count(); ++i) {
        const TColumn* c = Grid->Columns()->Items(i);
        const TAlignment a = RightInGrid(TypeOf(c->Field())) ? taRightJustify : taLeftJustify;
        columns.push_back({c->Title.Caption, c->Width, c->FieldName, a, a});
    }
    relatorio_layout::ListColumns(ListingOf(this), ds, columns);
}
