/*
** U_Indice_Detalhes_Novo: TF_Indice_Detalhe_Novo ("Detalhes Moedas"), the window in which one
** currency of the currency list is created, modified or viewed, with its ledger accounts per
** company.
**
** It is made by the currency list, its owner, whose layout holds the list's data source
** DS_Indice: the currency controls bind to the owner's DS_Indice when the window is made, and
** the list hands its query Q_Indice to the inherited NovoRegistro, AlteraRegistro and
** ExcluiRegistro. The list's query gives a new currency its code and refuses one without its
** international code.
**
** The accounts of the shown currency are the rows of Q_IndiceConta, re-read at every show;
** they are added and modified in F_Indice_Detalhes_Conta, which this window owns, after the
** currency itself is saved (so that a new currency has its row first), and each is applied and
** committed by the account window's save. Before an account row is posted the typed account
** numbers become account ids of the row's company (an unknown number, or one with sub-accounts,
** ends the save with a message); a cleared number keeps the account stored before.
**
** The mask button (or F3 in the mask, symbol and name boxes) opens F_Detalhe_Indice_Mascara,
** made here through the application object and released with this window; OK there gives the
** currency the chosen mask.
*/
#ifndef TAVRO_RATES_U_INDICE_DETALHES_NOVO_H
#define TAVRO_RATES_U_INDICE_DETALHES_NOVO_H

#include <string>

#include "C_DetailGrid2.h"
#include "cx/cxDBRadioGroup.h"
#include "db/DBTables.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

class TF_Detalhe_Indice_Mascara;
class TF_Indice_Detalhes_Conta;

class TF_Indice_Detalhe_Novo : public TF_DetailGrid2 {
public:
    VCL_CLASS(TF_Indice_Detalhe_Novo, TF_DetailGrid2)
    explicit TF_Indice_Detalhe_Novo(TComponent* AOwner);
    ~TF_Indice_Detalhe_Novo() override;

    TPanel* Panel1;  // the currency's fields
    TLabel* Label1;
    TDBEdit* DBEdit1;  // CODIGO_INDICE
    TLabel* Label2;
    TDBEdit* DBEdit2;  // DESCRICAO
    TLabel* Label3;
    TDBEdit* DBEdit3;  // MASCARA
    TSpeedButton* b_pesquisa;
    TLabel* Label4;
    TDBLookupComboBox* cbCodigoInternacional;  // CODIGO_MOEDA
    TLabel* Label5;
    TDBEdit* DBEdit4;  // CIFRA
    TLabel* Label6;
    TDBEdit* DBEdit5;  // EXTENSO_SINGULAR
    TLabel* Label7;
    TDBEdit* DBEdit6;  // EXTENSO_PLURAL
    TDBCheckBox* CBCotacaoCompraVenda;
    TcxDBRadioGroup* cxDBRadioGroup1;  // TIPO

    TGroupBox* GroupBox1;  // the accounts
    TDBGrid* DBGrid1;
    TSpeedButton* b_adiciona;
    TSpeedButton* b_modifica;
    TSpeedButton* b_exclui;

    TQuery* Q_IndiceConta;
    TUpdateSQL* UpdIndiceConta;
    TDataSource* DS_IndiceConta;
    TQuery* Q_Codigo;  // the international codes
    TDataSource* DS_Codigo;

    void FormCreate(TObject* Sender) override;
    virtual void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender) override;
    virtual void Q_IndiceContaAfterOpen(TDataSet* DataSet);
    virtual void Q_IndiceContaAfterInsert(TDataSet* DataSet);
    virtual void Q_IndiceContaBeforePost(TDataSet* DataSet);
    virtual void b_pesquisaClick(TObject* Sender);
    virtual void DBEdit3KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void b_adicionaClick(TObject* Sender);
    virtual void b_modificaClick(TObject* Sender);
    virtual void b_excluiClick(TObject* Sender);
    virtual void Adiciona1Click(TObject* Sender);
    virtual void Modifica1Click(TObject* Sender);
    virtual void Exclui1Click(TObject* Sender);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    // Saves the currency being edited or inserted and puts it back into edit.
    void GravaPrimeiro();

    // This window's own mask picker and account window (the unit variables name the ones made
    // last), and why the create handler did not make them.
    TF_Detalhe_Indice_Mascara* FMascara = nullptr;
    TF_Indice_Detalhes_Conta* FConta = nullptr;
    std::string FFalhaCriacao;
    TF_Detalhe_Indice_Mascara& Mascara();
    TF_Indice_Detalhes_Conta& Conta();
};

extern TF_Indice_Detalhe_Novo* F_Indice_Detalhe_Novo;

#endif  // TAVRO_RATES_U_INDICE_DETALHES_NOVO_H
