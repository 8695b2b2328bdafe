/*
** C_DetailGrid2: TF_DetailGrid2, the base of the modal windows that edit one row of a query
** owned by another window (ratesplug only).
**
** The caller hands its cached-update query to one of the entry operations; the window keeps it
** as MainTable and never frees it:
**     NovoRegistro(q)      reads the user's rights, inserts a row (Novo), shows the window;
**     AlteraRegistro(q)    reads the rights, puts the current row into edit, shows the window,
**                          view-only when the update right is missing;
**     ExcluiRegistro(q)    asks, deletes the current row and applies it in a transaction;
**     ConsultaRegistro(q)  shows the window with the save and new commands off.
** After NovoRegistro and AlteraRegistro the query is in browse state (saved or cancelled).
**
** Grava posts the row and applies the query's cached updates in a transaction that it starts
** only when none is active; it commits whichever transaction is active (OnCommit runs just
** before), and on failure rolls it back, puts the row back into edit and passes the error on;
** once committed, the row is read again from the database (TQuery::RefreshRecord), so that
** what the database computes of it shows. ExcluiRegistro does the same for a deletion and
** discards every pending change on failure, the deleted row staying the current one.
**
** View-only mode (FormActivate after AlteraRegistro without the update right) records the
** enabled state of every speed button and menu item and the read-only setting of every plain
** data grid, and switches them off (B_Sair and Sair1 stay on); the next NovoRegistro gives them
** back. The states are recorded once: a second view-only use before that NovoRegistro keeps the
** states from before the first, so what comes back is what the window had before view-only
** mode. Entries beyond the 513 of SavedObjects are kept aside and given back the same way.
**
** Derived windows bind their data-aware controls to the caller's data source, set
** FirstTabField in their show handler before calling the inherited one, and call FormCreate
** first in their own create handler.
*/
#ifndef TAVRO_FRAMEWORK_C_DETAILGRID2_H
#define TAVRO_FRAMEWORK_C_DETAILGRID2_H

#include <array>
#include <string>
#include <vector>

#include "db/DBTables.h"
#include "silang/siLang.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

// What view-only mode recorded of one component (entry 0: only the window's show handler).
struct TSavedObject {
    TComponent* SavedObject = nullptr;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    TNotifyEvent OnShow;
    TNotifyEvent OnEnter;  // never written
    TNotifyEvent OnExit;   // never written
    TKeyEvent OnKeyDown;   // never written
};
using TSavedObjects = std::array<TSavedObject, 513>;

// OnCommit and OnCancel: plain procedures, not bound to an object.
using TDetailCommitProc = void (*)(bool Deleting);

// The default procedures: they do nothing.
void OnCommitPadrao(bool Deleting);
void OnCancelPadrao(bool Deleting);

class TF_DetailGrid2 : public TForm {
public:
    VCL_CLASS(TF_DetailGrid2, TForm)
    explicit TF_DetailGrid2(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TPanel* Panel_Separator_1;
    TBevel* Bevel_Panel;
    TSpeedButton* B_Novo;
    TSpeedButton* B_Grava;
    TSpeedButton* B_Sair;
    TPopupMenu* PopupMenu1;
    TMenuItem* Novo1;
    TMenuItem* Grava1;
    TMenuItem* N1;
    TMenuItem* Sair1;
    TPopupMenu* PopupMenu2;  // for the derived windows' detail grids
    TMenuItem* Adiciona1;
    TMenuItem* Modifica1;
    TMenuItem* Exclui1;
    TsiLang* siLang_F_DetailGrid2;

    TQuery* MainTable = nullptr;           // the caller's query; never freed here
    TWinControl* FirstTabField = nullptr;  // focused when the window is shown
    bool NO_Insert = false;                // the user's rights on the screen: true = forbidden
    bool NO_Update = false;
    bool NO_Delete = false;
    TDetailCommitProc OnCommit = nullptr;
    TDetailCommitProc OnCancel = nullptr;

    void NovoRegistro(TQuery*& MTable);
    void AlteraRegistro(TQuery*& MTable);
    void ExcluiRegistro(TQuery*& MTable);
    void ConsultaRegistro(TQuery*& MTable);

    virtual void Novo();
    virtual void Grava();
    void Altera();
    void Cancela();
    void ExecutaOnExit();

    virtual void B_NovoClick(TObject* Sender);
    virtual void B_GravaClick(TObject* Sender);
    virtual void B_SairClick(TObject* Sender);
    virtual void Novo1Click(TObject* Sender);
    virtual void Grava1Click(TObject* Sender);
    virtual void Sair1Click(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormClose(TObject* Sender, TCloseAction& Action);
    virtual void FormActivate(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);

private:
    void LeDireitos();
    void RestauraObjetos();
    void RegistraObjeto(const TSavedObject& saved);
    void ShowModalAndCancel();

    TSavedObjects SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    std::vector<TSavedObject> FSavedBeyond;  // recorded beyond entry 512
    bool FSomenteConsulta = false;           // view-only: from AlteraRegistro until the close
};

#endif  // TAVRO_FRAMEWORK_C_DETAILGRID2_H
