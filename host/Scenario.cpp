/*
** Scenario.cpp: the script runner, its automation driver and the transcript.
*/
#include "Scenario.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <tuple>

#include "Numbers.h"
#include "bde.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "ws/Automation.h"

namespace host {

namespace {

// The first word and the rest of the text.
std::pair<std::string, std::string> Split(const std::string& text) {
    const auto space = text.find_first_of(" \t");
    if (space == std::string::npos) return {text, {}};
    return {text.substr(0, space), Trim(text.substr(space))};
}

int ParseInteger(const std::string& text, const std::string& what) {
    return static_cast<int>(WholeIn(text, what, INT_MIN, INT_MAX));
}

// "Enter", "Esc", "Ctrl+S", "Shift+Tab", "F3", "A", "5".
void ParseKey(const std::string& spec, int& vk, int& shift) {
    static const std::pair<const char*, int> kNames[] = {
        {"enter", WS_VK_RETURN},  {"return", WS_VK_RETURN}, {"esc", WS_VK_ESCAPE},     {"escape", WS_VK_ESCAPE},
        {"tab", WS_VK_TAB},       {"space", WS_VK_SPACE},   {"backspace", WS_VK_BACK}, {"del", WS_VK_DELETE},
        {"delete", WS_VK_DELETE}, {"ins", WS_VK_INSERT},    {"insert", WS_VK_INSERT},  {"home", WS_VK_HOME},
        {"end", WS_VK_END},       {"pgup", WS_VK_PRIOR},    {"pgdn", WS_VK_NEXT},      {"up", WS_VK_UP},
        {"down", WS_VK_DOWN},     {"left", WS_VK_LEFT},     {"right", WS_VK_RIGHT}};
    shift = 0;
    std::string rest = spec;
    for (;;) {
        const auto plus = rest.find('+');
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string modifier = LowerCase(rest.substr(0, plus));
        if (modifier == "shift") shift |= WS_SHIFT;
        else if (modifier == "ctrl") shift |= WS_CTRL;
        else if (modifier == "alt") shift |= WS_ALT;
        else throw std::runtime_error("unknown key modifier '" + rest.substr(0, plus) + "'");
        rest = rest.substr(plus + 1);
    }
    const std::string key = LowerCase(rest);
    for (const auto& [name, code] : kNames) {
        if (key == name) {
            vk = code;
            return;
        }
    }
    if (key.size() >= 2 && key[0] == 'f' && std::isdigit(static_cast<unsigned char>(key[1]))) {
        const int n = ParseInteger(key.substr(1), "a function key");
        if (n >= 1 && n <= 12) {
            vk = WS_VK_F1 + static_cast<int>(n) - 1;
            return;
        }
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        vk = std::toupper(static_cast<unsigned char>(rest[0]));
        return;
    }
    throw std::runtime_error("unknown key '" + spec + "'");
}

struct Button {
    const char* Name;
    int Bit;
    int Id;
};
const Button kButtons[] = {
    {"Yes", WS_BTN_YES, WS_ID_YES},          {"No", WS_BTN_NO, WS_ID_NO},          {"OK", WS_BTN_OK, WS_ID_OK},
    {"Cancel", WS_BTN_CANCEL, WS_ID_CANCEL}, {"Abort", WS_BTN_ABORT, WS_ID_ABORT}, {"Retry", WS_BTN_RETRY, WS_ID_RETRY},
    {"Ignore", WS_BTN_IGNORE, WS_ID_IGNORE}, {"All", WS_BTN_ALL, WS_ID_ALL}};

const char* BoxKindName(int kind) {
    switch (kind) {
        case WS_MB_WARNING: return "Warning";
        case WS_MB_ERROR: return "Error";
        case WS_MB_INFORMATION: return "Information";
        case WS_MB_CONFIRMATION: return "Confirmation";
        default: return "Message";
    }
}

const char* WaitName(int kind) {
    switch (kind) {
        case WS_WAIT_MESSAGE_BOX: return "a message box";
        case WS_WAIT_INPUT_BOX: return "an input box";
        case WS_WAIT_MENU: return "a pop-up menu";
        case WS_WAIT_PREVIEW: return "a print preview";
        case WS_WAIT_PRINT_DIALOG: return "a print dialog";
        default: return "a modal window";
    }
}

// Expected texts write a line feed as \n, a carriage return as \r and a backslash as \\.
std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : 0;
        if (text[i] == '\\' && (next == 'n' || next == 'r' || next == '\\')) {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A text as a script would write it: line breaks as \n and \r.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else out += c;
    }
    return out;
}

// A grid cell as show prints it: a check box as [x], [ ] or [-] before the text, and colours
// other than black on white after it.
std::string CellShown(ws_hwnd grid, int row, int column) {
    std::string text = ws_ui_text(grid, WS_Q_CELL, row, column);
    if (row < 0) return text;
    ws_query checked{};
    checked.what = WS_Q_CELL_CHECKED;
    checked.index = row;
    checked.index2 = column;
    if (ws_query_window(grid, &checked) == WS_OK)
        text = std::string(checked.value == 1   ? "[x]"
                           : checked.value == 2 ? "[-]"
                                                : "[ ]") +
               (text.empty() ? "" : " " + text);
    ws_query colors{};
    colors.what = WS_Q_CELL_COLORS;
    colors.index = row;
    colors.index2 = column;
    if (ws_query_window(grid, &colors) == WS_OK && (colors.value != 0xFFFFFF || colors.font_color != 0)) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, " {%06X on %06X}", static_cast<unsigned>(colors.font_color) & 0xFFFFFFu,
                      static_cast<unsigned>(colors.value) & 0xFFFFFFu);
        text += buffer;
    }
    return text;
}

}  // namespace

std::vector<ScriptLine> ReadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the script " + path);
    std::vector<ScriptLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // A byte-order mark that an editor wrote before the first line is not part of it.
        if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        text = Trim(text);
        if (text.empty() || text[0] == '#') continue;
        lines.push_back({number, text});
    }
    return lines;
}

Scenario::Scenario(HostDatabase& database, std::vector<std::unique_ptr<Plugin>>& plugins, HandOver handOver,
                   std::ostream& out)
    : FDatabase(database), FPlugins(plugins), FHandOver(handOver), FOut(out) {
    ws_set_driver(&Scenario::DriverEntry, this);
}

Scenario::~Scenario() { ws_set_driver(nullptr, nullptr); }

int Scenario::DriverEntry(void* user, const ws_wait* wait) { return static_cast<Scenario*>(user)->Drive(*wait); }

