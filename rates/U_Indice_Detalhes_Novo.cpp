/*
** U_Indice_Detalhes_Novo.cpp: the currency detail window's layout, its account query and the
** handlers that save first, choose the mask and resolve the typed account numbers.
*/
#include "U_Indice_Detalhes_Novo.h"

#include "JanelaCriada.h"
#include "Layout.h"
#include "QueryAvulsa.h"
#include "U_Detalhe_Indice_Mascara.h"
#include "U_Indice_Detalhes_Conta.h"
#include "U_TAVRO.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

TF_Indice_Detalhe_Novo* F_Indice_Detalhe_Novo = nullptr;

namespace {

const char* const kSqlIndiceConta[] = {
    "SELECT /*PRG# 6522*/ I.*,",
    "       E.RAZAO_SOCIAL,",
    "       CVP.CONTA NR_CONTA_VPOSITIVA,",
    "       CVP.DESCRICAO DESCRICAO_CONTA_VPOSITIVA,",
    "       CVN.CONTA NR_CONTA_VNEGATIVA,",
    "       CVN.DESCRICAO DESCRICAO_CONTA_VNEGATIVA,",
    "       CAP.CONTA NR_CONTA_APOSITIVA,",
    "       CAP.DESCRICAO DESCRICAO_CONTA_APOSITIVA,",
    "       CAN.CONTA NR_CONTA_ANEGATIVA,",
    "       CAN.DESCRICAO DESCRICAO_CONTA_ANEGATIVA,",
    "       I.ID_HISTORICO_CONTABIL,",
    "       H.CODIGO_HISTORICO,",
    "       H.DESCRICAO DESCRICAO_HISTORICO ,",
    "       DECODE(NVL(I.VARIACAO_CAMBIAL,'F'),'F','A partir do Faturamento','A partir do Embarque do Container') "
    "VARIACAO_CAMBIAL_DESC",
    "  FROM TAVRO_FIS.EMPRESA E,",
    "       TAVRO_FIS.CONTA_CONTABIL CVP,",
    "       TAVRO_FIS.CONTA_CONTABIL CVN,",
    "       TAVRO_FIS.CONTA_CONTABIL CAP, --CONTA DE ADIANTAMENTO",
    "       TAVRO_FIS.CONTA_CONTABIL CAN, --CONTA DE ADIANTAMENTO",
    "       TAVRO_FIN.INDICE_CONTA_CONTABIL I,",
    "       TAVRO_FIS.HISTORICO H",
    " WHERE CVP.CODIGO_CONTA_CONTABIL (+) = I.CONTA_VAR_MONETARIA_POSITIVA",
    "   AND CVN.CODIGO_CONTA_CONTABIL (+) = I.CONTA_VAR_MONETARIA_NEGATIVA",
    "   AND CAP.CODIGO_CONTA_CONTABIL (+) = I.CONTA_VAR_ADIANTA_POSITIVA",
    "   AND CAN.CODIGO_CONTA_CONTABIL (+) = I.CONTA_VAR_ADIANTA_NEGATIVA",
    "   AND E.CODIGO_EMPRESA              = I.CODIGO_EMPRESA",
    "   AND H.ID_HISTORICO          (+)   = I.ID_HISTORICO_CONTABIL",
    "   AND I.CODIGO_INDICE               = :CODIGO_INDICE",
};

const char* const kSqlModifica[] = {
    "update /*PRG# 6522*/ TAVRO_FIN.INDICE_CONTA_CONTABIL",
    "set",
    "  CODIGO_EMPRESA               = :CODIGO_EMPRESA,",
    "  CONTA_VAR_MONETARIA_POSITIVA = :CONTA_VAR_MONETARIA_POSITIVA,",
    "  CONTA_VAR_MONETARIA_NEGATIVA = :CONTA_VAR_MONETARIA_NEGATIVA,",
    "  CONTA_VAR_ADIANTA_POSITIVA   = :CONTA_VAR_ADIANTA_POSITIVA,",
    "  CONTA_VAR_ADIANTA_NEGATIVA   = :CONTA_VAR_ADIANTA_NEGATIVA,",
    "  ID_HISTORICO_CONTABIL        = :ID_HISTORICO_CONTABIL,",
    "  VARIACAO_CAMBIAL             = NVL(:VARIACAO_CAMBIAL,'F'),",
    "  DIAS_COTACAO                 = nvl(:DIAS_COTACAO,0)",
    "where",
    "  ID_INDICE_CONTA_CONTABIL = :OLD_ID_INDICE_CONTA_CONTABIL",
};

const char* const kSqlInsere[] = {
    "insert into /*PRG# 6522*/ TAVRO_FIN.INDICE_CONTA_CONTABIL",
    "  (ID_INDICE_CONTA_CONTABIL, CODIGO_INDICE, CODIGO_EMPRESA, ",
    "  CONTA_VAR_MONETARIA_POSITIVA,",
    "  CONTA_VAR_MONETARIA_NEGATIVA,",
    "  CONTA_VAR_ADIANTA_POSITIVA,",
    "  CONTA_VAR_ADIANTA_NEGATIVA,",
    "  ID_HISTORICO_CONTABIL,",
    "  VARIACAO_CAMBIAL,",
    "  DIAS_COTACAO",
    "  )",
    "values",
    "  (:ID_INDICE_CONTA_CONTABIL, :CODIGO_INDICE, :CODIGO_EMPRESA,",
    "   :CONTA_VAR_MONETARIA_POSITIVA,",
    "   :CONTA_VAR_MONETARIA_NEGATIVA,",
    "   :CONTA_VAR_ADIANTA_POSITIVA,",
    "   :CONTA_VAR_ADIANTA_NEGATIVA,",
    "   :ID_HISTORICO_CONTABIL,",
    "   NVL(:VARIACAO_CAMBIAL,'F'),",
    "   NVL(:DIAS_COTACAO,0)",
    "   )",
};

const char* const kSqlExclui[] = {
    "delete /*PRG# 6522*/ from TAVRO_FIN.INDICE_CONTA_CONTABIL",
    "where",
    "  ID_INDICE_CONTA_CONTABIL = :OLD_ID_INDICE_CONTA_CONTABIL",
};

const char* const kSqlCodigo[] = {
    "SELECT V.CODIGO_ISO ",
    "FROM TAVRO_FIN.V_CODIGO_MOEDA V",
};

const char* const kSqlConta[] = {
    "select /*PRG# 6522*/ c.codigo_conta_contabil, ",
    "       tavro_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) possui_filhos ",
    "  from tavro_fis.conta_contabil c ",
    " where conta = :conta and codigo_empresa = :codigo_empresa ",
};

}  // namespace

