/*
** U_Listagem.cpp: the listing's bands and its columns from a data-aware grid.
*/
#include "U_Listagem.h"

#include "RelatorioLayout.h"

TF_Listagem* F_Listagem = nullptr;

TF_Listagem::TF_Listagem(TComponent* AOwner) : TF_Relatorio_Default(AOwner) {
    SetName("F_Listagem");
    QRShape1->Enabled = false;
    QRShape2->Enabled = false;
    QRBand4->Frame.DrawTop = true;

    ColumnHeaderBand1 = relatorio_layout::MakeListingBand(this, "ColumnHeaderBand1", rbColumnHeader);
    DetailBand1 = relatorio_layout::MakeListingBand(this, "DetailBand1", rbDetail);
    DetailBand1->Font()->SetName("Arial");
    DetailBand1->Font()->SetSize(9);
}

TF_Listagem::~TF_Listagem() {
    if (F_Listagem == this) F_Listagem = nullptr;
}

void TF_Listagem::CriaRelatorio(TCustomDBGrid* Grid) {
    TDataSet* ds = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    std::vector<relatorio_layout::Column> columns;
    for (int i = 0; ds && i < Grid->Columns()->Count(); ++i) {
        const TColumn* c = Grid->Columns()->Items(i);
        if (c->Visible)
            columns.push_back({c->Title.Caption, c->Width, c->FieldName, c->Title.Alignment, c->Alignment()});
    }
    relatorio_layout::ListColumns({this, ColumnHeaderBand1, DetailBand1, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}},
                                  ds, columns);
}
