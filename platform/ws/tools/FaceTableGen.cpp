/*
** FaceTableGen.cpp: writes the screen faces' advance table (FaceTable.h) as C++, measured with
** pango in the installed faces at the reference size, with the print back end's settings
** (unhinted metrics, no kerning or ligatures), and each face's line height at each tabled size
** as the back end draws its lines.
*/
#include <pango/pangocairo.h>

#include <cstdio>

#include "../src/FaceTable.h"

namespace {

PangoLayout* Layout(PangoContext* context, int face, int sizeUnits) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, wsface::Family(face));
    pango_font_description_set_absolute_size(font, sizeUnits);
    pango_font_description_set_weight(font, wsface::Bold(face) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, wsface::Italic(face) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    return layout;
}

}  // namespace

int main() {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);

    std::printf("// Made by FaceTableGen from the installed faces; not edited by hand.\n");
    std::printf("#include \"FaceTable.h\"\n\nnamespace wsface {\n\nconst int32_t kAdvances[kFaces][kChars] = {\n");
    for (int face = 0; face < wsface::kFaces; ++face) {
        PangoLayout* layout = Layout(context, face, wsface::kReferencePixels * PANGO_SCALE);
        std::printf("    {");
        int n = 0;
        for (const wsface::Range& r : wsface::kRanges)
            for (uint32_t cp = r.first; cp <= r.last; ++cp, ++n) {
                char text[8] = {0};
                g_unichar_to_utf8((gunichar)cp, text);
                pango_layout_set_text(layout, text, -1);
                int width = 0;
                pango_layout_get_size(layout, &width, nullptr);
                std::printf("%s%d", n ? (n % 16 ? "," : ",\n     ") : "", width);
            }
        std::printf("},\n");
        g_object_unref(layout);
    }
    std::printf("};\n\nconst int16_t kHeights[kFaces][kTabledPoints + 1] = {\n");
    for (int face = 0; face < wsface::kFaces; ++face) {
        std::printf("    {0");
        for (int points = 1; points <= wsface::kTabledPoints; ++points) {
            PangoLayout* layout = Layout(context, face, wsface::SizeUnits(points));
            pango_layout_set_text(layout, "X", -1);
            int height = 0;
            pango_layout_get_size(layout, nullptr, &height);
            std::printf(",%d", (height + PANGO_SCALE / 2) / PANGO_SCALE);
            g_object_unref(layout);
        }
        std::printf("},\n");
    }
    std::printf("};\n\n}  // namespace wsface\n");
    g_object_unref(context);
    return 0;
}