TF_Indice_Detalhe_Novo::TF_Indice_Detalhe_Novo(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Indice_Detalhe_Novo");
    SetCaption("Detalhes Moedas");
    SetBounds(0, 0, 640, 480);
    TDataSource* ds = AOwner ? dynamic_cast<TDataSource*>(AOwner->FindComponent("DS_Indice")) : nullptr;

    // The account rows of the currency; the account window binds to DS_IndiceConta.
    Q_IndiceConta = new TQuery(this);
    Q_IndiceConta->SetName("Q_IndiceConta");
    Q_IndiceConta->SetDatabaseName(kDataBaseName);
    Linhas(Q_IndiceConta->SQL(), kSqlIndiceConta);
    Q_IndiceConta->ParamByName("CODIGO_INDICE")->SetDataType(ftFloat);
    UpdIndiceConta = new TUpdateSQL(this);
    UpdIndiceConta->SetName("UpdIndiceConta");
    Linhas(UpdIndiceConta->ModifySQL(), kSqlModifica);
    Linhas(UpdIndiceConta->InsertSQL(), kSqlInsere);
    Linhas(UpdIndiceConta->DeleteSQL(), kSqlExclui);
    Q_IndiceConta->SetCachedUpdates(true);
    Q_IndiceConta->SetUpdateObject(UpdIndiceConta);
    Q_IndiceConta->AfterOpen = [this](TDataSet* d) { Q_IndiceContaAfterOpen(d); };
    Q_IndiceConta->AfterInsert = [this](TDataSet* d) { Q_IndiceContaAfterInsert(d); };
    Q_IndiceConta->BeforePost = [this](TDataSet* d) { Q_IndiceContaBeforePost(d); };
    DS_IndiceConta = new TDataSource(this);
    DS_IndiceConta->SetName("DS_IndiceConta");
    DS_IndiceConta->SetDataSet(Q_IndiceConta);

    Q_Codigo = new TQuery(this);
    Q_Codigo->SetName("Q_Codigo");
    Q_Codigo->SetDatabaseName(kDataBaseName);
    Linhas(Q_Codigo->SQL(), kSqlCodigo);
    DS_Codigo = new TDataSource(this);
    DS_Codigo->SetName("DS_Codigo");
    DS_Codigo->SetDataSet(Q_Codigo);

    // The currency's fields, in tab order, each under its label; the type to the right.
    Panel1 = PlaceControl<TPanel>(this, this, "Panel1", 0, 37, 640, 170);
    Panel1->SetAlign(alTop);
    Panel1->SetCaption("");
    const struct {
        TLabel*& label;
        const char* name;
        const char* caption;
        int left, top;
    } rotulos[] = {
        {Label1, "Label1", "Código Moeda", 8, 4},      {Label2, "Label2", "Descrição", 90, 4},
        {Label3, "Label3", "Máscara", 8, 44},          {Label4, "Label4", "Código Internacional (ISO)", 200, 44},
        {Label5, "Label5", "Cifra", 340, 44},          {Label6, "Label6", "Extenso Singular", 8, 84},
        {Label7, "Label7", "Extenso Plural", 200, 84},
    };
    for (const auto& r : rotulos) r.label = PlaceLabel(this, Panel1, r.name, r.caption, r.left, r.top);
    const struct {
        TDBEdit*& edit;
        const char* name;
        const char* field;
        int left, top, width;
    } campos[] = {
        {DBEdit1, "DBEdit1", "CODIGO_INDICE", 8, 18, 70},     {DBEdit2, "DBEdit2", "DESCRICAO", 90, 18, 300},
        {DBEdit3, "DBEdit3", "MASCARA", 8, 58, 160},          {DBEdit4, "DBEdit4", "CIFRA", 340, 58, 50},
        {DBEdit5, "DBEdit5", "EXTENSO_SINGULAR", 8, 98, 190}, {DBEdit6, "DBEdit6", "EXTENSO_PLURAL", 200, 98, 190},
    };
    for (const auto& c : campos) c.edit = PlaceDBEdit(this, Panel1, c.name, ds, c.field, c.left, c.top, c.width);
    for (TDBEdit* edit : {DBEdit3, DBEdit4, DBEdit5, DBEdit6})
        edit->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { DBEdit3KeyDown(s, k, sh); };
    b_pesquisa = PlaceSearchButton(this, Panel1, "b_pesquisa", 170, 58);
    b_pesquisa->OnClick = [this](TObject* s) { b_pesquisaClick(s); };
    cbCodigoInternacional = PlaceControl<TDBLookupComboBox>(this, Panel1, "cbCodigoInternacional", 200, 58, 100, 21);
    cbCodigoInternacional->KeyField = "CODIGO_ISO";
    cbCodigoInternacional->ListField = "CODIGO_ISO";
    cbCodigoInternacional->SetListSource(DS_Codigo);
    cbCodigoInternacional->SetDataSource(ds);
    cbCodigoInternacional->SetDataField("CODIGO_MOEDA");
    // The lookup box comes after the mask in the tab order, before the symbol.
    cbCodigoInternacional->SetTabOrder(DBEdit4->TabOrder());
    CBCotacaoCompraVenda = PlaceControl<TDBCheckBox>(this, Panel1, "CBCotacaoCompraVenda",
                                                     "Utiliza Cotação \"Compra e Venda\"", 8, 134, 250, 17);
    CBCotacaoCompraVenda->ValueChecked = "1";
    CBCotacaoCompraVenda->ValueUnchecked = "0";
    CBCotacaoCompraVenda->SetDataSource(ds);
    CBCotacaoCompraVenda->SetDataField("UTILIZA_COTACAO_COMPRA_VENDA");
    cxDBRadioGroup1 = PlaceControl<TcxDBRadioGroup>(this, Panel1, "cxDBRadioGroup1", " Tipo ", 400, 8, 230, 90);
    cxDBRadioGroup1->SetTabStop(false);
    cxDBRadioGroup1->Properties()->Columns = 2;
    for (const auto& [caption, value] : {std::pair<const char*, const char*>{"Diário", "D"},
                                         {"Semanal", "S"},
                                         {"Quinzenal", "Q"},
                                         {"Mensal", "M"},
                                         {"Anual", "A"}}) {
        TcxRadioGroupItem* item = cxDBRadioGroup1->Properties()->Items()->Add();
        item->Caption = caption;
        item->Value = value;
    }
    cxDBRadioGroup1->DataBinding()->SetDataSource(ds);
    cxDBRadioGroup1->DataBinding()->SetDataField("TIPO");

    // The accounts per company.
    GroupBox1 = PlaceControl<TGroupBox>(this, this, "GroupBox1", alClient);
    GroupBox1->SetCaption(" Contabilidade ");
    GroupBox1->Font()->SetStyle(fsBold);
    DBGrid1 = PlaceControl<TDBGrid>(this, GroupBox1, "DBGrid1", 8, 18, 520, 240);
    DBGrid1->Font()->SetStyle(0);
    DBGrid1->SetDataSource(DS_IndiceConta);
    DBGrid1->SetPopupMenu(PopupMenu2);
    DBGrid1->OnDblClick = [this](TObject* s) { b_modificaClick(s); };
    const TColunaGrade colunas[] = {
        {"CODIGO_EMPRESA", "Empresa", 50},
        {"RAZAO_SOCIAL", "Razão Social", 150, true},
        {"NR_CONTA_VPOSITIVA", "Conta Positiva", 80, false, clInfoBk},
        {"NR_CONTA_VNEGATIVA", "Conta Negativa", 80, true},
        {"CODIGO_HISTORICO", "Histórico", 60},
        {"VARIACAO_CAMBIAL_DESC", "Variação Cambial", 180},
    };
    PlaceColumns(DBGrid1, colunas);
    const struct {
        TSpeedButton*& button;
        const char* name;
        const char* caption;
        int top;
        void (TF_Indice_Detalhe_Novo::*click)(TObject*);
    } botoes[] = {
        {b_adiciona, "b_adiciona", "Ad&iciona", 18, &TF_Indice_Detalhe_Novo::b_adicionaClick},
        {b_modifica, "b_modifica", "&Modifica", 44, &TF_Indice_Detalhe_Novo::b_modificaClick},
        {b_exclui, "b_exclui", "Excl&ui", 70, &TF_Indice_Detalhe_Novo::b_excluiClick},
    };
    for (const auto& b : botoes) {
        b.button = PlaceFlatButton(this, GroupBox1, b.name, b.caption, 536, b.top, 90);
        b.button->OnClick = [this, click = b.click](TObject* s) { (this->*click)(s); };
    }
    Adiciona1->OnClick = [this](TObject* s) { Adiciona1Click(s); };
    Modifica1->OnClick = [this](TObject* s) { Modifica1Click(s); };
    Exclui1->OnClick = [this](TObject* s) { Exclui1Click(s); };

    OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

TF_Indice_Detalhe_Novo::~TF_Indice_Detalhe_Novo() {
    if (F_Indice_Detalhe_Novo == this) F_Indice_Detalhe_Novo = nullptr;
}

void TF_Indice_Detalhe_Novo::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    try {
        Application->CreateForm(F_Detalhe_Indice_Mascara);
        FMascara = F_Detalhe_Indice_Mascara;
        // The application owns the picker and may free it first, at unload.
        FreeNotification(FMascara);
        // Made once DS_IndiceConta exists: its controls bind to it.
        F_Indice_Detalhes_Conta = TComponent::Create<TF_Indice_Detalhes_Conta>(this);
        FConta = F_Indice_Detalhes_Conta;
    } catch (const std::exception& e) {
        FFalhaCriacao = e.what();
        throw;
    }
}

