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

class Scenario;

// How a command takes part in the waits of the window system.
enum class CommandKind {
    Passive,     // reads or checks; runs anywhere, also while a wait goes on
    Host,        // the host's own actions; not while a modal window or a box waits
    UserAction,  // what the user does to the window that has the input
    Answer       // answers the message box, input box, menu or preview that waits
};

// The arguments of one script line, split by the command's shape.
struct CommandCall {
    const struct Command* Command = nullptr;
    std::vector<std::string> Args;  // one per placeholder of the shape (optional ones may be absent)
    const ws_wait* Wait = nullptr;  // what waits for the user while the line runs, if anything

    bool Has(std::size_t i) const { return i < Args.size(); }
    const std::string& Text(std::size_t i) const;
    int Int(std::size_t i) const;
    double Number(std::size_t i) const;
};

// One command of the script language. The table of them (Commands()) is the language: the
// parser, the usage text and the check of host/README-script.md all come from it.
struct Command {
    const char* Name;  // one or more lower-case words: "click", "expect no window"
    // The arguments: placeholders in capitals (the last takes the rest of the line), a
    // placeholder in [brackets] may be left out, words joined by | are one of those words.
    // N, ROW, COL, X, Y are whole numbers; DAYS is a number.
    const char* Shape;
    CommandKind Kind;
    const char* Help;
    void (Scenario::*Handler)(const CommandCall& call);
};

class Scenario {
public:
    Scenario(HostDatabase& database, std::vector<std::unique_ptr<Plugin>>& plugins, HandOver handOver,
             std::ostream& out);
    ~Scenario();

    // Loads every plug-in (hand-over rows, load, DBSync), runs the lines, then exits and unloads
    // what is still loaded and commits (rolls it back after a failure). Returns 0 when everything
    // went through, 1 otherwise.
    int Run(const std::vector<ScriptLine>& lines);

    // The script language, in the order the usage text lists it.
    static const std::vector<Command>& Commands();
    // The command a line starts with (the longest name that fits), or nullptr.
    static const Command* CommandOf(const std::string& line);
    // "click PATH": the name and the shape.
    static std::string Syntax(const Command& command);
    // The usage text of the script language, one command a line.
    static void PrintCommands(std::ostream& out);

    // The clocks of the process: the database server's runs DAYS from the local one; the local
    // one is the real clock, or fixed for the whole process, libraries included, through the
    // run-time library's environment variable. SetLocalTime refuses a text it cannot read.
    static void SetServerClockOffset(double days);
    static bool SetLocalTime(const std::string& when);

private:
    static int DriverEntry(void* user, const ws_wait* wait);
    int Drive(const ws_wait& wait);

    void Execute(const ScriptLine& line, const ws_wait* wait);

    // Host actions.
    void DoLoad(const CommandCall& call);
    void DoDbsync(const CommandCall& call);
    void DoOpen(const CommandCall& call);
    void DoExit(const CommandCall& call);
    void DoUnload(const CommandCall& call);
    // Passive.
    void DoSql(const CommandCall& call);
    void DoSql2(const CommandCall& call);
    void DoCommit(const CommandCall& call);
    void DoRollback(const CommandCall& call);
    void DoClock(const CommandCall& call);
    void DoShow(const CommandCall& call);
    void DoExpectWindow(const CommandCall& call);
    void DoExpectNoWindow(const CommandCall& call);
    void DoExpectBox(const CommandCall& call);
    void DoEcho(const CommandCall& call);
    void DoClipboard(const CommandCall& call);
    void DoBeeps(const CommandCall& call);
    void DoCursors(const CommandCall& call);
    void DoPainted(const CommandCall& call);
    void DoCaret(const CommandCall& call);
    void DoSpool(const CommandCall& call);
    void DoSavePdf(const CommandCall& call);
    void DoSaveText(const CommandCall& call);
    void DoPreviewSavePdf(const CommandCall& call);
    void DoPreviewSaveText(const CommandCall& call);
    void DoPreviewPrint(const CommandCall& call);
    void DoExpectPages(const CommandCall& call);
    void DoLocalTime(const CommandCall& call);
    void DoExpectText(const CommandCall& call);
    void DoExpectEnabled(const CommandCall& call);
    void DoExpectDisabled(const CommandCall& call);
    void DoExpectFocused(const CommandCall& call);
    void DoExpectVisible(const CommandCall& call);
    void DoExpectHidden(const CommandCall& call);
    void DoExpectCell(const CommandCall& call);
    void DoExpectFooter(const CommandCall& call);
    void DoExpectClipboard(const CommandCall& call);
    void DoExpectItems(const CommandCall& call);
    void DoExpectSelected(const CommandCall& call);
    // User actions.
    void DoClick(const CommandCall& call);
    void DoDblclick(const CommandCall& call);
    void DoType(const CommandCall& call);
    void DoKey(const CommandCall& call);
    void DoChoose(const CommandCall& call);
    void DoClose(const CommandCall& call);
    void DoRightClick(const CommandCall& call);
    void DoClickAt(const CommandCall& call);
    void DoDropDown(const CommandCall& call);
    void DoClickTitle(const CommandCall& call);
    void DoClickCell(const CommandCall& call);
    void DoDblClickCell(const CommandCall& call);
    void DoTick(const CommandCall& call);
    void DoChooseText(const CommandCall& call);
    // Answers.
    void DoAnswer(const CommandCall& call);
    void DoInput(const CommandCall& call);
    void DoMenu(const CommandCall& call);

    Plugin& PluginNamed(const std::string& name);
    void LoadPlugin(Plugin& plugin);
    void SyncPlugin(Plugin& plugin);
    void UnloadPlugin(Plugin& plugin);
    void ReportWindowSystemFailures();
    void Fail(const std::string& message);

    void ShowAll();
    void ShowWindow(ws_hwnd hwnd, int depth);
    void ShowBox(const ws_wait& wait);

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
    int FBeepsHeard = 0;        // at the last look
};

}  // namespace host

#endif