void Scenario::Fail(const std::string& message) {
    FOut << "! " << message << '\n';
    FOut.flush();
    FFailed = true;
    FStopped = true;
}

void Scenario::ReportWindowSystemFailures() {
    const int count = ws_failure_count();
    for (; FFailuresReported < count; ++FFailuresReported) {
        FOut << "! window system: " << ws_failure(FFailuresReported) << '\n';
        FFailed = true;
    }
}

int Scenario::Run(const std::vector<ScriptLine>& lines) {
    FLines = &lines;
    FNext = 0;
    for (auto& plugin : FPlugins) {
        if (FStopped) break;
        FOut << "> load " << plugin->Name() << '\n';
        try {
            LoadPlugin(*plugin);
        } catch (const std::exception& e) {
            Fail(e.what());
        }
    }
    while (!FStopped && FNext < lines.size()) {
        const ScriptLine& line = lines[FNext++];
        Execute(line, nullptr);
        ReportWindowSystemFailures();
    }
    // The host's own end: what is still loaded exits and unloads, last loaded first.
    for (auto it = FPlugins.rbegin(); it != FPlugins.rend(); ++it) {
        Plugin& plugin = **it;
        if (!plugin.Loaded()) continue;
        try {
            if (!plugin.Exited()) {
                FOut << "> exit " << plugin.Name() << '\n';
                plugin.CallLibExit();
            }
        } catch (const std::exception& e) {
            FOut << "! LibExit of " << plugin.Name() << ": " << e.what() << '\n';
            FFailed = true;
        }
        FOut << "> unload " << plugin.Name() << '\n';
        try {
            UnloadPlugin(plugin);
        } catch (const std::exception& e) {
            FOut << "! " << e.what() << '\n';
            FFailed = true;
        }
    }
    ReportWindowSystemFailures();
    try {
        if (FFailed) FDatabase.Rollback();
        else FDatabase.Commit();
    } catch (const std::exception& e) {
        FOut << "! " << e.what() << '\n';
        FFailed = true;
    }
    FOut << (FFailed ? "failed\n" : "done\n");
    FOut.flush();
    return FFailed ? 1 : 0;
}

// ---- the script language --------------------------------------------------------------------

namespace {

// The range of a whole-number placeholder; false for other placeholders.
bool WholeNumberRange(const std::string& p, long long& min, long long& max) {
    if (p == "N" || p == "COL") min = 0, max = INT_MAX;
    else if (p == "ROW") min = -1, max = INT_MAX;              // -1: a grid's titles
    else if (p == "X" || p == "Y") min = -32768, max = 32767;  // the window system's coordinates
    else return false;
    return true;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string rest = Trim(text);
    while (!rest.empty()) {
        auto [word, tail] = Split(rest);
        words.push_back(word);
        rest = tail;
    }
    return words;
}

// The arguments of a line after the command's name, split by its shape.
std::vector<std::string> SplitArguments(const Command& command, std::string rest) {
    const std::vector<std::string> shape = Words(command.Shape);
    std::vector<std::string> args;
    if (shape.empty() && !rest.empty())
        throw std::runtime_error(std::string(command.Name) + " takes no arguments, not '" + rest + "'");
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool last = i + 1 == shape.size();
        std::string placeholder = shape[i];
        const bool optional = placeholder.front() == '[';
        if (optional) placeholder = placeholder.substr(1, placeholder.size() - 2);
        std::string value;
        if (last) {
            value = rest;
            rest.clear();
        } else {
            std::tie(value, rest) = Split(rest);
        }
        if (value.empty() && placeholder != "TEXT") {
            if (optional) break;
            throw std::runtime_error("usage: " + Scenario::Syntax(command));
        }
        // A statement goes to the engine whole, which refuses a NUL byte itself; anything else
        // would end at it.
        if (placeholder != "STATEMENT" && value.find('\0') != std::string::npos)
            throw std::runtime_error(placeholder + " of " + command.Name + " holds a NUL byte");
        long long min = 0, max = 0;
        if (placeholder.find('|') != std::string::npos) {
            const std::string word = LowerCase(value);
            bool known = false;
            for (std::string alternatives = placeholder; !alternatives.empty();) {
                const auto bar = alternatives.find('|');
                known = known || alternatives.substr(0, bar) == word;
                alternatives = bar == std::string::npos ? "" : alternatives.substr(bar + 1);
            }
            if (!known)
                throw std::runtime_error(std::string(command.Name) + " needs " + placeholder + ", not '" + value + "'");
            value = word;
        } else if (WholeNumberRange(placeholder, min, max)) {
            WholeIn(value, placeholder + " of " + command.Name, min, max);
        } else if (placeholder == "DAYS") {
            NumberIn(value, placeholder + " of " + command.Name, -kClockDays, kClockDays);
        }
        args.push_back(value);
    }
    return args;
}

}  // namespace

const std::string& CommandCall::Text(std::size_t i) const {
    static const std::string empty;
    return i < Args.size() ? Args[i] : empty;
}

int CommandCall::Int(std::size_t i) const { return static_cast<int>(ParseInteger(Text(i), "a number")); }

double CommandCall::Number(std::size_t i) const { return NumberIn(Text(i), "a number", -kClockDays, kClockDays); }

