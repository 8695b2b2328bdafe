/*
** ws: the window system (see ws.h for what it offers); this source holds its state, the
** posted message queue, and the clipboard, cursor and beep logs.
**
** One process-wide state (ws_state.h), touched only from the user-interface thread. Windows
** live in a map from handle to record; handles grow and are never reused, so a message for a
** window that has gone is recognised and dropped. Every call into a window procedure goes
** through call_proc, which keeps a C++ exception from ever crossing back into a caller of this
** library (the class library is expected to catch its own; this is the last guard).
**
** The state, and the text buffers that answers point into, are never destroyed: clients free
** their windows from their own static destructors, and statics end in the reverse order of
** their first use across the whole process, so any of those may run after ours would have.
**
** The other sources: Windows.cpp (windows and focus), Modal.cpp (modal loops and the driver),
** Boxes.cpp (message and input boxes, pop-up menus, the print dialog), Painting.cpp (painting
** and print documents; DocumentFiles.cpp saves them), UserInput.cpp (automation).
*/
#include "ws_state.h"

namespace ws_impl {

State& st() {
    static State& s = *new State;
    return s;
}

int ok() {
    st().errmsg.clear();
    return WS_OK;
}

int fail(int code, const std::string& text) {
    st().errmsg = text;
    return code;
}

Window* find(ws_hwnd h) {
    auto& w = st().windows;
    auto it = w.find(h);
    return it == w.end() ? nullptr : it->second.get();
}

std::string str(const char* s) { return s ? std::string(s) : std::string(); }

std::string describe(ws_hwnd h) {
    Window* w = find(h);
    if (!w) return "window #" + std::to_string(h);
    return w->name.empty() ? "a " + w->cls + " window" : w->name;
}

void record_failure(const std::string& text) { st().failures.push_back(text); }

ws_param call_proc(ws_hwnd h, int msg, ws_param wp, ws_param lp) {
    Window* w = find(h);
    if (!w || !w->proc) return 0;
    ws_wndproc proc = w->proc;
    void* user = w->user;
    try {
        return proc(h, msg, wp, lp, user);
    } catch (...) {
        record_failure("an exception escaped the window procedure of " + describe(h));
        return 0;
    }
}

int process_all() {
    State& s = st();
    int n = 0;
    while (!s.queue.empty()) {
        Message m = s.queue.front();
        s.queue.pop_front();
        if (!find(m.hwnd)) continue;  // its window has gone: dropped
        call_proc(m.hwnd, m.msg, m.wparam, m.lparam);
        ++n;
    }
    return n;
}

}  // namespace ws_impl

using namespace ws_impl;

extern "C" {

WS_API const char* ws_errmsg(void) { return st().errmsg.c_str(); }

/* ---- messages ---- */

WS_API ws_param ws_send(ws_hwnd hwnd, int msg, ws_param wparam, ws_param lparam) {
    if (!find(hwnd)) {
        fail(WS_ERR_NO_WINDOW, "no such window");
        return 0;
    }
    st().errmsg.clear();
    return call_proc(hwnd, msg, wparam, lparam);
}

WS_API int ws_post(ws_hwnd hwnd, int msg, ws_param wparam, ws_param lparam) {
    if (!find(hwnd)) return fail(WS_ERR_NO_WINDOW, "no such window");
    st().queue.push_back({hwnd, msg, wparam, lparam});
    return ok();
}

WS_API int ws_process_messages(void) { return process_all(); }

WS_API int ws_pending_messages(void) { return (int)st().queue.size(); }

/* ---- clipboard, cursor, beep ---- */

WS_API int ws_clipboard_set_text(const char* text) {
    st().clipboard = str(text);
    return ok();
}

WS_API const char* ws_clipboard_text(void) { return st().clipboard.c_str(); }

WS_API int ws_set_cursor(int shape) {
    State& s = st();
    if (s.cursor != shape) {
        s.cursor = shape;
        s.cursor_history.push_back(shape);
    }
    return ok();
}

WS_API int ws_cursor(void) { return st().cursor; }

WS_API int ws_cursor_history_count(void) { return (int)st().cursor_history.size(); }

WS_API int ws_cursor_history(int index) {
    auto& h = st().cursor_history;
    return index >= 0 && index < (int)h.size() ? h[index] : 0;
}

WS_API int ws_beep(unsigned type) {
    (void)type;
    st().beeps++;
    return ok();
}

WS_API int ws_beep_count(void) { return st().beeps; }

WS_API void ws_reset_logs(void) {
    State& s = st();
    s.boxes.clear();
    s.cursor_history.clear();
    s.beeps = 0;
    s.failures.clear();
    s.docs.clear();
    s.spool.clear();
    s.previews.clear();
    s.print_dialogs = 0;
}

}  // extern "C"
