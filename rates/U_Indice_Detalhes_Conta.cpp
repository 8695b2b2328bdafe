/*
** U_Indice_Detalhes_Conta.cpp: the account window's layout, its searches, lookups and exit
** checks.
*/
#include "U_Indice_Detalhes_Conta.h"

#include "C_PesquisaGlobal2.h"
#include "JanelaCriada.h"
#include "Layout.h"
#include "QueryAvulsa.h"
#include "U_TAVRO.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

TF_Indice_Detalhes_Conta* F_Indice_Detalhes_Conta = nullptr;

namespace {

// The searches' statements; the account search ends with the row's company and its ordering.
const char* const kSqlEmpresa =
    "SELECT /*PRG# 6875*/ Codigo_Empresa \"Código\", Razao_Social \"Razão Social\"   FROM TAVRO_FIS.EMPRESA  WHERE Codigo_Empresa NOT IN (SELECT f.codigo_empresa_filial FROM tavro_fis.filial f                                WHERE f.codigo_empresa <> f.codigo_empresa_filial)    AND Codigo_Empresa IN (Select codigo_empresa from tavro.empresas_permitidas)  ORDER BY Razao_Social ";
const char* const kSqlConta =
    "SELECT /*PRG# 6875*/ CONTA \"Conta\", CLASSIFICACAO \"Classificação\", DESCRICAO \"Descrição\"   FROM TAVRO_FIS.CONTA_CONTABIL WHERE ATIVA = 1     AND tavro_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) = 0    AND CODIGO_EMPRESA = ";
const char* const kSqlContaOrdem = " ORDER BY CLASSIFICACAO ";
const char* const kSqlHistorico =
    "SELECT /*PRG# 6875*/ h.codigo_historico \"Código\", h.descricao \"Descrição\" FROM tavro_fis.historico h ";

const char* const kMsgContaInativa = "A conta informada não está ativa !";
const char* const kMsgContaNaoUltimoNivel = "A conta informada não é do último nível !";
const char* const kMsgInformeEmpresa = "Informe a Empresa antes de pesquisar a conta !";

// The quotation days, one select each, joined by UNION ALL lines.
const struct {
    int codigo;
    const char* descricao;
} kDias[] = {{-3, "D-3"}, {-2, "D-2"}, {-1, "D-1"}, {0, "D+0"}, {1, "D+1"}, {2, "D+2"}, {3, "D+3"}};

// The description beside a box's search button, in the room up to the right of its parent.
TDBText* PlaceDescription(TComponent* owner, TWinControl* parent, const std::string& name, TDataSource* source,
                          const std::string& field, int left, int top) {
    auto* text = PlaceDBText(owner, parent, name, source, field, left, top + 4, parent->Width() - left - 8);
    text->Font()->SetStyle(fsBold);
    text->Font()->SetColor(clNavy);
    return text;
}

}  // namespace

