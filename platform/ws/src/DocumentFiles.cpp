/*
** DocumentFiles.cpp: a print document written as PDF (cairo, with pango for the text) and as
** plain text, so that a person can look at what was printed.
**
** A page's operations share the units of its page size, tenths of a millimetre; font sizes are
** points. The PDF page is the document's page size, and every operation is drawn where the
** drawing put it: a text's top left corner at its point, in its font, size, style and colour.
** The desktop's sans fonts are mapped to an installed metric-compatible face.
*/
#include "DocumentFiles.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace wsdoc {

namespace {

// Points per unit of a page: 72 points an inch, 254 tenths of a millimetre an inch.
constexpr double kPointsPerUnit = 72.0 / 254.0;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The installed face for a font name of the desktop.
std::string FaceFor(const std::string& name) {
    const std::string n = Lower(name);
    if (n.empty() || n == "arial" || n == "ms sans serif" || n == "microsoft sans serif" || n == "tahoma" ||
        n == "verdana" || n == "helvetica" || n == "segoe ui")
        return "Liberation Sans";
    if (n == "times new roman" || n == "times" || n == "ms serif") return "Liberation Serif";
    if (n == "courier new" || n == "courier") return "Liberation Mono";
    return name;
}

void SetColor(cairo_t* cr, int bgr) {
    cairo_set_source_rgb(cr, (bgr & 0xFF) / 255.0, ((bgr >> 8) & 0xFF) / 255.0, ((bgr >> 16) & 0xFF) / 255.0);
}

// One layout for every text of a document: making a pango context a text costs more than the text.
struct TextDrawer {
    explicit TextDrawer(cairo_t* cr) : Context(pango_cairo_create_context(cr)), Layout(nullptr) {
        // Unhinted metrics: the text keeps the widths of the face, wherever the page is scaled.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(Context, options);
        cairo_font_options_destroy(options);
        Layout = pango_layout_new(Context);
    }
    ~TextDrawer() {
        g_object_unref(Layout);
        g_object_unref(Context);
    }
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    // After the page's transformation is set.
    void Update(cairo_t* cr) {
        pango_cairo_update_context(cr, Context);
        pango_layout_context_changed(Layout);
    }

