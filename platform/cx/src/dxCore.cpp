/*
** dxCore.cpp: the grid pack's units loader and its unload check.
**
** The loader's state lives on the heap behind a plain pointer, so that it has no static
** destructor of its own: the unload check runs from the library's unload code, whose order
** against the library's static destructors is not ours to choose, and frees the state last.
*/
#include "cx/dxCore.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "cx/cxClasses.h"
#include "ws.h"

namespace cxGridStrs {
void Initialize();
void Finalize();
}  // namespace cxGridStrs

namespace {

struct TUnit {
    std::string Name;
    std::function<void()> Initialize;
    std::function<void()> Finalize;
    bool Started = false;
};

struct TUnitsLoader {
    std::vector<TUnit> Units;
    bool Initialized = false;
};

TUnitsLoader* gLoader = nullptr;

TUnitsLoader& Loader() {
    if (!gLoader) {
        gLoader = new TUnitsLoader;
        // The pack's own units, in the order they depend on one another.
        gLoader->Units.push_back({"cxGridStrs", cxGridStrs::Initialize, cxGridStrs::Finalize, false});
    }
    return *gLoader;
}

void StartUnit(TUnit& unit) {
    if (unit.Initialize) unit.Initialize();
    unit.Started = true;
}

// Stops the started units, last first. A unit's stop that fails does not keep the others from
// stopping; the first failure is passed on once all have run.
void StopUnits(TUnitsLoader& loader) {
    std::exception_ptr failure;
    for (auto it = loader.Units.rbegin(); it != loader.Units.rend(); ++it) {
        if (!it->Started) continue;
        it->Started = false;
        try {
            if (it->Finalize) it->Finalize();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    loader.Initialized = false;
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void dxInitialize() {
    TUnitsLoader& loader = Loader();
    if (loader.Initialized) return;
    loader.Initialized = true;
    for (TUnit& unit : loader.Units) {
        if (!unit.Started) StartUnit(unit);
    }
}

void dxFinalize() {
    if (!gLoader || !gLoader->Initialized) return;
    StopUnits(*gLoader);
}

bool dxInitialized() { return gLoader && gLoader->Initialized; }

void dxUnitsLoaderAddUnit(const std::string& name, std::function<void()> initialize, std::function<void()> finalize) {
    TUnitsLoader& loader = Loader();
    loader.Units.push_back({name, std::move(initialize), std::move(finalize), false});
    if (loader.Initialized) StartUnit(loader.Units.back());
}

bool dxCoreUnloadCheck() {
    bool clean = !dxInitialized();
    if (!clean) {
        std::fprintf(stderr, "%s\n", dxUnloadCheckMessage);
        std::fflush(stderr);
        ws_message_box(0, dxUnloadCheckMessage, "Error", WS_MB_ERROR, WS_BTN_OK);
        try {
            StopUnits(*gLoader);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (...) {}
    }
    delete gLoader;
    gLoader = nullptr;
    return clean;
}
