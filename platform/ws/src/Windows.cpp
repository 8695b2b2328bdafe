/*
** Windows.cpp: windows and focus in the window system: creating and destroying windows, their
** names, parent and owner links, visibility, enabled state, bounds, the z-order of top-level
** windows, activation and the keyboard focus.
**
** Activation and the focus move together: focusing a window activates its top-level window,
** and a window that stops showing hands both on. Only the window system's sources see the
** routines declared for them in ws_state.h.
*/
#include <algorithm>

#include "ws_state.h"

namespace ws_impl {

ws_hwnd top_of(ws_hwnd h) {
    Window* w = find(h);
    while (w && w->parent) w = find(w->parent);
    return w ? w->handle : 0;
}

bool is_within(ws_hwnd h, ws_hwnd ancestor) {
    for (Window* w = find(h); w; w = find(w->parent))
        if (w->handle == ancestor) return true;
    return false;
}

bool showing(ws_hwnd h) {
    Window* w = find(h);
    if (!w) return false;
    for (; w; w = find(w->parent))
        if (!w->visible) return false;
    return true;
}

bool top_enabled(Window* w) { return w && w->enabled && w->blocked == 0; }

bool can_input(ws_hwnd h) {
    Window* w = find(h);
    if (!w) return false;
    for (; w; w = find(w->parent)) {
        if (!w->visible || !w->enabled) return false;
        if (!w->parent && w->blocked) return false;
    }
    return true;
}

void activate(ws_hwnd h) {
    State& s = st();
    if (s.active == h) return;
    ws_hwnd old = s.active;
    s.active = h;
    if (old && find(old)) call_proc(old, WS_MSG_ACTIVATE, 0, 0);
    if (!h || !find(h)) return;
    call_proc(h, WS_MSG_ACTIVATE, 1, 0);
    // The window procedure normally focuses its own control; otherwise the window system
    // restores the last focused window of that top-level window, or the window itself.
    if (s.active == h && !(s.focus && is_within(s.focus, h))) {
        Window* w = find(h);
        ws_hwnd target = h;
        if (w && w->last_focus && is_within(w->last_focus, h) && showing(w->last_focus)) target = w->last_focus;
        set_focus(target);
    }
}

// Front-most visible top-level window that can be activated.
ws_hwnd next_active(ws_hwnd except) {
    for (ws_hwnd h : st().zorder) {
        if (h == except) continue;
        Window* w = find(h);
        if (w && w->visible && top_enabled(w)) return h;
    }
    return 0;
}

void set_focus(ws_hwnd h) {
    State& s = st();
    if (h == s.focus) return;
    ws_hwnd old = s.focus;
    s.focus = h;
    ws_hwnd top = top_of(h);
    if (Window* t = find(top)) t->last_focus = h;
    if (old && find(old)) call_proc(old, WS_MSG_KILLFOCUS, (ws_param)h, 0);
    if (h && find(h) && s.focus == h) call_proc(h, WS_MSG_SETFOCUS, (ws_param)old, 0);
    if (top && s.active != top && find(top) && showing(top)) activate(top);
}

}  // namespace ws_impl

using namespace ws_impl;