TF_Indice_Detalhes_Conta::TF_Indice_Detalhes_Conta(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Indice_Detalhes_Conta");
    SetCaption("Moeda Conta Contábil");
    SetBounds(0, 0, 560, 400);
    TDataSource* ds = AOwner ? dynamic_cast<TDataSource*>(AOwner->FindComponent("DS_IndiceConta")) : nullptr;

    Panel1 = PlaceControl<TPanel>(this, this, "Panel1", 0, 37, 560, 45);
    Panel1->SetAlign(alTop);
    Panel1->SetCaption("");
    Label3 = PlaceLabel(this, Panel1, "Label3", "Empresa", 8, 4);
    DBEdit3 = PlaceDBEdit(this, Panel1, "DBEdit3", ds, "CODIGO_EMPRESA", 8, 18, 60);
    b_Empresa = PlaceSearchButton(this, Panel1, "b_Empresa", 70, 18);
    DBText3 = PlaceDescription(this, Panel1, "DBText3", ds, "RAZAO_SOCIAL", 96, 18);

    GroupBox1 = PlaceControl<TGroupBox>(this, this, "GroupBox1", " Variação Monetária ", 4, 86, 548, 300);
    GroupBox1->Font()->SetStyle(fsBold);

    struct Linha {
        TLabel** label;
        const char* labelName;
        const char* caption;
        TDBEdit** edit;
        const char* editName;
        const char* field;
        TSpeedButton** button;
        const char* buttonName;
        TDBText** text;
        const char* textName;
        const char* description;
    };
    const Linha linhas[] = {
        {&Label1, "Label1", "Conta Positiva Padrão", &DBEdit1, "DBEdit1", "NR_CONTA_VPOSITIVA", &b_ContaPositiva,
         "b_ContaPositiva", &DBText1, "DBText1", "DESCRICAO_CONTA_VPOSITIVA"},
        {&Label2, "Label2", "Conta Negativa Padrão", &DBEdit2, "DBEdit2", "NR_CONTA_VNEGATIVA", &b_ContaNegativa,
         "b_ContaNegativa", &DBText2, "DBText2", "DESCRICAO_CONTA_VNEGATIVA"},
        {&Label5, "Label5", "Conta Positiva Adiantamento", &edtContaAdiantaPositiva, "edtContaAdiantaPositiva",
         "NR_CONTA_APOSITIVA", &b_ContaAPositiva, "b_ContaAPositiva", &txtDescContaAPositiva, "txtDescContaAPositiva",
         "DESCRICAO_CONTA_APOSITIVA"},
        {&Label6, "Label6", "Conta Negativa Adiantamento", &edtContaAdiantaNegativa, "edtContaAdiantaNegativa",
         "NR_CONTA_ANEGATIVA", &b_ContaANegativa, "b_ContaANegativa", &txtDescContaANegativa, "txtDescContaANegativa",
         "DESCRICAO_CONTA_ANEGATIVA"},
        {&Label4, "Label4", "Histórico", &DBEdit4, "DBEdit4", "CODIGO_HISTORICO", &SpeedButton1, "SpeedButton1",
         &DBText4, "DBText4", "DESCRICAO_HISTORICO"},
    };
    int top = 18;
    for (const Linha& l : linhas) {
        *l.label = PlaceLabel(this, GroupBox1, l.labelName, l.caption, 8, top);
        (*l.label)->Font()->SetStyle(0);
        *l.edit = PlaceDBEdit(this, GroupBox1, l.editName, ds, l.field, 8, top + 14, 90);
        (*l.edit)->Font()->SetStyle(0);
        *l.button = PlaceSearchButton(this, GroupBox1, l.buttonName, 100, top + 14);
        *l.text = PlaceDescription(this, GroupBox1, l.textName, ds, l.description, 126, top + 14);
        top += 40;
    }

    Label7 = PlaceLabel(this, GroupBox1, "Label7", "Variação Cambial", 8, top);
    Label7->Font()->SetStyle(0);
    rgbVariacaoCambial = PlaceControl<TcxDBRadioGroup>(this, GroupBox1, "rgbVariacaoCambial", 8, top + 14, 250, 60);
    rgbVariacaoCambial->SetTabStop(false);
    rgbVariacaoCambial->DataBinding()->SetDataSource(ds);
    rgbVariacaoCambial->DataBinding()->SetDataField("VARIACAO_CAMBIAL");
    for (const auto& [caption, value] : {std::pair<const char*, const char*>{"A partir do Faturamento", "F"},
                                         {"A partir do Embarque do Container", "E"}}) {
        TcxRadioGroupItem* item = rgbVariacaoCambial->Properties()->Items()->Add();
        item->Caption = caption;
        item->Value = value;
    }

    Label8 = PlaceLabel(this, GroupBox1, "Label8", "Dias Cotação", 280, top);
    Label8->Font()->SetStyle(0);
    Q_Codigo = new TQuery(this);
    Q_Codigo->SetName("Q_Codigo");
    Q_Codigo->SetDatabaseName(kDataBaseName);
    bool primeiro = true;
    for (const auto& d : kDias) {
        if (!primeiro) Q_Codigo->SQL()->Add(" UNION ALL");
        primeiro = false;
        Q_Codigo->SQL()->Add("SELECT " + std::to_string(d.codigo) + " CODIGO, '" + d.descricao + "' DESCRICAO");
        Q_Codigo->SQL()->Add("  FROM TAVRO.CONFIG_TAVRO C");
    }
    DS_Codigo = new TDataSource(this);
    DS_Codigo->SetName("DS_Codigo");
    DS_Codigo->SetDataSet(Q_Codigo);
    cbxDiasCotacao = PlaceControl<TcxDBLookupComboBox>(this, GroupBox1, "cbxDiasCotacao", 280, top + 14, 100, 21);
    cbxDiasCotacao->Font()->SetStyle(0);
    cbxDiasCotacao->DataBinding()->SetDataSource(ds);
    cbxDiasCotacao->DataBinding()->SetDataField("DIAS_COTACAO");
    cbxDiasCotacao->Properties()->KeyFieldNames = "CODIGO";
    cbxDiasCotacao->Properties()->ListColumns.Add()->FieldName = "DESCRICAO";
    cbxDiasCotacao->Properties()->ListOptions.ShowHeader = false;
    cbxDiasCotacao->Properties()->SetListSource(DS_Codigo);

    b_Empresa->OnClick = [this](TObject* s) { b_EmpresaClick(s); };
    b_ContaPositiva->OnClick = [this](TObject* s) { b_ContaPositivaClick(s); };
    b_ContaNegativa->OnClick = [this](TObject* s) { b_ContaNegativaClick(s); };
    b_ContaAPositiva->OnClick = [this](TObject* s) { b_ContaAPositivaClick(s); };
    b_ContaANegativa->OnClick = [this](TObject* s) { b_ContaANegativaClick(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    DBEdit3->OnExit = [this](TObject* s) { DBEdit3Exit(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    edtContaAdiantaPositiva->OnExit = [this](TObject* s) { edtContaAdiantaPositivaExit(s); };
    edtContaAdiantaNegativa->OnExit = [this](TObject* s) { edtContaAdiantaNegativaExit(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    DBEdit3->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBEdit3KeyDown(s, k, sh); };
    DBEdit1->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBEdit1KeyDown(s, k, sh); };
    DBEdit2->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBEdit2KeyDown(s, k, sh); };
    edtContaAdiantaPositiva->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) {
        edtContaAdiantaPositivaKeyDown(s, k, sh);
    };
    edtContaAdiantaNegativa->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) {
        edtContaAdiantaNegativaKeyDown(s, k, sh);
    };
    DBEdit4->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBEdit4KeyDown(s, k, sh); };
}

