/*
** Snapshot.cpp: a window or a control drawn as its user sees it, into a PNG file.
**
** Every showing window of the tree is repainted first, so the picture holds what `painted`
** reads. Each window's operations are moved to its place in the picture and cut to the part of
** it that its parents' client areas leave showing; children are drawn over their parent, in
** the order they were made. A top-level window gets the frame and title bar the desktop draws
** around its client area, as its frame style has them. The drawing itself (cairo, pango) is the print back end's.
*/
#include <algorithm>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "PrintBackend.h"
#include "ws_state.h"

using namespace ws_impl;

namespace {

struct Box {
    int left, top, right, bottom;
};

Box Intersect(const Box& a, const Box& b) {
    return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

void RepaintTree(ws_hwnd h) {
    ws_repaint(h);
    Window* w = find(h);
    if (!w) return;
    const std::vector<ws_hwnd> children = w->children;  // a paint handler may make or free windows
    for (ws_hwnd child : children) {
        Window* c = find(child);
        if (c && c->visible) RepaintTree(child);
    }
}

ws_backend_picture_op Placed(const Op& op, int dx, int dy, const Box& clip) {
    ws_backend_picture_op p{};
    p.op = op.raw;
    p.op.text = op.text.c_str();
    p.op.font_name = op.font.c_str();
    ws_paint_op& r = p.op;
    // A text's own clip rectangle is kept only when it has one.
    if (r.op != WS_PAINT_TEXT || (r.right > r.left && r.bottom > r.top)) {
        r.left += dx;
        r.top += dy;
        r.right += dx;
        r.bottom += dy;
    }
    r.x += dx;
    r.y += dy;
    p.clip_left = clip.left;
    p.clip_top = clip.top;
    p.clip_right = clip.right;
    p.clip_bottom = clip.bottom;
    if (!op.pixels.empty()) {
        p.pixels = op.pixels.data();
        p.pixel_width = op.pixel_width;
        p.pixel_height = op.pixel_height;
    }
    return p;
}

// The window's operations and its showing children's, its client area's top left corner at
// (x, y) of the picture, cut to clip.
void Collect(ws_hwnd h, int x, int y, const Box& clip, std::vector<ws_backend_picture_op>& out) {
    const Window* w = find(h);
    if (!w) return;
    const Box shown = Intersect(clip, Box{x, y, x + w->width, y + w->height});
    if (shown.right <= shown.left || shown.bottom <= shown.top) return;
    for (const Op& op : w->painted) out.push_back(Placed(op, x, y, shown));
    for (ws_hwnd child : w->children) {
        const Window* c = find(child);
        if (c && c->visible) Collect(child, x + c->left, y + c->top, shown, out);
    }
}

// The frame and title bar around a top-level window's client area (its own width and height),
// as its frame style has them: a raised edge, the title bar with its caption and buttons (a
// dialog's and a tool window's only the close button).
std::vector<Op> Frame(ws_hwnd h, int frame, int width, int height) {
    const int b = WS_SNAPSHOT_BORDER, c = WS_SNAPSHOT_CAPTION;
    const int right = width + 2 * b, bottom = height + c + 2 * b;
    std::vector<Op> ops;
    auto fill = [&](int l, int t, int r, int bt, int color) {
        ops.push_back(shape_op(WS_PAINT_FILL, l, t, r, bt, color));
    };
    fill(0, 0, right, bottom, 0xC8D0D4);
    // The raised edge: light and highlight above and left, dark shadow and shadow below and right.
    fill(0, 0, right - 1, 1, 0xC8D0D4);
    fill(0, 0, 1, bottom - 1, 0xC8D0D4);
    fill(0, bottom - 1, right, bottom, 0x404040);
    fill(right - 1, 0, right, bottom, 0x404040);
    fill(1, 1, right - 2, 2, 0xFFFFFF);
    fill(1, 1, 2, bottom - 2, 0xFFFFFF);
    fill(1, bottom - 2, right - 1, bottom - 1, 0x808080);
    fill(right - 2, 1, right - 1, bottom - 1, 0x808080);
    fill(b, b, right - b, b + c - 1, 0x800000);
    Op caption;
    caption.raw.op = WS_PAINT_TEXT;
    caption.raw.left = b;
    caption.raw.top = b;
    caption.raw.right = right - b;
    caption.raw.bottom = b + c;
    caption.raw.x = b + 4;
    int textHeight = 0;
    ws_text_extent(WS_SURFACE_SCREEN, "MS Sans Serif", 8, WS_FONT_BOLD, "", nullptr, &textHeight);
    caption.raw.y = b + (c - 1 - textHeight) / 2;
    caption.raw.color = 0xFFFFFF;
    caption.raw.back_color = -1;
    caption.raw.font_size = 8;
    caption.raw.font_style = WS_FONT_BOLD;
    caption.font = "MS Sans Serif";
    caption.text = ws_ui_text(h, WS_Q_TEXT, 0, 0);
    // The buttons, 16 x 14, right to left: close, then maximize and minimize.
    const char* buttons[3] = {"close", "maximize", "minimize"};
    const int count = frame == WS_FRAME_DIALOG || frame == WS_FRAME_TOOL ? 1 : 3;
    int x = right - b - 2;
    for (int i = 0; i < count; ++i) {
        const int bw = 16, bh = 14, top = b + 2;
        const int left = x - bw;
        fill(left, top, x, top + bh, 0x404040);
        fill(left, top, x - 1, top + bh - 1, 0xFFFFFF);
        fill(left + 1, top + 1, x - 1, top + bh - 1, 0x808080);
        fill(left + 1, top + 1, x - 2, top + bh - 2, 0xC8D0D4);
        const int mw = i == 0 ? 8 : i == 1 ? 9 : 6, mh = i == 0 ? 7 : i == 1 ? 9 : 2;
        Op mark = shape_op(WS_PAINT_MARK, left + (bw - mw) / 2, i == 2 ? top + bh - 5 : top + (bh - mh) / 2,
                           left + (bw - mw) / 2 + mw, (i == 2 ? top + bh - 5 : top + (bh - mh) / 2) + mh, 0x000000);
        mark.text = buttons[i];
        ops.push_back(std::move(mark));
        // Maximize stands 2 pixels right of minimize; close stands apart.
        x = left - (i == 0 ? 2 : 0);
    }
    caption.raw.right = x - 2;
    ops.push_back(std::move(caption));
    return ops;
}

}  // namespace

extern "C" {

WS_API int ws_snapshot_png(ws_hwnd hwnd, const char* path) {
    if (!find(hwnd)) return fail(WS_ERR_NO_WINDOW, "no such window");
    if (!showing(hwnd)) return fail(WS_ERR_STATE, describe(hwnd) + " is not showing");
    if (!path || !*path) return fail(WS_ERROR, "no file named");
    RepaintTree(hwnd);
    const Window* w = find(hwnd);
    if (!w) return fail(WS_ERR_NO_WINDOW, "the window was destroyed while it painted");
    // A window without border and title bar is drawn as its client area alone.
    const bool framed = w->parent == 0 && w->frame != WS_FRAME_NONE;
    const int x = framed ? WS_SNAPSHOT_BORDER : 0;
    const int y = framed ? WS_SNAPSHOT_BORDER + WS_SNAPSHOT_CAPTION : 0;
    const int width = w->width + 2 * x, height = w->height + y + x;

    const std::vector<Op> frame = framed ? Frame(hwnd, w->frame, w->width, w->height) : std::vector<Op>{};
    std::vector<ws_backend_picture_op> ops;
    const Box all{0, 0, width, height};
    for (const Op& op : frame) ops.push_back(Placed(op, 0, 0, all));
    Collect(hwnd, x, y, all, ops);

    const ws_backend_picture picture{width, height, static_cast<int>(ops.size()), ops.data()};
    std::string error;
    if (!wsdoc::SavePng(picture, path, error)) return fail(WS_ERROR, error);
    return ok();
}

}  // extern "C"
