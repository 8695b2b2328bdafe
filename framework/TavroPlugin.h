/*
** TavroPlugin.h: the exports of a routine library, as the host calls them.
**
** Every routine library exports, by name (ELF has no export ordinals: the names are the
** interface), and with C linkage:
**     DBSync      the database hand-over: the host's open connection is the second argument;
**                 the first and third are reserved for the host and not read
**     LibExit     called once before the host unloads the library
**     the entry function of the routine (ex_indice, Ex_F_ProcessarContabilizacaoCorrecaoCambio),
**                 called each time the user opens the routine; the first argument is reserved,
**                 the second asks for a modal window
** A failure leaves an export as a C++ exception derived from std::exception; the host catches
** std::exception around every call and reports what().
*/
#ifndef TAVRO_FRAMEWORK_TAVROPLUGIN_H
#define TAVRO_FRAMEWORK_TAVROPLUGIN_H

#include "bde.h"

#define TAVRO_PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
using TDBSyncProc = void (*)(void* Reserved1, bde_conn* Handle, void* Reserved2);
using TLibExitProc = void (*)();
using TRoutineEntryProc = void (*)(void* Reserved, bool Modal);
}

// Names of the exports.
inline constexpr const char* kDBSyncExport = "DBSync";
inline constexpr const char* kLibExitExport = "LibExit";

#endif  // TAVRO_FRAMEWORK_TAVROPLUGIN_H