namespace {

void bring_front(ws_hwnd h) {
    auto& z = st().zorder;
    z.erase(std::remove(z.begin(), z.end(), h), z.end());
    z.insert(z.begin(), h);
}

// After a window stops showing or goes away: move the focus and the activation on.
void after_hidden(ws_hwnd h) {
    State& s = st();
    if (s.focus && find(s.focus) && is_within(s.focus, h) && !showing(s.focus)) {
        ws_hwnd top = top_of(h);
        if (top != h && showing(top)) set_focus(top);
        else set_focus(0);
    }
    Window* w = find(h);
    if (w && !w->parent && s.active == h) {
        ws_hwnd next = next_active(h);
        if (next) activate(next);
        else {
            s.active = 0;
            call_proc(h, WS_MSG_ACTIVATE, 0, 0);
        }
    }
}

void destroy(ws_hwnd h) {
    Window* w = find(h);
    if (!w || w->destroying) return;
    w->destroying = true;
    std::vector<ws_hwnd> kids = w->children;
    for (ws_hwnd k : kids) destroy(k);
    call_proc(h, WS_MSG_DESTROY, 0, 0);
    w = find(h);
    if (!w) return;
    State& s = st();
    bool was_top = !w->parent;
    if (Window* p = find(w->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), h), c.end());
        if (p->last_focus == h) p->last_focus = 0;
    }
    for (auto& kv : s.windows)
        if (kv.second->last_focus == h) kv.second->last_focus = 0;
    if (s.focus == h) {
        s.focus = 0;
        ws_hwnd top = top_of(w->parent);
        if (top && showing(top) && !find(top)->destroying) set_focus(top);
    }
    for (auto& f : s.modal) {
        auto& d = f.disabled;
        d.erase(std::remove(d.begin(), d.end(), h), d.end());
    }
    s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), h), s.zorder.end());
    s.windows.erase(h);
    if (was_top && s.active == h) {
        s.active = 0;
        if (ws_hwnd next = next_active(0)) activate(next);
    }
}

}  // namespace

