/*
** U_Detalhe_Indice_Mascara: TF_Detalhe_Indice_Mascara, the dialog in which the user picks the
** display mask of a currency.
**
** Ten example masks are listed with an example value and what the mask makes of it; the last
** row, "Personalizada", is the only one whose mask the user may type. The test panel formats the
** value typed into Edit1 with the current row's mask (on every row change, when the box is left
** and on Enter in it). Nothing the user changes is written anywhere: the list lives in the
** query's cache for as long as the dialog lives.
**
** The currency detail window makes it once (Application->CreateForm), shows it modally from its
** mask button or F3, and after mrOk reads the current row's MASCARA; it releases it when it goes.
** Between uses the dialog keeps its list, current row and typed mask.
*/
#ifndef TAVRO_RATES_U_DETALHE_INDICE_MASCARA_H
#define TAVRO_RATES_U_DETALHE_INDICE_MASCARA_H

#include "C_Filter.h"
#include "db/DBTables.h"
#include "rx/CurrEdit.h"
#include "vcl/DBGrids.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TF_Detalhe_Indice_Mascara : public TFilter {
public:
    VCL_CLASS(TF_Detalhe_Indice_Mascara, TFilter)
    explicit TF_Detalhe_Indice_Mascara(TComponent* AOwner);
    ~TF_Detalhe_Indice_Mascara() override;

    TQuery* Q_Mascara;
    TUpdateSQL* Upd_Mascara;  // holds no statement: nothing is ever written
    TDataSource* DS_Mascara;
    TDBGrid* DBGrid1;
    TPanel* Panel1;  // the test panel
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TCurrencyEdit* Edit1;
    TLabel* Label4;  // the test's result
    TPopupMenu* PopupMenu1;
    TMenuItem* Enter1;

    virtual void FormShow(TObject* Sender);
    virtual void Q_MascaraAfterScroll(TDataSet* DataSet);
    virtual void Q_MascaraAfterInsert(TDataSet* DataSet);
    virtual void Edit1Exit(TObject* Sender);
    virtual void Mostra_Resultado();
    void B_OKClick(TObject* Sender) override;
    void B_CancelaClick(TObject* Sender) override;
};

extern TF_Detalhe_Indice_Mascara* F_Detalhe_Indice_Mascara;

#endif  // TAVRO_RATES_U_DETALHE_INDICE_MASCARA_H
