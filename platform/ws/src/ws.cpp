/*
** ws: the window system (see ws.h for what it offers).
**
** One process-wide state, touched only from the user-interface thread. Windows live in a map
** from handle to record; handles grow and are never reused, so a message for a window that
** has gone is recognised and dropped. Every call into a window procedure goes through
** call_proc, which keeps a C++ exception from ever crossing back into a caller of this
** library (the class library is expected to catch its own; this is the last guard).
**
** The state, and the text buffers that answers point into, are never destroyed: clients free
** their windows from their own static destructors, and statics end in the reverse order of
** their first use across the whole process, so any of those may run after ours would have.
*/
#include "ws.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Utf8.h"

namespace {

struct Op {
  ws_paint_op raw{};  // text pointers are refreshed from the strings below when read
  std::string text, font;
};

struct Window {
  ws_hwnd handle = 0;
  std::string cls, name;
  ws_hwnd parent = 0, owner = 0;
  std::vector<ws_hwnd> children;
  ws_wndproc proc = nullptr;
  void* user = nullptr;
  bool visible = false, enabled = true;
  int blocked = 0;  // modal loops that disabled this top-level window
  int left = 0, top = 0, width = 0, height = 0;
  ws_hwnd last_focus = 0;
  bool destroying = false;
  std::vector<Op> painted;
};

struct Message {
  ws_hwnd hwnd;
  int msg;
  ws_param wparam, lparam;
};

struct Page {
  std::vector<Op> ops;
};

struct Document {
  std::string title;
  int width = 2100, height = 2970;  // tenths of a millimetre: A4 portrait unless told
  std::vector<Page> pages;
};

struct Dc {
  ws_hwnd hwnd = 0;   // a window being painted, or
  int doc = 0;        // a document page
  int page = -1;
  std::string font = "MS Sans Serif";
  int font_size = 8, font_style = 0, font_color = 0;
  int brush = 0xFFFFFF;
  bool clipped = false;
  int cl = 0, ct = 0, cr = 0, cb = 0;
};

struct ModalFrame {
  ws_hwnd hwnd;
  std::vector<ws_hwnd> disabled;
};

struct BoxInfo {
  std::string text, caption;
  int kind, buttons, answer;
};

// A box, menu or preview waiting for the driver's answer.
struct Pending {
  explicit Pending(int k) : kind(k) {}
  int kind;
  bool answered = false;
  int answer = 0;
  std::string text;
  const char* const* items = nullptr;
  const int* flags = nullptr;
  int count = 0;
  int buttons = 0;
};

struct State {
  std::map<ws_hwnd, std::unique_ptr<Window>> windows;
  ws_hwnd next_handle = 1;
  std::vector<ws_hwnd> zorder;  // top-level windows, front first
  ws_hwnd focus = 0, active = 0;
  std::deque<Message> queue;
  std::vector<ModalFrame> modal;
  int box_depth = 0;
  ws_driver driver = nullptr;
  void* driver_user = nullptr;
  std::vector<std::string> failures;
  std::vector<BoxInfo> boxes;
  std::vector<Pending*> pending;
  std::string clipboard;
  int cursor = 0;
  std::vector<int> cursor_history;
  int beeps = 0;
  std::map<int, Document> docs;
  int next_doc = 1;
  std::vector<int> spool, previews;
  int print_dialogs = 0;
  std::map<int, Dc> dcs;
  int next_dc = 1;
  std::string errmsg;
  std::string input_result;
};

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

void set_focus(ws_hwnd h);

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
    if (w && w->last_focus && is_within(w->last_focus, h) && showing(w->last_focus))
      target = w->last_focus;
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

std::string window_caption(ws_hwnd h) {
  ws_query q{};
  q.what = WS_Q_TEXT;
  call_proc(h, WS_MSG_QUERY, 0, (ws_param)&q);
  return q.handled && q.text ? std::string(q.text) : std::string();
}

// Asks the driver once, after delivering what is queued. Returns what the driver returned
// (0 also when there is no driver).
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

// Text storage for query answers: a ring, so answers stay valid for a while.
const char* keep_text(const char* text) {
  static std::string* ring = new std::string[64];
  static int next = 0;
  std::string& slot = ring[next];
  next = (next + 1) % 64;
  slot = str(text);
  return slot.c_str();
}

void add_op(Dc& dc, Op op) {
  ws_paint_op& r = op.raw;
  if (dc.clipped && r.op != WS_PAINT_TEXT) {
    if (r.op == WS_PAINT_LINE) {
      // Lines are kept when one end lies inside the clip rectangle.
      auto inside = [&](int x, int y) { return x >= dc.cl && x < dc.cr && y >= dc.ct && y < dc.cb; };
      if (!inside(r.left, r.top) && !inside(r.right, r.bottom)) return;
    } else {
      r.left = std::max(r.left, dc.cl);
      r.top = std::max(r.top, dc.ct);
      r.right = std::min(r.right, dc.cr);
      r.bottom = std::min(r.bottom, dc.cb);
      if (r.left >= r.right || r.top >= r.bottom) return;
    }
  }
  if (r.op == WS_PAINT_TEXT) {
    if (dc.clipped) {
      if (r.x >= dc.cr || r.y >= dc.cb) return;
      r.left = dc.cl; r.top = dc.ct; r.right = dc.cr; r.bottom = dc.cb;
    }
  }
  if (dc.hwnd) {
    if (Window* w = find(dc.hwnd)) w->painted.push_back(std::move(op));
  } else if (dc.doc) {
    auto it = st().docs.find(dc.doc);
    if (it != st().docs.end() && dc.page >= 0 && dc.page < (int)it->second.pages.size())
      it->second.pages[dc.page].ops.push_back(std::move(op));
  }
}

// A rectangle or a line of one colour, with no background.
void add_shape(Dc& dc, int kind, int left, int top, int right, int bottom, int color) {
  Op op;
  op.raw.op = kind;
  op.raw.left = left; op.raw.top = top; op.raw.right = right; op.raw.bottom = bottom;
  op.raw.color = color;
  op.raw.back_color = -1;
  add_op(dc, std::move(op));
}

ws_dc open_dc(const Dc& dc) {
  State& s = st();
  ws_dc id = s.next_dc++;
  s.dcs[id] = dc;
  ok();
  return id;
}

Dc* get_dc(ws_dc dc) {
  auto it = st().dcs.find(dc);
  return it == st().dcs.end() ? nullptr : &it->second;
}

int read_op(const std::vector<Op>& ops, int index, ws_paint_op* out) {
  if (index < 0 || index >= (int)ops.size() || !out) return fail(WS_ERR_NOT_FOUND, "no such painted operation");
  *out = ops[index].raw;
  out->text = ops[index].text.c_str();
  out->font_name = ops[index].font.c_str();
  return ok();
}

Document* get_doc(int doc) {
  auto it = st().docs.find(doc);
  return it == st().docs.end() ? nullptr : &it->second;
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
  if (!can_input(h)) return fail(WS_ERR_NO_INPUT, describe(h) + " cannot take input (hidden, disabled or behind a modal window)");
  ws_hwnd top = top_of(h);
  if (st().active != top) activate(top);
  return WS_OK;
}

void centre(ws_hwnd h, int& x, int& y) {
  Window* w = find(h);
  x = w ? w->width / 2 : 0;
  y = w ? w->height / 2 : 0;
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

/* ---- windows ---- */

WS_API ws_hwnd ws_create_window(const char* class_name, const char* name, ws_hwnd parent,
                                ws_hwnd owner, ws_wndproc proc, void* user) {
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

/* ---- boxes and menus ---- */

WS_API int ws_message_box(ws_hwnd owner, const char* text, const char* caption, int kind,
                          int buttons) {
  State& s = st();
  if (buttons == 0) buttons = WS_BTN_OK;
  Pending p(WS_WAIT_MESSAGE_BOX);
  p.buttons = buttons;
  s.pending.push_back(&p);
  s.box_depth++;
  ws_wait w{};
  w.kind = WS_WAIT_MESSAGE_BOX;
  w.window = owner;
  w.text = text ? text : "";
  w.caption = caption ? caption : "";
  w.box_kind = kind;
  w.buttons = buttons;
  int r = ask_driver(w);
  s.box_depth--;
  s.pending.pop_back();
  int answer = p.answer;
  if (!r || !p.answered) {
    answer = (buttons & WS_BTN_CANCEL) ? WS_ID_CANCEL : (buttons & WS_BTN_NO) ? WS_ID_NO : WS_ID_OK;
    record_failure("the message box \"" + str(text) + "\" was not answered");
  }
  s.boxes.push_back({str(text), str(caption), kind, buttons, answer});
  ok();
  return answer;
}

WS_API int ws_box_answer(int answer) {
  State& s = st();
  if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_MESSAGE_BOX)
    return fail(WS_ERR_STATE, "no message box is waiting for an answer");
  static const int bits[] = {0, WS_BTN_OK, WS_BTN_CANCEL, WS_BTN_ABORT, WS_BTN_RETRY,
                             WS_BTN_IGNORE, WS_BTN_YES, WS_BTN_NO, WS_BTN_ALL};
  Pending* p = s.pending.back();
  if (answer < 1 || answer > 8 || !(p->buttons & bits[answer]))
    return fail(WS_ERR_NOT_FOUND, "the message box has no such button");
  p->answer = answer;
  p->answered = true;
  return ok();
}

WS_API int ws_box_count(void) { return (int)st().boxes.size(); }

WS_API int ws_box_get(int index, ws_box_info* out) {
  auto& b = st().boxes;
  if (index < 0 || index >= (int)b.size() || !out) return fail(WS_ERR_NOT_FOUND, "no such message box");
  out->text = b[index].text.c_str();
  out->caption = b[index].caption.c_str();
  out->kind = b[index].kind;
  out->buttons = b[index].buttons;
  out->answer = b[index].answer;
  return ok();
}

WS_API int ws_input_box(ws_hwnd owner, const char* caption, const char* prompt,
                        const char* default_text, const char** result) {
  State& s = st();
  Pending p(WS_WAIT_INPUT_BOX);
  s.pending.push_back(&p);
  s.box_depth++;
  ws_wait w{};
  w.kind = WS_WAIT_INPUT_BOX;
  w.window = owner;
  w.text = prompt ? prompt : "";
  w.caption = caption ? caption : "";
  w.default_text = default_text ? default_text : "";
  int r = ask_driver(w);
  s.box_depth--;
  s.pending.pop_back();
  if (!r || !p.answered) {
    record_failure("the input box \"" + str(caption) + "\" was not answered");
    p.answer = 0;
  }
  s.input_result = p.answer ? p.text : str(default_text);
  if (result) *result = s.input_result.c_str();
  ok();
  return p.answer ? 1 : 0;
}

WS_API int ws_input_answer(const char* text, int okay) {
  State& s = st();
  if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_INPUT_BOX)
    return fail(WS_ERR_STATE, "no input box is waiting for an answer");
  Pending* p = s.pending.back();
  p->text = str(text);
  p->answer = okay ? 1 : 0;
  p->answered = true;
  return ok();
}

WS_API int ws_track_popup(ws_hwnd owner, int count, const char* const* captions,
                          const int* flags) {
  State& s = st();
  Pending p(WS_WAIT_MENU);
  p.items = captions;
  p.flags = flags;
  p.count = count;
  p.answer = -1;
  s.pending.push_back(&p);
  s.box_depth++;
  ws_wait w{};
  w.kind = WS_WAIT_MENU;
  w.window = owner;
  w.item_count = count;
  w.items = captions;
  w.item_flags = flags;
  int r = ask_driver(w);
  s.box_depth--;
  s.pending.pop_back();
  if (!r || !p.answered) {
    record_failure("the pop-up menu of " + describe(owner) + " was left open");
    p.answer = -1;
  }
  ok();
  return p.answer;
}

WS_API int ws_menu_choose(int index) {
  State& s = st();
  if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_MENU)
    return fail(WS_ERR_STATE, "no pop-up menu is open");
  Pending* p = s.pending.back();
  if (index >= p->count) return fail(WS_ERR_NOT_FOUND, "the menu has no such item");
  if (index >= 0 && p->flags && (p->flags[index] & (WS_MENU_DISABLED | WS_MENU_SEPARATOR)))
    return fail(WS_ERR_NO_INPUT, "the menu item is disabled");
  p->answer = index < 0 ? -1 : index;
  p->answered = true;
  return ok();
}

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

