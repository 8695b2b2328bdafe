/*
** fxcorplug: the library unit of the exchange-rate correction routine library.
**
** Its start and unload sequences are written out here, in their order, and run from the
** library's ELF constructor and destructor. The plug-in is linked so that this unit comes last:
** every static object of the pieces it links is made before its start runs, and still alive
** while its unload runs (see CMakeLists.txt).
**
** Start:  LibInit.
** Unload: the grid pack's unload check.
**
** Exports: DBSync and LibExit (the host protocol, in framework/U_Library) and the entry function
** Ex_F_ProcessarContabilizacaoCorrecaoCambio (U_ProcessarContabilizacaoCorrecaoCambio).
*/
#include <cstdio>
#include <exception>

#include "U_Library.h"
#include "cx/dxCore.h"

namespace {

// A constructor cannot throw: a failure is kept, reported, and raised by every export.
void Fail(const char* what) {
    std::fprintf(stderr, "fxcorplug: the library did not start: %s\n", what);
    LibStartFailed(what);
}

__attribute__((constructor)) void LibraryStart() {
    try {
        LibInit();
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown failure");
    }
}

__attribute__((destructor)) void LibraryUnload() { dxCoreUnloadCheck(); }

}  // namespace