void TF_Indice_Detalhe_Novo::FormDestroy(TObject* /*Sender*/) {
    if (FMascara) FMascara->Release();
    if (FConta) FConta->Release();
}

void TF_Indice_Detalhe_Novo::Notification(TComponent* component, TOperation operation) {
    TF_DetailGrid2::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == FMascara) FMascara = nullptr;
    if (component == FConta) FConta = nullptr;
}

TF_Detalhe_Indice_Mascara& TF_Indice_Detalhe_Novo::Mascara() {
    return rates::Criada(FMascara, FFalhaCriacao, "F_Detalhe_Indice_Mascara");
}

TF_Indice_Detalhes_Conta& TF_Indice_Detalhe_Novo::Conta() {
    return rates::Criada(FConta, FFalhaCriacao, "F_Indice_Detalhes_Conta");
}

void TF_Indice_Detalhe_Novo::FormShow(TObject* Sender) {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
    Q_IndiceConta->Close();
    Q_IndiceConta->ParamByName("CODIGO_INDICE")->SetAsFloat(MainTable->FieldByName("CODIGO_INDICE")->AsFloat());
    Q_IndiceConta->Open();
    Q_Codigo->Close();
    Q_Codigo->Open();
}

void TF_Indice_Detalhe_Novo::Q_IndiceContaAfterOpen(TDataSet* /*DataSet*/) {
    for (const char* campo : {"NR_CONTA_VPOSITIVA", "NR_CONTA_VNEGATIVA"})
        if (auto* f = dynamic_cast<TNumericField*>(Q_IndiceConta->FieldByName(campo))) f->SetDisplayFormat(",##0");
}