/* ---- painting ---- */

WS_API ws_dc ws_begin_paint(ws_hwnd hwnd) {
  Window* w = find(hwnd);
  if (!w) {
    fail(WS_ERR_NO_WINDOW, "no such window");
    return 0;
  }
  w->painted.clear();
  Dc dc;
  dc.hwnd = hwnd;
  return open_dc(dc);
}

WS_API int ws_end_paint(ws_dc dc) {
  if (!st().dcs.erase(dc)) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  return ok();
}

WS_API int ws_repaint(ws_hwnd hwnd) {
  if (!find(hwnd)) return fail(WS_ERR_NO_WINDOW, "no such window");
  if (showing(hwnd)) call_proc(hwnd, WS_MSG_PAINT, 0, 0);
  return ok();
}

WS_API int ws_dc_set_font(ws_dc dc, const char* name, int size, int style, int color) {
  Dc* d = get_dc(dc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  d->font = str(name);
  d->font_size = size;
  d->font_style = style;
  d->font_color = color;
  return ok();
}

WS_API int ws_dc_set_brush(ws_dc dc, int color) {
  Dc* d = get_dc(dc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  d->brush = color;
  return ok();
}

WS_API int ws_dc_set_clip(ws_dc dc, int left, int top, int right, int bottom) {
  Dc* d = get_dc(dc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  d->clipped = !(left == 0 && top == 0 && right == 0 && bottom == 0);
  d->cl = left; d->ct = top; d->cr = right; d->cb = bottom;
  return ok();
}

WS_API int ws_dc_fill_rect(ws_dc dc, int left, int top, int right, int bottom) {
  Dc* d = get_dc(dc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  add_shape(*d, WS_PAINT_FILL, left, top, right, bottom, d->brush);
  return ok();
}

WS_API int ws_dc_frame_rect(ws_dc dc, int left, int top, int right, int bottom, int color) {
  Dc* d = get_dc(dc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  add_shape(*d, WS_PAINT_FRAME, left, top, right, bottom, color);
  return ok();
}

WS_API int ws_dc_line(ws_dc dc, int x1, int y1, int x2, int y2, int color) {
  Dc* d = get_dc(dc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  add_shape(*d, WS_PAINT_LINE, x1, y1, x2, y2, color);
  return ok();
}

WS_API int ws_dc_text_out(ws_dc dc, int x, int y, const char* text, int opaque) {
  Dc* d = get_dc(dc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  Op op;
  op.raw.op = WS_PAINT_TEXT;
  op.raw.x = x;
  op.raw.y = y;
  op.raw.color = d->font_color;
  op.raw.back_color = opaque ? d->brush : -1;
  op.raw.font_size = d->font_size;
  op.raw.font_style = d->font_style;
  op.text = str(text);
  op.font = d->font;
  add_op(*d, std::move(op));
  return ok();
}

WS_API int ws_dc_image(ws_dc dc, int left, int top, int right, int bottom, const char* description) {
  Dc* d = get_dc(dc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such drawing surface");
  Op op;
  op.raw.op = WS_PAINT_IMAGE;
  op.raw.left = left; op.raw.top = top; op.raw.right = right; op.raw.bottom = bottom;
  op.raw.back_color = -1;
  op.text = str(description);
  add_op(*d, std::move(op));
  return ok();
}

WS_API int ws_paint_count(ws_hwnd hwnd) {
  Window* w = find(hwnd);
  return w ? (int)w->painted.size() : 0;
}

WS_API int ws_paint_get(ws_hwnd hwnd, int index, ws_paint_op* out) {
  Window* w = find(hwnd);
  if (!w) return fail(WS_ERR_NO_WINDOW, "no such window");
  return read_op(w->painted, index, out);
}

/* ---- documents ---- */

WS_API int ws_doc_create(const char* title) {
  State& s = st();
  int id = s.next_doc++;
  s.docs[id].title = str(title);
  ok();
  return id;
}

WS_API int ws_doc_set_page_size(int doc, int width, int height) {
  Document* d = get_doc(doc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such document");
  if (width <= 0 || height <= 0) return fail(WS_ERROR, "a page size must be positive");
  d->width = width;
  d->height = height;
  return ok();
}

WS_API ws_dc ws_doc_add_page(int doc) {
  Document* d = get_doc(doc);
  if (!d) {
    fail(WS_ERR_NOT_FOUND, "no such document");
    return 0;
  }
  d->pages.emplace_back();
  Dc dc;
  dc.doc = doc;
  dc.page = (int)d->pages.size() - 1;
  return open_dc(dc);
}

WS_API const char* ws_doc_title(int doc) {
  static std::string& out = *new std::string;
  Document* d = get_doc(doc);
  out = d ? d->title : std::string();
  return out.c_str();
}

WS_API int ws_doc_page_count(int doc) {
  Document* d = get_doc(doc);
  return d ? (int)d->pages.size() : 0;
}

WS_API int ws_doc_page_size(int doc, int* width, int* height) {
  Document* d = get_doc(doc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such document");
  if (width) *width = d->width;
  if (height) *height = d->height;
  return ok();
}

WS_API int ws_doc_op_count(int doc, int page) {
  Document* d = get_doc(doc);
  if (!d || page < 0 || page >= (int)d->pages.size()) return 0;
  return (int)d->pages[page].ops.size();
}

WS_API int ws_doc_op_get(int doc, int page, int index, ws_paint_op* out) {
  Document* d = get_doc(doc);
  if (!d || page < 0 || page >= (int)d->pages.size()) return fail(WS_ERR_NOT_FOUND, "no such page");
  return read_op(d->pages[page].ops, index, out);
}

WS_API const char* ws_doc_page_text(int doc, int page) {
  static std::string& out = *new std::string;
  out.clear();
  Document* d = get_doc(doc);
  if (!d || page < 0 || page >= (int)d->pages.size()) {
    fail(WS_ERR_NOT_FOUND, "no such page");
    return out.c_str();
  }
  std::vector<const Op*> texts;
  for (const Op& op : d->pages[page].ops)
    if (op.raw.op == WS_PAINT_TEXT) texts.push_back(&op);
  std::stable_sort(texts.begin(), texts.end(), [](const Op* a, const Op* b) {
    return a->raw.y != b->raw.y ? a->raw.y < b->raw.y : a->raw.x < b->raw.x;
  });
  int row = 0;
  bool first = true;
  for (const Op* op : texts) {
    if (first) row = op->raw.y;
    else if (op->raw.y != row) {
      out += "\n";
      row = op->raw.y;
    } else {
      out += " ";
    }
    out += op->text;
    first = false;
  }
  if (!texts.empty()) out += "\n";
  ok();
  return out.c_str();
}

WS_API int ws_doc_save(int doc, const char* path) {
  Document* d = get_doc(doc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such document");
  if (!path || !*path) return fail(WS_ERROR, "no file name");
  FILE* f = std::fopen(path, "w");
  if (!f) return fail(WS_ERROR, std::string("cannot write ") + path);
  std::fprintf(f, "document \"%s\" %d pages, page size %d x %d\n", d->title.c_str(),
               (int)d->pages.size(), d->width, d->height);
  for (size_t p = 0; p < d->pages.size(); ++p) {
    std::fprintf(f, "page %d\n", (int)p + 1);
    for (const Op& op : d->pages[p].ops) {
      const ws_paint_op& r = op.raw;
      switch (r.op) {
        case WS_PAINT_TEXT:
          std::fprintf(f, "text %d %d \"%s\" font \"%s\" %d style %d color %06X\n", r.x, r.y,
                       op.text.c_str(), op.font.c_str(), r.font_size, r.font_style, r.color);
          break;
        case WS_PAINT_FILL:
          std::fprintf(f, "fill %d %d %d %d color %06X\n", r.left, r.top, r.right, r.bottom, r.color);
          break;
        case WS_PAINT_FRAME:
          std::fprintf(f, "frame %d %d %d %d color %06X\n", r.left, r.top, r.right, r.bottom, r.color);
          break;
        case WS_PAINT_LINE:
          std::fprintf(f, "line %d %d %d %d color %06X\n", r.left, r.top, r.right, r.bottom, r.color);
          break;
        case WS_PAINT_IMAGE:
          std::fprintf(f, "image %d %d %d %d \"%s\"\n", r.left, r.top, r.right, r.bottom, op.text.c_str());
          break;
      }
    }
  }
  bool good = std::fclose(f) == 0;
  return good ? ok() : fail(WS_ERROR, std::string("cannot write ") + path);
}

WS_API int ws_doc_print(int doc) {
  if (!get_doc(doc)) return fail(WS_ERR_NOT_FOUND, "no such document");
  st().spool.push_back(doc);
  return ok();
}

WS_API int ws_spool_count(void) { return (int)st().spool.size(); }

WS_API int ws_spool_doc(int index) {
  auto& s = st().spool;
  return index >= 0 && index < (int)s.size() ? s[index] : 0;
}

WS_API int ws_doc_preview(ws_hwnd owner, int doc) {
  State& s = st();
  Document* d = get_doc(doc);
  if (!d) return fail(WS_ERR_NOT_FOUND, "no such document");
  // A copy: the driver may reset the logs, documents included, while the preview is open.
  const std::string title = d->title;
  s.previews.push_back(doc);
  Pending p(WS_WAIT_PREVIEW);
  s.pending.push_back(&p);
  s.box_depth++;
  ws_wait w{};
  w.kind = WS_WAIT_PREVIEW;
  w.window = owner;
  w.document = doc;
  w.caption = title.c_str();
  bool failed = false;
  while (!p.answered) {
    if (!ask_driver(w)) {
      failed = true;
      break;
    }
  }
  s.box_depth--;
  s.pending.pop_back();
  if (failed) {
    record_failure("the print preview of \"" + title + "\" was left open");
    return fail(WS_ERR_NO_DRIVER, "the print preview was left open");
  }
  return ok();
}

WS_API int ws_preview_close(void) {
  State& s = st();
  if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_PREVIEW)
    return fail(WS_ERR_STATE, "no print preview is open");
  s.pending.back()->answered = true;
  return ok();
}

WS_API int ws_preview_count(void) { return (int)st().previews.size(); }

WS_API int ws_preview_doc(int index) {
  auto& p = st().previews;
  return index >= 0 && index < (int)p.size() ? p[index] : 0;
}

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
    else if (c >= 'A' && c <= 'Z') { vk = (int)c; shift = WS_SHIFT; }
    else if (c >= '0' && c <= '9') vk = (int)c;
    else if (c == ' ') vk = WS_VK_SPACE;
    else if (cr || c == '\n') { vk = WS_VK_RETURN; c = 13; }
    else if (c == '\t') vk = WS_VK_TAB;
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

/* ---- the print dialog ---- */

WS_API int ws_print_dialog(ws_hwnd owner, const char* title) {
  State& s = st();
  const std::string t = str(title);
  s.print_dialogs++;
  Pending p(WS_WAIT_PRINT_DIALOG);
  s.pending.push_back(&p);
  s.box_depth++;
  ws_wait w{};
  w.kind = WS_WAIT_PRINT_DIALOG;
  w.window = owner;
  w.caption = t.c_str();
  int r = ask_driver(w);
  s.box_depth--;
  s.pending.pop_back();
  if (!r || !p.answered) {
    record_failure("the print dialog of \"" + t + "\" was not answered");
    ok();
    return WS_ID_CANCEL;
  }
  ok();
  return p.answer ? WS_ID_OK : WS_ID_CANCEL;
}

WS_API int ws_print_dialog_answer(int print) {
  State& s = st();
  if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_PRINT_DIALOG)
    return fail(WS_ERR_STATE, "no print dialog is open");
  s.pending.back()->answer = print ? 1 : 0;
  s.pending.back()->answered = true;
  return ok();
}

WS_API int ws_print_dialog_count(void) { return st().print_dialogs; }

}  // extern "C"
