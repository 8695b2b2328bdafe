/*
** U_Library: the host protocol, the shell that both routine libraries run alike.
**
**   LibInit          run once by the library unit's start code: starts the grid pack's units
**                    loader, creates the library-wide objects owned by the application object,
**                    sets the short date format
**   DBSync           (export) binds the data module's database to the host's connection, takes
**                    the host's hand-over parameters and language
**   ShowRoutineForm  shows a routine's main window: modal after the server-clock check, or
**                    modeless
**   LibExit          (export) frees the library-wide objects and finalises the grid pack
**
** The library-wide objects are, in their order: the search windows F_PesquisaGlobal,
** F_PesquisaGlobal2, F_PesquisaGlobal5, F_PesquisaGlobal5Report, the error window F_Erro and
** the data module DataModule_Library. Each is created here once its unit is part of the
** framework. DBSync makes F_Erro's Translate the application object's exception handler;
** LibExit removes it with the window.
*/
#ifndef TAVRO_FRAMEWORK_U_LIBRARY_H
#define TAVRO_FRAMEWORK_U_LIBRARY_H

#include <string>

#include "TavroPlugin.h"
#include "vcl/Forms.h"

void LibInit();
void ShowRoutineForm(TForm* Form, bool Modal);

// The warning shown instead of a modal routine window when the clocks disagree.
inline constexpr const char* kMsgRelogioDiferente = "Data/hora do servidor é muito diferente do computador local.";

// For the library unit: its start failed with this message (an ELF constructor cannot throw);
// every export then raises it instead of running.
void LibStartFailed(const std::string& message);

extern "C" {
TAVRO_PLUGIN_EXPORT void DBSync(void* Reserved1, bde_conn* Handle, void* Reserved2);
TAVRO_PLUGIN_EXPORT void LibExit();
}

// Raises the start failure, if the library did not start. Entry functions call it first.
void CheckLibStarted();

#endif  // TAVRO_FRAMEWORK_U_LIBRARY_H
