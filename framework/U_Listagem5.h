/*
** U_Listagem5: TF_Listagem5, the printed listing of a grid pack's table or banded table view
** (or of a data-aware grid): the layout and rules of TF_Listagem on TF_Relatorio_Default5.
**
** A table view lists every column, hidden ones included; a banded view its visible columns; a
** data-aware grid every column. Captions and texts of number columns are right-aligned (of the
** views' columns also texts and dates). Used by the list windows as TF_Listagem is, into
** F_Listagem5, with the overload of the view they have.
*/
#ifndef TAVRO_FRAMEWORK_U_LISTAGEM5_H
#define TAVRO_FRAMEWORK_U_LISTAGEM5_H

#include "U_Relatorio_Default5.h"
#include "cx/cxGrid.h"
#include "cx/cxGridBandedTableView.h"
#include "vcl/DBGrids.h"

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    VCL_CLASS(TF_Listagem5, TF_Relatorio_Default5)
    explicit TF_Listagem5(TComponent* AOwner);
    ~TF_Listagem5() override;

    TQRBand* DetailBand1;
    TQRBand* ColumnHeaderBand1;

    // Every column of the table view.
    void CriaRelatorio(TcxGridDBTableView* Grid);
    // The visible columns of the banded view.
    void CriaRelatorio(TcxGridDBBandedTableView* Grid);
    // Every column of the data-aware grid.
    void CriaRelatorio(TCustomDBGrid* Grid);
};

extern TF_Listagem5* F_Listagem5;

#endif  // TAVRO_FRAMEWORK_U_LISTAGEM5_H
