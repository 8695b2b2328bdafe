/*
** Automation.cpp: the C++ helpers over the window system's automation interface.
*/
#include "ws/Automation.h"

#include <string>

namespace ui {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::string message = what;
    const char* e = ws_errmsg();
    if (e && *e) message += ": " + std::string(e);
    throw std::runtime_error(message);
}

void Check(int code, const std::string& what) {
    if (code != WS_OK) Fail(what);
}

ws_query Ask(const std::string& path, int what, int index = 0, int index2 = 0) {
    ws_hwnd h = Find(path);
    ws_query q{};
    q.what = what;
    q.index = index;
    q.index2 = index2;
    if (ws_query_window(h, &q) != WS_OK) Fail(path + " does not tell that");
    return q;
}

std::string AskText(const std::string& path, int what, int index = 0, int index2 = 0) {
    ws_query q = Ask(path, what, index, index2);
    return q.text ? q.text : "";
}

int AskInt(const std::string& path, int what) { return (int)Ask(path, what).value; }

}  // namespace

ws_hwnd Find(const std::string& path) {
    ws_hwnd h = ws_find(0, path.c_str());
    if (!h) Fail("no window " + path);
    return h;
}

ws_hwnd Find(ws_hwnd within, const std::string& path) {
    ws_hwnd h = ws_find(within, path.c_str());
    if (!h) Fail("no window " + path);
    return h;
}

bool Exists(const std::string& path) { return ws_find(0, path.c_str()) != 0; }

void Click(const std::string& path) { Check(ws_click(Find(path)), "cannot click " + path); }

void ClickAt(const std::string& path, int x, int y, int shift) {
    Check(ws_click_at(Find(path), x, y, shift), "cannot click " + path);
}

void DoubleClick(const std::string& path) { Check(ws_double_click(Find(path)), "cannot double-click " + path); }

void Key(int vk, int shift) { Check(ws_key(vk, shift), "cannot press key " + std::to_string(vk)); }

void Type(const std::string& text) { Check(ws_type(text.c_str()), "cannot type \"" + text + "\""); }

void Choose(const std::string& path, int index) {
    Check(ws_act(Find(path), WS_ACT_CHOOSE_ITEM, index, 0),
          "cannot choose item " + std::to_string(index) + " of " + path);
}

void ChooseText(const std::string& path, const std::string& item) {
    std::vector<std::string> items = Items(path);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == item) return Choose(path, (int)i);
    throw std::runtime_error(path + " has no item \"" + item + "\"");
}

void DropDown(const std::string& path) {
    Check(ws_act(Find(path), WS_ACT_DROP_DOWN, 0, 0), "cannot drop down " + path);
}

void GridTitleClick(const std::string& path, int column) {
    Check(ws_act(Find(path), WS_ACT_GRID_TITLE, 0, column),
          "cannot click title " + std::to_string(column) + " of " + path);
}

void GridCellClick(const std::string& path, int row, int column) {
    Check(ws_act(Find(path), WS_ACT_GRID_CELL, row, column), "cannot click a cell of " + path);
}

void GridCellDoubleClick(const std::string& path, int row, int column) {
    Check(ws_act(Find(path), WS_ACT_GRID_CELL_DBL, row, column), "cannot double-click a cell of " + path);
}

void CloseWindow(const std::string& path) { Check(ws_close(Find(path)), "cannot close " + path); }

void ContextMenu(const std::string& path) { Check(ws_context_menu(Find(path)), "cannot open the menu of " + path); }

std::string Kind(const std::string& path) { return AskText(path, WS_Q_KIND); }
std::string ClassName(const std::string& path) { return AskText(path, WS_Q_CLASS); }
std::string Text(const std::string& path) { return AskText(path, WS_Q_TEXT); }
std::string Hint(const std::string& path) { return AskText(path, WS_Q_HINT); }
bool Enabled(const std::string& path) { return ws_is_enabled(Find(path)) != 0; }
bool Visible(const std::string& path) { return ws_is_showing(Find(path)) != 0; }
bool Focused(const std::string& path) { return ws_get_focus() == Find(path); }
int Checked(const std::string& path) { return AskInt(path, WS_Q_CHECKED); }
bool ReadOnly(const std::string& path) { return AskInt(path, WS_Q_READONLY) != 0; }
int SelStart(const std::string& path) { return AskInt(path, WS_Q_SEL_START); }
int SelLength(const std::string& path) { return AskInt(path, WS_Q_SEL_LENGTH); }

std::vector<std::string> Items(const std::string& path) {
    int n = AskInt(path, WS_Q_ITEM_COUNT);
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) items.push_back(AskText(path, WS_Q_ITEM, i));
    return items;
}

