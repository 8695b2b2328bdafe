/*
** U_ProcessarContabilizacaoCorrecaoCambio: the routine window of fxcorplug and its entry.
**
** TF_ProcessarContabilizacaoCorrecaoCambio picks a company, a branch choice (all branches, the
** head office or one branch) and a month and year, and runs the database procedure that posts
** the exchange-rate correction of that choice from the first day of the month. Each run first
** clears the scratch table of accounting inconsistencies; "&Processar" asks first and offers the
** list of what the run recorded, "&Inconsistências" runs without asking and always shows it.
** Neither runs while the company box shows no company, nor while the month or the year box
** holds a value outside its range.
**
** Branch keys, as the procedure receives them: 0 all branches, 1 the head office, k the branch
** whose ID_FILIAL is k - 1.
**
** The entry Ex_F_ProcessarContabilizacaoCorrecaoCambio creates the window into the unit
** variable F_ProcessarContabilizacaoCorrecaoCambio and hands it to ShowRoutineForm; the
** variable is cleared when the window is freed.
*/
#ifndef TAVRO_FXCORRECTION_U_PROCESSARCONTABILIZACAOCORRECAOCAMBIO_H
#define TAVRO_FXCORRECTION_U_PROCESSARCONTABILIZACAOCORRECAOCAMBIO_H

#include <cstdint>

#include "C_Form5.h"
#include "NumEdit.h"
#include "TavroPlugin.h"
#include "db/DBTables.h"
#include "rtl/DateTime.h"
#include "vcl/ComCtrls.h"
#include "vcl/DBCtrls.h"
#include "vcl/StdCtrls.h"

struct TDataHora {
    uint16_t Ano;
    uint16_t Mes;
    uint16_t Dia;
    uint16_t Hora;
    uint16_t Minuto;
    uint16_t Segundo;
    uint16_t Milisegundo;
};

// Splits a date-time value into its calendar date and time of day.
TDataHora DecodificaDataHora(TDateTime Value);

class TF_ProcessarContabilizacaoCorrecaoCambio : public TF_Single_Form5 {
public:
    VCL_CLASS(TF_ProcessarContabilizacaoCorrecaoCambio, TF_Single_Form5)
    explicit TF_ProcessarContabilizacaoCorrecaoCambio(TComponent* AOwner);
    ~TF_ProcessarContabilizacaoCorrecaoCambio() override;

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TDBLookupComboBox* DBLookupComboBox1;
    TDBLookupComboBox* DBLookupComboBox2;
    TNumEdit* NumEdit3;
    TNumEdit* NumEdit2;
    TToolButton* B_processar;
    TToolButton* B_inconsistencias;
    TQuery* Q_Empresa;
    TDataSource* DS_Empresa;
    TQuery* Q_Filial;
    TDataSource* DS_Filial;

    // Published handlers.
    virtual void B_processarClick(TObject* Sender);
    void FormShow(TObject* Sender) override;
    virtual void DBLookupComboBox1CloseUp(TObject* Sender);
    virtual void DBLookupComboBox1Exit(TObject* Sender);
    virtual void NumEdit3Exit(TObject* Sender);
    virtual void B_inconsistenciasClick(TObject* Sender);

private:
    bool EmpresaColigada();
    // With no company shown in the company box: the message, the focus on the box and the
    // silent abort, so that the command runs nothing.
    void ExigeEmpresa();
    // The month and year boxes checked as leaving them checks them (a tool-bar button leaves
    // the focus where it is): a value outside its range keeps the focus there and aborts.
    void ExigeMesEAno();
    // The clearing block, then the correction block of the chosen company, branch and month;
    // a failure rolls the clearing back.
    void ExecutaCorrecao();
    void Executa();
};

extern TF_ProcessarContabilizacaoCorrecaoCambio* F_ProcessarContabilizacaoCorrecaoCambio;

extern "C" {
TAVRO_PLUGIN_EXPORT void Ex_F_ProcessarContabilizacaoCorrecaoCambio(void* Reserved, bool Modal);
}

#endif  // TAVRO_FXCORRECTION_U_PROCESSARCONTABILIZACAOCORRECAOCAMBIO_H
