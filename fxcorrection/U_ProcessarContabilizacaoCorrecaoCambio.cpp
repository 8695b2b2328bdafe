/*
** U_ProcessarContabilizacaoCorrecaoCambio: the correction window, its layout and its commands.
*/
#include "U_ProcessarContabilizacaoCorrecaoCambio.h"

#include <memory>

#include "Layout.h"
#include "QueryAvulsa.h"
#include "U_Library.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "U_TAVRO.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

TF_ProcessarContabilizacaoCorrecaoCambio* F_ProcessarContabilizacaoCorrecaoCambio = nullptr;

TDataHora DecodificaDataHora(TDateTime Value) {
    TDataHora result{};
    DecodeDate(Value, result.Ano, result.Mes, result.Dia);
    DecodeTime(Value, result.Hora, result.Minuto, result.Segundo, result.Milisegundo);
    return result;
}

TF_ProcessarContabilizacaoCorrecaoCambio::TF_ProcessarContabilizacaoCorrecaoCambio(TComponent* AOwner)
    : TF_Single_Form5(AOwner) {
    SetName("F_ProcessarContabilizacaoCorrecaoCambio");
    SetCaption("Processar Correção Câmbio");
    SetBounds(0, 0, 400, 190);

    Q_Empresa = new TQuery(this);
    Q_Empresa->SetName("Q_Empresa");
    Q_Empresa->SetDatabaseName(kDataBaseName);
    for (
        const char* line : {
            "SELECT/*PRG# 8630*/ * FROM(",
            "SELECT CODIGO_EMPRESA,",
            "RAZAO_SOCIAL,",
            "to_char(CODIGO_EMPRESA,'00') || '-' || RAZAO_SOCIAL EMPRESA,",
            "CGC,",
            "INSCRICAO_ESTADUAL",
            "FROM TAVRO_FIS.EMPRESA",
            "WHERE CODIGO_EMPRESA NOT IN (",
            "SELECT CODIGO_EMPRESA_FILIAL FROM TAVRO_FIS.FILIAL WHERE CODIGO_EMPRESA <> CODIGO_EMPRESA_FILIAL AND COLIGADA = 0)",
            "ORDER BY RAZAO_SOCIAL",
            ")",
            "WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TAVRO.EMPRESAS_PERMITIDAS)",
        })
        Q_Empresa->SQL()->Add(line);
    DS_Empresa = new TDataSource(this);
    DS_Empresa->SetName("DS_Empresa");
    DS_Empresa->SetDataSet(Q_Empresa);

    Q_Filial = new TQuery(this);
    Q_Filial->SetName("Q_Filial");
    Q_Filial->SetDatabaseName(kDataBaseName);
    for (const char* line : {
             "SELECT /*PRG# 8630*/ * FROM (",
             "SELECT (F.ID_FILIAL + 1) ID_FILIAL,",
             "F.CODIGO_EMPRESA,",
             "F.CODIGO_EMPRESA_FILIAL,",
             "F.CODIGO_FILIAL,",
             "'('||TO_CHAR(F.CODIGO_FILIAL,'09')||') '||E.RAZAO_SOCIAL RAZAO_SOCIAL,",
             "0 ordenar",
             "FROM TAVRO_FIS.FILIAL F,",
             "TAVRO_FIS.EMPRESA E",
             "WHERE (F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA)",
             "AND (F.CODIGO_EMPRESA_FILIAL = DECODE(:CODIGO_EMPRESA,0,F.CODIGO_EMPRESA,:CODIGO_EMPRESA))",
             "AND F.CODIGO_EMPRESA_FILIAL IN (SELECT CODIGO_EMPRESA FROM TAVRO.EMPRESAS_PERMITIDAS)",
             "AND COLIGADA = 1",
             "union all",
             "SELECT (F.ID_FILIAL + 1) ID_FILIAL,",
             "F.CODIGO_EMPRESA,",
             "F.CODIGO_EMPRESA_FILIAL,",
             "F.CODIGO_FILIAL,",
             "'('||TO_CHAR(F.CODIGO_FILIAL,'09')||') '||E.RAZAO_SOCIAL RAZAO_SOCIAL,",
             "1 ordenar",
             "FROM TAVRO_FIS.FILIAL F,",
             "TAVRO_FIS.EMPRESA E",
             "WHERE (F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA)",
             "AND (F.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA,0,F.CODIGO_EMPRESA,:CODIGO_EMPRESA))",
             "AND F.CODIGO_EMPRESA_FILIAL IN (SELECT CODIGO_EMPRESA FROM TAVRO.EMPRESAS_PERMITIDAS)",
             "AND COLIGADA = 0",
             "UNION ALL",
             "SELECT (1),(1),(1),(1), '<Matriz>', 1 FROM DUAL",
             "UNION ALL",
             "SELECT (0),(0),(0),(0), '<Todos>', 1 FROM DUAL",
             "",
             ")",
             "ORDER BY ordenar,RAZAO_SOCIAL",
         })
        Q_Filial->SQL()->Add(line);
    Q_Filial->ParamByName("CODIGO_EMPRESA")->SetDataType(ftFloat);
    DS_Filial = new TDataSource(this);
    DS_Filial->SetName("DS_Filial");
    DS_Filial->SetDataSet(Q_Filial);

    const struct {
        TLabel*& label;
        const char* name;
        const char* caption;
        int left, top;
    } rotulos[] = {
        {Label1, "Label1", "Empresa", 16, 59},
        {Label2, "Label2", "Filial", 16, 87},
        {Label3, "Label3", "Mês", 16, 115},
        {Label4, "Label4", "Ano", 120, 115},
    };
    for (const auto& r : rotulos) r.label = PlaceLabel(this, this, r.name, r.caption, r.left, r.top);

    DBLookupComboBox1 = PlaceControl<TDBLookupComboBox>(this, this, "DBLookupComboBox1", 64, 56, 310, 21);
    DBLookupComboBox1->KeyField = "CODIGO_EMPRESA";
    DBLookupComboBox1->ListField = "EMPRESA";
    DBLookupComboBox1->SetListSource(DS_Empresa);
    DBLookupComboBox1->OnCloseUp = [this](TObject* sender) { DBLookupComboBox1CloseUp(sender); };
    DBLookupComboBox1->OnExit = [this](TObject* sender) { DBLookupComboBox1Exit(sender); };

    DBLookupComboBox2 = PlaceControl<TDBLookupComboBox>(this, this, "DBLookupComboBox2", 64, 84, 310, 21);
    DBLookupComboBox2->KeyField = "ID_FILIAL";
    DBLookupComboBox2->ListField = "RAZAO_SOCIAL";
    DBLookupComboBox2->SetListSource(DS_Filial);

    NumEdit3 = PlaceControl<TNumEdit>(this, this, "NumEdit3", 64, 112, 41, 21);
    NumEdit3->SetAlignment(taCenter);
    NumEdit3->SetDecimals(0);
    NumEdit3->SetMaxLength(2);
    NumEdit3->SetMinValue(1);
    NumEdit3->SetMaxValue(12);
    NumEdit3->SetShowSeparator(true);
    NumEdit3->OnExit = [this](TObject* sender) { NumEdit3Exit(sender); };

    NumEdit2 = PlaceControl<TNumEdit>(this, this, "NumEdit2", 148, 112, 57, 21);
    NumEdit2->SetAlignment(taCenter);
    NumEdit2->SetDecimals(0);
    NumEdit2->SetMaxLength(4);
    NumEdit2->SetMinValue(1980);
    NumEdit2->SetMaxValue(9999);
    NumEdit2->SetShowSeparator(true);

    // Tool-bar buttons take no focus: a click leaves the focused box in its editing.
    B_processar = AddToolButton("B_processar", "&Processar", "");
    B_processar->OnClick = [this](TObject* sender) { B_processarClick(sender); };
    B_inconsistencias = AddToolButton("B_inconsistencias", "&Inconsistências", "");
    B_inconsistencias->OnClick = [this](TObject* sender) { B_inconsistenciasClick(sender); };
}

