/*
** UserInput.cpp: the window system's automation interface, acting as the user: finding windows
** by path, reading what a user sees through query messages, and sending keys, text, clicks and
** actions as a user would, only to windows that can take input.
**
** The C++ helpers built on it (ui:: and the scripted user) live in Automation.cpp, outside
** the library; the input helpers below are this source's own.
*/
#include <deque>

#include "rtl/Utf8.h"
#include "ws_state.h"

using namespace ws_impl;

namespace {

// Text storage for query answers: a ring, so answers stay valid for a while.
const char* keep_text(const char* text) {
    static std::string* ring = new std::string[64];
    static int next = 0;
    std::string& slot = ring[next];
    next = (next + 1) % 64;
    slot = str(text);
    return slot.c_str();
}

// The character a key gives, 0 for none.
uint32_t key_char(int vk, int shift) {
    bool ctrl = shift & WS_CTRL, sh = shift & WS_SHIFT;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return (uint32_t)(vk - 'A' + 1);
        return sh ? (uint32_t)vk : (uint32_t)(vk - 'A' + 'a');
    }
    if (ctrl) return vk == WS_VK_RETURN ? 10 : 0;
    if (vk >= '0' && vk <= '9') return (uint32_t)vk;
    switch (vk) {
        case WS_VK_SPACE: return ' ';
        case WS_VK_RETURN: return 13;
        case WS_VK_ESCAPE: return 27;
        case WS_VK_TAB: return 9;
        case WS_VK_BACK: return 8;
        case WS_VK_OEM_COMMA: return ',';
        case WS_VK_OEM_PERIOD: return '.';
        case WS_VK_OEM_MINUS: return '-';
        default: return 0;
    }
}

int press(int vk, int shift, uint32_t ch) {
    State& s = st();
    ws_hwnd target = s.focus && find(s.focus) ? s.focus : s.active;
    if (!target || !find(target)) return fail(WS_ERR_NO_INPUT, "no window has the focus");
    if (!can_input(target)) return fail(WS_ERR_NO_INPUT, describe(target) + " cannot take input");
    ws_param consumed = call_proc(target, WS_MSG_KEYDOWN, vk, shift);
    if (!consumed && ch && find(target)) call_proc(target, WS_MSG_CHAR, (ws_param)ch, shift);
    return ok();
}

int mouse_ready(ws_hwnd h) {
    if (!find(h)) return fail(WS_ERR_NO_WINDOW, "no such window");
    if (!can_input(h))
        return fail(WS_ERR_NO_INPUT, describe(h) + " cannot take input (hidden, disabled or behind a modal window)");
    ws_hwnd top = top_of(h);
    if (st().active != top) activate(top);
    return WS_OK;
}

void centre(ws_hwnd h, int& x, int& y) {
    Window* w = find(h);
    x = w ? w->width / 2 : 0;
    y = w ? w->height / 2 : 0;
}

}  // namespace

extern "C" {

/* ---- automation: reading ---- */

WS_API ws_hwnd ws_find(ws_hwnd within, const char* path) {
    State& s = st();
    std::string p = str(path);
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= p.size()) {
        size_t dot = p.find('.', start);
        if (dot == std::string::npos) dot = p.size();
        names.push_back(p.substr(start, dot - start));
        start = dot + 1;
    }
    if (names.empty() || names[0].empty()) {
        fail(WS_ERR_NOT_FOUND, "an empty window path");
        return 0;
    }
    ws_hwnd current = within;
    size_t i = 0;
    if (!within) {
        std::vector<ws_hwnd> order;
        for (ws_hwnd h : s.zorder)
            if (find(h) && find(h)->visible) order.push_back(h);
        for (ws_hwnd h : s.zorder)
            if (find(h) && !find(h)->visible) order.push_back(h);
        for (ws_hwnd h : order)
            if (find(h)->name == names[0]) {
                current = h;
                break;
            }
        i = 1;
    } else if (!find(within)) {
        fail(WS_ERR_NO_WINDOW, "no such window");
        return 0;
    }
    if (!current) {
        fail(WS_ERR_NOT_FOUND, "no window named " + names[0]);
        return 0;
    }
    for (; i < names.size(); ++i) {
        // Breadth first, so the nearest window of that name wins.
        std::deque<ws_hwnd> q(find(current)->children.begin(), find(current)->children.end());
        ws_hwnd found = 0;
        while (!q.empty()) {
            ws_hwnd h = q.front();
            q.pop_front();
            Window* w = find(h);
            if (!w) continue;
            if (w->name == names[i]) {
                found = h;
                break;
            }
            q.insert(q.end(), w->children.begin(), w->children.end());
        }
        if (!found) {
            fail(WS_ERR_NOT_FOUND, "no window named " + names[i] + " in " + describe(current));
            return 0;
        }
        current = found;
    }
    ok();
    return current;
}

WS_API void ws_query_set_text(ws_query* q, const char* text) {
    if (!q) return;
    q->text = keep_text(text);
    q->handled = 1;
}