extern "C" {

/* ---- windows ---- */

WS_API ws_hwnd ws_create_window(const char* class_name, const char* name, ws_hwnd parent, ws_hwnd owner,
                                ws_wndproc proc, void* user) {
    State& s = st();
    if (parent && !find(parent)) {
        fail(WS_ERR_NO_WINDOW, "the parent window does not exist");
        return 0;
    }
    auto w = std::make_unique<Window>();
    w->handle = s.next_handle++;
    w->cls = str(class_name);
    w->name = str(name);
    w->parent = parent;
    w->owner = parent ? 0 : owner;
    w->proc = proc;
    w->user = user;
    ws_hwnd h = w->handle;
    s.windows[h] = std::move(w);
    if (parent) find(parent)->children.push_back(h);
    else s.zorder.push_back(h);
    ok();
    return h;
}

WS_API int ws_destroy_window(ws_hwnd hwnd) {
    if (!find(hwnd)) return fail(WS_ERR_NO_WINDOW, "no such window");
    destroy(hwnd);
    return ok();
}

WS_API int ws_is_window(ws_hwnd hwnd) { return find(hwnd) && !find(hwnd)->destroying ? 1 : 0; }

WS_API const char* ws_class_name(ws_hwnd hwnd) {
    static std::string& out = *new std::string;
    Window* w = find(hwnd);
    out = w ? w->cls : std::string();
    return out.c_str();
}

WS_API const char* ws_name(ws_hwnd hwnd) {
    static std::string& out = *new std::string;
    Window* w = find(hwnd);
    out = w ? w->name : std::string();
    return out.c_str();
}

WS_API int ws_set_name(ws_hwnd hwnd, const char* name) {
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    w->name = str(name);
    return ok();
}

WS_API ws_hwnd ws_parent(ws_hwnd hwnd) {
    Window* w = find(hwnd);
    return w ? w->parent : 0;
}

WS_API int ws_set_parent(ws_hwnd hwnd, ws_hwnd parent) {
    State& s = st();
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    if (parent && !find(parent)) return fail(WS_ERR_NO_WINDOW, "the parent window does not exist");
    if (parent && is_within(parent, hwnd)) return fail(WS_ERROR, "a window cannot be its own ancestor");
    if (w->parent == parent) return ok();
    if (Window* p = find(w->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    } else {
        s.zorder.erase(std::remove(s.zorder.begin(), s.zorder.end(), hwnd), s.zorder.end());
        if (s.active == hwnd) s.active = 0;
    }
    w->parent = parent;
    if (parent) {
        find(parent)->children.push_back(hwnd);
        w->owner = 0;
    } else {
        s.zorder.push_back(hwnd);
    }
    if (s.focus && is_within(s.focus, hwnd) && !showing(s.focus)) after_hidden(hwnd);
    return ok();
}

WS_API ws_hwnd ws_owner(ws_hwnd hwnd) {
    Window* w = find(hwnd);
    return w ? w->owner : 0;
}

WS_API ws_hwnd ws_top_level(ws_hwnd hwnd) { return top_of(hwnd); }

WS_API int ws_children(ws_hwnd hwnd, ws_hwnd* out, int max) {
    Window* w = find(hwnd);
    if (!w) return 0;
    int n = (int)w->children.size();
    for (int i = 0; i < n && i < max && out; ++i) out[i] = w->children[i];
    return n;
}

WS_API int ws_show(ws_hwnd hwnd, int visible) {
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    bool v = visible != 0;
    if (!w->parent && v) bring_front(hwnd);
    if (w->visible == v) {
        if (!w->parent && v && top_enabled(w)) activate(hwnd);
        return ok();
    }
    w->visible = v;
    if (v) {
        if (!w->parent && top_enabled(w)) activate(hwnd);
    } else {
        after_hidden(hwnd);
    }
    return ok();
}

WS_API int ws_is_visible(ws_hwnd hwnd) {
    Window* w = find(hwnd);
    return w && w->visible ? 1 : 0;
}

WS_API int ws_is_showing(ws_hwnd hwnd) { return showing(hwnd) ? 1 : 0; }

WS_API int ws_enable(ws_hwnd hwnd, int enabled) {
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    w->enabled = enabled != 0;
    return ok();
}

WS_API int ws_is_enabled(ws_hwnd hwnd) {
    Window* w = find(hwnd);
    if (!w) return 0;
    return w->enabled && (w->parent || w->blocked == 0) ? 1 : 0;
}

WS_API int ws_set_frame(ws_hwnd hwnd, int frame) {
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    if (frame < WS_FRAME_SIZEABLE || frame > WS_FRAME_TOOL) return fail(WS_ERROR, "no such frame");
    w->frame = frame;
    return ok();
}

WS_API int ws_frame(ws_hwnd hwnd) {
    Window* w = find(hwnd);
    return w ? w->frame : WS_FRAME_SIZEABLE;
}

WS_API int ws_set_bounds(ws_hwnd hwnd, int left, int top, int width, int height) {
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    w->left = left;
    w->top = top;
    w->width = width;
    w->height = height;
    return ok();
}

WS_API int ws_get_bounds(ws_hwnd hwnd, int* left, int* top, int* width, int* height) {
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    if (left) *left = w->left;
    if (top) *top = w->top;
    if (width) *width = w->width;
    if (height) *height = w->height;
    return ok();
}

WS_API int ws_bring_to_front(ws_hwnd hwnd) {
    Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
    ws_hwnd top = top_of(hwnd);
    bring_front(top);
    Window* t = find(top);
    if (t->visible && top_enabled(t)) activate(top);
    return ok();
}

WS_API ws_hwnd ws_active_window(void) { return st().active; }

WS_API int ws_top_windows(ws_hwnd* out, int max) {
    int n = 0;
    for (ws_hwnd h : st().zorder) {
        Window* w = find(h);
        if (!w || !w->visible) continue;
        if (out && n < max) out[n] = h;
        ++n;
    }
    return n;
}

WS_API int ws_set_focus(ws_hwnd hwnd) {
    if (hwnd && !find(hwnd)) return fail(WS_ERR_NO_WINDOW, "no such window");
    set_focus(hwnd);
    return ok();
}

WS_API ws_hwnd ws_get_focus(void) { return st().focus; }

WS_API ws_hwnd ws_last_focus(ws_hwnd top_level) {
    Window* w = find(top_level);
    return w && find(w->last_focus) ? w->last_focus : 0;
}

}  // extern "C"