void TF_Indice_Detalhe_Novo::b_pesquisaClick(TObject* /*Sender*/) {
    TF_Detalhe_Indice_Mascara& picker = Mascara();
    DBEdit3->SetFocus();
    if (picker.ShowModal() != mrOk) return;
    const std::string mascara = picker.Q_Mascara->FieldByName("MASCARA")->AsString();
    if (MainTable->State() != dsEdit && MainTable->State() != dsInsert) MainTable->Edit();
    MainTable->FieldByName("MASCARA")->SetAsString(mascara);
}

void TF_Indice_Detalhe_Novo::DBEdit3KeyDown(TObject* Sender, WORD& Key, TShiftState /*Shift*/) {
    // Also in view-only mode, where the button is disabled.
    if (Key == VK_F3) b_pesquisaClick(Sender);
}

void TF_Indice_Detalhe_Novo::Q_IndiceContaAfterInsert(TDataSet* /*DataSet*/) {
    Q_IndiceConta->FieldByName("ID_INDICE_CONTA_CONTABIL")
        ->SetAsFloat(GetProximoSequencial("TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL"));
    Q_IndiceConta->FieldByName("CODIGO_INDICE")->SetValue(MainTable->FieldByName("CODIGO_INDICE")->Value());
    Q_IndiceConta->FieldByName("VARIACAO_CAMBIAL")->SetAsString("F");
    Q_IndiceConta->FieldByName("DIAS_COTACAO")->SetAsFloat(0);
}