const std::vector<Command>& Scenario::Commands() {
    using K = CommandKind;
    static const std::vector<Command> commands = {
        // The host's own actions.
        {"load", "LIB", K::Host, "writes the hand-over rows, loads the library and calls DBSync", &Scenario::DoLoad},
        {"dbsync", "LIB", K::Host, "writes the hand-over rows again and calls DBSync again", &Scenario::DoDbsync},
        {"open", "LIB modal|modeless", K::Host, "names the routine's screen and calls the library's entry function",
         &Scenario::DoOpen},
        {"exit", "LIB", K::Host, "calls LibExit", &Scenario::DoExit},
        {"unload", "LIB", K::Host, "unloads the library (without calling LibExit)", &Scenario::DoUnload},
        {"sql", "STATEMENT", K::Passive, "runs the statement on the host's connection and prints its rows",
         &Scenario::DoSql},
        {"sql2", "STATEMENT", K::Passive, "the same on a second session of the database", &Scenario::DoSql2},
        {"commit", "", K::Passive, "commits the host's transaction", &Scenario::DoCommit},
        {"rollback", "", K::Passive, "rolls the host's transaction back", &Scenario::DoRollback},
        {"clock", "DAYS", K::Passive, "moves the server's clock by DAYS from the local clock", &Scenario::DoClock},
        {"show", "[PATH]", K::Passive, "prints every window that is showing, or one window, with its controls",
         &Scenario::DoShow},
        {"expect window", "NAME", K::Passive, "fails unless the window is showing", &Scenario::DoExpectWindow},
        {"expect no window", "NAME", K::Passive, "fails if the window is showing", &Scenario::DoExpectNoWindow},
        {"expect box", "TEXT", K::Passive, "fails unless the message box that waits shows exactly TEXT",
         &Scenario::DoExpectBox},
        {"echo", "TEXT", K::Passive, "prints TEXT", &Scenario::DoEcho},
        {"localtime", "WHEN", K::Passive, "fixes the local date and time of the process (YYYY-MM-DD[ HH:MM[:SS]])",
         &Scenario::DoLocalTime},
        {"clipboard", "", K::Passive, "prints the text on the clipboard", &Scenario::DoClipboard},
        {"beeps", "", K::Passive, "prints the beeps heard since the last look and in all", &Scenario::DoBeeps},
        {"cursors", "", K::Passive, "prints the mouse cursor's changes so far and the cursor now",
         &Scenario::DoCursors},
        {"painted", "PATH", K::Passive, "repaints the control and prints what it drew: texts, fonts, colours",
         &Scenario::DoPainted},
        {"caret", "", K::Passive, "prints the focused control, its text, caret and selection", &Scenario::DoCaret},
        {"spool", "", K::Passive, "lists the documents sent to the printer, numbered from 1", &Scenario::DoSpool},
        {"save pdf", "N FILE", K::Passive, "saves spooled document N as a PDF file", &Scenario::DoSavePdf},
        {"save text", "N FILE", K::Passive, "saves spooled document N as plain text, page by page",
         &Scenario::DoSaveText},
        {"preview save pdf", "FILE", K::Passive, "saves the document of the print preview that waits as a PDF file",
         &Scenario::DoPreviewSavePdf},
        {"preview save text", "FILE", K::Passive, "saves the document of the print preview that waits as plain text",
         &Scenario::DoPreviewSaveText},
        {"preview print", "", K::Passive, "prints the document of the print preview that waits: it joins the spool",
         &Scenario::DoPreviewPrint},
        {"expect pages", "N", K::Passive, "fails unless the print preview that waits shows N pages",
         &Scenario::DoExpectPages},
        {"expect text", "PATH TEXT", K::Passive, "fails unless the control shows exactly TEXT",
         &Scenario::DoExpectText},
        {"expect enabled", "PATH", K::Passive, "fails unless the control is enabled", &Scenario::DoExpectEnabled},
        {"expect disabled", "PATH", K::Passive, "fails unless the control is disabled", &Scenario::DoExpectDisabled},
        {"expect focused", "PATH", K::Passive, "fails unless the control has the focus", &Scenario::DoExpectFocused},
        {"expect visible", "PATH", K::Passive, "fails unless the control is showing", &Scenario::DoExpectVisible},
        {"expect hidden", "PATH", K::Passive, "fails unless the control exists and is not showing",
         &Scenario::DoExpectHidden},
        {"expect cell", "PATH ROW COL TEXT", K::Passive,
         "fails unless the grid's cell shows exactly TEXT (row -1: titles)", &Scenario::DoExpectCell},
        {"expect footer", "PATH COL TEXT", K::Passive,
         "fails unless the grid's footer under column COL shows exactly TEXT", &Scenario::DoExpectFooter},
        {"expect clipboard", "TEXT", K::Passive, "fails unless the clipboard holds exactly TEXT",
         &Scenario::DoExpectClipboard},
        {"expect items", "PATH [TEXT]", K::Passive,
         "fails unless the list's items are exactly TEXT, one a line (none: no TEXT)", &Scenario::DoExpectItems},
        {"expect selected", "PATH [ITEM]", K::Passive,
         "fails unless the list's (or page control's) chosen item is exactly ITEM (none: no ITEM)",
         &Scenario::DoExpectSelected},
        // What the user does.
        {"click", "PATH", K::UserAction, "clicks the control", &Scenario::DoClick},
        {"dblclick", "PATH", K::UserAction, "double-clicks the control", &Scenario::DoDblclick},
        {"type", "TEXT", K::UserAction, "types TEXT at the focus, one key press per character", &Scenario::DoType},
        {"key", "KEY", K::UserAction, "presses a key (Enter, Esc, Tab, F3, Ctrl+S, Shift+Tab, ...)", &Scenario::DoKey},
        {"choose", "PATH N", K::UserAction, "chooses item N (from 0) of a list, combo box, lookup box or radio group",
         &Scenario::DoChoose},
        {"close", "PATH", K::UserAction, "closes a window from its title bar", &Scenario::DoClose},
        {"rightclick", "PATH", K::UserAction, "right-clicks the control: its pop-up menu opens (then menu N)",
         &Scenario::DoRightClick},
        {"clickat", "PATH X Y", K::UserAction, "clicks the control at (X, Y) of its client area", &Scenario::DoClickAt},
        {"dropdown", "PATH", K::UserAction, "opens the list of a lookup or combo box and closes it without a choice",
         &Scenario::DoDropDown},
        {"clicktitle", "PATH COL", K::UserAction, "clicks the title of the grid's column COL (from 0)",
         &Scenario::DoClickTitle},
        {"clickcell", "PATH ROW COL", K::UserAction, "clicks the grid's cell (from 0)", &Scenario::DoClickCell},
        {"tick", "PATH ROW COL", K::UserAction, "clicks the grid's check cell, ticking or unticking it",
         &Scenario::DoTick},
        {"dblclickcell", "PATH ROW COL", K::UserAction, "double-clicks the grid's cell", &Scenario::DoDblClickCell},
        {"choosetext", "PATH ITEM", K::UserAction,
         "chooses the item shown as ITEM of a list, combo box or page control (a page by its tab)",
         &Scenario::DoChooseText},
        {"answer", "BUTTON", K::Answer, "answers the message box, input box, menu, preview or print dialog that waits",
         &Scenario::DoAnswer},
        {"input", "TEXT", K::Answer, "types TEXT into the input box that waits and presses OK", &Scenario::DoInput},
        {"menu", "N", K::Answer, "chooses item N (from 0) of the pop-up menu that waits", &Scenario::DoMenu},
    };
    return commands;
}

const Command* Scenario::CommandOf(const std::string& line) {
    const std::vector<std::string> words = Words(LowerCase(line));
    const Command* best = nullptr;
    std::size_t bestLength = 0;
    for (const Command& command : Commands()) {
        const std::vector<std::string> name = Words(command.Name);
        if (name.size() <= bestLength || name.size() > words.size()) continue;
        if (std::equal(name.begin(), name.end(), words.begin())) {
            best = &command;
            bestLength = name.size();
        }
    }
    return best;
}

