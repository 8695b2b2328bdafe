/*
** PrintBackend.cpp: the window system's print back end (libws_print.so): the metrics of a
** print page's texts, shaped by pango in the faces the PDF embeds, and the PDF itself (cairo,
** with pango for the text), so that what is measured is what is drawn; the screen's texts are
** measured by the window system with its faces' tabled advances (FaceTable.h), and the picture
** of windows places each character at those advances, so a window's layout is that of its
** picture.
**
** A page's operations share the units of its page size, tenths of a millimetre; font sizes are
** points. The PDF page is the document's page size, and every operation is drawn where the
** drawing put it: a text's top left corner at its point, in its font, size, style and colour,
** on one line, cut to its clip rectangle. The desktop's sans fonts are mapped to an installed
** metric-compatible face. A picture of windows (a PNG) is drawn the same way in the screen's
** pixels, a point being 96/72 of a pixel.
*/
#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "FaceTable.h"
#include "PrintBackend.h"

namespace {

// Points per unit of a page: 72 points an inch, 254 tenths of a millimetre an inch.
constexpr double kPointsPerUnit = 72.0 / 254.0;
// Points per pixel of the screen: 72 points an inch, 96 pixels an inch.
constexpr double kPointsPerPixel = 72.0 / 96.0;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The installed face for a font name of the desktop.
std::string FaceFor(const char* name) {
    const std::string n = Lower(name ? name : "");
    if (n.empty() || n == "arial" || n == "ms sans serif" || n == "microsoft sans serif" || n == "tahoma" ||
        n == "verdana" || n == "helvetica" || n == "segoe ui")
        return "Liberation Sans";
    if (n == "times new roman" || n == "times" || n == "ms serif") return "Liberation Serif";
    if (n == "courier new" || n == "courier") return "Liberation Mono";
    return name;
}

int Points(int size) { return size == 0 ? 8 : (size < 0 ? -size : size); }

// Unhinted metrics: the text keeps the widths of the face, wherever the page is scaled, so a
// measure on the unscaled page and the drawing on the PDF's agree.
void Unhinted(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// The layout's font, sized in units of pointsPerUnit points, and the attributes of its style;
// underline and strike-out change no width.
void SetFont(PangoLayout* layout, const char* name, int size, int style, double pointsPerUnit, bool keepWords = false) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, FaceFor(name).c_str());
    pango_font_description_set_absolute_size(font, Points(size) / pointsPerUnit * PANGO_SCALE);
    pango_font_description_set_weight(font, style & WS_FONT_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, style & WS_FONT_ITALIC ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    PangoAttrList* attributes = pango_attr_list_new();
    if (style & WS_FONT_UNDERLINE) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (style & WS_FONT_STRIKEOUT) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
    // A word broken between lines is printed as its parts, with no hyphen made up.
    if (keepWords) pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
}

// Pango units to page units: widths up (a text measured fits where it is put), heights nearest.
int WidthUnits(int pango) { return (pango + PANGO_SCALE - 1) / PANGO_SCALE; }
int HeightUnits(int pango) { return (pango + PANGO_SCALE / 2) / PANGO_SCALE; }

/* ---- measuring ---- */

// One layout for every measure, on the font map the PDF draws with; texts measured once are remembered
// (a report prints the same few texts on every row).
class Measurer {
public:
    Measurer() : FContext(pango_font_map_create_context(pango_cairo_font_map_get_default())), FLayout(nullptr) {
        Unhinted(FContext);
        FLayout = pango_layout_new(FContext);
    }

    void Extent(const ws_backend_font& font, const char* text, int* width, int* height) {
        std::string key = Key(font);
        key += text;
        auto it = FExtents.find(key);
        if (it == FExtents.end()) {
            Set(font, text, -1, true);
            int w = 0, h = 0;
            pango_layout_get_size(FLayout, &w, &h);
            if (FExtents.size() >= kRemembered) FExtents.clear();
            it = FExtents.emplace(std::move(key), std::make_pair(WidthUnits(w), HeightUnits(h))).first;
        }
        if (width) *width = it->second.first;
        if (height) *height = it->second.second;
    }