TF_Indice_Detalhes_Conta::~TF_Indice_Detalhes_Conta() {
    if (F_Indice_Detalhes_Conta == this) F_Indice_Detalhes_Conta = nullptr;
}

TDataSet* TF_Indice_Detalhes_Conta::Conta() const {
    TDataSource* ds = DBEdit3->DataSource();
    return ds ? ds->DataSet() : nullptr;
}

bool TF_Indice_Detalhes_Conta::Editando() const {
    TDataSet* conta = Conta();
    return conta && (conta->State() == dsEdit || conta->State() == dsInsert);
}

void TF_Indice_Detalhes_Conta::FormShow(TObject* Sender) {
    FirstTabField = DBEdit3;
    Q_Codigo->Close();
    Q_Codigo->Open();
    TF_DetailGrid2::FormShow(Sender);
}

/* ---- searches ---- */

// The focus to the search's box, as the search's first step. False when the box that had the
// focus kept it (its check refused what it holds): the search then does not open.
bool TF_Indice_Detalhes_Conta::Foca(TDBEdit* edit) {
    if (!edit->CanFocus()) return true;  // a hidden window: nothing to leave
    edit->SetFocus();
    return edit->Focused();
}

void TF_Indice_Detalhes_Conta::Pesquisa(TDBEdit* edit, const std::string& sql, int campoPadrao, int operadorPadrao,
                                        void (TF_Indice_Detalhes_Conta::*saida)(TObject*), TObject* Sender) {
    TDataSet* conta = Conta();
    if (!conta || !edit->Field() || !Foca(edit)) return;
    const Variant valor = F_PesquisaGlobal2->Open(sql, 1, campoPadrao, operadorPadrao, pgWordSearch);
    if (valor.IsNull()) return;
    if (conta->State() == dsBrowse) conta->Edit();
    edit->Field()->SetValue(valor);
    (this->*saida)(Sender);
}

