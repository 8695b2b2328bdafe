/*
** Plugin: one routine library as the host holds it: loaded with dlopen, its exports looked up
** by name, each call guarded so that a failure leaving an export is reported, never let loose.
*/
#ifndef TAVRO_HOST_PLUGIN_H
#define TAVRO_HOST_PLUGIN_H

#include <string>

#include "TavroPlugin.h"

namespace host {

class Plugin {
public:
    // name: how scripts call it (the file name without "lib" and ".so"); path: the file.
    Plugin(std::string name, std::string path);
    ~Plugin();  // unloads, when still loaded (LibExit is the caller's to call)
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    const std::string& Name() const { return FName; }
    const std::string& Path() const { return FPath; }
    bool Loaded() const { return FHandle != nullptr; }
    bool Exited() const { return FExited; }
    // The entry function's name ("" when the library exports none of the known ones).
    const std::string& EntryName() const { return FEntryName; }

    // dlopen; a library without DBSync or LibExit is refused (and unloaded again). Raises
    // std::runtime_error with the loader's message.
    void Load();
    // The exports. A failure that leaves them is a std::exception and passes on to the caller;
    // anything else is turned into one.
    void CallDBSync(bde_conn* handle);
    void CallEntry(bool modal);
    void CallLibExit();
    // dlclose. Returns true when the library is really gone from the process afterwards.
    bool Unload();

    // The file name of a library: "lib<name>.so" -> "<name>".
    static std::string NameOf(const std::string& path);

private:
    std::string FName;
    std::string FPath;
    void* FHandle = nullptr;
    TDBSyncProc FDBSync = nullptr;
    TLibExitProc FLibExit = nullptr;
    TRoutineEntryProc FEntry = nullptr;
    std::string FEntryName;
    bool FExited = false;
};

}  // namespace host

#endif  // TAVRO_HOST_PLUGIN_H
