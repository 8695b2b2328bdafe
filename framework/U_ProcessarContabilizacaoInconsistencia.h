/*
** U_ProcessarContabilizacaoInconsistencia: TF_ProcessarContabilizacaoInconsistencia, the list
** and printed report of the accounting inconsistencies that the online accounting recorded in
** TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO.
**
** Made for one use by its callers (the error window, the correction routine), who go through
** ListaInconsistencias: it makes the window (the query is opened while the window is made, so a
** failure of it makes the creation fail, and there is then no window to release), reads again
** the rows held now, shows the window modally when the caller says so, and releases it in every
** case. The unit variable is emptied when the window is freed.
**
** The grid lists the rows by date and kind with the first 250 characters of the failure text
** and counts them in its footer; "&Imprime" prints the report (the print dialog first) with
** the company and period lines that FormCreate sets, and the whole failure text of each row.
*/
#ifndef TAVRO_FRAMEWORK_U_PROCESSARCONTABILIZACAOINCONSISTENCIA_H
#define TAVRO_FRAMEWORK_U_PROCESSARCONTABILIZACAOINCONSISTENCIA_H

#include <functional>
#include <string>

#include "C_Form5.h"
#include "cx/cxGrid.h"
#include "db/DBTables.h"
#include "rb/ppCtrls.h"
#include "rb/ppReport.h"

class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
public:
    VCL_CLASS(TF_ProcessarContabilizacaoInconsistencia, TF_Single_Form5)
    explicit TF_ProcessarContabilizacaoInconsistencia(TComponent* AOwner);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    TToolButton* ToolButton1;  // the divider before "&Imprime"
    TToolButton* B_Imprime;
    TQuery* Q_Inconsistencia;
    TDataSource* DS_Inconsistencia;
    TcxGrid* cxGrid1;
    TcxGridLevel* cxGrid1Level1;
    TcxGridDBTableView* cxGrid1DBTableView1;
    TcxGridDBColumn* cxGrid1DBTableView1CODIGO_EMPRESA;
    TcxGridDBColumn* cxGrid1DBTableView1DATA;
    TcxGridDBColumn* cxGrid1DBTableView1CHAVE;
    TcxGridDBColumn* cxGrid1DBTableView1ESPECIE;
    TcxGridDBColumn* cxGrid1DBTableView1DOCUMENTO;
    TcxGridDBColumn* cxGrid1DBTableView1DESCRICAO;

    TppDBPipeline* Q_Relatorio;
    TppReport* Relatorio;
    TppHeaderBand* ppHeaderBand1;
    TppDetailBand* ppDetailBand1;
    TppFooterBand* ppFooterBand1;
    TppLabel* pplbEmpresa;
    TppLabel* pplbPeriodo;

    // The company and period lines of the printed report.
    std::string sEmpresaContabil;
    std::string sPeriodoContabil;

    void FormShow(TObject* Sender) override;
    virtual void B_ImprimeClick(TObject* Sender);
    virtual void RelatorioBeforePrint(TObject* Sender);
    void FormCreate(TObject* Sender) override;

private:
    void MakeGrid();
    void MakeReport();
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

// The callers' protocol, written once. Makes F_ProcessarContabilizacaoInconsistencia; runs
// Antes when given (a failure of it frees the window at once, before it is shown, and travels
// on); closes and opens the query again; shows the window modally when Mostra, told whether
// there are no rows, says so; and releases the window however all this ends.
void ListaInconsistencias(const std::function<bool(bool Vazia)>& Mostra, const std::function<void()>& Antes = nullptr);

#endif  // TAVRO_FRAMEWORK_U_PROCESSARCONTABILIZACAOINCONSISTENCIA_H
