/*
** Modal.cpp: modal loops in the window system, and the automation driver they call.
**
** A modal loop blocks the other showing top-level windows until it ends. Whenever a loop or a
** box waits for the user, the driver is asked once (ask_driver, shared with the boxes); a
** driver with nothing left to do ends the wait with a failure the host can read.
*/
#include <algorithm>

#include "ws_state.h"

namespace ws_impl {

std::string window_caption(ws_hwnd h) {
    ws_query q{};
    q.what = WS_Q_TEXT;
    call_proc(h, WS_MSG_QUERY, 0, (ws_param)&q);
    return q.handled && q.text ? std::string(q.text) : std::string();
}

int ask_driver(ws_wait& w) {
    State& s = st();
    process_all();
    if (!s.driver) return 0;
    w.depth = (int)s.modal.size() + s.box_depth;
    try {
        return s.driver(s.driver_user, &w);
    } catch (...) {
        record_failure("an exception escaped the automation driver");
        return 0;
    }
}

}  // namespace ws_impl

using namespace ws_impl;

extern "C" {

/* ---- modal loops and the driver ---- */

WS_API void ws_set_driver(ws_driver driver, void* user) {
    st().driver = driver;
    st().driver_user = user;
}

WS_API ws_driver ws_get_driver(void** user) {
    if (user) *user = st().driver_user;
    return st().driver;
}

WS_API int ws_modal_begin(ws_hwnd hwnd) {
    State& s = st();
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    if (w->parent) return fail(WS_ERROR, "only a top-level window can be modal");
    ModalFrame f{hwnd, {}};
    for (ws_hwnd h : s.zorder) {
        Window* o = find(h);
        if (h == hwnd || !o || !o->visible || !top_enabled(o)) continue;
        o->blocked++;
        f.disabled.push_back(h);
    }
    s.modal.push_back(std::move(f));
    return ok();
}

WS_API int ws_modal_wait(ws_hwnd hwnd) {
    State& s = st();
    if (!find(hwnd)) return fail(WS_ERR_NO_WINDOW, "the modal window does not exist");
    if (process_all() > 0) return ok();
    ws_wait w{};
    w.kind = WS_WAIT_MODAL;
    w.window = hwnd;
    if (ask_driver(w)) return ok();
    std::string caption = window_caption(hwnd);
    std::string text = "no user action left for the modal window " + describe(hwnd);
    if (!caption.empty()) text += " (\"" + caption + "\")";
    if (!s.driver) text = "no automation driver for the modal window " + describe(hwnd);
    record_failure(text);
    return fail(WS_ERR_NO_DRIVER, text);
}

WS_API int ws_modal_end(ws_hwnd hwnd) {
    State& s = st();
    auto it = std::find_if(s.modal.rbegin(), s.modal.rend(), [&](const ModalFrame& f) { return f.hwnd == hwnd; });
    if (it == s.modal.rend()) return fail(WS_ERR_STATE, "the window runs no modal loop");
    std::vector<ws_hwnd> disabled = it->disabled;
    s.modal.erase(std::next(it).base());
    for (ws_hwnd h : disabled)
        if (Window* o = find(h)) o->blocked = std::max(0, o->blocked - 1);
    Window* w = find(hwnd);
    if (!s.active || s.active == hwnd || !w || !w->visible) {
        ws_hwnd next = next_active(w && w->visible ? 0 : hwnd);
        if (next && next != s.active) activate(next);
    }
    return ok();
}

WS_API int ws_is_modal(ws_hwnd hwnd) {
    for (auto& f : st().modal)
        if (f.hwnd == hwnd) return 1;
    return 0;
}

WS_API int ws_modal_depth(void) { return (int)st().modal.size(); }

WS_API int ws_failure_count(void) { return (int)st().failures.size(); }

WS_API const char* ws_failure(int index) {
    static std::string& out = *new std::string;
    auto& f = st().failures;
    out = index >= 0 && index < (int)f.size() ? f[index] : std::string();
    return out.c_str();
}

WS_API void ws_clear_failures(void) { st().failures.clear(); }

}  // extern "C"
