/*
** ratesplug: the library unit of the currency and index routine library.
**
** Its start and unload sequences are written out here, in their order, and run from the
** library's ELF constructor and destructor. The plug-in is linked so that this unit comes last:
** every static object of the pieces it links is made before its start runs, and still alive
** while its unload runs (see CMakeLists.txt).
**
** Start:  the SOAP runtime's registries, the four web-service bindings (CT-e, MDF-e, NF-e,
**         loads), then LibInit.
** Unload: the bindings and the registries, in reverse, then the grid pack's unload check.
**
** Exports: DBSync and LibExit (the host protocol, in framework/U_Library) and the entry function
** ex_indice of the currency list (U_Indice_Novo).
*/
#include <cstdio>
#include <exception>

#include "U_Library.h"
#include "WebServices.h"
#include "cx/dxCore.h"
#include "soap/InvokeRegistry.h"

namespace {

// A constructor cannot throw: a failure is kept, reported, and raised by every export.
void Fail(const char* what) {
    std::fprintf(stderr, "ratesplug: the library did not start: %s\n", what);
    LibStartFailed(what);
}

__attribute__((constructor)) void LibraryStart() {
    try {
        soap::CreateRegistries();
        WebServices::InitializeBindings();
        LibInit();
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("unknown failure");
    }
}

__attribute__((destructor)) void LibraryUnload() {
    try {
        if (soap::RegistriesExist()) {
            WebServices::FinalizeBindings();
            soap::DestroyRegistries();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ratesplug: %s\n", e.what());
    } catch (...) {}
    dxCoreUnloadCheck();
}

}  // namespace
