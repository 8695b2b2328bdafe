/*
** Screen.cpp: the windows, boxes and paintings of the screen in the transcript.
*/
#include "Screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace host {

namespace {

const char* BoxKindName(int kind) {
    switch (kind) {
        case WS_MB_WARNING: return "Warning";
        case WS_MB_ERROR: return "Error";
        case WS_MB_INFORMATION: return "Information";
        case WS_MB_CONFIRMATION: return "Confirmation";
        default: return "Message";
    }
}

// A colour as BBGGRR.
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

std::string Rect(int left, int top, int right, int bottom) {
    return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" + std::to_string(right) + "," +
           std::to_string(bottom) + ")";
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
    if (ws_query_window(grid, &colors) == WS_OK && (colors.value != 0xFFFFFF || colors.font_color != 0))
        text += " {" + Hex(colors.font_color) + " on " + Hex(colors.value) + "}";
    return text;
}

// A grid's rows (the titles first, ">" at the current row), its footer and hidden columns.
void ShowGrid(Transcript& out, ws_hwnd hwnd, int rows, int cols, int depth) {
    const int current = static_cast<int>(ws_ui_int(hwnd, WS_Q_ROW, 0, 0, -1));
    for (int r = -1; r < rows; ++r) {
        std::string cells;
        for (int c = 0; c < cols; ++c) cells += (c ? " | " : "") + CellShown(hwnd, r, c);
        out.Answer((r == current ? "> " : "| ") + cells, depth);
    }
    // The grid pack's views also tell their footer and their hidden columns.
    std::string footers;
    bool anyFooter = false;
    for (int c = 0; c < cols; ++c) {
        const std::string footer = ws_ui_text(hwnd, WS_Q_FOOTER, 0, c);
        anyFooter = anyFooter || !footer.empty();
        footers += (c ? " | " : "") + footer;
    }
    if (anyFooter) out.Answer("= " + footers, depth);
    std::string hidden;
    const int all = static_cast<int>(ws_ui_int(hwnd, WS_Q_COLUMN_COUNT, 0, 0, 0));
    for (int c = 0; c < all; ++c) {
        ws_query q{};
        q.what = WS_Q_COLUMN;
        q.index2 = c;
        if (ws_query_window(hwnd, &q) == WS_OK && q.value == 0)
            hidden += (hidden.empty() ? "" : ", ") + std::string(q.text ? q.text : "");
    }
    if (!hidden.empty()) out.Answer("hidden columns: " + hidden, depth);
}

}  // namespace

