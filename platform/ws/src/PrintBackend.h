/*
** PrintBackend.h: what the window system asks of its print back end, a module of its own
** (libws_print.so, beside libws.so) that shapes text with pango and writes PDF and PNG with
** cairo.
**
** The window system loads the module the first time a print page's text is measured, a
** document is saved as PDF or a window as a picture, so a process that only draws on the screen
** never maps the font and PDF libraries. The module sees no window-system state: it is handed the
** document's reading functions and a function to write the PDF's bytes through.
**
** Lengths on a page are in its units, tenths of a millimetre, on the screen in pixels; font sizes
** are points.
*/
#ifndef TAVRO_WS_SRC_PRINTBACKEND_H
#define TAVRO_WS_SRC_PRINTBACKEND_H

#include "ws.h"

extern "C" {

// A font as a text is drawn in it.
struct ws_backend_font {
    const char* name;
    int size;    // points; 0 is 8 points, a negative size its magnitude
    int style;   // WS_FONT_... bits
    int screen;  // 1: measured in the screen's pixels (a point is 96/72 of one), else in a page's units
};

// The document being written, read through the window system's own functions.
struct ws_backend_doc {
    int doc;
    int (*page_size)(int doc, int* width, int* height);
    const char* (*title)(int doc);
    int (*page_count)(int doc);
    int (*op_count)(int doc, int page);
    int (*op_get)(int doc, int page, int index, ws_paint_op* out);
    // The pixels of an image operation (nullptr when it has none).
    const uint32_t* (*op_pixels)(int doc, int page, int index, int* width, int* height);
};

// One operation of a picture of windows, in the picture's pixels, cut to the part of its window
// that shows.
struct ws_backend_picture_op {
    ws_paint_op op;
    int clip_left, clip_top, clip_right, clip_bottom;
    const uint32_t* pixels;  // an image's, or nullptr
    int pixel_width, pixel_height;
};

// A picture of windows: its size and its operations, drawn in order.
struct ws_backend_picture {
    int width, height;
    int count;
    const ws_backend_picture_op* ops;
};

// Takes the next bytes of the file; returns 0 when they could not be written.
typedef int (*ws_backend_write)(void* closure, const unsigned char* data, unsigned int length);

struct ws_print_backend {
    int version;  // kWsPrintBackendVersion
    // The text's advance width and height drawn in the font.
    void (*extent)(const ws_backend_font* font, const char* text, int* width, int* height);
    // The bytes of text's longest start, in whole characters, that is no wider than width, and
    // its width.
    void (*fit)(const ws_backend_font* font, const char* text, int width, int* bytes, int* fit_width);
    // Breaks text into lines no wider than width (at blanks; a word longer than a line inside
    // it; and at each line break of the text). Returns the number of lines; fills at most
    // max_lines of them.
    int (*wrap)(const ws_backend_font* font, const char* text, int width, ws_text_line* lines, int max_lines);
    // Writes the document as PDF through write. Returns 1, or 0 with the reason in error.
    int (*save_pdf)(const ws_backend_doc* doc, ws_backend_write write, void* closure, char* error, int error_size);
    // Draws the picture, in the faces the PDF embeds, and writes it as PNG through write.
    // Returns 1, or 0 with the reason in error.
    int (*save_png)(const ws_backend_picture* picture, ws_backend_write write, void* closure, char* error,
                    int error_size);
};

// The module's one entry point.
typedef const ws_print_backend* (*ws_print_backend_entry)(void);
}

constexpr int kWsPrintBackendVersion = 4;
constexpr const char* kWsPrintBackendEntry = "ws_print_backend";
constexpr const char* kWsPrintBackendFile = "libws_print.so";

#endif  // TAVRO_WS_SRC_PRINTBACKEND_H