void TF_Indice_Detalhe_Novo::Q_IndiceContaBeforePost(TDataSet* /*DataSet*/) {
    TF_Indice_Detalhes_Conta* janela = &Conta();
    const struct {
        const char* numero;
        const char* id;
        TDBEdit* edit;
        const char* nome;
    } contas[] = {
        {"NR_CONTA_VPOSITIVA", "CONTA_VAR_MONETARIA_POSITIVA", janela->DBEdit1, "Monetária Positiva"},
        {"NR_CONTA_VNEGATIVA", "CONTA_VAR_MONETARIA_NEGATIVA", janela->DBEdit2, "Monetária Negativa"},
        {"NR_CONTA_APOSITIVA", "CONTA_VAR_ADIANTA_POSITIVA", janela->edtContaAdiantaPositiva, "Adiantamento Positiva"},
        {"NR_CONTA_ANEGATIVA", "CONTA_VAR_ADIANTA_NEGATIVA", janela->edtContaAdiantaNegativa, "Adiantamento Negativa"},
    };
    for (const auto& c : contas) {
        TField* numero = Q_IndiceConta->FieldByName(c.numero);
        // A cleared number keeps the account stored before.
        if (numero->IsNull()) continue;
        auto q = QueryAvulsa();
        Linhas(q->SQL(), kSqlConta);
        q->ParamByName("CONTA")->SetAsFloat(numero->AsFloat());
        q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(Q_IndiceConta->FieldByName("CODIGO_EMPRESA")->AsFloat());
        q->Open();
        const char* falha = q->IsEmpty()                                        ? " inválida !"
                            : q->FieldByName("POSSUI_FILHOS")->AsInteger() == 1 ? " não é do último nível !"
                                                                                : nullptr;
        if (falha) {
            MessageDlg(std::string("Conta Variação ") + c.nome + falha, mtError, mbOK);
            if (c.edit->CanFocus()) c.edit->SetFocus();
            Abort();
        }
        Q_IndiceConta->FieldByName(c.id)->SetValue(q->FieldByName("CODIGO_CONTA_CONTABIL")->Value());
    }
    TField* historico = Q_IndiceConta->FieldByName("CODIGO_HISTORICO");
    if (!historico->IsNull())
        Q_IndiceConta->FieldByName("ID_HISTORICO_CONTABIL")
            ->SetValue(GetValorCampo("Tavro_Fis.HISTORICO", "ID_HISTORICO", "CODIGO_HISTORICO", "",
                                     Variant(historico->AsFloat())));
}