WS_API int ws_query_window(ws_hwnd hwnd, ws_query* q) {
    if (!find(hwnd)) return fail(WS_ERR_NO_WINDOW, "no such window");
    if (!q) return fail(WS_ERROR, "no query");
    q->handled = 0;
    call_proc(hwnd, WS_MSG_QUERY, 0, (ws_param)q);
    return q->handled ? ok() : fail(WS_ERR_NOT_FOUND, describe(hwnd) + " does not answer that question");
}

WS_API const char* ws_ui_text(ws_hwnd hwnd, int what, int index, int index2) {
    static std::string& out = *new std::string;
    ws_query q{};
    q.what = what;
    q.index = index;
    q.index2 = index2;
    out = ws_query_window(hwnd, &q) == WS_OK && q.text ? q.text : "";
    return out.c_str();
}

WS_API ws_param ws_ui_int(ws_hwnd hwnd, int what, int index, int index2, ws_param fallback) {
    ws_query q{};
    q.what = what;
    q.index = index;
    q.index2 = index2;
    return ws_query_window(hwnd, &q) == WS_OK ? q.value : fallback;
}

/* ---- automation: input ---- */

WS_API int ws_key(int vk, int shift) { return press(vk, shift, key_char(vk, shift)); }

WS_API int ws_type(const char* utf8) {
    std::string s = str(utf8);
    size_t i = 0;
    while (i < s.size()) {
        uint32_t c = Utf8Next(s, i);
        const bool cr = c == '\r';
        int vk = WS_VK_PACKET, shift = 0;
        if (c >= 'a' && c <= 'z') vk = (int)(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') {
            vk = (int)c;
            shift = WS_SHIFT;
        } else if (c >= '0' && c <= '9') vk = (int)c;
        else if (c == ' ') vk = WS_VK_SPACE;
        else if (cr || c == '\n') {
            vk = WS_VK_RETURN;
            c = 13;
        } else if (c == '\t') vk = WS_VK_TAB;
        else if (c == ',') vk = WS_VK_OEM_COMMA;
        else if (c == '.') vk = WS_VK_OEM_PERIOD;
        else if (c == '-') vk = WS_VK_OEM_MINUS;
        int r = press(vk, shift, c);
        if (r != WS_OK) return r;
        if (cr && i < s.size() && s[i] == '\n') ++i;  // CR LF is one Return
    }
    return ok();
}

WS_API int ws_click_at(ws_hwnd hwnd, int x, int y, int shift) {
    int r = mouse_ready(hwnd);
    if (r != WS_OK) return r;
    call_proc(hwnd, WS_MSG_LBUTTONDOWN, shift, WS_POINT(x, y));
    if (find(hwnd)) call_proc(hwnd, WS_MSG_LBUTTONUP, shift, WS_POINT(x, y));
    return ok();
}

WS_API int ws_click(ws_hwnd hwnd) {
    int x, y;
    centre(hwnd, x, y);
    return ws_click_at(hwnd, x, y, 0);
}

WS_API int ws_double_click(ws_hwnd hwnd) {
    int r = mouse_ready(hwnd);
    if (r != WS_OK) return r;
    int x, y;
    centre(hwnd, x, y);
    ws_param pt = WS_POINT(x, y);
    call_proc(hwnd, WS_MSG_LBUTTONDOWN, 0, pt);
    if (find(hwnd)) call_proc(hwnd, WS_MSG_LBUTTONUP, 0, pt);
    if (find(hwnd)) call_proc(hwnd, WS_MSG_LBUTTONDBLCLK, 0, pt);
    if (find(hwnd)) call_proc(hwnd, WS_MSG_LBUTTONUP, 0, pt);
    return ok();
}

WS_API int ws_context_menu(ws_hwnd hwnd) {
    int r = mouse_ready(hwnd);
    if (r != WS_OK) return r;
    call_proc(hwnd, WS_MSG_CONTEXTMENU, 0, 0);
    return ok();
}

WS_API int ws_act(ws_hwnd hwnd, int what, int index, int index2) {
    int r = mouse_ready(hwnd);
    if (r != WS_OK) return r;
    ws_action a{what, index, index2, 0};
    call_proc(hwnd, WS_MSG_ACTION, 0, (ws_param)&a);
    return a.handled ? ok() : fail(WS_ERR_NOT_FOUND, describe(hwnd) + " cannot do that");
}

WS_API int ws_close(ws_hwnd hwnd) {
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    if (w->parent) return fail(WS_ERROR, "only a top-level window has a title bar");
    if (!can_input(hwnd)) return fail(WS_ERR_NO_INPUT, describe(hwnd) + " cannot take input");
    call_proc(hwnd, WS_MSG_CLOSE, 0, 0);
    return ok();
}

WS_API int ws_can_input(ws_hwnd hwnd) { return can_input(hwnd) ? 1 : 0; }

}  // extern "C"
