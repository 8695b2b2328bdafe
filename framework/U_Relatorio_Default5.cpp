/*
** U_Relatorio_Default5.cpp: the frame's page, header and footer, and the logo.
*/
#include "U_Relatorio_Default5.h"

#include "RelatorioLayout.h"
#include "U_TAVRO.h"

TF_Relatorio_Default5* F_Relatorio_Default5 = nullptr;

TF_Relatorio_Default5::TF_Relatorio_Default5(TComponent* AOwner) : TQuickRep(AOwner) {
    SetName("F_Relatorio_Default5");
    relatorio_layout::SetUpPage(this);
    PrintIfEmpty = true;
    BeforePrint = [this](TQuickRep* Sender, bool& PrintReport) { QuickRepBeforePrint(Sender, PrintReport); };

    relatorio_layout::Header header = relatorio_layout::MakeHeader(this);
    QRBand2 = header.Band;
    QRImage1 = header.Image;
    QRLabel1 = header.Title;
    QRShape1 = header.Line;
    QRBand2->BeforePrint = [this](TQRBand* Sender, bool& PrintBand) { QRBand2BeforePrint(Sender, PrintBand); };

    relatorio_layout::Footer footer =
        relatorio_layout::MakeFooter(this, " TAVRO - Sistemas Corporativos", {393, 451, 624, 672});
    QRBand4 = footer.Band;
    QRShape2 = footer.Line;
    QRLabel4 = footer.Product;
    QRLabel5 = footer.IssuedLabel;
    QRSysData1 = footer.Issued;
    QRLabel6 = footer.PageLabel;
    QRSysData2 = footer.Page;
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() {
    if (F_Relatorio_Default5 == this) F_Relatorio_Default5 = nullptr;
}

void TF_Relatorio_Default5::QuickRepBeforePrint(TQuickRep*, bool&) { CarregaLogotipo(); }

void TF_Relatorio_Default5::QRBand2BeforePrint(TQRBand*, bool&) { CarregaLogotipo(); }

void TF_Relatorio_Default5::CarregaLogotipo() { relatorio_layout::CarregaLogotipo(QRImage1); }
