/*
** U_Indice_Novo.cpp: the currency list's layout, its query and update statements, the commands
** that go to the detail window, the new currency's defaults and check, and the entry.
*/
#include "U_Indice_Novo.h"

#include "JanelaCriada.h"
#include "Layout.h"
#include "QueryAvulsa.h"
#include "U_Indice_Detalhes_Novo.h"
#include "U_Library.h"
#include "rtl/Exceptions.h"
#include "vcl/DBCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

TF_Indice_Novo* F_Indice_Novo = nullptr;

namespace {

const char* const kSqlIndice[] = {
    "select I.*,",
    "       decode(I.tipo, 'D', 'Diario', 'S', 'Semanal', 'Q', 'Quinzenal', 'M', 'Mensal', 'A', 'Anual') "
    "tipo_descricao",
    "  from tavro_fin.indice I",
};

const char* const kSqlModifica[] = {
    "update tavro_fin.indice",
    "set",
    "  CODIGO_INDICE = :CODIGO_INDICE,",
    "  DESCRICAO = :DESCRICAO,",
    "  TIPO = :TIPO,",
    "  MASCARA = :MASCARA,",
    "  CIFRA = :CIFRA,",
    "  EXTENSO_SINGULAR = :EXTENSO_SINGULAR,",
    "  EXTENSO_PLURAL = :EXTENSO_PLURAL,",
    "  UTILIZA_COTACAO_COMPRA_VENDA = :UTILIZA_COTACAO_COMPRA_VENDA,",
    "  CODIGO_MOEDA  = :CODIGO_MOEDA",
    "where",
    "  CODIGO_INDICE = :OLD_CODIGO_INDICE",
};

const char* const kSqlInsere[] = {
    "insert into tavro_fin.indice",
    "  (CODIGO_INDICE, DESCRICAO, TIPO, MASCARA, CIFRA,",
    "   EXTENSO_SINGULAR, EXTENSO_PLURAL, UTILIZA_COTACAO_COMPRA_VENDA, CODIGO_MOEDA",
    "  )",
    "values",
    "  (:CODIGO_INDICE, :DESCRICAO, :TIPO, :MASCARA, :CIFRA,",
    "   :EXTENSO_SINGULAR, :EXTENSO_PLURAL, :UTILIZA_COTACAO_COMPRA_VENDA, :CODIGO_MOEDA",
    "  )",
};

const char* const kSqlExclui[] = {
    "delete from tavro_fin.indice",
    "where",
    "  CODIGO_INDICE = :OLD_CODIGO_INDICE",
};

}  // namespace

TF_Indice_Novo::TF_Indice_Novo(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
    SetName("F_Indice_Novo");
    SetCaption("Moedas");
    SetBounds(0, 0, 560, 400);

    Q_Indice = new TQuery(this);
    Q_Indice->SetName("Q_Indice");
    Q_Indice->SetDatabaseName(kDataBaseName);
    Q_Indice->SetCachedUpdates(true);
    Linhas(Q_Indice->SQL(), kSqlIndice);
    Q_Indice->AfterInsert = [this](TDataSet* DataSet) { Q_IndiceAfterInsert(DataSet); };
    Q_Indice->BeforePost = [this](TDataSet* DataSet) { Q_IndiceBeforePost(DataSet); };

    UpdateSQL1 = new TUpdateSQL(this);
    UpdateSQL1->SetName("UpdateSQL1");
    Linhas(UpdateSQL1->ModifySQL(), kSqlModifica);
    Linhas(UpdateSQL1->InsertSQL(), kSqlInsere);
    Linhas(UpdateSQL1->DeleteSQL(), kSqlExclui);
    Q_Indice->SetUpdateObject(UpdateSQL1);

    DS_Indice = new TDataSource(this);
    DS_Indice->SetName("DS_Indice");
    DS_Indice->SetDataSet(Q_Indice);

    DBGrid1 = PlaceControl<TDBGrid>(this, this, "DBGrid1", alClient);
    DBGrid1->SetReadOnly(true);
    DBGrid1->Options = dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect |
                       dgConfirmDelete | dgCancelOnExit | dgTitleClick | dgTitleHotTrack;
    DBGrid1->SetDataSource(DS_Indice);
    const TColunaGrade colunas[] = {
        {"CODIGO_INDICE", "Moeda", 60},
        {"DESCRICAO", "Descrição", 300},
        {"TIPO_DESCRICAO", "Tipo", 100},
    };
    PlaceColumns(DBGrid1, colunas);
    DBGrid1->OnDblClick = [this](TObject* Sender) { B_AlteraClick(Sender); };
    DBGrid1->OnTitleClick = [this](TColumn* Column) { OnCliqueTitulo(Column); };

    B_Novo->OnClick = [this](TObject* Sender) { B_NovoClick(Sender); };
    B_Print->SetEnabled(true);
    // A modeless list lives until the user closes it; a modal one is the entry's to free.
    OnClose = [this, herdado = OnClose](TObject* Sender, TCloseAction& Action) {
        if (herdado) herdado(Sender, Action);
        if (!Modal() && Action == caHide) Action = caFree;
    };
}

