/*
** C_DetailGrid2.cpp: the record-editing window's layout, entry operations, save and deletion,
** view-only mode and its handlers.
*/
#include "C_DetailGrid2.h"

#include "C_EntryGrid2.h"
#include "C_Form5.h"
#include "C_Global_Form5.h"
#include "Direitos.h"
#include "Layout.h"
#include "QueryAvulsa.h"
#include "U_TAVRO.h"
#include "rtl/ScopeExit.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"

void OnCommitPadrao(bool /*Deleting*/) {}
void OnCancelPadrao(bool /*Deleting*/) {}

namespace {

const char* const kMsgDadosAlterados = "Dados alterados. Deseja gravar o registro?";
const char* const kMsgExcluir = "Deseja excluir registro?";

TSpeedButton* AddSpeedButton(TF_DetailGrid2* form, int left, const std::string& name, const std::string& caption,
                             const std::string& hint) {
    auto* button = PlaceControl<TSpeedButton>(form, form->ToolBar1, name, left, 0, 70, 26);
    button->SetCaption(caption);
    button->Flat = true;
    button->Hint = hint;
    button->ShowHint = true;
    return button;
}

TMenuItem* AddItem(TF_DetailGrid2* form, TPopupMenu* menu, const std::string& name, const std::string& caption,
                   const char* shortCut) {
    auto* item = new TMenuItem(form);
    item->SetName(name);
    item->Caption = caption;
    if (shortCut) item->ShortCut = TextToShortCut(shortCut);
    menu->Items()->Add(item);
    return item;
}

}  // namespace

TF_DetailGrid2::TF_DetailGrid2(TComponent* AOwner) : TForm(AOwner) {
    NameBaseWindow(this, AOwner, "F_DetailGrid2");
    SetCaption("F_DetailGrid2");
    SetBounds(0, 0, 536, 338);
    BorderStyle = bsSingle;
    BorderIcons = biSystemMenu | biMinimize;
    Position = poScreenCenter;
    KeyPreview = true;
    Font()->SetName("MS Sans Serif");
    Font()->SetSize(8);

    PlaceToolBarStrip(this, 70, 26);

    B_Novo = AddSpeedButton(this, 1, "B_Novo", "&Novo", "Grava e insere um novo registro");
    B_Novo->Font()->SetStyle(fsBold);
    B_Novo->Font()->SetColor(clNavy);
    B_Novo->OnClick = [this](TObject* Sender) { B_NovoClick(Sender); };
    B_Grava = AddSpeedButton(this, 71, "B_Grava", "&Grava", "Grava e fecha a tela");
    B_Grava->OnClick = [this](TObject* Sender) { B_GravaClick(Sender); };
    B_Sair = AddSpeedButton(this, 141, "B_Sair", "&Sair", "Fechar a tela");
    B_Sair->OnClick = [this](TObject* Sender) { B_SairClick(Sender); };

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Novo1 = AddItem(this, PopupMenu1, "Novo1", "&Novo", "Ins");
    Novo1->OnClick = [this](TObject* Sender) { Novo1Click(Sender); };
    Grava1 = AddItem(this, PopupMenu1, "Grava1", "&Grava", "Ctrl+S");
    Grava1->OnClick = [this](TObject* Sender) { Grava1Click(Sender); };
    N1 = AddItem(this, PopupMenu1, "N1", "-", nullptr);
    Sair1 = AddItem(this, PopupMenu1, "Sair1", "&Sair", "Esc");
    Sair1->OnClick = [this](TObject* Sender) { Sair1Click(Sender); };
    SetPopupMenu(PopupMenu1);

    PopupMenu2 = new TPopupMenu(this);
    PopupMenu2->SetName("PopupMenu2");
    Adiciona1 = AddItem(this, PopupMenu2, "Adiciona1", "&Adiciona", "Ins");
    Modifica1 = AddItem(this, PopupMenu2, "Modifica1", "&Modifica", "Alt+Enter");
    Exclui1 = AddItem(this, PopupMenu2, "Exclui1", "&Exclui", "Ctrl+Del");

    // Only these four captions follow the active language.
    siLang_F_DetailGrid2 = new TsiLang(this);
    siLang_F_DetailGrid2->SetName("siLang_F_DetailGrid2");
    siLang_F_DetailGrid2->AddTranslation("Novo1", siCaption, {"&Novo", "&Nuevo", "&New"});
    siLang_F_DetailGrid2->AddTranslation("Sair1", siCaption, {"&Sair", "&Salir", "E&xit"});
    siLang_F_DetailGrid2->AddTranslation("Adiciona1", siCaption, {"&Adiciona", "&Añade", "&Adds"});
    siLang_F_DetailGrid2->AddTranslation("Exclui1", siCaption, {"&Exclui", "&Borra", "&Delete"});
    siLang_F_DetailGrid2->SetLangDispatcherName("DataModule_Library.siLangDispatcher_Main");
    // A window made before the data module links itself on first use.
    if (siFindGlobalComponent("DataModule_Library.siLangDispatcher_Main")) siLang_F_DetailGrid2->Resolve();

    OnActivate = [this](TObject* Sender) { FormActivate(Sender); };
    OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnKeyPress = [this](TObject* Sender, char32_t& Key) { FormKeyPress(Sender, Key); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
}

/* ---- entry operations ---- */

void TF_DetailGrid2::LeDireitos() {
    const TDireitos direitos = LeDireitosTela();
    NO_Insert = direitos.NO_Insert;
    NO_Update = direitos.NO_Update;
    NO_Delete = direitos.NO_Delete;
}

void TF_DetailGrid2::RestauraObjetos() {
    auto restaura = [](const TSavedObject& saved) {
        if (saved.SavedClass == "TSpeedButton")
            static_cast<TSpeedButton*>(saved.SavedObject)->SetEnabled(saved.Enabled);
        else if (saved.SavedClass == "TMenuItem") static_cast<TMenuItem*>(saved.SavedObject)->Enabled = saved.Enabled;
        else if (saved.SavedClass == "TDBGrid") static_cast<TDBGrid*>(saved.SavedObject)->SetReadOnly(saved.ReadOnly);
    };
    const int recorded = std::min(SavedObjectsCount, static_cast<int>(SavedObjects.size()));
    for (int i = 0; i < recorded; ++i) {
        if (i == 0) OnShow = SavedObjects[0].OnShow;
        else restaura(SavedObjects[i]);
    }
    for (const TSavedObject& saved : FSavedBeyond) restaura(saved);
    FSavedBeyond.clear();
}

void TF_DetailGrid2::ShowModalAndCancel() {
    ScopeExit cancela([this] {
        FSomenteConsulta = false;
        if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert)) MainTable->Cancel();
    });
    ShowModal();
}