    void Fit(const ws_backend_font& font, const char* text, int width, int* bytes, int* fitWidth) {
        int whole = 0;
        Extent(font, text, &whole, nullptr);
        const int length = (int)std::strlen(text);
        if (whole <= width) {
            *bytes = length;
            *fitWidth = whole;
            return;
        }
        Set(font, text, -1, true);
        int fits = 0, fitsWidth = 0;
        PangoLayoutIter* iter = pango_layout_get_iter(FLayout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
            const int start = pango_layout_iter_get_index(iter);
            if (start >= length) break;
            const int right = logical.x + logical.width;
            if (right > width * PANGO_SCALE) break;
            const bool more = pango_layout_iter_next_cluster(iter);
            fits = more ? std::min(length, pango_layout_iter_get_index(iter)) : length;
            fitsWidth = WidthUnits(right);
            if (!more) break;
        } while (true);
        pango_layout_iter_free(iter);
        *bytes = fits;
        *fitWidth = fitsWidth;
    }

    int Wrap(const ws_backend_font& font, const char* text, int width, ws_text_line* lines, int maxLines) {
        if (!*text) return 0;
        width = std::max(1, width);
        std::string key = Key(font);
        key += std::to_string(width);
        key += '\x1f';
        key += text;
        auto it = FWraps.find(key);
        if (it == FWraps.end()) {
            if (FWraps.size() >= kRemembered / 10) FWraps.clear();
            it = FWraps.emplace(std::move(key), Break(font, text, width)).first;
        }
        const std::vector<ws_text_line>& found = it->second;
        std::copy_n(found.begin(), std::min((int)found.size(), maxLines), lines);
        return (int)found.size();
    }

private:
    static constexpr size_t kRemembered = 100000;

    std::vector<ws_text_line> Break(const ws_backend_font& font, const char* text, int width) {
        Set(font, text, width, false);
        std::vector<ws_text_line> lines;
        PangoLayoutIter* iter = pango_layout_get_iter(FLayout);
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            int start = line->start_index, end = line->start_index + line->length;
            while (end > start && std::strchr(" \t\r\n", text[end - 1])) --end;
            lines.push_back(ws_text_line{start, end - start, 0, HeightUnits(logical.height)});
        } while (pango_layout_iter_next_line(iter));
        pango_layout_iter_free(iter);
        // A line is as wide as what is left of it without its closing blanks.
        for (ws_text_line& l : lines) {
            const std::string part(text + l.start, (size_t)l.length);
            Extent(font, part.c_str(), &l.width, nullptr);
        }
        return lines;
    }

    static std::string Key(const ws_backend_font& font) {
        std::string key = font.name ? font.name : "";
        key += '\x1f';
        key += std::to_string(Points(font.size));
        key += '\x1f';
        key += std::to_string(font.style);
        key += font.screen ? "\x1fs\x1f" : "\x1fp\x1f";
        return key;
    }

