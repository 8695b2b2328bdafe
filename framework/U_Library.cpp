/*
** U_Library.cpp: LibInit, DBSync, ShowRoutineForm and LibExit.
*/
#include "U_Library.h"

#include <memory>
#include <type_traits>

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "U_TAVRO.h"
#include "cx/dxCore.h"
#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "silang/siLang.h"
#include "vcl/Dialogs.h"

namespace {

bool gStartFailed = false;
std::string gStartFailure;

}  // namespace

void LibStartFailed(const std::string& message) {
    gStartFailed = true;
    gStartFailure = message;
}

void CheckLibStarted() {
    if (gStartFailed) throw Exception("The library did not start: " + gStartFailure);
}

namespace {

// The windows and the data module that live as long as the library, named here only: LibInit
// makes them in this order and LibExit frees them in the same order.
template <class Fn>
void JanelasDaBiblioteca(Fn&& fn) {
    fn(F_PesquisaGlobal);
    fn(F_PesquisaGlobal2);
    fn(F_PesquisaGlobal5);
    fn(F_PesquisaGlobal5Report);
    fn(F_Erro);
    fn(DataModule_Library);
}

}  // namespace

void LibInit() {
    dxInitialize();
    JanelasDaBiblioteca([](auto*& variable) { Application->CreateForm(variable); });
    // '/' stands for the system's date separator, which stays as it is.
    FormatSettings.ShortDateFormat = "dd/mm/yyyy";
}

extern "C" void DBSync(void* /*Reserved1*/, bde_conn* Handle, void* /*Reserved2*/) {
    CheckLibStarted();
    if (!DataModule_Library) throw Exception("DBSync: the library has exited (LibExit was called)");
    if (!Handle) throw Exception("DBSync: no database handle was given");

    Application->CreateHandle();
    TF_Erro* erro = F_Erro;
    Application->OnException = [erro](TObject* Sender, Exception& E) { erro->Translate(Sender, E); };
    TDatabase* database = DataModule_Library->Database1;
    database->CloseDataSets();
    database->Close();
    database->SetHandle(Handle);

    std::string parametros;
    LeParametrosSessao(parametros);

    // The parameter list refuses a change while bound, hence the unbinding.
    database->SetHandle(nullptr);
    database->Params()->SetText(parametros);
    database->SetHandle(Handle);

    DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(
        StrToIntDef(database->Params()->Values("LANGUAGE"), 1));
}

void ShowRoutineForm(TForm* Form, bool Modal) {
    const TDateTime servidor = GetDataServidor();
    const TDateTime local = Now();
    if (!Modal) {
        Form->Show();
        return;
    }
    // Freed whatever happens in between, as the window is the call's to destroy.
    std::unique_ptr<TForm> form(Form);
    if (servidor - 0.125 > local || servidor + 0.125 < local) MessageDlg(kMsgRelogioDiferente, mtWarning, mbOK);
    else form->ShowModal();
}

extern "C" void LibExit() {
    CheckLibStarted();
    JanelasDaBiblioteca([](auto* object) {
        // The handler dies with the window it is bound to.
        if constexpr (std::is_same_v<decltype(object), TF_Erro*>) Application->OnException = nullptr;
        delete object;  // its destructor empties its unit variable
    });
    dxFinalize();
}
