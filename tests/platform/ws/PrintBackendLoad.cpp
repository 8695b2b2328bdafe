/*
** A process that draws on the screen and spools a document, measuring no page's text, maps none
** of the font and PDF libraries, even measuring the screen's texts (its faces' advances are
** tabled); the first measure of a page's text brings them in, beside libws.so. Exits 0 when all of that holds, else prints
** what did not.
*/
#include <cstdio>
#include <fstream>
#include <string>

#include "ws.h"

namespace {

bool Mapped(const char* library) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "not so: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    ws_hwnd form = ws_create_window("form", "Form1", 0, 0, nullptr, nullptr);
    ws_dc dc = ws_begin_paint(form);
    int w = 0, h = 0;
    ws_dc_text_out(dc, 0, 0, "Conta", 0);
    ws_end_paint(dc);
    const int doc = ws_doc_create("Lista");
    ws_dc page = ws_doc_add_page(doc);
    ws_dc_set_font(page, "Arial", 10, 0, 0);
    ws_dc_text_out(page, 100, 100, "Conta", 0);
    ws_end_paint(page);
    ws_doc_print(doc);
    Check(ws_spool_count() == 1, "the document is spooled");
    Check(!Mapped("libpango") && !Mapped("libcairo") && !Mapped("libfontconfig") && !Mapped("libws_print"),
          "nothing of the print back end is mapped before a text is measured");

    Check(ws_text_extent(ws_dc_surface(dc), "Arial", 8, 0, "Conta", &w, &h) == WS_OK, ws_errmsg());
    // Liberation Sans: "Conta" is 2.668 em wide, a line about 1.15 em high; 8 pt is 10.67 pixels.
    Check(w == 29 && h == 12, "the screen measures with the real face, in pixels");
    Check(!Mapped("libpango") && !Mapped("libfontconfig") && !Mapped("libws_print"),
          "the screen's texts are measured without the font libraries");

    Check(ws_dc_surface(page) == WS_SURFACE_SCREEN, "an ended page's surface is gone");
    Check(ws_text_extent(WS_SURFACE_PAGE, "Arial", 10, 0, "Conta", &w, &h) == WS_OK, ws_errmsg());
    // Liberation Sans: "Conta" is 2.668 em wide, a line about 1.12 em high; 10 pt is 35.28 units
    // (the screen's model would make it 5 x 6 = 30 wide).
    Check(w >= 93 && w <= 96 && h >= 38 && h <= 42, "a page measures with the real face");
    Check(Mapped("libws_print") && Mapped("libpango"), "the back end is mapped once a page's text is measured");
    return failures == 0 ? 0 : 1;
}