void TF_DetailGrid2::NovoRegistro(TQuery*& MTable) {
    LeDireitos();
    RestauraObjetos();
    SavedObjectsCount = 0;
    for (TSavedObject& saved : SavedObjects) saved = TSavedObject{};
    MainTable = MTable;
    SaveObjectsNow = false;
    FSomenteConsulta = false;
    B_Novo->SetEnabled(!NO_Insert);
    Novo1->Enabled = !NO_Insert;
    Novo();
    ShowModalAndCancel();
}

void TF_DetailGrid2::AlteraRegistro(TQuery*& MTable) {
    MainTable = MTable;
    LeDireitos();
    B_Novo->SetEnabled(!NO_Insert);
    Novo1->Enabled = !NO_Insert;
    if (!OnShow && SavedObjectsCount > 0) OnShow = SavedObjects[0].OnShow;
    SaveObjectsNow = NO_Update;
    FSomenteConsulta = NO_Update;
    Altera();
    ShowModalAndCancel();
}

void TF_DetailGrid2::ExcluiRegistro(TQuery*& MTable) {
    if (MessageDlg(kMsgExcluir, mtConfirmation, mbYes | mbNo) != mrYes) return;
    MainTable = MTable;
    TDatabase* database = BancoDe(MainTable);
    const TBookmark linha = MainTable->GetBookmark();  // the row the question was about
    if (!database->InTransaction()) database->StartTransaction();
    try {
        MainTable->Delete();
        MainTable->ApplyUpdates();
        OnCommit(true);
        if (database->InTransaction()) database->Commit();
    } catch (...) {
        if (database->InTransaction()) database->Rollback();
        Cancela();
        // The refused row is back: it stays the current one, so that a second deletion asks
        // about it again rather than taking the row after it.
        if (MainTable->BookmarkValid(linha)) MainTable->GotoBookmark(linha);
        throw;
    }
    MainTable->CommitUpdates();
}

void TF_DetailGrid2::ConsultaRegistro(TQuery*& MTable) {
    MainTable = MTable;
    B_Grava->SetEnabled(false);
    B_Novo->SetEnabled(false);
    Grava1->Enabled = false;
    Novo1->Enabled = false;
    ScopeExit habilita([this] {
        B_Grava->SetEnabled(true);
        B_Novo->SetEnabled(true);
        Grava1->Enabled = true;
        Novo1->Enabled = true;
    });
    ShowModal();
}

/* ---- operations on the row ---- */

void TF_DetailGrid2::Novo() { MainTable->Insert(); }

void TF_DetailGrid2::Altera() { MainTable->Edit(); }

void TF_DetailGrid2::Cancela() { MainTable->CancelUpdates(); }

void TF_DetailGrid2::Grava() {
    if (FSomenteConsulta) return;
    ExecutaOnExit();
    TDatabase* database = BancoDe(MainTable);
    if (!database->InTransaction()) database->StartTransaction();
    try {
        MainTable->Post();
        MainTable->ApplyUpdates();
        OnCommit(false);
        if (database->InTransaction()) database->Commit();
    } catch (...) {
        if (database->InTransaction()) database->Rollback();
        Altera();
        throw;
    }
    MainTable->CommitUpdates();
    // What the database computes of the row (its columns in words) is read back from it; a
    // list's row through the list's statement before any filter, so that a row the filter no
    // longer takes still shows what was saved.
    auto* lista = dynamic_cast<TF_EntryGrid2*>(MainTable->Owner());
    if (lista && lista->MainTableFiltro == MainTable && !lista->GetSQLPrincipal().empty())
        MainTable->RefreshRecord(lista->GetSQLPrincipal());
    else MainTable->RefreshRecord();
}