void TF_Indice_Detalhes_Conta::PesquisaConta(TDBEdit* edit, void (TF_Indice_Detalhes_Conta::*saida)(TObject*),
                                             TObject* Sender) {
    // The box first: a company typed and not yet left is written into the row as its box is
    // left, and is the one whose accounts are listed.
    if (!Foca(edit)) return;
    // The accounts are those of the row's company: without one there is nothing to list.
    TField* empresa = DBEdit3->Field();
    if (!empresa || empresa->IsNull()) {
        MessageDlg(kMsgInformeEmpresa, mtError, mbOK);
        if (DBEdit3->CanFocus()) DBEdit3->SetFocus();
        return;
    }
    // The company is a number field: its value, never typed text, goes into the statement.
    const std::string sql = std::string(kSqlConta) + IntToStr(empresa->AsInteger()) + kSqlContaOrdem;
    Pesquisa(edit, sql, 2, 1, saida, Sender);
}

void TF_Indice_Detalhes_Conta::b_EmpresaClick(TObject* Sender) {
    Pesquisa(DBEdit3, kSqlEmpresa, 2, 3, &TF_Indice_Detalhes_Conta::DBEdit3Exit, Sender);
}

void TF_Indice_Detalhes_Conta::b_ContaPositivaClick(TObject* Sender) {
    PesquisaConta(DBEdit1, &TF_Indice_Detalhes_Conta::DBEdit1Exit, Sender);
}

void TF_Indice_Detalhes_Conta::b_ContaNegativaClick(TObject* Sender) {
    PesquisaConta(DBEdit2, &TF_Indice_Detalhes_Conta::DBEdit2Exit, Sender);
}

void TF_Indice_Detalhes_Conta::b_ContaAPositivaClick(TObject* Sender) {
    PesquisaConta(edtContaAdiantaPositiva, &TF_Indice_Detalhes_Conta::edtContaAdiantaPositivaExit, Sender);
}

void TF_Indice_Detalhes_Conta::b_ContaANegativaClick(TObject* Sender) {
    PesquisaConta(edtContaAdiantaNegativa, &TF_Indice_Detalhes_Conta::edtContaAdiantaNegativaExit, Sender);
}

void TF_Indice_Detalhes_Conta::SpeedButton1Click(TObject* Sender) {
    Pesquisa(DBEdit4, kSqlHistorico, 2, 1, &TF_Indice_Detalhes_Conta::DBEdit4Exit, Sender);
}

/* ---- lookups and checks ---- */

void TF_Indice_Detalhes_Conta::DBEdit3Exit(TObject* /*Sender*/) {
    if (!Editando()) return;
    TDataSet* conta = Conta();
    conta->FieldByName("RAZAO_SOCIAL")
        ->SetValue(GetValorCampo("Tavro_Fis.Empresa", "razao_social", "codigo_empresa", "",
                                 Variant(conta->FieldByName("CODIGO_EMPRESA")->AsFloat())));
}