    void Set(const ws_backend_font& font, const char* text, int width, bool singleLine) {
        const std::string key = Key(font);
        if (key != FFont) {
            SetFont(FLayout, font.name, font.size, font.style, font.screen ? kPointsPerPixel : kPointsPerUnit, true);
            FFont = key;
        }
        pango_layout_set_single_paragraph_mode(FLayout, singleLine);
        pango_layout_set_width(FLayout, width < 0 ? -1 : width * PANGO_SCALE);
        pango_layout_set_wrap(FLayout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_text(FLayout, text, -1);
    }

    PangoContext* FContext;
    PangoLayout* FLayout;
    std::string FFont;
    std::unordered_map<std::string, std::pair<int, int>> FExtents;
    std::unordered_map<std::string, std::vector<ws_text_line>> FWraps;
};

// Made on first use and kept for the process (the font map caches what fontconfig found).
Measurer& TheMeasurer() {
    static Measurer& m = *new Measurer;
    return m;
}

void Extent(const ws_backend_font* font, const char* text, int* width, int* height) {
    TheMeasurer().Extent(*font, text ? text : "", width, height);
}

void Fit(const ws_backend_font* font, const char* text, int width, int* bytes, int* fitWidth) {
    TheMeasurer().Fit(*font, text ? text : "", width, bytes, fitWidth);
}

int Wrap(const ws_backend_font* font, const char* text, int width, ws_text_line* lines, int maxLines) {
    return TheMeasurer().Wrap(*font, text ? text : "", width, lines, maxLines);
}

/* ---- the PDF ---- */

void SetColor(cairo_t* cr, int bgr) {
    cairo_set_source_rgb(cr, (bgr & 0xFF) / 255.0, ((bgr >> 8) & 0xFF) / 255.0, ((bgr >> 16) & 0xFF) / 255.0);
}

// One layout for every text of a document: making a pango context a text costs more than the text.
// The layout is made in the surface's units (a page's, as the measures are, or the screen's
// pixels) and drawn through the page's scale: the glyphs stand where the measure put them,
// whatever face draws them.
struct TextDrawer {
    explicit TextDrawer(double pointsPerUnit)
        : Context(pango_font_map_create_context(pango_cairo_font_map_get_default())), Layout(nullptr),
          PointsPerUnit(pointsPerUnit) {
        Unhinted(Context);
        Layout = pango_layout_new(Context);
        // A text operation is one line: a line break in it is shown, not followed.
        pango_layout_set_single_paragraph_mode(Layout, TRUE);
    }
    ~TextDrawer() {
        if (ScreenFont) pango_font_description_free(ScreenFont);
        g_object_unref(Layout);
        g_object_unref(Context);
    }
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    void Draw(cairo_t* cr, const ws_paint_op& op) {
        if (PointsPerUnit == kPointsPerPixel) return DrawOnScreen(cr, op);
        cairo_save(cr);
        if (op.right > op.left && op.bottom > op.top) {
            cairo_rectangle(cr, op.left, op.top, op.right - op.left, op.bottom - op.top);
            cairo_clip(cr);
        }
        // Most texts of a page share a font: the layout keeps it until another comes.
        if (!HasFont || op.font_size != Size || op.font_style != Style || Name != (op.font_name ? op.font_name : "")) {
            SetFont(Layout, op.font_name, op.font_size, op.font_style, PointsPerUnit);
            HasFont = true;
            Size = op.font_size;
            Style = op.font_style;
            Name = op.font_name ? op.font_name : "";
        }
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

    // A text of the screen's picture, in its face with each character at its tabled advance, as
    // the screen measured it; control characters show nothing, as they take no room.
    void DrawOnScreen(cairo_t* cr, const ws_paint_op& op) {
        const int face = wsface::FaceOf(op.font_name, op.font_style);
        const int units = wsface::SizeUnits(op.font_size);
        if (!HasFont || face != Face || units != Size) {
            SetScreenFont(face, units);
            HasFont = true;
            Face = face;
            Size = units;
        }
        const char* text = op.text ? op.text : "";
        const int length = (int)std::strlen(text);
        std::string shown;
        shown.reserve((size_t)length);
        std::vector<int> advances;  // of each byte of shown that starts a character
        long long total = 0;
        for (int i = 0; i < length;) {
            const int at = i;
            const uint32_t cp = wsface::Next(text, length, i);
            if (wsface::Invisible(cp)) continue;
            const int a = wsface::Advance(face, units, cp);
            advances.resize(shown.size() + (size_t)(i - at), 0);
            advances[shown.size()] = a;
            shown.append(text + at, (size_t)(i - at));
            total += a;
        }
        pango_layout_set_text(Layout, shown.c_str(), (int)shown.size());

        cairo_save(cr);
        if (op.right > op.left && op.bottom > op.top) {
            cairo_rectangle(cr, op.left, op.top, op.right - op.left, op.bottom - op.top);
            cairo_clip(cr);
        }
        if (op.back_color != -1) {
            SetColor(cr, op.back_color);
            cairo_rectangle(cr, op.x, op.y, wsface::WidthPixels(total), wsface::LineHeight(face, op.font_size));
            cairo_fill(cr);
        }
        SetColor(cr, op.color);
        const double baseline = op.y + (double)pango_layout_get_baseline(Layout) / PANGO_SCALE;
        PangoLayoutLine* line = pango_layout_get_line_readonly(Layout, 0);
        long long x = 0;  // pango units from the text's start
        for (GSList* r = line ? line->runs : nullptr; r; r = r->next) {
            const PangoGlyphItem* run = static_cast<const PangoGlyphItem*>(r->data);
            PangoGlyphString* glyphs = pango_glyph_string_copy(run->glyphs);
            long long runWidth = 0;
            for (int g = 0; g < glyphs->num_glyphs; ++g) {
                // A cluster's advances go to its first glyph; its marks take none.
                const int byte = run->item->offset + glyphs->log_clusters[g];
                const bool first = g == 0 || glyphs->log_clusters[g - 1] != glyphs->log_clusters[g];
                int width = 0;
                if (first) {
                    int end = run->item->offset + run->item->length;
                    for (int h = g + 1; h < glyphs->num_glyphs; ++h)
                        if (glyphs->log_clusters[h] != glyphs->log_clusters[g]) {
                            end = run->item->offset + glyphs->log_clusters[h];
                            break;
                        }
                    for (int b = byte; b < end && b < (int)advances.size(); ++b) width += advances[(size_t)b];
                }
                glyphs->glyphs[g].geometry.width = width;
                runWidth += width;
            }
            cairo_move_to(cr, op.x + (double)x / PANGO_SCALE, baseline);
            pango_cairo_show_glyph_string(cr, run->item->analysis.font, glyphs);
            pango_glyph_string_free(glyphs);
            x += runWidth;
        }
        if ((op.font_style & (WS_FONT_UNDERLINE | WS_FONT_STRIKEOUT)) && total > 0) {
            PangoFontMetrics* metrics = pango_context_get_metrics(Context, ScreenFont, nullptr);
            const double thickness =
                std::max(1.0, (double)pango_font_metrics_get_underline_thickness(metrics) / PANGO_SCALE);
            if (op.font_style & WS_FONT_UNDERLINE) {
                const double y = baseline - (double)pango_font_metrics_get_underline_position(metrics) / PANGO_SCALE;
                cairo_rectangle(cr, op.x, y, (double)total / PANGO_SCALE, thickness);
            }
            if (op.font_style & WS_FONT_STRIKEOUT) {
                const double y =
                    baseline - (double)pango_font_metrics_get_strikethrough_position(metrics) / PANGO_SCALE;
                cairo_rectangle(cr, op.x, y, (double)total / PANGO_SCALE, thickness);
            }
            cairo_fill(cr);
            pango_font_metrics_unref(metrics);
        }
        cairo_restore(cr);
    }

    void SetScreenFont(int face, int units) {
        if (ScreenFont) pango_font_description_free(ScreenFont);
        ScreenFont = pango_font_description_new();
        pango_font_description_set_family(ScreenFont, wsface::Family(face));
        pango_font_description_set_absolute_size(ScreenFont, units);
        pango_font_description_set_weight(ScreenFont, wsface::Bold(face) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(ScreenFont, wsface::Italic(face) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(Layout, ScreenFont);
        // One glyph a character, as the table has them.
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
        pango_layout_set_attributes(Layout, attributes);
        pango_attr_list_unref(attributes);
    }

    PangoContext* Context;
    PangoLayout* Layout;
    double PointsPerUnit;
    PangoFontDescription* ScreenFont = nullptr;
    int Face = 0;
    bool HasFont = false;
    int Size = 0, Style = 0;
    std::string Name;
};

// An image drawn with its pixels, scaled to its rectangle.
void DrawPixels(cairo_t* cr, const ws_paint_op& op, const uint32_t* pixels, int width, int height) {
    if (op.right <= op.left || op.bottom <= op.top) return;
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return;
    }
    const int stride = cairo_image_surface_get_stride(image);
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

// The desktop's marks, a character a pixel: 'x' in the mark's colour, 'w' in its back colour,
// 's', 'd', 'l', 'h' the shadow, dark shadow, light and highlight of a sunken edge, '.' none.
struct Mark {
    const char* name;
    int width, height;
    const char* rows;
};
const Mark kMarks[] = {
    {"tick", 7, 7, "......x.....xxx...xxxxx.xxx.xxxxx...xxx.....x...."},
    {"dot", 4, 4, ".xx.xxxxxxxx.xx."},
    {"radio", 12, 12,
     "....ssss......ssddddss...sddwwwwdds..sdwwwwwwlh.sdwwwwwwwwlhsdwwwwwwwwlhsdwwwwwwwwlhsdwwwwwwwwlh"
     ".sdwwwwwwlh..sllwwwwllh...hhllllhh......hhhh...."},
    {"down", 7, 4, "xxxxxxx.xxxxx...xxx.....x..."},
    {"up", 7, 4, "...x.....xxx...xxxxx.xxxxxxx"},
    {"right", 4, 7, "x...xx..xxx.xxxxxxx.xx..x..."},
    {"left", 4, 7, "...x..xx.xxxxxxx.xxx..xx...x"},
    {"indicator", 5, 9, "x....xx...xxx..xxxx.xxxxxxxxx.xxx..xx...x...."},
    {"close", 8, 7, "xx....xx.xx..xx...xxxx.....xx.....xxxx...xx..xx.xx....xx"},
    {"minimize", 6, 2, "xxxxxxxxxxxx"},
    {"maximize", 9, 9, "xxxxxxxxxxxxxxxxxxx.......xx.......xx.......xx.......xx.......xx.......xxxxxxxxxx"},
};

void DrawMark(cairo_t* cr, const ws_paint_op& op) {
    const std::string name = op.text ? op.text : "";
    const Mark* mark = nullptr;
    for (const Mark& m : kMarks)
        if (name == m.name) mark = &m;
    if (!mark || op.right <= op.left || op.bottom <= op.top) return;
    const double cw = (double)(op.right - op.left) / mark->width, ch = (double)(op.bottom - op.top) / mark->height;
    for (int y = 0; y < mark->height; ++y)
        for (int x = 0; x < mark->width; ++x) {
            int color = -1;
            switch (mark->rows[y * mark->width + x]) {
                case 'x': color = op.color; break;
                case 'w': color = op.back_color; break;
                case 's': color = 0x808080; break;
                case 'd': color = 0x404040; break;
                case 'l': color = 0xC8D0D4; break;
                case 'h': color = 0xFFFFFF; break;
                default: break;
            }
            if (color == -1) continue;
            SetColor(cr, color);
            cairo_rectangle(cr, op.left + x * cw, op.top + y * ch, cw, ch);
            cairo_fill(cr);
        }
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
        case WS_PAINT_MARK: DrawMark(cr, op); break;
        default: break;
    }
}

struct Writer {
    ws_backend_write write;
    void* closure;
};

cairo_status_t WriteBytes(void* closure, const unsigned char* data, unsigned int length) {
    const Writer* w = static_cast<const Writer*>(closure);
    return w->write(w->closure, data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void SetError(char* error, int size, const std::string& text) {
    if (size <= 0) return;
    std::snprintf(error, (size_t)size, "%s", text.c_str());
}

int SavePdf(const ws_backend_doc* doc, ws_backend_write write, void* closure, char* error, int errorSize) {
    int width = 0, height = 0;
    if (doc->page_size(doc->doc, &width, &height) != WS_OK) {
        SetError(error, errorSize, "no such document");
        return 0;
    }
    const std::string title = doc->title(doc->doc);
    Writer writer{write, closure};
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(WriteBytes, &writer, width * kPointsPerUnit, height * kPointsPerUnit);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        SetError(error, errorSize, cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return 0;
    }
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_t* cr = cairo_create(surface);
    const int pages = doc->page_count(doc->doc);
    {
        TextDrawer texts(kPointsPerUnit);
        for (int page = 0; page < pages; ++page) {
            cairo_pdf_surface_set_size(surface, width * kPointsPerUnit, height * kPointsPerUnit);
            cairo_save(cr);
            cairo_scale(cr, kPointsPerUnit, kPointsPerUnit);
            const int count = doc->op_count(doc->doc, page);
            for (int i = 0; i < count; ++i) {
                ws_paint_op op{};
                if (doc->op_get(doc->doc, page, i, &op) != WS_OK) continue;
                int pw = 0, ph = 0;
                const uint32_t* pixels =
                    op.op == WS_PAINT_IMAGE ? doc->op_pixels(doc->doc, page, i, &pw, &ph) : nullptr;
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
        SetError(error, errorSize, cairo_status_to_string(status));
        return 0;
    }
    return 1;
}

/* ---- the picture of windows ---- */

int SavePng(const ws_backend_picture* picture, ws_backend_write write, void* closure, char* error, int errorSize) {
    if (picture->width <= 0 || picture->height <= 0) {
        SetError(error, errorSize, "nothing to draw");
        return 0;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture->width, picture->height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        SetError(error, errorSize, cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return 0;
    }
    cairo_t* cr = cairo_create(surface);
    // What no window covers is the desktop's.
    SetColor(cr, 0x808000);
    cairo_paint(cr);
    {
        TextDrawer texts(kPointsPerPixel);
        for (int i = 0; i < picture->count; ++i) {
            const ws_backend_picture_op& p = picture->ops[i];
            if (p.clip_right <= p.clip_left || p.clip_bottom <= p.clip_top) continue;
            cairo_save(cr);
            cairo_rectangle(cr, p.clip_left, p.clip_top, p.clip_right - p.clip_left, p.clip_bottom - p.clip_top);
            cairo_clip(cr);
            if (p.pixels) DrawPixels(cr, p.op, p.pixels, p.pixel_width, p.pixel_height);
            else DrawOp(cr, texts, p.op);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    Writer writer{write, closure};
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, WriteBytes, &writer);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        SetError(error, errorSize, cairo_status_to_string(status));
        return 0;
    }
    return 1;
}

const ws_print_backend kBackend = {kWsPrintBackendVersion, Extent, Fit, Wrap, SavePdf, SavePng};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ws_print_backend* ws_print_backend(void) { return &kBackend; }
