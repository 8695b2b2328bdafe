/*
** TextMetrics.cpp: measuring text, the one service of the screen's and the print page's
** canvases, and the print back end it loads for the pages.
**
** The screen measures by its model font (see ws.h). A print page measures with the faces the
** PDF is drawn in, through the print back end (PrintBackend.h), which is loaded from beside
** this library the first time it is needed and kept for the process.
*/
#include <dlfcn.h>

#include <algorithm>
#include <string>

#include "DocumentFiles.h"
#include "PrintBackend.h"
#include "ws_state.h"

using namespace ws_impl;

namespace wsdoc {

const ws_print_backend* Backend(std::string& error) {
    static const ws_print_backend* backend = nullptr;
    static std::string& failure = *new std::string;
    static bool tried = false;
    if (!tried) {
        tried = true;
        Dl_info self{};
        std::string path = kWsPrintBackendFile;
        if (dladdr(reinterpret_cast<void*>(&ws_text_extent), &self) && self.dli_fname) {
            const std::string me = self.dli_fname;
            const size_t slash = me.rfind('/');
            if (slash != std::string::npos) path = me.substr(0, slash + 1) + kWsPrintBackendFile;
        }
        if (void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            auto entry = reinterpret_cast<ws_print_backend_entry>(dlsym(module, kWsPrintBackendEntry));
            const ws_print_backend* b = entry ? entry() : nullptr;
            if (b && b->version == kWsPrintBackendVersion) backend = b;
            else failure = "the print back end " + path + " does not fit this window system";
        } else {
            const char* why = dlerror();
            failure = "the print back end cannot be loaded: " + std::string(why ? why : path);
        }
    }
    if (!backend) error = failure;
    return backend;
}

}  // namespace wsdoc

namespace {

// The screen's model font.
int ModelCharWidth(int size, int style) {
    const int s = size > 0 ? size : 1;
    return (s * 5 + 4) / 8 + ((style & WS_FONT_BOLD) ? 1 : 0);
}
int ModelHeight(int size) { return (size > 0 ? size : 1) + 5; }

// Bytes of the UTF-8 character starting at s (1 for a stray byte).
int CharBytes(const char* s) {
    const unsigned char c = static_cast<unsigned char>(*s);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    for (int i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 1;
    return n;
}

int CharCount(const char* s, int bytes) {
    int n = 0;
    for (int i = 0; i < bytes; i += CharBytes(s + i)) ++n;
    return n;
}

int ModelWrap(int size, int style, const char* text, int width, ws_text_line* lines, int max) {
    const int cw = ModelCharWidth(size, style);
    const int perLine = std::max(1, width / cw);
    int count = 0;
    auto put = [&](int start, int end) {
        while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\r')) --end;
        if (count < max)
            lines[count] =
                ws_text_line{start, end - start, CharCount(text + start, end - start) * cw, ModelHeight(size)};
        ++count;
    };
    const int length = static_cast<int>(std::char_traits<char>::length(text));
    if (length == 0) return 0;
    int start = 0;
    while (true) {
        // One paragraph, greedily cut at blanks; a word longer than a line is broken.
        int end = start;
        while (end < length && text[end] != '\n') ++end;
        int at = start;
        while (CharCount(text + at, end - at) > perLine) {
            int cut = at, blank = -1, chars = 0;
            while (chars < perLine) {
                cut += CharBytes(text + cut);
                ++chars;
                if (text[cut] == ' ') blank = cut;
            }
            if (blank > at) {
                put(at, blank);
                at = blank + 1;
            } else {
                put(at, cut);
                at = cut;
            }
        }
        put(at, end);
        if (end >= length) break;
        start = end + 1;
    }
    return count;
}

const ws_print_backend* PageBackend() {
    std::string error;
    const ws_print_backend* b = wsdoc::Backend(error);
    if (!b) fail(WS_ERROR, error);
    return b;
}

}  // namespace

extern "C" {

WS_API int ws_dc_surface(ws_dc dc) {
    auto it = st().dcs.find(dc);
    ok();
    return it != st().dcs.end() && it->second.doc ? WS_SURFACE_PAGE : WS_SURFACE_SCREEN;
}

WS_API int ws_text_extent(int surface, const char* font, int size, int style, const char* text, int* width,
                          int* height) {
    const char* t = text ? text : "";
    if (surface == WS_SURFACE_PAGE) {
        const ws_print_backend* b = PageBackend();
        if (!b) return WS_ERROR;
        const ws_backend_font f{font ? font : "", size, style};
        b->extent(&f, t, width, height);
        return ok();
    }
    const int bytes = static_cast<int>(std::char_traits<char>::length(t));
    if (width) *width = CharCount(t, bytes) * ModelCharWidth(size, style);
    if (height) *height = ModelHeight(size);
    return ok();
}

WS_API int ws_text_fit(int surface, const char* font, int size, int style, const char* text, int width, int* bytes,
                       int* fit_width) {
    const char* t = text ? text : "";
    int b = 0, w = 0;
    if (surface == WS_SURFACE_PAGE) {
        const ws_print_backend* backend = PageBackend();
        if (!backend) return WS_ERROR;
        const ws_backend_font f{font ? font : "", size, style};
        backend->fit(&f, t, width, &b, &w);
    } else {
        const int cw = ModelCharWidth(size, style);
        while (t[b] && w + cw <= width) {
            b += CharBytes(t + b);
            w += cw;
        }
    }
    if (bytes) *bytes = b;
    if (fit_width) *fit_width = w;
    return ok();
}

WS_API int ws_text_wrap(int surface, const char* font, int size, int style, const char* text, int width,
                        ws_text_line* lines, int max_lines) {
    const char* t = text ? text : "";
    if (!lines) max_lines = 0;
    if (surface == WS_SURFACE_PAGE) {
        const ws_print_backend* b = PageBackend();
        if (!b) return -1;
        const ws_backend_font f{font ? font : "", size, style};
        const int n = b->wrap(&f, t, width, lines, max_lines);
        ok();
        return n;
    }
    const int n = ModelWrap(size, style, t, width, lines, max_lines);
    ok();
    return n;
}

}  // extern "C"
