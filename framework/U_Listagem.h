/*
** U_Listagem: TF_Listagem, the printed listing of what a data-aware grid shows: one bold
** caption per visible column on a silver column header, one line per record of the grid's
** data set with one text per column, side by side at the columns' widths.
**
** Used by the list windows for one print:
**     Application->CreateForm(F_Listagem);
**     F_Listagem->CriaRelatorio(Grid);
**     F_Listagem->QRLabel1->Caption = "Listagem " + Caption();
**     F_Listagem->Preview();
**     delete F_Listagem;                  // also when building or previewing fails
** Columns wider than the portrait page turn it to landscape (the footer's items move with
** the wider page); a column that does not fit even then is left out.
*/
#ifndef TAVRO_FRAMEWORK_U_LISTAGEM_H
#define TAVRO_FRAMEWORK_U_LISTAGEM_H

#include "U_Relatorio_Default.h"
#include "vcl/DBGrids.h"

class TF_Listagem : public TF_Relatorio_Default {
public:
    VCL_CLASS(TF_Listagem, TF_Relatorio_Default)
    explicit TF_Listagem(TComponent* AOwner);
    ~TF_Listagem() override;

    TQRBand* ColumnHeaderBand1;
    TQRBand* DetailBand1;

    // Builds the listing of the grid's visible columns; without a data set behind the grid the
    // listing stays without columns.
    void CriaRelatorio(TCustomDBGrid* Grid);
};

extern TF_Listagem* F_Listagem;

#endif  // TAVRO_FRAMEWORK_U_LISTAGEM_H
