/*
** Scenario.cpp: the script runner, its automation driver and the transcript.
*/
#include "Scenario.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "bde.h"
#include "rtl/SysUtils.h"

namespace host {

namespace {

// The first word and the rest of the text.
std::pair<std::string, std::string> Split(const std::string& text) {
    const auto space = text.find_first_of(" \t");
    if (space == std::string::npos) return {text, {}};
    return {text.substr(0, space), Trim(text.substr(space))};
}

long long ParseInteger(const std::string& text, const std::string& what) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (text.empty() || used != text.size()) throw std::runtime_error(what + " must be a whole number, not '" + text + "'");
    return value;
}

double ParseNumber(const std::string& text, const std::string& what) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') throw std::runtime_error(what + " must be a number, not '" + text + "'");
    return value;
}

// "Enter", "Esc", "Ctrl+S", "Shift+Tab", "F3", "A", "5".
void ParseKey(const std::string& spec, int& vk, int& shift) {
    static const std::pair<const char*, int> kNames[] = {
        {"enter", WS_VK_RETURN}, {"return", WS_VK_RETURN}, {"esc", WS_VK_ESCAPE},
        {"escape", WS_VK_ESCAPE}, {"tab", WS_VK_TAB}, {"space", WS_VK_SPACE},
        {"backspace", WS_VK_BACK}, {"del", WS_VK_DELETE}, {"delete", WS_VK_DELETE},
        {"ins", WS_VK_INSERT}, {"insert", WS_VK_INSERT}, {"home", WS_VK_HOME}, {"end", WS_VK_END},
        {"pgup", WS_VK_PRIOR}, {"pgdn", WS_VK_NEXT}, {"up", WS_VK_UP}, {"down", WS_VK_DOWN},
        {"left", WS_VK_LEFT}, {"right", WS_VK_RIGHT}};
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
        if (key == name) { vk = code; return; }
    }
    if (key.size() >= 2 && key[0] == 'f' && std::isdigit(static_cast<unsigned char>(key[1]))) {
        const long long n = ParseInteger(key.substr(1), "a function key");
        if (n >= 1 && n <= 12) { vk = WS_VK_F1 + static_cast<int>(n) - 1; return; }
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
const Button kButtons[] = {{"Yes", WS_BTN_YES, WS_ID_YES},       {"No", WS_BTN_NO, WS_ID_NO},
                           {"OK", WS_BTN_OK, WS_ID_OK},          {"Cancel", WS_BTN_CANCEL, WS_ID_CANCEL},
                           {"Abort", WS_BTN_ABORT, WS_ID_ABORT}, {"Retry", WS_BTN_RETRY, WS_ID_RETRY},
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
        default: return "a modal window";
    }
}

}  // namespace

std::vector<ScriptLine> ReadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the script " + path);
    std::vector<ScriptLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        text = Trim(text);
        if (text.empty() || text[0] == '#') continue;
        lines.push_back({number, text});
    }
    return lines;
}

Scenario::Scenario(HostDatabase& database, std::vector<std::unique_ptr<Plugin>>& plugins,
                   HandOver handOver, std::ostream& out)
    : FDatabase(database), FPlugins(plugins), FHandOver(handOver), FOut(out) {
    ws_set_driver(&Scenario::DriverEntry, this);
}

Scenario::~Scenario() { ws_set_driver(nullptr, nullptr); }

int Scenario::DriverEntry(void* user, const ws_wait* wait) {
    return static_cast<Scenario*>(user)->Drive(*wait);
}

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