void TF_DetailGrid2::ExecutaOnExit() {
    auto* edit = dynamic_cast<TDBEdit*>(ActiveControl());
    if (!edit) return;
    auto handler = std::move(edit->OnExit);
    edit->OnExit = nullptr;
    ScopeExit devolve([&] {
        edit->OnExit = handler;
        if (edit->CanFocus()) SetActiveControl(edit);
    });
    // The edit writes its text into its field as it loses the focus.
    SetActiveControl(nullptr);
    // A text its field refuses keeps the focus in the edit, and the error window has shown why:
    // the save ends there, without a second report of the same text.
    if (ActiveControl() == edit) Abort();
    if (handler) handler(edit);
}

/* ---- handlers ---- */

void TF_DetailGrid2::B_NovoClick(TObject* Sender) {
    Grava();
    Novo();
    if (OnShow) OnShow(Sender);
}

void TF_DetailGrid2::B_GravaClick(TObject* /*Sender*/) {
    Grava();
    Close();
}

void TF_DetailGrid2::B_SairClick(TObject* /*Sender*/) { Close(); }

void TF_DetailGrid2::Novo1Click(TObject* /*Sender*/) { B_Novo->Click(); }

void TF_DetailGrid2::Grava1Click(TObject* /*Sender*/) { B_Grava->Click(); }

void TF_DetailGrid2::Sair1Click(TObject* /*Sender*/) { B_Sair->Click(); }

void TF_DetailGrid2::FormCreate(TObject* /*Sender*/) {
    OnCommit = OnCommitPadrao;
    OnCancel = OnCancelPadrao;
    SavedObjectsCount = 0;
}

void TF_DetailGrid2::FormShow(TObject* /*Sender*/) {
    try {
        if (FirstTabField && FirstTabField->Enabled() && FirstTabField->CanFocus()) FirstTabField->SetFocus();
    } catch (const std::exception&) {
        // A first field that cannot take the focus leaves it where it is.
    }
}

void TF_DetailGrid2::FormClose(TObject* /*Sender*/, TCloseAction& Action) {
    if (!MainTable || NO_Update || !MainTable->CachedUpdates()) return;
    // A text still being typed into the focused edit counts as a change. One that its field
    // refuses is a change too: the user is told why and may still leave without it.
    bool recusado = false;
    if (MainTable->State() == dsEdit || MainTable->State() == dsInsert) {
        try {
            MainTable->UpdateRecord();
        } catch (...) {
            Application->HandleException(this);
            recusado = true;
        }
    }
    if (!recusado && !MainTable->UpdatesPending() && !RegistroAlterado(MainTable)) return;
    switch (MessageDlg(kMsgDadosAlterados, mtConfirmation, mbYesNoCancel)) {
        case mrYes: Grava(); break;
        case mrNo: Cancela(); break;
        default: Action = caNone; break;
    }
}

void TF_DetailGrid2::RegistraObjeto(const TSavedObject& saved) {
    if (SavedObjectsCount < static_cast<int>(SavedObjects.size())) {
        SavedObjects[static_cast<std::size_t>(SavedObjectsCount)] = saved;
        ++SavedObjectsCount;
    } else {
        FSavedBeyond.push_back(saved);
    }
}

void TF_DetailGrid2::FormActivate(TObject* /*Sender*/) {
    if (!SaveObjectsNow) return;
    Show();
    // What a first view-only use recorded stays until NovoRegistro gives it back: recording
    // again would take the states it left (off, read-only) for the ones from before.
    const bool registra = SavedObjectsCount == 0;
    if (registra) {
        SavedObjects[0] = TSavedObject{};
        SavedObjects[0].OnShow = OnShow;
        SavedObjectsCount = 1;
    }
    OnShow = nullptr;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        const std::string classe = c->ClassName();
        TSavedObject saved;
        saved.SavedObject = c;
        saved.SavedClass = classe;
        if (classe == "TSpeedButton" && c != B_Sair) {
            auto* button = static_cast<TSpeedButton*>(c);
            saved.Enabled = button->Enabled();
            if (registra) RegistraObjeto(saved);
            button->SetEnabled(false);
        } else if (classe == "TMenuItem" && c != Sair1) {
            auto* item = static_cast<TMenuItem*>(c);
            saved.Enabled = item->Enabled;
            if (registra) RegistraObjeto(saved);
            item->Enabled = false;
        } else if (classe == "TDBGrid") {
            auto* grid = static_cast<TDBGrid*>(c);
            saved.ReadOnly = grid->ReadOnly();
            if (registra) RegistraObjeto(saved);
            grid->SetReadOnly(true);
        }
    }
    SaveObjectsNow = false;
}

void TF_DetailGrid2::FormKeyPress(TObject* /*Sender*/, char32_t& Key) { EnterMovesOn(this, Key); }