std::string Scenario::Syntax(const Command& command) {
    return *command.Shape ? std::string(command.Name) + " " + command.Shape : std::string(command.Name);
}

void Scenario::PrintCommands(std::ostream& out) {
    for (const Command& command : Commands()) {
        std::string syntax = Syntax(command);
        if (syntax.size() < 32) syntax.resize(32, ' ');
        else syntax += "  ";
        out << "  " << syntax << command.Help << '\n';
    }
}

void Scenario::Execute(const ScriptLine& line, const ws_wait* wait) {
    FOut << "> " << line.Text << '\n';
    try {
        const Command* command = CommandOf(line.Text);
        if (!command) {
            const std::string word = Split(line.Text).first;
            std::string forms;
            for (const Command& c : Commands()) {
                if (Split(c.Name).first == LowerCase(word)) forms += (forms.empty() ? "" : ", ") + Syntax(c);
            }
            if (!forms.empty()) throw std::runtime_error("'" + word + "' takes: " + forms);
            throw std::runtime_error("unknown action '" + word + "'");
        }
        CommandCall call;
        call.Command = command;
        call.Wait = wait;
        // The arguments follow the name's words.
        std::string rest = line.Text;
        for (std::size_t i = Words(command->Name).size(); i > 0; --i) rest = Split(rest).second;
        call.Args = SplitArguments(*command, rest);
        switch (command->Kind) {
            case CommandKind::Passive: (this->*command->Handler)(call); break;
            case CommandKind::Host:
                if (wait)
                    throw std::runtime_error(std::string("the host cannot '") + command->Name + "' while " +
                                             WaitName(wait->kind) + " waits for the user");
                (this->*command->Handler)(call);
                break;
            case CommandKind::UserAction:
                if (wait && wait->kind != WS_WAIT_MODAL)
                    throw std::runtime_error(std::string(WaitName(wait->kind)) + " waits: answer it first");
                (this->*command->Handler)(call);
                if (!wait) ws_process_messages();  // the host's message loop, for modeless windows
                break;
            case CommandKind::Answer:
                if (!wait || wait->kind == WS_WAIT_MODAL)
                    throw std::runtime_error(
                        "no message box, input box, menu, preview or print dialog waits for an answer");
                (this->*command->Handler)(call);
                break;
        }
    } catch (const std::exception& e) {
        Fail("line " + std::to_string(line.Number) + ": " + e.what());
    }
    FOut.flush();
}

int Scenario::Drive(const ws_wait& wait) {
    if (wait.kind != WS_WAIT_MODAL) ShowBox(wait);
    if (FUnloading || FStopped) {
        // A library that reports while it unloads gets its box answered by the host.
        if (wait.kind == WS_WAIT_MESSAGE_BOX && FUnloading) {
            FOut << "  (answered OK by the host)\n";
            ws_box_answer(WS_ID_OK);
            return 1;
        }
        return 0;
    }
    while (FNext < FLines->size()) {
        const ScriptLine& line = (*FLines)[FNext++];
        const Command* command = CommandOf(line.Text);
        Execute(line, &wait);
        if (FStopped) return 0;
        if (command && (command->Kind == CommandKind::UserAction || command->Kind == CommandKind::Answer)) return 1;
    }
    const char* name = ws_name(wait.window);
    Fail(std::string("the script ended while ") + WaitName(wait.kind) + " of '" + (name ? name : "") +
         "' waits for the user");
    return 0;
}

// ---- host actions -------------------------------------------------------------------------------

Plugin& Scenario::PluginNamed(const std::string& name) {
    for (auto& plugin : FPlugins) {
        if (plugin->Name() == name) return *plugin;
    }
    throw std::runtime_error("no plug-in named '" + name + "' (give it with --plugin)");
}

void Scenario::LoadPlugin(Plugin& plugin) {
    plugin.Load();
    FOut << "  loaded " << plugin.Path() << '\n';
    SyncPlugin(plugin);
}

void Scenario::SyncPlugin(Plugin& plugin) {
    FDatabase.WriteHandOver(FHandOver);
    try {
        plugin.CallDBSync(FDatabase.Handle());
    } catch (const std::exception& e) {
        throw std::runtime_error("DBSync of " + plugin.Name() + ": " + e.what());
    }
    FOut << "  DBSync done\n";
}

void Scenario::UnloadPlugin(Plugin& plugin) {
    FUnloading = true;
    bool gone = false;
    try {
        gone = plugin.Unload();
    } catch (...) {
        FUnloading = false;
        throw;
    }
    FUnloading = false;
    FOut << (gone ? "  unloaded\n" : "  still mapped after unloading\n");
    if (!gone) FFailed = true;
}

void Scenario::DoLoad(const CommandCall& call) { LoadPlugin(PluginNamed(call.Text(0))); }

void Scenario::DoDbsync(const CommandCall& call) { SyncPlugin(PluginNamed(call.Text(0))); }

void Scenario::DoOpen(const CommandCall& call) {
    Plugin& plugin = PluginNamed(call.Text(0));
    const bool modal = call.Text(1) == "modal";
    if (!plugin.Loaded()) throw std::runtime_error(plugin.Name() + " is not loaded");
    if (plugin.EntryName().empty()) throw std::runtime_error(plugin.Name() + " exports no entry function yet");
    const std::string screen = UpperCase(plugin.EntryName());
    FDatabase.SetScreen(screen);
    FOut << "  screen " << screen << '\n';
    try {
        plugin.CallEntry(modal);
    } catch (const std::exception& e) {
        throw std::runtime_error(plugin.EntryName() + " of " + plugin.Name() + ": " + e.what());
    }
    if (!modal) ws_process_messages();
    FOut << "  " << plugin.EntryName() << " returned\n";
}

void Scenario::DoExit(const CommandCall& call) {
    Plugin& plugin = PluginNamed(call.Text(0));
    try {
        plugin.CallLibExit();
    } catch (const std::exception& e) {
        throw std::runtime_error("LibExit of " + plugin.Name() + ": " + e.what());
    }
    FOut << "  LibExit done\n";
}

void Scenario::DoUnload(const CommandCall& call) { UnloadPlugin(PluginNamed(call.Text(0))); }

// ---- what the user does ---------------------------------------------------------------------

void Scenario::DoClick(const CommandCall& call) { ui::Click(call.Text(0)); }

