/*
** C_FiltroGlobal: TF_FiltroGlobal, the filter and sort dialog of the list windows.
**
** The list window creates it for one use (owned by the application object, into
** F_FiltroGlobal), sets SQL_MAINTABLE (its base statement), the criterion MemoWhere, the extra
** condition CONDICAO_EXTRA and the ordering ListFieldOrderSelect (as comma text), and calls
** Filtro(query, Oculto). Filtro fills the field lists from the open query, saves the query's
** parameters (ParametersCount, ParametersValues: rows of value, name, data type), and either
** runs the OK step at once (Oculto) or shows itself modally. The OK step wraps the base
** statement as "SELECT * FROM ( base) X where (criterion) [AND (extra)]" plus the ordering,
** proves it by a trial run that returns no rows and hands it back in ResultCommand; a statement
** the database refuses is reported ("Erro no filtro!") and ends the step with the silent
** abort, so the modal window stays open for correction. Cancel, or the close box, gives the
** query's statement back unchanged. The caller then reads the parameters, the memo's text and
** the ordering's comma text and frees the window.
**
** The criterion is SQL that the user writes, but only ever one condition of the statement: a
** criterion whose brackets do not balance, that holds a semicolon or comment markers, or a set
** operator (UNION, INTERSECT, MINUS, EXCEPT) outside brackets is refused with the filter's
** error message before anything runs. Values asked for by the operator buttons are quoted
** (texts, patterns) or checked (numbers, dates) before they reach the criterion.
*/
#ifndef TAVRO_FRAMEWORK_C_FILTROGLOBAL_H
#define TAVRO_FRAMEWORK_C_FILTROGLOBAL_H

#include <string>

#include "db/DBTables.h"
#include "rtl/Variant.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TF_FiltroGlobal : public TForm {
public:
    VCL_CLASS(TF_FiltroGlobal, TForm)
    explicit TF_FiltroGlobal(TComponent* AOwner);
    ~TF_FiltroGlobal() override;  // empties F_FiltroGlobal when it is this window

    TPanel* Panel_ToolBar;
    TToolBar* ToolBar1;
    TToolButton* B_OK;
    TToolButton* B_Cancela;
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;  // "Critério de Seleção"
    TLabel* Label1;
    TListBox* ListFieldWhere;
    TGroupBox* GroupBox1;  // "Operadores"
    TSpeedButton* SpeedButton3;
    TSpeedButton* SpeedButton6;
    TSpeedButton* SpeedButton14;
    TSpeedButton* SpeedButton16;
    TSpeedButton* SpeedButton13;
    TSpeedButton* SpeedButton15;
    TSpeedButton* SpeedButton9;
    TSpeedButton* SpeedButton8;
    TSpeedButton* SpeedButton4;
    TSpeedButton* SpeedButton5;
    TSpeedButton* SpeedButton7;
    TSpeedButton* SpeedButton11;
    TSpeedButton* SpeedButton10;
    TSpeedButton* SpeedButton12;
    TLabel* Label2;
    TSpeedButton* SpeedButton1;  // "&Limpar"
    TSpeedButton* SpeedButton2;  // "&Restaurar"
    TMemo* MemoWhere;
    TTabSheet* TabSheet2;  // "Classificação"
    TLabel* Label3;
    TListBox* ListFieldOrder;
    TButton* B_adiciona;
    TButton* B_Remove;
    TCheckBox* ckDesc;
    TLabel* Label4;
    TListBox* ListFieldOrderSelect;
    TQuery* Query1;

    // Set by the OK step: the statement handed back.
    std::string ResultCommand;
    // The parameters of the query handed to Filtro: rows 0..ParametersCount-1, columns 0 value,
    // 1 name, 2 data type (as an integer).
    Variant ParametersValues;
    int ParametersCount = 0;
    // Set by the caller: the list's base statement, and a condition always joined to the
    // criterion.
    std::string SQL_MAINTABLE;
    std::string CONDICAO_EXTRA;

    // The comparison of the selected field with the value asked for under the caption titulo,
    // or "" (no field, no value).
    std::string Expressao(const std::string& titulo, const std::string& operador);
    // The pattern comparison of the selected field: 1 starts with, 2 contains, 3 ends with.
    std::string ExpressaoLike(int opcao);
    // Builds, proves and returns the statement; shown modally unless Oculto.
    std::string Filtro(TQuery* MainTable, bool Oculto);

    virtual void B_OKClick(TObject* Sender);
    virtual void B_adicionaClick(TObject* Sender);
    virtual void B_RemoveClick(TObject* Sender);
    virtual void ListFieldWhereDblClick(TObject* Sender);
    virtual void SpeedButton3Click(TObject* Sender);
    virtual void SpeedButton6Click(TObject* Sender);
    virtual void SpeedButton14Click(TObject* Sender);
    virtual void SpeedButton16Click(TObject* Sender);
    virtual void SpeedButton13Click(TObject* Sender);
    virtual void SpeedButton15Click(TObject* Sender);
    virtual void SpeedButton9Click(TObject* Sender);
    virtual void SpeedButton8Click(TObject* Sender);
    virtual void SpeedButton7Click(TObject* Sender);
    virtual void SpeedButton10Click(TObject* Sender);
    virtual void SpeedButton11Click(TObject* Sender);
    virtual void ListFieldOrderDblClick(TObject* Sender);
    virtual void ListFieldOrderSelectDblClick(TObject* Sender);
    virtual void SpeedButton1Click(TObject* Sender);
    virtual void SpeedButton2Click(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void SpeedButton12Click(TObject* Sender);
    virtual void SpeedButton4Click(TObject* Sender);
    virtual void SpeedButton5Click(TObject* Sender);

private:
    TQuery* MTable = nullptr;
    std::string StrWhere;

    std::string FormataValor(const std::string& valor);
    std::string AjustaOrdemDesc(const std::string& text);
    // Appends text at the end of the criterion memo's text.
    void Acrescenta(const std::string& text);
    // The field term of the selected field: a blank, its name between double quotes, a blank.
    std::string TermoCampo() const;
};

extern TF_FiltroGlobal* F_FiltroGlobal;

#endif  // TAVRO_FRAMEWORK_C_FILTROGLOBAL_H