TF_Indice_Novo::~TF_Indice_Novo() {
    // Nothing may reach this window through the unit variable once it is gone.
    if (F_Indice_Novo == this) F_Indice_Novo = nullptr;
}

void TF_Indice_Novo::FormCreate(TObject* Sender) {
    TF_EntryGrid2::FormCreate(Sender);
    MainTable = Q_Indice;
    try {
        F_Indice_Detalhe_Novo = TComponent::Create<TF_Indice_Detalhe_Novo>(this);
    } catch (const std::exception& e) {
        FFalhaCriacao = e.what();
        throw;
    }
    FDetalhe = F_Indice_Detalhe_Novo;
}

TF_Indice_Detalhe_Novo& TF_Indice_Novo::Detalhe() {
    return rates::Criada(FDetalhe, FFalhaCriacao, "F_Indice_Detalhe_Novo");
}

void TF_Indice_Novo::FormDestroy(TObject* Sender) {
    TF_EntryGrid2::FormDestroy(Sender);
    if (FDetalhe) FDetalhe->Release();
}

void TF_Indice_Novo::B_NovoClick(TObject* /*Sender*/) { Detalhe().NovoRegistro(MainTable); }

void TF_Indice_Novo::B_AlteraClick(TObject* Sender) {
    TF_EntryGrid2::B_AlteraClick(Sender);
    Detalhe().AlteraRegistro(MainTable);
}

void TF_Indice_Novo::B_ExcluiClick(TObject* Sender) {
    TF_EntryGrid2::B_ExcluiClick(Sender);
    Detalhe().ExcluiRegistro(MainTable);
}

void TF_Indice_Novo::B_PrintClick(TObject* Sender) {
    Grid = DBGrid1;
    TF_EntryGrid2::B_PrintClick(Sender);
}

void TF_Indice_Novo::Q_IndiceAfterInsert(TDataSet* DataSet) {
    auto q = QueryAvulsa();
    q->SQL()->Add("SELECT NVL(MAX(codigo_indice),0) + 1 codigo_indice FROM Tavro_Fin.Indice ");
    q->Open();
    if (!q->IsEmpty()) DataSet->FieldByName("CODIGO_INDICE")->SetValue(q->FieldByName("codigo_indice")->Value());
    DataSet->FieldByName("TIPO")->SetAsString("D");
    DataSet->FieldByName("UTILIZA_COTACAO_COMPRA_VENDA")->SetAsInteger(0);
}

void TF_Indice_Novo::Q_IndiceBeforePost(TDataSet* DataSet) {
    TDBLookupComboBox* codigo = FDetalhe ? FDetalhe->cbCodigoInternacional : nullptr;
    const bool semValor = !codigo || codigo->KeyValue().IsNull() || codigo->KeyValue().IsEmpty();
    if (!semValor || !DataSet->FieldByName("CODIGO_MOEDA")->IsNull()) return;
    MessageDlg("Informe o Código Internacional da Moeda!", mtError, mbOK);
    if (codigo && FDetalhe->Visible() && codigo->CanFocus()) codigo->SetFocus();
    Abort();
}

extern "C" TAVRO_PLUGIN_EXPORT void ex_indice(void*, bool Modal) {
    CheckLibStarted();
    Application->CreateForm(F_Indice_Novo);
    ShowRoutineForm(F_Indice_Novo, Modal);
}
