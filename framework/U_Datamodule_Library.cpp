/*
** U_Datamodule_Library.cpp: the data module's layout, its create and connect handlers and
** SetEmpresa.
*/
#include "U_Datamodule_Library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "QueryAvulsa.h"
#include "rtl/SettingsFile.h"
#include "rtl/SysUtils.h"

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(TComponent* AOwner) : TDataModule(AOwner) {
    SetName("DataModule_Library");

    siLangDispatcher_Main = new TsiLangDispatcher(this);
    siLangDispatcher_Main->SetName("siLangDispatcher_Main");
    siLangDispatcher_Main->SetNumOfLanguages(3);
    siLangDispatcher_Main->LangNames()->SetText("Portuguese\nSpanish\nEnglish");
    siLangDispatcher_Main->SetActiveLanguage(1);

    Database1 = new TDatabase(this);
    Database1->SetName("Database1");
    Database1->SetDatabaseName(kDataBaseName);
    Database1->SetDriverName("ORACLE");
    Database1->SetLoginPrompt(false);
    Database1->SetSessionName("Default");
    Database1->AfterConnect = [this](TObject* Sender) { Database1AfterConnect(Sender); };

    cxLocalizer = new TcxLocalizer(this);
    cxLocalizer->SetName("cxLocalizer");

    OnCreate = [this](TObject* Sender) { DataModuleCreate(Sender); };
}

TDataModule_Library::~TDataModule_Library() {
    if (DataModule_Library == this) DataModule_Library = nullptr;
}

std::string HostProgramFolder() {
    // A program's path is mostly short: it is read into a small buffer, and again into the
    // largest one only when it fills the small one.
    std::string path(256, '\0');
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n >= static_cast<ssize_t>(path.size()) - 1) {
        path.assign(4096, '\0');
        n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    }
    if (n <= 0) return "./";
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void TDataModule_Library::DataModuleCreate(TObject* /*Sender*/) {
    const std::string path = HostProgramFolder() + kTranslationFileName;
    if (::access(path.c_str(), F_OK) != 0) return;
    try {
        cxLocalizer->LoadFromFile(path);
        // The pack counts languages from 0 and brings an index beyond the last one down to it.
        cxLocalizer->SetLanguageIndex(1);
        cxLocalizer->SetActive(true);
    } catch (...) {
        // The data module and the library start go on; the localizer stays inactive.
        Application->HandleException(this);
    }
}

namespace {

bool ValidRolePassword(const std::string& p) {
    if (p.size() != 29) return false;
    for (char c : p) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// The setting from the environment or the settings file (the reader and its rule are the run-time
// library's, shared with the server side); the file's faults in the library's words.
std::string ReadRolePassword(const std::string& path) {
    static constexpr TSettingFaultTexts kFaults{
        "O arquivo de configurações {path} é um link simbólico: ele não é lido.",
        "O arquivo de configurações {path} não é um arquivo comum: ele não é lido.",
        "O arquivo de configurações {path} guarda uma senha, mas outros podem lê-lo ou gravá-lo (modo {mode}): ele só "
        "é lido quando apenas o dono puder lê-lo e gravá-lo (chmod 600).",
        "Não foi possível ler o arquivo de configurações {path}: {reason}."};
    const TSettingValue setting = ReadSecretSetting(kRolePasswordSetting, path);
    const std::string fault = SettingFault(setting, path, kFaults);
    if (!fault.empty()) throw EDatabaseError(fault);
    return setting.Value;
}

}  // namespace

std::string RolePasswordSetting() { return RolePasswordSetting(HostProgramFolder() + kSettingsFileName); }

std::string RolePasswordSetting(const std::string& settingsFile) {
    const std::string password = ReadRolePassword(settingsFile);
    if (password.empty())
        throw EDatabaseError("A senha do papel TAVRO_USER não está configurada (variável " +
                             std::string(kRolePasswordSetting) + " ou arquivo " + kSettingsFileName +
                             " na pasta do programa).");
    if (!ValidRolePassword(password))
        throw EDatabaseError("A senha configurada do papel TAVRO_USER não tem 29 letras maiúsculas e "
                             "dígitos.");
    return password;
}

void TDataModule_Library::Database1AfterConnect(TObject* Sender) {
    auto query = QueryAvulsa();

    query->SQL()->SetText("SET ROLE TAVRO_USER IDENTIFIED BY " + RolePasswordSetting());
    query->ExecSQL();

    query->SQL()->SetText("BEGIN TAVRO.SET_NLS_PARAMETERS; END;");
    query->ExecSQL();

    double empresa = 1;
    if (auto* database = dynamic_cast<TDatabase*>(Sender))
        empresa = StrToFloatDef(database->Params()->Values("DEFAULT COMPANY"), 1);
    SetEmpresa(empresa);
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    auto query = QueryAvulsa();
    query->SQL()->SetText("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;");
    query->ParamByName("empresa")->SetAsFloat(codigo_empresa);
    query->ExecSQL();
}