void Scenario::DoDblclick(const CommandCall& call) { ui::DoubleClick(call.Text(0)); }

void Scenario::DoType(const CommandCall& call) { ui::Type(call.Text(0)); }

void Scenario::DoKey(const CommandCall& call) {
    int vk = 0, shift = 0;
    ParseKey(call.Text(0), vk, shift);
    ui::Key(vk, shift);
}

void Scenario::DoChoose(const CommandCall& call) { ui::Choose(call.Text(0), call.Int(1)); }

void Scenario::DoClose(const CommandCall& call) { ui::CloseWindow(call.Text(0)); }

void Scenario::DoChooseText(const CommandCall& call) { ui::ChooseText(call.Text(0), call.Text(1)); }

void Scenario::DoInput(const CommandCall& call) {
    const ws_wait& wait = *call.Wait;
    if (wait.kind != WS_WAIT_INPUT_BOX)
        throw std::runtime_error(std::string(WaitName(wait.kind)) + " waits, no input box");
    ui::AnswerInput(call.Text(0), true);
}

void Scenario::DoMenu(const CommandCall& call) {
    const ws_wait& wait = *call.Wait;
    if (wait.kind != WS_WAIT_MENU)
        throw std::runtime_error(std::string(WaitName(wait.kind)) + " waits, no pop-up menu");
    const int item = call.Int(0);
    if (item >= wait.item_count)
        throw std::runtime_error("N of menu must be an item from 0 to " + std::to_string(wait.item_count - 1) +
                                 ", not " + call.Text(0));
    ui::ChooseMenuItem(item);
}

void Scenario::DoAnswer(const CommandCall& call) {
    const ws_wait& wait = *call.Wait;
    const std::string& rest = call.Text(0);
    const std::string answer = LowerCase(rest);
    if (wait.kind == WS_WAIT_PREVIEW) {
        if (answer != "close") throw std::runtime_error("a print preview is answered with 'answer Close'");
        ui::ClosePreview();
        return;
    }
    if (wait.kind == WS_WAIT_MENU) {
        if (answer != "cancel") throw std::runtime_error("a pop-up menu is answered with 'menu N' or 'answer Cancel'");
        ui::ChooseMenuItem(-1);
        return;
    }
    if (wait.kind == WS_WAIT_PRINT_DIALOG) {
        if (answer != "print" && answer != "cancel")
            throw std::runtime_error("a print dialog is answered with 'answer Print' or 'answer Cancel'");
        ui::AnswerPrintDialog(answer == "print");
        return;
    }
    if (wait.kind == WS_WAIT_INPUT_BOX) {
        if (answer == "ok") ui::AnswerInput(wait.default_text ? wait.default_text : "", true);
        else if (answer == "cancel") ui::AnswerInput("", false);
        else throw std::runtime_error("an input box is answered with 'input TEXT', 'answer OK' or 'answer Cancel'");
        return;
    }
    for (const Button& button : kButtons) {
        if (answer == LowerCase(button.Name)) {
            if (!(wait.buttons & button.Bit))
                throw std::runtime_error("the message box has no " + std::string(button.Name) + " button");
            ui::AnswerBox(button.Id);
            return;
        }
    }
    throw std::runtime_error("unknown answer '" + rest + "'");
}

// ---- what the host does besides ---------------------------------------------------------------

void Scenario::DoEcho(const CommandCall& call) { FOut << "  " << call.Text(0) << '\n'; }

void Scenario::DoShow(const CommandCall& call) {
    if (!call.Has(0)) ShowAll();
    else ShowWindow(ui::Find(call.Text(0)), 1);
}

void Scenario::DoSql(const CommandCall& call) { FDatabase.Run(call.Text(0), FOut, "  "); }

void Scenario::DoSql2(const CommandCall& call) { FDatabase.RunOther(call.Text(0), FOut, "  "); }

void Scenario::DoCommit(const CommandCall&) {
    FDatabase.Commit();
    FOut << "  committed\n";
}

void Scenario::DoRollback(const CommandCall&) {
    FDatabase.Rollback();
    FOut << "  rolled back\n";
}

void Scenario::DoClock(const CommandCall& call) {
    SetServerClockOffset(call.Number(0));
    FOut << "  the server clock runs " << call.Text(0) << " days from the local clock\n";
}

void Scenario::DoExpectWindow(const CommandCall& call) {
    const ws_hwnd hwnd = ws_find(0, call.Text(0).c_str());
    if (!(hwnd && ws_is_showing(hwnd))) throw std::runtime_error("expected window '" + call.Text(0) + "'");
    FOut << "  ok\n";
}

void Scenario::DoExpectNoWindow(const CommandCall& call) {
    const ws_hwnd hwnd = ws_find(0, call.Text(0).c_str());
    if (hwnd && ws_is_showing(hwnd)) throw std::runtime_error("expected no window '" + call.Text(0) + "'");
    FOut << "  ok\n";
}

void Scenario::DoExpectBox(const CommandCall& call) {
    const ws_wait* wait = call.Wait;
    if (!wait || wait->kind != WS_WAIT_MESSAGE_BOX) throw std::runtime_error("expected a message box, none waits");
    const std::string text = wait->text ? wait->text : "";
    if (text != Unescape(call.Text(0))) throw std::runtime_error("expected the message box \"" + call.Text(0) + "\"");
    FOut << "  ok\n";
}

void Scenario::DoRightClick(const CommandCall& call) { ui::ContextMenu(call.Text(0)); }

void Scenario::DoClickAt(const CommandCall& call) { ui::ClickAt(call.Text(0), call.Int(1), call.Int(2)); }

void Scenario::DoDropDown(const CommandCall& call) { ui::DropDown(call.Text(0)); }

void Scenario::DoClickTitle(const CommandCall& call) { ui::GridTitleClick(call.Text(0), call.Int(1)); }

void Scenario::DoClickCell(const CommandCall& call) { ui::GridCellClick(call.Text(0), call.Int(1), call.Int(2)); }

void Scenario::DoTick(const CommandCall& call) {
    static const char* const kStates[] = {"unticked", "ticked", "grayed"};
    const std::string& path = call.Text(0);
    const int row = call.Int(1), column = call.Int(2);
    ws_query q{};
    q.what = WS_Q_CELL_CHECKED;
    q.index = row;
    q.index2 = column;
    if (ws_query_window(ui::Find(path), &q) != WS_OK)
        throw std::runtime_error("cell " + call.Text(1) + "," + call.Text(2) + " of " + path + " shows no check box");
    ui::GridCellClick(path, row, column);
    const int after = ui::CellChecked(path, row, column);
    FOut << "  " << kStates[q.value >= 0 && q.value <= 2 ? q.value : 0] << " -> "
         << kStates[after >= 0 && after <= 2 ? after : 0] << '\n';
}

