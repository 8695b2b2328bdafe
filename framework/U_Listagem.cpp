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

    ColumnHeaderBand1 = new TQRBand(this);
    ColumnHeaderBand1->SetName("ColumnHeaderBand1");
    ColumnHeaderBand1->SetParent(this);
    ColumnHeaderBand1->BandType = rbColumnHeader;
    ColumnHeaderBand1->Color = clSilver;
    ColumnHeaderBand1->Height = 18;

    DetailBand1 = new TQRBand(this);
    DetailBand1->SetName("DetailBand1");
    DetailBand1->SetParent(this);
    DetailBand1->BandType = rbDetail;
    DetailBand1->Color = clWhite;
    DetailBand1->Height = 16;
    DetailBand1->Font()->SetName("Arial");
    DetailBand1->Font()->SetSize(9);
}

TF_Listagem::~TF_Listagem() {
    if (F_Listagem == this) F_Listagem = nullptr;
}

void TF_Listagem::CriaRelatorio(TCustomDBGrid* Grid) {
    TDataSet* ds = Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr;
    SetDataSet(ds);
    if (!ds) return;
    const relatorio_layout::Listing listing{
        this, ColumnHeaderBand1, DetailBand1, {QRLabel5, QRSysData1, QRLabel6, QRSysData2}};
    TDBGridColumns* columns = Grid->Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        const TColumn* c = columns->Items(i);
        if (!c->Visible) continue;
        relatorio_layout::AddColumn(listing, ds,
                                    {c->Title.Caption, c->Width, c->FieldName, c->Title.Alignment, c->Alignment()});
    }
}
