/*
** C_PesquisaGlobal5: TF_PesquisaGlobal5, the pick-a-row window of C_PesquisaGlobal5 with an
** initial ordering, a ROWID column kept out of sight and out of the field choice (it still
** counts in DefaultField and ResultField), the search button on the tool bar (enabled while
** the search box holds text) and a search that finds exactly one row accepting it at once
** (F_PesquisaGlobal5, made once by LibInit).
*/
#ifndef TAVRO_FRAMEWORK_C_PESQUISAGLOBAL5_H
#define TAVRO_FRAMEWORK_C_PESQUISAGLOBAL5_H

#include <string>

#include "C_PesquisaGlobalComum.h"
#include "db/DBTables.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TF_PesquisaGlobal5 : public TForm {
public:
    VCL_CLASS(TF_PesquisaGlobal5, TForm)
    explicit TF_PesquisaGlobal5(TComponent* AOwner);
    ~TF_PesquisaGlobal5() override;  // empties F_PesquisaGlobal5 when it is this window

    TToolBar* ToolBar1;
    TToolButton* B_OK;
    TToolButton* B_Cancela;
    TToolButton* B_Localiza;
    TPanel* Panel1;
    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TEdit* Word_Search;
    TRadioButton* RadioMaiuscula;
    TRadioButton* RadioMinuscula;
    TRadioButton* RadioIdentico;
    TDBGrid* DBGrid1;
    TDataSource* DataSource1;
    TQuery* Query;
    TPopupMenu* PopupMenu1;
    TMenuItem* Pesquisar1;
    TMenuItem* N1;
    TMenuItem* OK1;
    TMenuItem* Cancela1;
    TPopupMenu* PopupMenu2;
    TMenuItem* Localizar1;

    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const std::string& OrderField);
    std::string Predicado(const std::string& operador, const std::string& valor) const;

    virtual void FormShow(TObject* Sender);
    virtual void B_LocalizaClick(TObject* Sender);
    virtual void Word_SearchChange(TObject* Sender);
    virtual void Word_SearchKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void DBGrid1DblClick(TObject* Sender);
    virtual void QueryAfterOpen(TDataSet* DataSet);
    virtual void DBGrid1TitleClick(TColumn* Column);
    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void Pesquisar1Click(TObject* Sender);
    virtual void OK1Click(TObject* Sender);
    virtual void Cancela1Click(TObject* Sender);
    virtual void Localizar1Click(TObject* Sender);

private:
    int FModo = 0;  // 1: the search box takes the focus on show, 0: the grid
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

#endif  // TAVRO_FRAMEWORK_C_PESQUISAGLOBAL5_H