void Scenario::DoDblClickCell(const CommandCall& call) {
    ui::GridCellDoubleClick(call.Text(0), call.Int(1), call.Int(2));
}

// ---- looking at what the user sees ----------------------------------------------------------

namespace {

// A text printed on indented lines, one a line of the text.
void PrintLines(std::ostream& out, const std::string& text, const std::string& indent) {
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        out << indent << text.substr(start, end == std::string::npos ? std::string::npos : end - start) << '\n';
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

std::string Hex(int color) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
    return buffer;
}

std::string StyleNames(int style) {
    std::string names;
    if (style & WS_FONT_BOLD) names += " bold";
    if (style & WS_FONT_ITALIC) names += " italic";
    if (style & WS_FONT_UNDERLINE) names += " underline";
    if (style & WS_FONT_STRIKEOUT) names += " strikeout";
    return names;
}

std::string CursorName(int cursor) {
    switch (cursor) {
        case 0: return "default";
        case -2: return "arrow";
        case -4: return "ibeam";
        case -11: return "hourglass";
        case -17: return "sqlwait";
        case -21: return "handpoint";
        default: return std::to_string(cursor);
    }
}

std::string Rect(int left, int top, int right, int bottom) {
    return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" + std::to_string(right) + "," +
           std::to_string(bottom) + ")";
}

// The document of spool number N (from 1).
int SpooledDocument(int number) {
    if (number < 1 || number > ws_spool_count())
        throw std::runtime_error("no spooled document " + std::to_string(number) + " (" +
                                 std::to_string(ws_spool_count()) + " spooled)");
    return ws_spool_doc(number - 1);
}

void Expect(bool holds, const std::string& what) {
    if (!holds) throw std::runtime_error("expected " + what);
}

}  // namespace

void Scenario::DoClipboard(const CommandCall&) {
    const std::string text = ws_clipboard_text();
    if (text.empty()) FOut << "  the clipboard is empty\n";
    else PrintLines(FOut, text, "  | ");
}

void Scenario::DoBeeps(const CommandCall&) {
    const int all = ws_beep_count();
    // The window system's logs may have been reset meanwhile.
    const int since = all >= FBeepsHeard ? all - FBeepsHeard : all;
    FOut << "  " << since << " beep(s) since the last look, " << all << " in all\n";
    FBeepsHeard = all;
}

void Scenario::DoCursors(const CommandCall&) {
    std::string history;
    for (int i = 0; i < ws_cursor_history_count(); ++i) history += (i ? ", " : "") + CursorName(ws_cursor_history(i));
    FOut << "  changes: " << (history.empty() ? "none" : history) << "; now " << CursorName(ws_cursor()) << '\n';
}

void Scenario::DoPainted(const CommandCall& call) {
    const std::vector<ui::PaintOp> ops = ui::Painted(call.Text(0));
    if (ops.empty()) FOut << "  nothing painted\n";
    for (const ui::PaintOp& op : ops) {
        switch (op.op) {
            case WS_PAINT_TEXT:
                FOut << "  text (" << op.x << "," << op.y << ") \"" << Escape(op.text) << "\" font \"" << op.font_name
                     << "\" " << op.font_size << StyleNames(op.font_style) << " color " << Hex(op.color);
                if (op.back_color != -1) FOut << " on " << Hex(op.back_color);
                FOut << '\n';
                break;
            case WS_PAINT_FILL:
                FOut << "  fill " << Rect(op.left, op.top, op.right, op.bottom) << " color " << Hex(op.color) << '\n';
                break;
            case WS_PAINT_FRAME:
                FOut << "  frame " << Rect(op.left, op.top, op.right, op.bottom) << " color " << Hex(op.color) << '\n';
                break;
            case WS_PAINT_LINE:
                FOut << "  line " << Rect(op.left, op.top, op.right, op.bottom) << " color " << Hex(op.color) << '\n';
                break;
            case WS_PAINT_IMAGE:
                FOut << "  image " << Rect(op.left, op.top, op.right, op.bottom) << " \"" << op.text << "\"\n";
                break;
            default: break;
        }
    }
}

void Scenario::DoCaret(const CommandCall&) {
    const ws_hwnd focus = ws_get_focus();
    if (!focus) {
        FOut << "  nothing has the focus\n";
        return;
    }
    const std::string path = ui::FocusPath();
    FOut << "  " << path << " \"" << Escape(ws_ui_text(focus, WS_Q_TEXT, 0, 0)) << "\"";
    const long long start = ws_ui_int(focus, WS_Q_SEL_START, 0, 0, -1);
    const long long length = ws_ui_int(focus, WS_Q_SEL_LENGTH, 0, 0, 0);
    if (start < 0) {
        FOut << " (no caret)\n";
        return;
    }
    FOut << " caret " << start << ", " << length << " selected\n";
}

void Scenario::DoSpool(const CommandCall&) {
    const int count = ws_spool_count();
    if (count == 0) FOut << "  nothing was printed\n";
    for (int i = 0; i < count; ++i) {
        const int doc = ws_spool_doc(i);
        int width = 0, height = 0;
        ws_doc_page_size(doc, &width, &height);
        FOut << "  " << (i + 1) << " \"" << ws_doc_title(doc) << "\", " << ws_doc_page_count(doc) << " page(s) of "
             << width / 10.0 << " x " << height / 10.0 << " mm\n";
    }
}

void Scenario::DoSavePdf(const CommandCall& call) {
    if (ws_doc_save_pdf(SpooledDocument(call.Int(0)), call.Text(1).c_str()) != WS_OK)
        throw std::runtime_error(ws_errmsg());
    FOut << "  saved " << call.Text(1) << '\n';
}

void Scenario::DoSaveText(const CommandCall& call) {
    if (ws_doc_save_text(SpooledDocument(call.Int(0)), call.Text(1).c_str()) != WS_OK)
        throw std::runtime_error(ws_errmsg());
    FOut << "  saved " << call.Text(1) << '\n';
}

namespace {

// The document of the print preview that waits.
int PreviewDocument(const CommandCall& call) {
    if (!call.Wait || call.Wait->kind != WS_WAIT_PREVIEW) throw std::runtime_error("no print preview waits");
    return call.Wait->document;
}

}  // namespace

