/*
** U_Erro.cpp: the error window's layout, Translate and the copy of the technical details.
*/
#include "U_Erro.h"

#include <memory>

#include "Layout.h"
#include "QueryAvulsa.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "db/DBTables.h"
#include "rtl/Classes.h"
#include "rtl/ScopeExit.h"
#include "vcl/Clipbrd.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::~TF_Erro() {
    if (F_Erro == this) F_Erro = nullptr;
}

TF_Erro::TF_Erro(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Erro");
    SetCaption("Mensagem");
    SetBounds(0, 0, 420, 230);
    BorderStyle = bsNone;
    BorderIcons = 0;
    Position = poScreenCenter;
    SetColor(clWhite);

    Image1 = PlaceControl<TImage>(this, this, "Image1", alClient);
    Image1->Stretch = true;

    Image2 = PlaceControl<TImage>(this, this, "Image2", 16, 12, 32, 32);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Copiarinformaestcnicas1 = new TMenuItem(this);
    Copiarinformaestcnicas1->SetName("Copiarinformaestcnicas1");
    Copiarinformaestcnicas1->Caption = "Copiar informações técnicas";
    Copiarinformaestcnicas1->OnClick = [this](TObject* Sender) { Copiarinformaestcnicas1Click(Sender); };
    PopupMenu1->Items()->Add(Copiarinformaestcnicas1);
    Fechar1 = new TMenuItem(this);
    Fechar1->SetName("Fechar1");
    Fechar1->Caption = "Fechar";
    Fechar1->ShortCut = TextToShortCut("Enter");
    Fechar1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };
    PopupMenu1->Items()->Add(Fechar1);

    Memo1 = PlaceControl<TMemo>(this, this, "Memo1", 16, 52, 388, 120);
    Memo1->SetReadOnly(true);
    Memo1->BorderStyle = bsNone;
    Memo1->SetColor(clWhite);
    Memo1->Font()->SetColor(clNavy);
    Memo1->SetPopupMenu(PopupMenu1);
    Memo1->SetTabOrder(0);

    SpeedButton1 = PlaceControl<TSpeedButton>(this, this, "SpeedButton1", "&OK", 172, 186, 75, 25);
    SpeedButton1->Flat = true;
    SpeedButton1->Font()->SetStyle(fsBold);
    SpeedButton1->Font()->SetColor(clNavy);
    SpeedButton1->Cursor = crHandPoint;
    SpeedButton1->OnClick = [this](TObject* Sender) { SpeedButton1Click(Sender); };

    SetActiveControl(Memo1);
}

void TF_Erro::SpeedButton1Click(TObject* /*Sender*/) { SetModalResult(mrOk); }

void TF_Erro::Translate(TObject* /*Sender*/, Exception& E) {
    // A copy: the handler's own statements must not touch the error it reports.
    const std::string message = E.Message;
    if (message.find(kMarcaContabilOnline) != std::string::npos) {
        try {
            ListInconsistencies();
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& failure) {
            ShowRaw(message, failure.what());
        }
        return;
    }
    sMensagemTecnica = message;
    try {
        ShowMessageOf(message);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& failure) {
        ShowRaw(message, failure.what());
        return;
    }
    ShowModal();
}

void TF_Erro::ShowMessageOf(const std::string& message) {
    auto query = QueryAvulsa();
    query->SQL()->Add("select tavro.pkg_erro.mensagem_erro(:1) mensagem from dual");
    query->ParamByName("1")->SetAsString(message);
    query->Open();
    Memo1->SetText(query->FieldByName("mensagem")->AsString());
}

namespace {

// A block run on its own query on the library's database, freed right after.
void RunBlock(const std::string& block) {
    auto query = QueryAvulsa();
    query->SQL()->Add(block);
    query->ExecSQL();
}

}  // namespace

void TF_Erro::ListInconsistencies() {
    // What the blocks below write is the window's own and gone again at its end: unless work was
    // pending before, it is rolled back, so that no write lock stays held once the window is done.
    TDatabase* database = Session->OpenDatabase(kDataBaseName);
    const bool pendente = database->InTransaction() || bde_has_pending_changes(database->Handle());
    ScopeExit termina([&] {
        if (!pendente) bde_rollback(database->Handle());
    });
    RunBlock(std::string("BEGIN") + "  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;");
    // The window is released and the table cleared whatever happens while it lists them; the
    // first failure is the one reported.
    std::exception_ptr failure;
    try {
        ListaInconsistencias([](bool vazia) { return !vazia; });
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        RunBlock(std::string("BEGIN") + "  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
                 "  DELETE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;");
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

void TF_Erro::ShowRaw(const std::string& message, const std::string& failure) {
    sMensagemTecnica = message + "\r\n" + failure;
    Memo1->SetText(message);
    ShowModal();
}

void TF_Erro::Copiarinformaestcnicas1Click(TObject* /*Sender*/) {
    TStringList lista;
    lista.Add("****** Mensagem Exibida ******");
    lista.Add(Memo1->Text());
    lista.Add("");
    lista.Add("****** Mensagem Técnica ******");
    lista.Add(sMensagemTecnica);
    Clipboard()->SetAsText(lista.Text());
}