void TF_Indice_Detalhes_Conta::DBEdit4Exit(TObject* /*Sender*/) {
    if (!Editando()) return;
    TDataSet* conta = Conta();
    conta->FieldByName("DESCRICAO_HISTORICO")
        ->SetValue(GetValorCampo("Tavro_Fis.HISTORICO", "DESCRICAO", "CODIGO_HISTORICO", "",
                                 Variant(conta->FieldByName("CODIGO_HISTORICO")->AsFloat())));
}

void TF_Indice_Detalhes_Conta::VerificaConta(TDBEdit* edit, const std::string& descricao) {
    if (!Editando()) return;
    TDataSet* conta = Conta();
    auto query = QueryAvulsa();
    query->SQL()->Add(
        "SELECT /*PRG# 6875*/ DESCRICAO, ATIVA, TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) "
        "POSSUI_FILHOS ");
    query->SQL()->Add("  FROM TAVRO_FIS.CONTA_CONTABIL   ");
    query->SQL()->Add(" WHERE CODIGO_EMPRESA = :EMPRESA  ");
    query->SQL()->Add("   AND CONTA = :CONTA");
    query->ParamByName("EMPRESA")->SetAsFloat(conta->FieldByName("CODIGO_EMPRESA")->AsFloat());
    query->ParamByName("CONTA")->SetAsFloat(edit->Field()->AsFloat());
    query->Open();
    if (query->IsEmpty()) {
        conta->FieldByName(descricao)->Clear();
        return;
    }
    conta->FieldByName(descricao)->SetValue(query->FieldByName("DESCRICAO")->Value());
    const char* aviso = nullptr;
    if (query->FieldByName("ATIVA")->AsInteger() != 1) aviso = kMsgContaInativa;
    else if (query->FieldByName("POSSUI_FILHOS")->AsFloat() > 0) aviso = kMsgContaNaoUltimoNivel;
    if (!aviso) return;
    MessageDlg(aviso, mtError, mbOK);
    if (edit->CanFocus()) edit->SetFocus();
}

void TF_Indice_Detalhes_Conta::DBEdit1Exit(TObject* /*Sender*/) { VerificaConta(DBEdit1, "DESCRICAO_CONTA_VPOSITIVA"); }

void TF_Indice_Detalhes_Conta::DBEdit2Exit(TObject* /*Sender*/) { VerificaConta(DBEdit2, "DESCRICAO_CONTA_VNEGATIVA"); }

void TF_Indice_Detalhes_Conta::edtContaAdiantaPositivaExit(TObject* /*Sender*/) {
    VerificaConta(edtContaAdiantaPositiva, "DESCRICAO_CONTA_APOSITIVA");
}

void TF_Indice_Detalhes_Conta::edtContaAdiantaNegativaExit(TObject* /*Sender*/) {
    VerificaConta(edtContaAdiantaNegativa, "DESCRICAO_CONTA_ANEGATIVA");
}

/* ---- F3 ---- */

void TF_Indice_Detalhes_Conta::DBEdit3KeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/) {
    if (Key == VK_F3) b_EmpresaClick(b_Empresa);
}

void TF_Indice_Detalhes_Conta::DBEdit1KeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/) {
    if (Key == VK_F3) b_ContaPositivaClick(b_ContaPositiva);
}

void TF_Indice_Detalhes_Conta::DBEdit2KeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/) {
    if (Key == VK_F3) b_ContaNegativaClick(b_ContaNegativa);
}

void TF_Indice_Detalhes_Conta::edtContaAdiantaPositivaKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/) {
    if (Key == VK_F3) b_ContaAPositivaClick(b_ContaAPositiva);
}

void TF_Indice_Detalhes_Conta::edtContaAdiantaNegativaKeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/) {
    if (Key == VK_F3) b_ContaANegativaClick(b_ContaANegativa);
}

void TF_Indice_Detalhes_Conta::DBEdit4KeyDown(TObject* /*Sender*/, WORD& Key, TShiftState /*Shift*/) {
    if (Key == VK_F3) SpeedButton1Click(SpeedButton1);
}