void Scenario::DoPreviewSavePdf(const CommandCall& call) {
    if (ws_doc_save_pdf(PreviewDocument(call), call.Text(0).c_str()) != WS_OK) throw std::runtime_error(ws_errmsg());
    FOut << "  saved " << call.Text(0) << '\n';
}

void Scenario::DoPreviewSaveText(const CommandCall& call) {
    if (ws_doc_save_text(PreviewDocument(call), call.Text(0).c_str()) != WS_OK) throw std::runtime_error(ws_errmsg());
    FOut << "  saved " << call.Text(0) << '\n';
}

void Scenario::DoPreviewPrint(const CommandCall& call) {
    if (ws_doc_print(PreviewDocument(call)) != WS_OK) throw std::runtime_error(ws_errmsg());
    FOut << "  printed: spool document " << ws_spool_count() << '\n';
}

void Scenario::DoExpectPages(const CommandCall& call) {
    const int pages = ws_doc_page_count(PreviewDocument(call));
    if (pages != call.Int(0))
        throw std::runtime_error("the print preview shows " + std::to_string(pages) + " page(s), not " + call.Text(0));
    FOut << "  ok\n";
}

void Scenario::DoLocalTime(const CommandCall& call) {
    if (!SetLocalTime(call.Text(0)))
        throw std::runtime_error(
            "the local time is written YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS, not '" + call.Text(0) +
            "'");
    FOut << "  the local clock stands at " << call.Text(0) << '\n';
}

void Scenario::DoExpectText(const CommandCall& call) {
    const std::string actual = ui::Text(call.Text(0));
    const std::string expected = Unescape(call.Text(1));
    Expect(actual == expected,
           "the text \"" + Escape(expected) + "\" in " + call.Text(0) + ", it shows \"" + Escape(actual) + "\"");
    FOut << "  ok\n";
}

namespace {

// A list's items as an expected text writes them: one a line.
std::string ItemLines(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? "\n" : "") + items[i];
    return text;
}

}  // namespace

void Scenario::DoExpectItems(const CommandCall& call) {
    const std::string actual = ItemLines(ui::Items(call.Text(0)));
    const std::string expected = call.Has(1) ? Unescape(call.Text(1)) : "";
    Expect(actual == expected,
           "the items \"" + Escape(expected) + "\" in " + call.Text(0) + ", it has \"" + Escape(actual) + "\"");
    FOut << "  ok\n";
}

void Scenario::DoExpectSelected(const CommandCall& call) {
    const std::vector<std::string> items = ui::Items(call.Text(0));
    const int index = ui::ItemIndex(call.Text(0));
    const bool chosen = index >= 0 && index < static_cast<int>(items.size());
    if (call.Has(1)) {
        const std::string expected = Unescape(call.Text(1));
        Expect(chosen && items[index] == expected,
               "\"" + Escape(expected) + "\" chosen in " + call.Text(0) + ", " +
                   (chosen ? "it has \"" + Escape(items[index]) + "\" chosen" : "nothing is chosen"));
    } else {
        Expect(!chosen, "nothing chosen in " + call.Text(0) + ", it has \"" + (chosen ? Escape(items[index]) : "") +
                            "\" chosen");
    }
    FOut << "  ok\n";
}

void Scenario::DoExpectEnabled(const CommandCall& call) {
    Expect(ui::Enabled(call.Text(0)), call.Text(0) + " to be enabled");
    FOut << "  ok\n";
}

void Scenario::DoExpectDisabled(const CommandCall& call) {
    Expect(!ui::Enabled(call.Text(0)), call.Text(0) + " to be disabled");
    FOut << "  ok\n";
}

void Scenario::DoExpectFocused(const CommandCall& call) {
    const std::string focus = ui::FocusPath();
    Expect(ui::Focused(call.Text(0)),
           call.Text(0) + " to have the focus, " + (focus.empty() ? "nothing" : focus) + " has it");
    FOut << "  ok\n";
}

void Scenario::DoExpectVisible(const CommandCall& call) {
    Expect(ui::Visible(call.Text(0)), call.Text(0) + " to be showing");
    FOut << "  ok\n";
}

void Scenario::DoExpectHidden(const CommandCall& call) {
    Expect(!ui::Visible(call.Text(0)), call.Text(0) + " not to be showing");
    FOut << "  ok\n";
}

void Scenario::DoExpectCell(const CommandCall& call) {
    const ws_hwnd grid = ui::Find(call.Text(0));
    const long long rows = ws_ui_int(grid, WS_Q_ROW_COUNT, 0, 0, -1);
    const long long columns = ws_ui_int(grid, WS_Q_COL_COUNT, 0, 0, -1);
    if (rows < 0 || columns <= 0) throw std::runtime_error(call.Text(0) + " is no grid");
    if (call.Int(1) >= rows)
        throw std::runtime_error("ROW of expect cell must be from -1 (the titles) to " + std::to_string(rows - 1) +
                                 " in " + call.Text(0) + ", not " + call.Text(1));
    if (call.Int(2) >= columns)
        throw std::runtime_error("COL of expect cell must be from 0 to " + std::to_string(columns - 1) + " in " +
                                 call.Text(0) + ", not " + call.Text(2));
    const std::string actual = ui::Cell(call.Text(0), call.Int(1), call.Int(2));
    const std::string expected = Unescape(call.Text(3));
    Expect(actual == expected, "\"" + Escape(expected) + "\" in cell " + call.Text(1) + "," + call.Text(2) + " of " +
                                   call.Text(0) + ", it shows \"" + Escape(actual) + "\"");
    FOut << "  ok\n";
}

void Scenario::DoExpectFooter(const CommandCall& call) {
    const std::string actual = ui::FooterText(call.Text(0), call.Int(1));
    const std::string expected = Unescape(call.Text(2));
    Expect(actual == expected, "the footer \"" + Escape(expected) + "\" under column " + call.Text(1) + " of " +
                                   call.Text(0) + ", it shows \"" + Escape(actual) + "\"");
    FOut << "  ok\n";
}

void Scenario::DoExpectClipboard(const CommandCall& call) {
    const std::string actual = ws_clipboard_text();
    const std::string expected = Unescape(call.Text(0));
    Expect(actual == expected,
           "the clipboard to hold \"" + Escape(expected) + "\", it holds \"" + Escape(actual) + "\"");
    FOut << "  ok\n";
}

// ---- the clocks -----------------------------------------------------------------------------