void TF_Indice_Detalhe_Novo::GravaPrimeiro() {
    if (MainTable->State() != dsEdit && MainTable->State() != dsInsert) return;
    // A currency opened only to look at its accounts is not written: its copy in this window
    // may be older than what another user has saved since. A text still in the focused edit
    // counts as a change.
    if (MainTable->State() == dsEdit) {
        MainTable->UpdateRecord();
        if (!MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
    }
    Grava();
    MainTable->Edit();
}

void TF_Indice_Detalhe_Novo::b_adicionaClick(TObject* /*Sender*/) {
    TF_Indice_Detalhes_Conta& conta = Conta();  // before the currency is saved
    GravaPrimeiro();
    conta.NovoRegistro(Q_IndiceConta);
}

void TF_Indice_Detalhe_Novo::b_modificaClick(TObject* /*Sender*/) {
    TF_Indice_Detalhes_Conta& conta = Conta();
    GravaPrimeiro();
    conta.AlteraRegistro(Q_IndiceConta);
}

void TF_Indice_Detalhe_Novo::b_excluiClick(TObject* /*Sender*/) { Conta().ExcluiRegistro(Q_IndiceConta); }

void TF_Indice_Detalhe_Novo::Adiciona1Click(TObject* /*Sender*/) { b_adiciona->Click(); }

void TF_Indice_Detalhe_Novo::Modifica1Click(TObject* /*Sender*/) { b_modifica->Click(); }

void TF_Indice_Detalhe_Novo::Exclui1Click(TObject* /*Sender*/) { b_exclui->Click(); }