TF_ProcessarContabilizacaoCorrecaoCambio::~TF_ProcessarContabilizacaoCorrecaoCambio() {
    // Nothing may reach this window through the unit variable once it is gone.
    if (F_ProcessarContabilizacaoCorrecaoCambio == this) F_ProcessarContabilizacaoCorrecaoCambio = nullptr;
}

void TF_ProcessarContabilizacaoCorrecaoCambio::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    Q_Empresa->Open();
    DBLookupComboBox1->SetKeyValue(GetEmpresaAtual());
    DBLookupComboBox2->SetKeyValue(Variant(0));
    const TDataHora hoje = DecodificaDataHora(Date());
    NumEdit3->SetValue(hoje.Mes);
    NumEdit2->SetValue(hoje.Ano);
}

bool TF_ProcessarContabilizacaoCorrecaoCambio::EmpresaColigada() {
    auto query = QueryAvulsa();
    query->SQL()->Add(" select /*PRG# 8630*/ 1 from tavro_fis.filial ");
    query->SQL()->Add("  where codigo_empresa_filial = :codigo_empresa ");
    query->SQL()->Add("    and coligada = 1 ");
    query->ParamByName("codigo_empresa")->SetDataType(ftFloat);
    query->ParamByName("codigo_empresa")->SetAsFloat(Q_Empresa->FieldByName("codigo_empresa")->AsFloat());
    query->Open();
    return !query->IsEmpty();
}

void TF_ProcessarContabilizacaoCorrecaoCambio::DBLookupComboBox1CloseUp(TObject*) {
    Q_Filial->Close();
    Q_Filial->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Q_Empresa->FieldByName("CODIGO_EMPRESA")->AsFloat());
    Q_Filial->Open();
    Q_Filial->First();
    if (EmpresaColigada()) {
        DBLookupComboBox2->SetEnabled(false);
        DBLookupComboBox2->SetColor(clInactiveBorder);
        DBLookupComboBox2->SetKeyValue(Q_Filial->FieldByName("id_filial")->Value());
    } else {
        DBLookupComboBox2->SetEnabled(true);
        DBLookupComboBox2->SetColor(clWindow);
        DBLookupComboBox2->SetKeyValue(Variant(0));
    }
}