    void Draw(cairo_t* cr, const ws_paint_op& op) {
        cairo_save(cr);
        if (op.right > op.left && op.bottom > op.top) {
            cairo_rectangle(cr, op.left, op.top, op.right - op.left, op.bottom - op.top);
            cairo_clip(cr);
        }
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, FaceFor(op.font_name ? op.font_name : "").c_str());
        const int points = op.font_size == 0 ? 8 : (op.font_size < 0 ? -op.font_size : op.font_size);
        pango_font_description_set_absolute_size(font, points / kPointsPerUnit * PANGO_SCALE);
        pango_font_description_set_weight(font, op.font_style & WS_FONT_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(font,
                                         op.font_style & WS_FONT_ITALIC ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(Layout, font);
        pango_font_description_free(font);
        PangoAttrList* attributes = pango_attr_list_new();
        if (op.font_style & WS_FONT_UNDERLINE)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (op.font_style & WS_FONT_STRIKEOUT) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(Layout, attributes);
        pango_attr_list_unref(attributes);
        pango_layout_set_text(Layout, op.text ? op.text : "", -1);

        if (op.back_color != -1) {
            int width = 0, height = 0;
            pango_layout_get_size(Layout, &width, &height);
            SetColor(cr, op.back_color);
            cairo_rectangle(cr, op.x, op.y, static_cast<double>(width) / PANGO_SCALE,
                            static_cast<double>(height) / PANGO_SCALE);
            cairo_fill(cr);
        }
        SetColor(cr, op.color);
        cairo_move_to(cr, op.x, op.y);
        pango_cairo_show_layout(cr, Layout);
        cairo_restore(cr);
    }

    PangoContext* Context;
    PangoLayout* Layout;
};

// An image drawn with its pixels, scaled to its rectangle.
void DrawPixels(cairo_t* cr, const ws_paint_op& op, const uint32_t* pixels, int width, int height) {
    if (op.right <= op.left || op.bottom <= op.top) return;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < height; ++y)
        std::memcpy(data + (size_t)y * stride, pixels + (size_t)y * width, (size_t)width * 4);
    cairo_surface_mark_dirty(image);
    cairo_save(cr);
    cairo_rectangle(cr, op.left, op.top, op.right - op.left, op.bottom - op.top);
    cairo_clip(cr);
    cairo_translate(cr, op.left, op.top);
    cairo_scale(cr, (double)(op.right - op.left) / width, (double)(op.bottom - op.top) / height);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(image);
}

void DrawOp(cairo_t* cr, TextDrawer& texts, const ws_paint_op& op) {
    switch (op.op) {
        case WS_PAINT_FILL:
            SetColor(cr, op.color);
            cairo_rectangle(cr, op.left, op.top, op.right - op.left, op.bottom - op.top);
            cairo_fill(cr);
            break;
        case WS_PAINT_FRAME:
            // A pen of one unit inside the rectangle, as the desktop's frame.
            SetColor(cr, op.color);
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, op.left + 0.5, op.top + 0.5, op.right - op.left - 1, op.bottom - op.top - 1);
            cairo_stroke(cr);
            break;
        case WS_PAINT_LINE:
            SetColor(cr, op.color);
            // A pen of one unit covers the units right of and below its path, as the desktop's.
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, op.left + 0.5, op.top + 0.5);
            cairo_line_to(cr, op.right + 0.5, op.bottom + 0.5);
            cairo_stroke(cr);
            break;
        case WS_PAINT_IMAGE:
            // A picture kept as a description only: its place is outlined.
            cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, op.left + 0.5, op.top + 0.5, op.right - op.left - 1, op.bottom - op.top - 1);
            cairo_stroke(cr);
            break;
        case WS_PAINT_TEXT: texts.Draw(cr, op); break;
        default: break;
    }
}

}  // namespace

bool SavePdf(int doc, const char* path, std::string& error) {
    int width = 0, height = 0;
    if (ws_doc_page_size(doc, &width, &height) != WS_OK) {
        error = "no such document";
        return false;
    }
    const std::string title = ws_doc_title(doc);
    cairo_surface_t* surface = cairo_pdf_surface_create(path, width * kPointsPerUnit, height * kPointsPerUnit);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = std::string("cannot write ") + path;
        return false;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_t* cr = cairo_create(surface);
    const int pages = ws_doc_page_count(doc);
    {
        TextDrawer texts(cr);
        for (int page = 0; page < pages; ++page) {
            cairo_pdf_surface_set_size(surface, width * kPointsPerUnit, height * kPointsPerUnit);
            cairo_save(cr);
            cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
            texts.Update(cr);
            const int count = ws_doc_op_count(doc, page);
            for (int i = 0; i < count; ++i) {
                ws_paint_op op{};
                if (ws_doc_op_get(doc, page, i, &op) != WS_OK) continue;
                int pw = 0, ph = 0;
                const uint32_t* pixels = op.op == WS_PAINT_IMAGE ? ws_doc_op_pixels(doc, page, i, &pw, &ph) : nullptr;
                if (pixels) DrawPixels(cr, op, pixels, pw, ph);
                else DrawOp(cr, texts, op);
            }
            cairo_restore(cr);
            cairo_show_page(cr);
        }
    }
    // A document without pages still makes a readable file: one empty page.
    if (pages == 0) cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = std::string("cannot write ") + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

bool SaveText(int doc, const char* path, std::string& error) {
    if (ws_doc_page_size(doc, nullptr, nullptr) != WS_OK) {
        error = "no such document";
        return false;
    }
    std::string text;
    const int pages = ws_doc_page_count(doc);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) text += '\f';
        text += ws_doc_page_text(doc, page);
    }
    FILE* f = std::fopen(path, "w");
    if (!f) {
        error = std::string("cannot write ") + path;
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written) {
        error = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

}  // namespace wsdoc
