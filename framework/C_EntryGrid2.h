/*
** C_EntryGrid2: TF_EntryGrid2, the base of the windows that list the rows of one query
** (ratesplug only).
**
** A derived list sets MainTable in its create handler (after the inherited FormCreate), binds
** B_Novo and its own B_AlteraClick and B_ExcluiClick to its record-editing window, enables
** B_Print and sets Grid (or cxGridTV or cxGridBandTV) in its print handler before calling the
** inherited one, and binds its grid's title click to OnCliqueTitulo.
**
** When shown the window reads the user's rights on the current screen (NO_Insert, NO_Update,
** NO_Delete: True = forbidden): without the insert or delete right the new or delete command is
** off; without the update right the modify button reads "&Visualiza" and still opens rows, which
** the record-editing window then shows view-only. Then MainTable opens.
**
** The filter window (B_FiltroClick, AplicaFiltro) and a title click (OnCliqueTitulo) rewrite the
** statement of MainTableFiltro, wrapping the statement it had when the window was shown
** (SQL_INICIAL_Filtro). A rewritten statement that fails to open leaves the query on the
** statement it had before, reopened, and the remembered criterion, order and extra condition as
** they were; the error then goes on to the application's handler.
*/
#ifndef TAVRO_FRAMEWORK_C_ENTRYGRID2_H
#define TAVRO_FRAMEWORK_C_ENTRYGRID2_H

#include <string>

#include "C_Global_Form5.h"
#include "cx/cxGrid.h"
#include "db/DBTables.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

class TcxGridDBBandedTableView;

class TF_EntryGrid2 : public TForm {
public:
    VCL_CLASS(TF_EntryGrid2, TForm)
    explicit TF_EntryGrid2(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TPanel* Panel_Separator_1;
    TBevel* Bevel_Panel;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Altera;
    TSpeedButton* B_Exclui;
    TToolButton* ToolButton5;
    TSpeedButton* B_Filtro;
    TSpeedButton* B_Print;
    TToolButton* ToolButton6;
    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Altera1;
    TMenuItem* Exclui1;
    TMenuItem* N1;
    TMenuItem* Filtro1;
    TMenuItem* Imprime1;
    TMenuItem* N2;
    TMenuItem* Sair1;
    TMenuItem* N3;
    TMenuItem* Permisses1;

    std::string SQL_INICIAL_Filtro;      // MainTableFiltro's statement when the window was shown
    std::string ULTIMO_CRITERIO_Filtro;  // criterion of the last filter that changed the list
    std::string ULTIMO_ORDER_BY_Filtro;  // the last filter's order (comma text) or sorted column
    std::string ULTIMA_CONDICAO_EXTRA;   // extra condition of the last AplicaFiltro that changed it
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    TQuery* MainTableFiltro = nullptr;  // the query the filter rewrites; MainTable unless set
    TDBGrid* Grid = nullptr;            // what B_PrintClick lists, the first of the three set
    TcxGridDBTableView* cxGridTV = nullptr;
    TcxGridDBBandedTableView* cxGridBandTV = nullptr;
    TQuery* MainTable = nullptr;  // the list's query, the derived window's

    void SetMaintableFiltro(TQuery* Query);
    std::string GetCriterioFiltro() const;
    std::string GetSQLPrincipal() const;
    // The remembered filter joined with Condicao, built and proved without showing the filter
    // window; a refused statement is reported by the filter window and changes nothing.
    void AplicaFiltro(const std::string& Condicao);
    // Reads MainTable's current row again, found by the key column pChaveUnica (a column name of
    // the calling code's), into the query's cache; nothing is written. No row: nothing changes.
    void AtualizaValueFields(const std::string& pChaveUnica);

    // Published handlers.
    virtual void B_SairClick(TObject* Sender);
    virtual void B_PrintClick(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void Altera1Click(TObject* Sender);
    virtual void Exclui1Click(TObject* Sender);
    virtual void Filtro1Click(TObject* Sender);
    virtual void Imprime1Click(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void B_FiltroClick(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
    virtual void B_AlteraClick(TObject* Sender);
    virtual void B_ExcluiClick(TObject* Sender);
    virtual void OnCliqueTitulo(TColumn* Column);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);

private:
    // The filter window's run: hidden with an extra condition (AplicaFiltro) or shown.
    void Filtra(bool Oculto, const std::string& Condicao);
};

namespace entrygrid {

// Offset of the last "/* Clausula ORDER BY */" comment of the statement that stands outside
// its text literals, quoted names and other comments; std::string::npos when none.
std::string::size_type MarcaOrderBy(const std::string& sql);

}  // namespace entrygrid

#endif  // TAVRO_FRAMEWORK_C_ENTRYGRID2_H
