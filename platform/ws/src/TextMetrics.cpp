/*
** TextMetrics.cpp: measuring text, the one service of the screen's and the print page's
** canvases, and the print back end it loads for the pages.
**
** The screen and a print page measure alike, with the faces the picture and the PDF are drawn
** in, through the print back end (PrintBackend.h), which is loaded from beside this library the
** first time a text is measured and kept for the process.
*/
#include <dlfcn.h>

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

const ws_print_backend* Measurer() {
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
    const ws_print_backend* b = Measurer();
    if (!b) return WS_ERROR;
    const ws_backend_font f{font ? font : "", size, style, surface == WS_SURFACE_PAGE ? 0 : 1};
    b->extent(&f, text ? text : "", width, height);
    return ok();
}

WS_API int ws_text_fit(int surface, const char* font, int size, int style, const char* text, int width, int* bytes,
                       int* fit_width) {
    const ws_print_backend* backend = Measurer();
    if (!backend) return WS_ERROR;
    int b = 0, w = 0;
    const ws_backend_font f{font ? font : "", size, style, surface == WS_SURFACE_PAGE ? 0 : 1};
    backend->fit(&f, text ? text : "", width, &b, &w);
    if (bytes) *bytes = b;
    if (fit_width) *fit_width = w;
    return ok();
}

WS_API int ws_text_wrap(int surface, const char* font, int size, int style, const char* text, int width,
                        ws_text_line* lines, int max_lines) {
    if (!lines) max_lines = 0;
    const ws_print_backend* b = Measurer();
    if (!b) return -1;
    const ws_backend_font f{font ? font : "", size, style, surface == WS_SURFACE_PAGE ? 0 : 1};
    const int n = b->wrap(&f, text ? text : "", width, lines, max_lines);
    ok();
    return n;
}

}  // extern "C"