const std::vector<BoxButton>& BoxButtons() {
    static const std::vector<BoxButton> buttons = {{"Yes", WS_BTN_YES, WS_ID_YES},
                                                   {"No", WS_BTN_NO, WS_ID_NO},
                                                   {"OK", WS_BTN_OK, WS_ID_OK},
                                                   {"Cancel", WS_BTN_CANCEL, WS_ID_CANCEL},
                                                   {"Abort", WS_BTN_ABORT, WS_ID_ABORT},
                                                   {"Retry", WS_BTN_RETRY, WS_ID_RETRY},
                                                   {"Ignore", WS_BTN_IGNORE, WS_ID_IGNORE},
                                                   {"All", WS_BTN_ALL, WS_ID_ALL}};
    return buttons;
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

void ShowWindows(Transcript& out) {
    ws_hwnd windows[256];
    const int count = std::min(ws_top_windows(windows, 256), 256);
    if (count == 0) out.Answer("no window is showing");
    for (int i = 0; i < count; ++i) ShowWindow(out, windows[i], 1);
}

void ShowWindow(Transcript& out, ws_hwnd hwnd, int depth) {
    const std::string kind = ws_ui_text(hwnd, WS_Q_KIND, 0, 0);
    const std::string cls = ws_ui_text(hwnd, WS_Q_CLASS, 0, 0);
    const std::string name = ws_name(hwnd) ? ws_name(hwnd) : "";
    const std::string text = ws_ui_text(hwnd, WS_Q_TEXT, 0, 0);
    std::string line = (kind.empty() ? "window" : kind) + " " + (name.empty() ? "(unnamed)" : name);
    if (!text.empty()) line += " \"" + text + "\"";
    if (!cls.empty()) line += " (" + cls + ")";
    if (ws_is_modal(hwnd)) line += " [modal]";
    if (!ws_is_enabled(hwnd)) line += " [disabled]";
    if (ws_get_focus() == hwnd) line += " [focused]";
    if (ws_ui_int(hwnd, WS_Q_CHECKED, 0, 0, 0) == 1) line += " [checked]";
    out.Answer(line, depth);

    const int rows = static_cast<int>(ws_ui_int(hwnd, WS_Q_ROW_COUNT, 0, 0, -1));
    const int cols = static_cast<int>(ws_ui_int(hwnd, WS_Q_COL_COUNT, 0, 0, -1));
    if (rows >= 0 && cols > 0) {
        ShowGrid(out, hwnd, rows, cols, depth + 1);
    } else {
        const int items = static_cast<int>(ws_ui_int(hwnd, WS_Q_ITEM_COUNT, 0, 0, 0));
        const int selected = static_cast<int>(ws_ui_int(hwnd, WS_Q_ITEM_INDEX, 0, 0, -1));
        for (int i = 0; i < items; ++i)
            out.Answer(std::string(i == selected ? "* " : "- ") + ws_ui_text(hwnd, WS_Q_ITEM, i, 0), depth + 1);
    }
    ws_hwnd children[512];
    const int count = std::min(ws_children(hwnd, children, 512), 512);
    for (int i = 0; i < count; ++i) {
        if (ws_is_visible(children[i])) ShowWindow(out, children[i], depth + 1);
    }
}

void ShowWait(Transcript& out, const ws_wait& wait) {
    const std::string text = wait.text ? wait.text : "";
    switch (wait.kind) {
        case WS_WAIT_MESSAGE_BOX: {
            std::string buttons;
            for (const BoxButton& button : BoxButtons()) {
                if (wait.buttons & button.Bit) buttons += (buttons.empty() ? "" : " ") + std::string(button.Name);
            }
            out.Answer("message box [" + std::string(BoxKindName(wait.box_kind)) + "] \"" + text + "\" (" + buttons +
                       ")");
            break;
        }
        case WS_WAIT_INPUT_BOX:
            out.Answer("input box \"" + std::string(wait.caption ? wait.caption : "") + "\": \"" + text +
                       "\" default \"" + (wait.default_text ? wait.default_text : "") + "\"");
            break;
        case WS_WAIT_MENU: {
            std::string line = "pop-up menu:";
            for (int i = 0; i < wait.item_count; ++i)
                line += (i ? " | " : " ") + std::to_string(i) + " " + wait.items[i];
            out.Answer(line);
            break;
        }
        case WS_WAIT_PREVIEW: {
            const int pages = ws_doc_page_count(wait.document);
            std::string line = "print preview \"" + std::string(ws_doc_title(wait.document)) + "\", " +
                               std::to_string(pages) + " page(s)";
            if (wait.preview_view & WS_PREVIEW_MAXIMIZED) line += ", maximized";
            if (wait.preview_view & WS_PREVIEW_ZOOM_TO_FIT) line += ", zoomed to fit the page";
            out.Answer(line);
            for (int p = 0; p < pages; ++p) {
                out.Answer("page " + std::to_string(p + 1) + ":", 2);
                out.AnswerLines(ws_doc_page_text(wait.document, p), "", 3);
            }
            break;
        }
        case WS_WAIT_PRINT_DIALOG:
            out.Answer("print dialog \"" + std::string(wait.caption ? wait.caption : "") + "\" (Print Cancel)");
            break;
        default: break;
    }
    out.Flush();
}

void ShowPainted(Transcript& out, const std::vector<ui::PaintOp>& ops) {
    if (ops.empty()) out.Answer("nothing painted");
    for (const ui::PaintOp& op : ops) {
        const std::string corners = Rect(op.left, op.top, op.right, op.bottom);
        switch (op.op) {
            case WS_PAINT_TEXT: {
                std::string line = "text (" + std::to_string(op.x) + "," + std::to_string(op.y) + ") \"" +
                                   Transcript::Escape(op.text) + "\" font \"" + op.font_name + "\" " +
                                   std::to_string(op.font_size) + StyleNames(op.font_style) + " color " + Hex(op.color);
                if (op.back_color != -1) line += " on " + Hex(op.back_color);
                out.Answer(line);
                break;
            }
            case WS_PAINT_FILL: out.Answer("fill " + corners + " color " + Hex(op.color)); break;
            case WS_PAINT_FRAME: out.Answer("frame " + corners + " color " + Hex(op.color)); break;
            case WS_PAINT_LINE: out.Answer("line " + corners + " color " + Hex(op.color)); break;
            case WS_PAINT_IMAGE: out.Answer("image " + corners + " \"" + op.text + "\""); break;
            case WS_PAINT_MARK: out.Answer("mark " + corners + " \"" + op.text + "\" color " + Hex(op.color)); break;
            default: break;
        }
    }
}

}  // namespace host