int ItemIndex(const std::string& path) { return AskInt(path, WS_Q_ITEM_INDEX); }
int RowCount(const std::string& path) { return AskInt(path, WS_Q_ROW_COUNT); }
int ColCount(const std::string& path) { return AskInt(path, WS_Q_COL_COUNT); }
std::string Cell(const std::string& path, int row, int column) { return AskText(path, WS_Q_CELL, row, column); }
int Row(const std::string& path) { return AskInt(path, WS_Q_ROW); }
int Col(const std::string& path) { return AskInt(path, WS_Q_COL); }
int Color(const std::string& path) { return AskInt(path, WS_Q_COLOR); }

Font FontOf(const std::string& path) {
    ws_query q = Ask(path, WS_Q_FONT);
    return Font{q.font_name ? q.font_name : "", q.font_size, q.font_style, q.font_color};
}

std::vector<PaintOp> Painted(const std::string& path) {
    ws_hwnd h = Find(path);
    Check(ws_repaint(h), "cannot repaint " + path);
    std::vector<PaintOp> ops;
    int n = ws_paint_count(h);
    for (int i = 0; i < n; ++i) {
        ws_paint_op raw{};
        if (ws_paint_get(h, i, &raw) != WS_OK) break;
        ops.push_back(PaintOp{raw.op, raw.left, raw.top, raw.right, raw.bottom, raw.x, raw.y, raw.color, raw.back_color,
                              raw.text ? raw.text : "", raw.font_name ? raw.font_name : "", raw.font_size,
                              raw.font_style});
    }
    return ops;
}

std::vector<std::string> PaintedTexts(const std::string& path) {
    std::vector<std::string> texts;
    for (const PaintOp& op : Painted(path))
        if (op.op == WS_PAINT_TEXT) texts.push_back(op.text);
    return texts;
}

std::string FocusPath() {
    std::string path;
    for (ws_hwnd h = ws_get_focus(); h; h = ws_parent(h))
        path = path.empty() ? ws_name(h) : std::string(ws_name(h)) + "." + path;
    return path;
}

std::vector<Window> TopWindows() {
    int n = ws_top_windows(nullptr, 0);
    std::vector<ws_hwnd> handles(n);
    ws_top_windows(handles.data(), n);
    std::vector<Window> out;
    for (ws_hwnd h : handles)
        out.push_back(Window{h, ws_name(h), ws_class_name(h), ws_ui_text(h, WS_Q_TEXT, 0, 0), ws_is_modal(h) != 0});
    return out;
}

std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (int i = 0; i < ws_box_count(); ++i) {
        ws_box_info b{};
        ws_box_get(i, &b);
        out.push_back(Box{b.text, b.caption, b.kind, b.buttons, b.answer});
    }
    return out;
}

void AnswerBox(int answer) { Check(ws_box_answer(answer), "cannot answer the message box"); }

void AnswerInput(const std::string& text, bool ok) {
    Check(ws_input_answer(text.c_str(), ok ? 1 : 0), "cannot answer the input box");
}

void ChooseMenuItem(int index) {
    Check(ws_menu_choose(index), "cannot choose item " + std::to_string(index) + " of the menu");
}

void ClosePreview() { Check(ws_preview_close(), "cannot close the print preview"); }

void AnswerPrintDialog(bool print) { Check(ws_print_dialog_answer(print ? 1 : 0), "cannot answer the print dialog"); }

std::string FooterText(const std::string& path, int column) { return AskText(path, WS_Q_FOOTER, 0, column); }

CellColors CellColorsOf(const std::string& path, int row, int column) {
    ws_query q = Ask(path, WS_Q_CELL_COLORS, row, column);
    return CellColors{(int)q.value, q.font_color};
}

int CellChecked(const std::string& path, int row, int column) {
    return (int)Ask(path, WS_Q_CELL_CHECKED, row, column).value;
}

std::vector<Column> Columns(const std::string& path) {
    int n = AskInt(path, WS_Q_COLUMN_COUNT);
    std::vector<Column> out;
    for (int i = 0; i < n; ++i) {
        ws_query q = Ask(path, WS_Q_COLUMN, 0, i);
        out.push_back(Column{q.text ? q.text : "", q.value != 0});
    }
    return out;
}

}  // namespace ui

/* ---- ScriptedUser ---- */

ScriptedUser::ScriptedUser() {
    FPrevious = ws_get_driver(&FPreviousUser);
    ws_set_driver(&ScriptedUser::Drive, this);
}

ScriptedUser::~ScriptedUser() { ws_set_driver(FPrevious, FPreviousUser); }

ScriptedUser& ScriptedUser::Then(std::function<void()> action) {
    Step s;
    s.kind = WS_WAIT_MODAL;
    s.action = std::move(action);
    FSteps.push_back(std::move(s));
    return *this;
}

ScriptedUser& ScriptedUser::Answer(int answer) {
    Step s;
    s.kind = WS_WAIT_MESSAGE_BOX;
    s.answer = answer;
    FSteps.push_back(std::move(s));
    return *this;
}