Scenario::Kind Scenario::KindOf(const std::string& command) const {
    static const char* const kPassive[] = {"show", "expect", "sql", "sql2", "commit", "rollback", "clock", "echo"};
    static const char* const kHost[] = {"load", "dbsync", "open", "exit", "unload"};
    static const char* const kUser[] = {"click", "dblclick", "type", "key", "choose", "close"};
    static const char* const kAnswer[] = {"answer", "input", "menu"};
    for (const char* c : kPassive) if (command == c) return Kind::Passive;
    for (const char* c : kHost) if (command == c) return Kind::Host;
    for (const char* c : kUser) if (command == c) return Kind::UserAction;
    for (const char* c : kAnswer) if (command == c) return Kind::Answer;
    return Kind::Unknown;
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

void Scenario::Execute(const ScriptLine& line, const ws_wait* wait) {
    FOut << "> " << line.Text << '\n';
    auto [word, rest] = Split(line.Text);
    const std::string command = LowerCase(word);
    try {
        switch (KindOf(command)) {
            case Kind::Passive: RunPassive(command, rest, wait); break;
            case Kind::Host:
                if (wait)
                    throw std::runtime_error(std::string("the host cannot '") + command + "' while " +
                                             WaitName(wait->kind) + " waits for the user");
                RunHost(command, rest);
                break;
            case Kind::UserAction:
                if (wait && wait->kind != WS_WAIT_MODAL)
                    throw std::runtime_error(std::string(WaitName(wait->kind)) + " waits: answer it first");
                RunUserAction(command, rest);
                if (!wait) ws_process_messages();  // the host's message loop, for modeless windows
                break;
            case Kind::Answer:
                if (!wait || wait->kind == WS_WAIT_MODAL)
                    throw std::runtime_error("no message box, input box, menu or preview waits for an answer");
                RunAnswer(command, rest, *wait);
                break;
            case Kind::Unknown: throw std::runtime_error("unknown action '" + word + "'");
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
        const std::string command = LowerCase(Split(line.Text).first);
        const Kind kind = KindOf(command);
        Execute(line, &wait);
        if (FStopped) return 0;
        if (kind == Kind::UserAction || kind == Kind::Answer) return 1;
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

void Scenario::RunHost(const std::string& command, const std::string& rest) {
    auto [name, arguments] = Split(rest);
    if (name.empty()) throw std::runtime_error(command + " needs a plug-in name");
    Plugin& plugin = PluginNamed(name);
    if (command == "load") {
        LoadPlugin(plugin);
    } else if (command == "dbsync") {
        SyncPlugin(plugin);
    } else if (command == "open") {
        const std::string mode = LowerCase(arguments);
        if (mode != "modal" && mode != "modeless") throw std::runtime_error("open needs 'modal' or 'modeless'");
        if (!plugin.Loaded()) throw std::runtime_error(plugin.Name() + " is not loaded");
        if (plugin.EntryName().empty()) throw std::runtime_error(plugin.Name() + " exports no entry function yet");
        const std::string screen = UpperCase(plugin.EntryName());
        FDatabase.SetScreen(screen);
        FOut << "  screen " << screen << '\n';
        try {
            plugin.CallEntry(mode == "modal");
        } catch (const std::exception& e) {
            throw std::runtime_error(plugin.EntryName() + " of " + plugin.Name() + ": " + e.what());
        }
        if (mode == "modeless") ws_process_messages();
        FOut << "  " << plugin.EntryName() << " returned\n";
    } else if (command == "exit") {
        try {
            plugin.CallLibExit();
        } catch (const std::exception& e) {
            throw std::runtime_error("LibExit of " + plugin.Name() + ": " + e.what());
        }
        FOut << "  LibExit done\n";
    } else if (command == "unload") {
        UnloadPlugin(plugin);
    }
}

// ---- what the user does ---------------------------------------------------------------------

ws_hwnd Scenario::FindWindow(const std::string& path) {
    if (path.empty()) throw std::runtime_error("a window or control path is missing");
    const ws_hwnd hwnd = ws_find(0, path.c_str());
    if (!hwnd) throw std::runtime_error("no window or control '" + path + "'");
    return hwnd;
}

void Scenario::RunUserAction(const std::string& command, const std::string& rest) {
    auto check = [](int rc, const std::string& what) {
        if (rc != WS_OK) throw std::runtime_error(what + ": " + ws_errmsg());
    };
    if (command == "click") {
        check(ws_click(FindWindow(rest)), "click " + rest);
    } else if (command == "dblclick") {
        check(ws_double_click(FindWindow(rest)), "dblclick " + rest);
    } else if (command == "type") {
        check(ws_type(rest.c_str()), "type");
    } else if (command == "key") {
        int vk = 0, shift = 0;
        ParseKey(rest, vk, shift);
        check(ws_key(vk, shift), "key " + rest);
    } else if (command == "choose") {
        const auto space = rest.find_last_of(" \t");
        if (space == std::string::npos) throw std::runtime_error("choose needs a control and an item number");
        const ws_hwnd hwnd = FindWindow(Trim(rest.substr(0, space)));
        const long long index = ParseInteger(rest.substr(space + 1), "the item number");
        check(ws_act(hwnd, WS_ACT_CHOOSE_ITEM, static_cast<int>(index), 0), "choose " + rest);
    } else if (command == "close") {
        check(ws_close(FindWindow(rest)), "close " + rest);
    }
}

void Scenario::RunAnswer(const std::string& command, const std::string& rest, const ws_wait& wait) {
    if (command == "input") {
        if (wait.kind != WS_WAIT_INPUT_BOX) throw std::runtime_error(std::string(WaitName(wait.kind)) + " waits, no input box");
        ws_input_answer(rest.c_str(), 1);
        return;
    }
    if (command == "menu") {
        if (wait.kind != WS_WAIT_MENU) throw std::runtime_error(std::string(WaitName(wait.kind)) + " waits, no pop-up menu");
        const long long index = ParseInteger(rest, "the menu item");
        if (ws_menu_choose(static_cast<int>(index)) != WS_OK) throw std::runtime_error(ws_errmsg());
        return;
    }
    const std::string answer = LowerCase(rest);
    if (wait.kind == WS_WAIT_PREVIEW) {
        if (answer != "close") throw std::runtime_error("a print preview is answered with 'answer Close'");
        ws_preview_close();
        return;
    }
    if (wait.kind == WS_WAIT_MENU) {
        if (answer != "cancel") throw std::runtime_error("a pop-up menu is answered with 'menu N' or 'answer Cancel'");
        ws_menu_choose(-1);
        return;
    }
    if (wait.kind == WS_WAIT_INPUT_BOX) {
        if (answer == "ok") ws_input_answer(wait.default_text ? wait.default_text : "", 1);
        else if (answer == "cancel") ws_input_answer("", 0);
        else throw std::runtime_error("an input box is answered with 'input TEXT', 'answer OK' or 'answer Cancel'");
        return;
    }
    for (const Button& button : kButtons) {
        if (answer == LowerCase(button.Name)) {
            if (!(wait.buttons & button.Bit)) throw std::runtime_error("the message box has no " + std::string(button.Name) + " button");
            ws_box_answer(button.Id);
            return;
        }
    }
    throw std::runtime_error("unknown answer '" + rest + "'");
}

// ---- what the host does besides ---------------------------------------------------------------

void Scenario::RunPassive(const std::string& command, const std::string& rest, const ws_wait* wait) {
    if (command == "echo") {
        FOut << "  " << rest << '\n';
    } else if (command == "show") {
        if (rest.empty()) ShowAll();
        else ShowWindow(FindWindow(rest), 1);
    } else if (command == "sql") {
        FDatabase.Run(rest, FOut, "  ");
    } else if (command == "sql2") {
        FDatabase.RunOther(rest, FOut, "  ");
    } else if (command == "commit") {
        FDatabase.Commit();
        FOut << "  committed\n";
    } else if (command == "rollback") {
        FDatabase.Rollback();
        FOut << "  rolled back\n";
    } else if (command == "clock") {
        const double days = ParseNumber(rest, "the clock offset");
        bde_set_server_clock(days, 0, 0);
        FOut << "  the server clock runs " << rest << " days from the local clock\n";
    } else if (command == "expect") {
        auto [what, argument] = Split(rest);
        what = LowerCase(what);
        if (what == "window" || what == "no") {
            std::string name = argument;
            const bool absent = what == "no";
            if (absent) {
                auto [w, n] = Split(argument);
                if (LowerCase(w) != "window") throw std::runtime_error("expect no window NAME");
                name = n;
            }
            const ws_hwnd hwnd = name.empty() ? 0 : ws_find(0, name.c_str());
            const bool showing = hwnd && ws_is_showing(hwnd);
            if (showing == absent)
                throw std::runtime_error("expected " + std::string(absent ? "no " : "") + "window '" + name + "'");
            FOut << "  ok\n";
        } else if (what == "box") {
            if (!wait || wait->kind != WS_WAIT_MESSAGE_BOX) throw std::runtime_error("expected a message box, none waits");
            const std::string text = wait->text ? wait->text : "";
            if (text != argument) throw std::runtime_error("expected the message box \"" + argument + "\"");
            FOut << "  ok\n";
        } else {
            throw std::runtime_error("expect window NAME, expect no window NAME or expect box TEXT");
        }
    }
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
            FOut << "  print preview \"" << ws_doc_title(wait.document) << "\", " << pages << " page(s)\n";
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
            for (int c = 0; c < cols; ++c) cells += (c ? " | " : "") + std::string(ws_ui_text(hwnd, WS_Q_CELL, r, c));
            FOut << indent << (r == current ? "  > " : "  | ") << cells << '\n';
        }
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
