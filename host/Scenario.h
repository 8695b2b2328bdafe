/*
** Scenario: the host acting as the user from a scenario script, one action a line.
**
** The script's lines run in order. Lines that open a routine modally block in the routine's
** modal loop; the window system then asks this driver for the user's next action, and the
** driver goes on with the following lines until one of them is a user action (or an answer to
** the message box or input box that waits). What happens is written to the transcript: each
** line as "> line", what it showed indented below it, failures as "! ...". The first failure
** stops the script; the libraries still loaded are then exited and unloaded as at a normal end.
** host/README-script.md describes the language.
*/
#ifndef TAVRO_HOST_SCENARIO_H
#define TAVRO_HOST_SCENARIO_H

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "HostDatabase.h"
#include "Plugin.h"
#include "ws.h"

namespace host {

struct ScriptLine {
    int Number = 0;    // in the file, from 1
    std::string Text;  // without the line break and surrounding blanks
};

// The lines of a script file that carry an action (no blank lines, no comments).
std::vector<ScriptLine> ReadScript(const std::string& path);

class Scenario {
public:
    Scenario(HostDatabase& database, std::vector<std::unique_ptr<Plugin>>& plugins,
             HandOver handOver, std::ostream& out);
    ~Scenario();

    // Loads every plug-in (hand-over rows, load, DBSync), runs the lines, then exits and unloads
    // what is still loaded and commits (rolls back after a failure). Returns 0 when everything
    // went through, 1 otherwise.
    int Run(const std::vector<ScriptLine>& lines);

private:
    enum class Kind { Passive, Host, UserAction, Answer, Unknown };
    struct Failure {
        std::string Message;
    };

    static int DriverEntry(void* user, const ws_wait* wait);
    int Drive(const ws_wait& wait);

    Kind KindOf(const std::string& command) const;
    void Execute(const ScriptLine& line, const ws_wait* wait);
    void RunPassive(const std::string& command, const std::string& rest, const ws_wait* wait);
    void RunHost(const std::string& command, const std::string& rest);
    void RunUserAction(const std::string& command, const std::string& rest);
    void RunAnswer(const std::string& command, const std::string& rest, const ws_wait& wait);

    Plugin& PluginNamed(const std::string& name);
    void LoadPlugin(Plugin& plugin);
    void SyncPlugin(Plugin& plugin);
    void UnloadPlugin(Plugin& plugin);
    void ReportWindowSystemFailures();
    void Fail(const std::string& message);

    void ShowAll();
    void ShowWindow(ws_hwnd hwnd, int depth);
    void ShowBox(const ws_wait& wait);
    ws_hwnd FindWindow(const std::string& path);

    HostDatabase& FDatabase;
    std::vector<std::unique_ptr<Plugin>>& FPlugins;
    HandOver FHandOver;
    std::ostream& FOut;
    const std::vector<ScriptLine>* FLines = nullptr;
    std::size_t FNext = 0;
    bool FFailed = false;
    bool FStopped = false;      // a failure stopped the script
    bool FUnloading = false;    // message boxes of an unload are answered by the host
    int FFailuresReported = 0;  // of the window system's list
};

}  // namespace host

#endif