ScriptedUser& ScriptedUser::Answer(int answer, std::string expectedText) {
    Step s;
    s.kind = WS_WAIT_MESSAGE_BOX;
    s.answer = answer;
    s.checkText = true;
    s.text = std::move(expectedText);
    FSteps.push_back(std::move(s));
    return *this;
}

ScriptedUser& ScriptedUser::Input(std::string text) {
    Step s;
    s.kind = WS_WAIT_INPUT_BOX;
    s.answer = 1;
    s.text = std::move(text);
    FSteps.push_back(std::move(s));
    return *this;
}

ScriptedUser& ScriptedUser::CancelInput() {
    Step s;
    s.kind = WS_WAIT_INPUT_BOX;
    s.answer = 0;
    FSteps.push_back(std::move(s));
    return *this;
}

ScriptedUser& ScriptedUser::ChooseMenu(std::string caption) {
    Step s;
    s.kind = WS_WAIT_MENU;
    s.text = std::move(caption);
    FSteps.push_back(std::move(s));
    return *this;
}

ScriptedUser& ScriptedUser::Preview(std::function<void(int document)> look) {
    Step s;
    s.kind = WS_WAIT_PREVIEW;
    s.look = std::move(look);
    FSteps.push_back(std::move(s));
    return *this;
}

ScriptedUser& ScriptedUser::PrintDialog(bool print) {
    Step s;
    s.kind = WS_WAIT_PRINT_DIALOG;
    s.answer = print ? 1 : 0;
    FSteps.push_back(std::move(s));
    return *this;
}

ScriptedUser& ScriptedUser::PrintDialog(bool print, std::string expectedTitle) {
    PrintDialog(print);
    FSteps.back().checkText = true;
    FSteps.back().text = std::move(expectedTitle);
    return *this;
}

int ScriptedUser::Drive(void* user, const ws_wait* wait) { return static_cast<ScriptedUser*>(user)->Serve(*wait); }

int ScriptedUser::Serve(const ws_wait& wait) {
    static const char* const kinds[] = {
        "", "a modal window", "a message box", "an input box", "a pop-up menu", "a print preview", "a print dialog"};
    auto what = [&] {
        std::string s = wait.kind >= 1 && wait.kind <= 6 ? kinds[wait.kind] : "a wait";
        if (wait.kind == WS_WAIT_MODAL) s += std::string(" (") + ws_name(wait.window) + ")";
        if (wait.kind == WS_WAIT_MESSAGE_BOX || wait.kind == WS_WAIT_INPUT_BOX)
            s += std::string(" \"") + (wait.text ? wait.text : "") + "\"";
        if (wait.kind == WS_WAIT_PRINT_DIALOG) s += std::string(" \"") + (wait.caption ? wait.caption : "") + "\"";
        return s;
    };
    if (FSteps.empty()) {
        FErrors.push_back("no step left for " + what());
        return 0;
    }
    if (FSteps.front().kind != wait.kind) {
        FErrors.push_back("the next step is not for " + what());
        return 0;
    }
    Step step = std::move(FSteps.front());
    FSteps.pop_front();
    try {
        switch (wait.kind) {
            case WS_WAIT_MODAL:
                if (step.action) step.action();
                return 1;
            case WS_WAIT_MESSAGE_BOX:
                if (step.checkText && step.text != (wait.text ? wait.text : "")) {
                    FErrors.push_back("expected the message \"" + step.text + "\", got " + what());
                    return 0;
                }
                if (ws_box_answer(step.answer) != WS_OK) {
                    FErrors.push_back(std::string("cannot answer ") + what() + ": " + ws_errmsg());
                    return 0;
                }
                return 1;
            case WS_WAIT_INPUT_BOX: ws_input_answer(step.text.c_str(), step.answer); return 1;
            case WS_WAIT_MENU: {
                int chosen = -1;
                for (int i = 0; i < wait.item_count; ++i)
                    if (wait.items[i] == step.text) chosen = i;
                if (!step.text.empty() && chosen < 0) {
                    FErrors.push_back("the pop-up menu has no item \"" + step.text + "\"");
                    return 0;
                }
                if (ws_menu_choose(chosen) != WS_OK) {
                    FErrors.push_back(std::string("cannot choose \"") + step.text + "\": " + ws_errmsg());
                    return 0;
                }
                return 1;
            }
            case WS_WAIT_PREVIEW:
                if (step.look) step.look(wait.document);
                ws_preview_close();
                return 1;
            case WS_WAIT_PRINT_DIALOG:
                if (step.checkText && step.text != (wait.caption ? wait.caption : "")) {
                    FErrors.push_back("expected the print dialog of \"" + step.text + "\", got " + what());
                    return 0;
                }
                ws_print_dialog_answer(step.answer);
                return 1;
            default: return 0;
        }
    } catch (const std::exception& e) {
        FErrors.push_back("a step for " + what() + " failed: " + e.what());
        if (wait.kind == WS_WAIT_PREVIEW) ws_preview_close();
        return 0;
    }
}
