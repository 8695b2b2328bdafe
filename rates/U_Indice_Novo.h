/*
** U_Indice_Novo: TF_Indice_Novo, the currency list of ratesplug ("Moedas"), and its entry
** ex_indice.
**
** The list shows the currencies and indexes of TAVRO_FIN.INDICE in DBGrid1 (code, description,
** periodicity in words) through Q_Indice, a query with cached updates whose update object
** UpdateSQL1 writes the table. Creating, modifying, viewing and deleting a currency goes through
** the currency detail window F_Indice_Detalhe_Novo, which the list creates and frees, and which
** edits Q_Indice's current row in place (its controls are bound to DS_Indice).
**
** A row inserted into Q_Indice gets the highest code plus one (1 in an empty table), the
** periodicity "D" and no separate buying and selling quotations; a row without its
** international code is refused before it is posted.
**
** The entry ex_indice creates the window into the unit variable F_Indice_Novo and hands it to
** ShowRoutineForm; the variable is cleared when the window is freed. A modeless list is freed
** once the user closes it; several may be open at once, each with its own detail window.
*/
#ifndef TAVRO_RATES_U_INDICE_NOVO_H
#define TAVRO_RATES_U_INDICE_NOVO_H

#include <string>

#include "C_EntryGrid2.h"
#include "TavroPlugin.h"
#include "db/DBTables.h"
#include "vcl/DBGrids.h"

class TF_Indice_Detalhe_Novo;

class TF_Indice_Novo : public TF_EntryGrid2 {
public:
    VCL_CLASS(TF_Indice_Novo, TF_EntryGrid2)
    explicit TF_Indice_Novo(TComponent* AOwner);
    ~TF_Indice_Novo() override;

    TDBGrid* DBGrid1;
    TDataSource* DS_Indice;
    TQuery* Q_Indice;
    TUpdateSQL* UpdateSQL1;

    // Published handlers.
    void FormCreate(TObject* Sender) override;
    void FormDestroy(TObject* Sender) override;
    virtual void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    void B_PrintClick(TObject* Sender) override;
    virtual void Q_IndiceAfterInsert(TDataSet* DataSet);
    virtual void Q_IndiceBeforePost(TDataSet* DataSet);

private:
    // This list's own detail window: the unit variable names the one made last.
    TF_Indice_Detalhe_Novo* FDetalhe = nullptr;
    std::string FFalhaCriacao;  // why the create handler did not make it
    TF_Indice_Detalhe_Novo& Detalhe();
};

extern TF_Indice_Novo* F_Indice_Novo;

extern "C" {
TAVRO_PLUGIN_EXPORT void ex_indice(void* Reserved, bool Modal);
}

#endif  // TAVRO_RATES_U_INDICE_NOVO_H
