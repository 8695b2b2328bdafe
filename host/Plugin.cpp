/*
** Plugin.cpp: loading a routine library and calling its exports.
*/
#include "Plugin.h"

#include <dlfcn.h>

#include <exception>
#include <stdexcept>

#include "PluginExports.h"

namespace host {

namespace {

template <class F>
void Guarded(const std::string& what, F&& call) {
    try {
        call();
    } catch (const std::exception&) {
        throw;
    } catch (...) {
        throw std::runtime_error(what + " failed with an exception that is no std::exception");
    }
}

}  // namespace

Plugin::Plugin(std::string name, std::string path) : FName(std::move(name)), FPath(std::move(path)) {}

Plugin::~Plugin() {
    if (FHandle) dlclose(FHandle);
}

std::string Plugin::NameOf(const std::string& path) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (name.compare(0, 3, "lib") == 0) name.erase(0, 3);
    if (const std::size_t dot = name.find(".so"); dot != std::string::npos) name.erase(dot);
    return name;
}

void Plugin::Load() {
    if (FHandle) throw std::runtime_error(FName + " is loaded already");
    dlerror();
    void* handle = dlopen(FPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* error = dlerror();
        throw std::runtime_error("cannot load " + FPath + ": " + (error ? error : "unknown error"));
    }
    auto dbsync = reinterpret_cast<TDBSyncProc>(dlsym(handle, kDBSyncExport));
    auto libexit = reinterpret_cast<TLibExitProc>(dlsym(handle, kLibExitExport));
    if (!dbsync || !libexit) {
        dlclose(handle);
        throw std::runtime_error(FPath + " is no routine library: it does not export DBSync and LibExit");
    }
    FHandle = handle;
    FDBSync = dbsync;
    FLibExit = libexit;
    FEntry = nullptr;
    FEntryName.clear();
    // The entry functions of the routine libraries that the host knows.
    for (const char* name : plugin_exports::kEntryNames) {
        if (void* entry = dlsym(handle, name)) {
            FEntry = reinterpret_cast<TRoutineEntryProc>(entry);
            FEntryName = name;
            break;
        }
    }
    FExited = false;
}

void Plugin::CallDBSync(bde_conn* handle) {
    if (!FHandle) throw std::runtime_error(FName + " is not loaded");
    Guarded("DBSync", [&] { FDBSync(nullptr, handle, nullptr); });
}

void Plugin::CallEntry(bool modal) {
    if (!FHandle) throw std::runtime_error(FName + " is not loaded");
    if (!FEntry) throw std::runtime_error(FName + " exports no entry function yet");
    Guarded(FEntryName, [&] { FEntry(nullptr, modal); });
}

void Plugin::CallLibExit() {
    if (!FHandle) throw std::runtime_error(FName + " is not loaded");
    FExited = true;
    Guarded("LibExit", [&] { FLibExit(); });
}

bool Plugin::Unload() {
    if (!FHandle) throw std::runtime_error(FName + " is not loaded");
    void* handle = FHandle;
    FHandle = nullptr;
    FDBSync = nullptr;
    FLibExit = nullptr;
    FEntry = nullptr;
    dlclose(handle);
    // Asking without loading tells whether the file is still mapped.
    if (void* still = dlopen(FPath.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
        dlclose(still);
        return false;
    }
    return true;
}

}  // namespace host