namespace {

double g_serverOffset = 0;

void ApplyServerClock() {
    TDateTime local;
    const char* fixed = std::getenv(LocalTimeVariable);
    if (fixed && ParseLocalTime(fixed, local))
        bde_set_server_clock(g_serverOffset, 1, static_cast<double>(local) + g_serverOffset);
    else bde_set_server_clock(g_serverOffset, 0, 0);
}

}  // namespace

void Scenario::SetServerClockOffset(double days) {
    g_serverOffset = days;
    ApplyServerClock();
}

bool Scenario::SetLocalTime(const std::string& when) {
    TDateTime value;
    if (!ParseLocalTime(when, value)) return false;
    ::setenv(LocalTimeVariable, when.c_str(), 1);
    // The server's clock keeps its distance from the local one, which stands still now.
    ApplyServerClock();
    return true;
}

void Scenario::ShowBox(const ws_wait& wait) {
    const std::string text = wait.text ? wait.text : "";
    switch (wait.kind) {
        case WS_WAIT_MESSAGE_BOX: {
            std::string buttons;
            for (const Button& button : kButtons) {
                if (wait.buttons & button.Bit) buttons += (buttons.empty() ? "" : " ") + std::string(button.Name);
            }
            FOut << "  message box [" << BoxKindName(wait.box_kind) << "] \"" << text << "\" (" << buttons << ")\n";
            break;
        }
        case WS_WAIT_INPUT_BOX:
            FOut << "  input box \"" << (wait.caption ? wait.caption : "") << "\": \"" << text << "\" default \""
                 << (wait.default_text ? wait.default_text : "") << "\"\n";
            break;
        case WS_WAIT_MENU:
            FOut << "  pop-up menu:";
            for (int i = 0; i < wait.item_count; ++i) FOut << (i ? " | " : " ") << i << " " << wait.items[i];
            FOut << '\n';
            break;
        case WS_WAIT_PREVIEW: {
            const int pages = ws_doc_page_count(wait.document);
            FOut << "  print preview \"" << ws_doc_title(wait.document) << "\", " << pages << " page(s)";
            if (wait.preview_view & WS_PREVIEW_MAXIMIZED) FOut << ", maximized";
            if (wait.preview_view & WS_PREVIEW_ZOOM_TO_FIT) FOut << ", zoomed to fit the page";
            FOut << '\n';
            for (int p = 0; p < pages; ++p) {
                std::string page = ws_doc_page_text(wait.document, p);
                FOut << "    page " << (p + 1) << ":\n";
                std::size_t start = 0;
                while (start < page.size()) {
                    const auto end = page.find('\n', start);
                    FOut << "      " << page.substr(start, end - start) << '\n';
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
            }
            break;
        }
        case WS_WAIT_PRINT_DIALOG:
            FOut << "  print dialog \"" << (wait.caption ? wait.caption : "") << "\" (Print Cancel)\n";
            break;
        default: break;
    }
    FOut.flush();
}

void Scenario::ShowAll() {
    ws_hwnd windows[256];
    const int count = std::min(ws_top_windows(windows, 256), 256);
    if (count == 0) FOut << "  no window is showing\n";
    for (int i = 0; i < count; ++i) ShowWindow(windows[i], 1);
}

void Scenario::ShowWindow(ws_hwnd hwnd, int depth) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    const std::string kind = ws_ui_text(hwnd, WS_Q_KIND, 0, 0);
    const std::string cls = ws_ui_text(hwnd, WS_Q_CLASS, 0, 0);
    const std::string name = ws_name(hwnd) ? ws_name(hwnd) : "";
    const std::string text = ws_ui_text(hwnd, WS_Q_TEXT, 0, 0);
    std::string line = indent + (kind.empty() ? "window" : kind) + " " + (name.empty() ? "(unnamed)" : name);
    if (!text.empty()) line += " \"" + text + "\"";
    if (!cls.empty()) line += " (" + cls + ")";
    if (ws_is_modal(hwnd)) line += " [modal]";
    if (!ws_is_enabled(hwnd)) line += " [disabled]";
    if (ws_get_focus() == hwnd) line += " [focused]";
    if (ws_ui_int(hwnd, WS_Q_CHECKED, 0, 0, 0) == 1) line += " [checked]";
    FOut << line << '\n';

    const int rows = static_cast<int>(ws_ui_int(hwnd, WS_Q_ROW_COUNT, 0, 0, -1));
    const int cols = static_cast<int>(ws_ui_int(hwnd, WS_Q_COL_COUNT, 0, 0, -1));
    if (rows >= 0 && cols > 0) {
        const int current = static_cast<int>(ws_ui_int(hwnd, WS_Q_ROW, 0, 0, -1));
        for (int r = -1; r < rows; ++r) {
            std::string cells;
            for (int c = 0; c < cols; ++c) cells += (c ? " | " : "") + CellShown(hwnd, r, c);
            FOut << indent << (r == current ? "  > " : "  | ") << cells << '\n';
        }
        // The grid pack's views also tell their footer and their hidden columns.
        std::string footers;
        bool anyFooter = false;
        for (int c = 0; c < cols; ++c) {
            const std::string footer = ws_ui_text(hwnd, WS_Q_FOOTER, 0, c);
            anyFooter = anyFooter || !footer.empty();
            footers += (c ? " | " : "") + footer;
        }
        if (anyFooter) FOut << indent << "  = " << footers << '\n';
        std::string hidden;
        const int all = static_cast<int>(ws_ui_int(hwnd, WS_Q_COLUMN_COUNT, 0, 0, 0));
        for (int c = 0; c < all; ++c) {
            ws_query q{};
            q.what = WS_Q_COLUMN;
            q.index2 = c;
            if (ws_query_window(hwnd, &q) == WS_OK && q.value == 0)
                hidden += (hidden.empty() ? "" : ", ") + std::string(q.text ? q.text : "");
        }
        if (!hidden.empty()) FOut << indent << "  hidden columns: " << hidden << '\n';
    } else {
        const int items = static_cast<int>(ws_ui_int(hwnd, WS_Q_ITEM_COUNT, 0, 0, 0));
        const int selected = static_cast<int>(ws_ui_int(hwnd, WS_Q_ITEM_INDEX, 0, 0, -1));
        for (int i = 0; i < items; ++i)
            FOut << indent << (i == selected ? "  * " : "  - ") << ws_ui_text(hwnd, WS_Q_ITEM, i, 0) << '\n';
    }
    ws_hwnd children[512];
    const int count = std::min(ws_children(hwnd, children, 512), 512);
    for (int i = 0; i < count; ++i) {
        if (ws_is_visible(children[i])) ShowWindow(children[i], depth + 1);
    }
}

}  // namespace host