void TF_ProcessarContabilizacaoCorrecaoCambio::DBLookupComboBox1Exit(TObject* Sender) {
    DBLookupComboBox1CloseUp(Sender);
}

void TF_ProcessarContabilizacaoCorrecaoCambio::NumEdit3Exit(TObject*) {
    if (NumEdit3->Value() < 1 || NumEdit3->Value() > 12) {
        MessageDlg("Atenção, o mês deve ser entre 1 e 12!", mtInformation, mbOK);
        NumEdit3->SetFocus();
    }
}

void TF_ProcessarContabilizacaoCorrecaoCambio::ExecutaCorrecao() {
    // The run commits its clearing with its own work. A run that fails (refused by the online
    // accounting, a date that does not read) takes its clearing back with it: nothing of it stays
    // pending, holding the file's one write lock, once the command has ended. Work that was
    // pending before the command is not this command's to undo.
    TDatabase* database = BancoDe(Q_Empresa);
    const bool pendente = database->InTransaction() || bde_has_pending_changes(database->Handle());
    try {
        Executa();
    } catch (...) {
        // The run's own failure is the one reported, also should the rollback fail.
        if (!pendente) bde_rollback(database->Handle());
        throw;
    }
}

void TF_ProcessarContabilizacaoCorrecaoCambio::Executa() {
    {
        auto limpa = QueryAvulsa();
        limpa->SQL()->Add("BEGIN ");
        limpa->SQL()->Add(" DELETE /*PRG# 8630*/ FROM tavro_fis.inconsistencia_contabilizacao; ");
        limpa->SQL()->Add("END; ");
        limpa->ExecSQL();
    }
    auto correcao = QueryAvulsa();
    correcao->SQL()->Add("BEGIN ");
    correcao->SQL()->Add(
        " tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(:codigo_empresa, :id_filial, :data_inicial); ");
    correcao->SQL()->Add(" commit; ");
    correcao->SQL()->Add("END; ");
    correcao->ParamByName("codigo_empresa")->SetDataType(ftFloat);
    correcao->ParamByName("codigo_empresa")->SetAsFloat(Q_Empresa->FieldByName("codigo_empresa")->AsFloat());
    correcao->ParamByName("id_filial")->SetDataType(ftFloat);
    correcao->ParamByName("id_filial")->SetAsFloat(DBLookupComboBox2->KeyValue().AsFloat());
    correcao->ParamByName("data_inicial")->SetDataType(ftDate);
    correcao->ParamByName("data_inicial")
        ->SetAsDate(
            StrToDate("01/" + FloatToStr((double)NumEdit3->Value()) + "/" + FloatToStr((double)NumEdit2->Value())));
    correcao->ExecSQL();
}

void TF_ProcessarContabilizacaoCorrecaoCambio::ExigeEmpresa() {
    // A key that no row of the list has (the session's company may be a branch that the list
    // leaves out) shows nothing, and the list's current row is then no company of the user's.
    if (!DBLookupComboBox1->DisplayValue().empty()) return;
    MessageDlg("É necessário informar a Empresa!", mtError, mbOK);
    DBLookupComboBox1->SetFocus();
    Abort();
}

void TF_ProcessarContabilizacaoCorrecaoCambio::ExigeMesEAno() {
    if (!NumEdit3->CheckRange() || !NumEdit2->CheckRange()) Abort();
}

void TF_ProcessarContabilizacaoCorrecaoCambio::B_processarClick(TObject*) {
    ExigeMesEAno();
    ExigeEmpresa();
    if (MessageDlg("Confirma o Processamento de Correção de Câmbio ?", mtInformation, mbYes | mbNo) != mrYes) return;
    ExecutaCorrecao();
    ListaInconsistencias([](bool vazia) {
        return !vazia &&
               MessageDlg(
                   "Algumas informações não foram geradas devido a existência de inconsitências, deseja visualizá-las ?",
                   mtInformation, mbYes | mbNo) == mrYes;
    });
    MessageDlg("Processamento concluído !", mtInformation, mbOK);
}

void TF_ProcessarContabilizacaoCorrecaoCambio::B_inconsistenciasClick(TObject*) {
    ExigeMesEAno();
    ExigeEmpresa();
    if (Q_Filial->IsEmpty()) {
        MessageDlg("É necessário informar a Filial!", mtError, mbOK);
        DBLookupComboBox1->SetFocus();
        Abort();
    }
    // The run commits itself, so no transaction of this command's own is kept around it: a
    // failed run leaves the database as "&Processar" leaves it. The list shows what this run
    // recorded, not what the clearing has just deleted.
    ListaInconsistencias([](bool) { return true; }, [this] { ExecutaCorrecao(); });
}

extern "C" TAVRO_PLUGIN_EXPORT void Ex_F_ProcessarContabilizacaoCorrecaoCambio(void*, bool Modal) {
    CheckLibStarted();
    Application->CreateForm(F_ProcessarContabilizacaoCorrecaoCambio);
    ShowRoutineForm(F_ProcessarContabilizacaoCorrecaoCambio, Modal);
}
