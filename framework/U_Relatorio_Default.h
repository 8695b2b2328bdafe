/*
** U_Relatorio_Default: TF_Relatorio_Default, the report frame of the listings of a data-aware
** grid: A4 portrait, margins of 10 mm, a page header with the company's logo and a title, and
** a page footer with the product line, the date and time of issue and the page number. It
** prints nothing when its data set has no records.
**
** The logo is read once per report, when the report starts printing (CarregaLogotipo); a
** company without a logo, or a logo that cannot be read, leaves the header without a picture.
*/
#ifndef TAVRO_FRAMEWORK_U_RELATORIO_DEFAULT_H
#define TAVRO_FRAMEWORK_U_RELATORIO_DEFAULT_H

#include "qr/QRCtrls.h"
#include "qr/QuickRpt.h"

class TF_Relatorio_Default : public TQuickRep {
public:
    VCL_CLASS(TF_Relatorio_Default, TQuickRep)
    explicit TF_Relatorio_Default(TComponent* AOwner);
    ~TF_Relatorio_Default() override;

    TQRBand* QRBand2;  // page header
    TQRImage* QRImage1;
    TQRLabel* QRLabel1;  // the title
    TQRShape* QRShape1;
    TQRBand* QRBand4;  // page footer
    TQRShape* QRShape2;
    TQRLabel* QRLabel4;
    TQRLabel* QRLabel5;
    TQRSysData* QRSysData1;
    TQRLabel* QRLabel6;
    TQRSysData* QRSysData2;

    virtual void F_Relatorio_DefaultBeforePrint(TQuickRep* Sender, bool& PrintReport);

private:
    void CarregaLogotipo();
};

extern TF_Relatorio_Default* F_Relatorio_Default;

#endif  // TAVRO_FRAMEWORK_U_RELATORIO_DEFAULT_H
