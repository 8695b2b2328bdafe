/*
** U_Datamodule_Library: TDataModule_Library, the one data module of a routine library.
**
** It owns the database component Database1 ("Data_Base") through which every statement of the
** library runs, the language dispatcher siLangDispatcher_Main (Portuguese, Spanish, English)
** that the translated windows link to by the name "DataModule_Library.siLangDispatcher_Main",
** and the grid pack's localizer cxLocalizer. LibInit creates it (owned by the application
** object) and LibExit frees it.
**
** The role password that Database1AfterConnect sends on a connection of the library's own is a
** setting, never part of the source and never logged or shown: the environment variable
** TAVRO_ROLE_PASSWORD, else the line "TAVRO_ROLE_PASSWORD=..." of the file "tavro.settings" in
** the host program's folder (the file that the host writes when it creates its demo database).
*/
#ifndef TAVRO_FRAMEWORK_U_DATAMODULE_LIBRARY_H
#define TAVRO_FRAMEWORK_U_DATAMODULE_LIBRARY_H

#include <string>

#include "cx/cxLocalizer.h"
#include "db/DBTables.h"
#include "silang/siLang.h"
#include "vcl/Forms.h"

class TDataModule_Library : public TDataModule {
public:
    VCL_CLASS(TDataModule_Library, TDataModule)
    explicit TDataModule_Library(TComponent* AOwner);
    ~TDataModule_Library() override;

    TDatabase* Database1;  // "Data_Base"
    TsiLangDispatcher* siLangDispatcher_Main;
    TcxLocalizer* cxLocalizer;

    virtual void DataModuleCreate(TObject* Sender);
    virtual void Database1AfterConnect(TObject* Sender);
    // Makes that company the current company of the database session.
    void SetEmpresa(double codigo_empresa);
};

extern TDataModule_Library* DataModule_Library;

// The folder of the host program's executable (of the process, not of the library), with a
// final '/'.
std::string HostProgramFolder();

// The name of the grid translation file looked for in the host program's folder.
inline constexpr const char* kTranslationFileName = "traducaodevexpress.ini";
// The settings file of the library in the host program's folder, and the name of the setting.
inline constexpr const char* kSettingsFileName = "tavro.settings";
inline constexpr const char* kRolePasswordSetting = "TAVRO_ROLE_PASSWORD";

// The role password setting (see the top of this file). A missing setting, or one that is not
// 29 upper-case letters and digits (it is written into the statement without quotes), raises
// EDatabaseError without showing the value. The settings file is read only when it is a plain
// file, not a symbolic link, that only its owner may read or write; else EDatabaseError names
// the file.
std::string RolePasswordSetting();
// The same with the settings file given.
std::string RolePasswordSetting(const std::string& settingsFile);

#endif  // TAVRO_FRAMEWORK_U_DATAMODULE_LIBRARY_H
