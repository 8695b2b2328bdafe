/*
** U_Indice_Detalhes_Conta: TF_Indice_Detalhes_Conta ("Moeda Conta Contábil"), the window in
** which one row of a currency's ledger accounts per company is added or modified.
**
** It is made by the currency detail window, its owner, once that window's layout holds the
** account query's data source DS_IndiceConta: the controls bind to the owner's DS_IndiceConta
** when the window is made (an owner without one leaves them unbound). The owner then calls the
** inherited NovoRegistro, AlteraRegistro and ExcluiRegistro with its account query; the query's
** own after-insert and before-post handlers give a new row its defaults and turn the typed
** account numbers into account ids.
**
** F3 in an edit opens its search in F_PesquisaGlobal2 (companies, the active accounts of the
** last level of the row's company, histories); a chosen value goes into the field and the
** edit's exit handler runs at once. Leaving the company or history edit shows the name or
** description of the typed code; leaving an account edit shows the account's description and
** warns about an inactive account or one that is not of the last level, putting the focus back
** on the edit. The account search needs the row's company: without one it says so and puts
** the focus on the company edit.
*/
#ifndef TAVRO_RATES_U_INDICE_DETALHES_CONTA_H
#define TAVRO_RATES_U_INDICE_DETALHES_CONTA_H

#include <string>

#include "C_DetailGrid2.h"
#include "cx/cxDBLookupComboBox.h"
#include "cx/cxDBRadioGroup.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

class TF_Indice_Detalhes_Conta : public TF_DetailGrid2 {
public:
    VCL_CLASS(TF_Indice_Detalhes_Conta, TF_DetailGrid2)
    explicit TF_Indice_Detalhes_Conta(TComponent* AOwner);
    ~TF_Indice_Detalhes_Conta() override;

    TPanel* Panel1;
    TLabel* Label3;
    TDBEdit* DBEdit3;  // CODIGO_EMPRESA
    TSpeedButton* b_Empresa;
    TDBText* DBText3;  // RAZAO_SOCIAL

    TGroupBox* GroupBox1;
    TLabel* Label1;
    TDBEdit* DBEdit1;  // NR_CONTA_VPOSITIVA
    TSpeedButton* b_ContaPositiva;
    TDBText* DBText1;
    TLabel* Label2;
    TDBEdit* DBEdit2;  // NR_CONTA_VNEGATIVA
    TSpeedButton* b_ContaNegativa;
    TDBText* DBText2;
    TLabel* Label5;
    TDBEdit* edtContaAdiantaPositiva;  // NR_CONTA_APOSITIVA
    TSpeedButton* b_ContaAPositiva;
    TDBText* txtDescContaAPositiva;
    TLabel* Label6;
    TDBEdit* edtContaAdiantaNegativa;  // NR_CONTA_ANEGATIVA
    TSpeedButton* b_ContaANegativa;
    TDBText* txtDescContaANegativa;
    TLabel* Label4;
    TDBEdit* DBEdit4;  // CODIGO_HISTORICO
    TSpeedButton* SpeedButton1;
    TDBText* DBText4;
    TLabel* Label7;
    TcxDBRadioGroup* rgbVariacaoCambial;  // VARIACAO_CAMBIAL
    TLabel* Label8;
    TcxDBLookupComboBox* cbxDiasCotacao;  // DIAS_COTACAO

    TQuery* Q_Codigo;  // the quotation days D-3 to D+3
    TDataSource* DS_Codigo;

    void FormShow(TObject* Sender) override;
    virtual void b_EmpresaClick(TObject* Sender);
    virtual void b_ContaPositivaClick(TObject* Sender);
    virtual void b_ContaNegativaClick(TObject* Sender);
    virtual void b_ContaAPositivaClick(TObject* Sender);
    virtual void b_ContaANegativaClick(TObject* Sender);
    virtual void SpeedButton1Click(TObject* Sender);
    virtual void DBEdit3Exit(TObject* Sender);
    virtual void DBEdit1Exit(TObject* Sender);
    virtual void DBEdit2Exit(TObject* Sender);
    virtual void edtContaAdiantaPositivaExit(TObject* Sender);
    virtual void edtContaAdiantaNegativaExit(TObject* Sender);
    virtual void DBEdit4Exit(TObject* Sender);
    virtual void DBEdit3KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void DBEdit1KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void DBEdit2KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void edtContaAdiantaPositivaKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void edtContaAdiantaNegativaKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    virtual void DBEdit4KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

private:
    TDataSet* Conta() const;  // the row edited: the data set of DS_IndiceConta
    bool Editando() const;
    void Pesquisa(TDBEdit* edit, const std::string& sql, int campoPadrao, int operadorPadrao,
                  void (TF_Indice_Detalhes_Conta::*saida)(TObject*), TObject* Sender);
    void PesquisaConta(TDBEdit* edit, void (TF_Indice_Detalhes_Conta::*saida)(TObject*), TObject* Sender);
    bool Foca(TDBEdit* edit);
    void VerificaConta(TDBEdit* edit, const std::string& descricao);
};

extern TF_Indice_Detalhes_Conta* F_Indice_Detalhes_Conta;

#endif  // TAVRO_RATES_U_INDICE_DETALHES_CONTA_H
