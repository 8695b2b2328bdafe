/*
** U_Relatorio_Default.cpp: the frame's page, header and footer, and the logo.
*/
#include "U_Relatorio_Default.h"

#include "RelatorioLayout.h"
#include "U_TAVRO.h"

TF_Relatorio_Default* F_Relatorio_Default = nullptr;

TF_Relatorio_Default::TF_Relatorio_Default(TComponent* AOwner) : TQuickRep(AOwner) {
    SetName("F_Relatorio_Default");
    relatorio_layout::SetUpPage(this);
    PrintIfEmpty = false;
    BeforePrint = [this](TQuickRep* Sender, bool& PrintReport) { F_Relatorio_DefaultBeforePrint(Sender, PrintReport); };

    relatorio_layout::Header header = relatorio_layout::MakeHeader(this);
    QRBand2 = header.Band;
    QRImage1 = header.Image;
    QRLabel1 = header.Title;
    QRShape1 = header.Line;

    relatorio_layout::Footer footer =
        relatorio_layout::MakeFooter(this, "TAVRO - Sistemas Corporativos", {435, 496, 624, 676});
    QRBand4 = footer.Band;
    QRShape2 = footer.Line;
    QRLabel4 = footer.Product;
    QRLabel5 = footer.IssuedLabel;
    QRSysData1 = footer.Issued;
    QRLabel6 = footer.PageLabel;
    QRSysData2 = footer.Page;
}

TF_Relatorio_Default::~TF_Relatorio_Default() {
    if (F_Relatorio_Default == this) F_Relatorio_Default = nullptr;
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint(TQuickRep*, bool&) { CarregaLogotipo(); }

void TF_Relatorio_Default::CarregaLogotipo() { relatorio_layout::CarregaLogotipo(QRImage1); }
