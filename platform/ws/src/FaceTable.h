/*
** FaceTable.h: the screen's faces and their advance widths, tabled at build time from the font
** files (tools/FaceTableGen.cpp), so that measuring a text on the screen is summing advances,
** with no font library loaded, and the picture of the windows places each character at the
** same advances (PrintBackend.cpp), so that what a layout says fits is what shows.
**
** An advance is in pango units (1/1024 of a pixel) at the face's reference size; at a screen
** size it is scaled and rounded to whole pixels per character, the same way by the measure and
** the picture.
*/
#ifndef TAVRO_WS_SRC_FACETABLE_H
#define TAVRO_WS_SRC_FACETABLE_H

#include <cctype>
#include <cstdint>
#include <cstring>

#include "ws.h"

namespace wsface {

// The families the desktop's font names are drawn in: a sans, a serif and a fixed face, each
// regular, bold, italic and bold italic.
constexpr const char* kFamilies[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
constexpr int kFaces = 12;
// The tabled faces' advances are measured at this size, in pixels.
constexpr int kReferencePixels = 2048;
// Heights are tabled for sizes up to this many points, larger ones scaled.
constexpr int kTabledPoints = 128;

// The characters tabled, as ranges of code points: Latin, Greek, Cyrillic, punctuation, currency
// and letter-like signs. Others take the advance of the face's replacement character.
struct Range {
    uint32_t first, last;
};
constexpr Range kRanges[] = {{0x20, 0x24F},    {0x300, 0x36F},   {0x370, 0x3FF},   {0x400, 0x52F},
                             {0x2000, 0x206F}, {0x20A0, 0x20BF}, {0x2100, 0x215F}, {0x2190, 0x21FF},
                             {0x2200, 0x22FF}, {0x2500, 0x25FF}, {0xFB00, 0xFB06}, {0xFFFD, 0xFFFD}};
constexpr int RangeCount() {
    int n = 0;
    for (const Range& r : kRanges) n += (int)(r.last - r.first + 1);
    return n;
}
constexpr int kChars = RangeCount();

// The table's slot of a code point, or -1.
inline int Slot(uint32_t cp) {
    int base = 0;
    for (const Range& r : kRanges) {
        if (cp >= r.first && cp <= r.last) return base + (int)(cp - r.first);
        base += (int)(r.last - r.first + 1);
    }
    return -1;
}

// Made by the generator: each face's advances at the reference size, and its line height in
// pixels at each tabled size in points.
extern const int32_t kAdvances[kFaces][kChars];
extern const int16_t kHeights[kFaces][kTabledPoints + 1];

inline int Points(int size) { return size == 0 ? 8 : (size < 0 ? -size : size); }

// The face a desktop font name is drawn in on the screen; names it does not know are drawn in
// the sans.
inline int FaceOf(const char* name, int style) {
    char n[32] = {0};
    for (size_t i = 0; name && name[i] && i + 1 < sizeof n; ++i) n[i] = (char)std::tolower((unsigned char)name[i]);
    int family = 0;
    if (!std::strcmp(n, "times new roman") || !std::strcmp(n, "times") || !std::strcmp(n, "ms serif") ||
        !std::strcmp(n, "liberation serif"))
        family = 1;
    else if (!std::strcmp(n, "courier new") || !std::strcmp(n, "courier") || !std::strcmp(n, "liberation mono"))
        family = 2;
    return family * 4 + (style & WS_FONT_BOLD ? 1 : 0) + (style & WS_FONT_ITALIC ? 2 : 0);
}
inline const char* Family(int face) { return kFamilies[face / 4]; }
inline bool Bold(int face) { return face & 1; }
inline bool Italic(int face) { return face & 2; }

// The size a font of the given points is drawn at on the screen, in pango units (1/1024 of a
// pixel): a point is 96/72 of a pixel.
inline int SizeUnits(int size) { return (int)(Points(size) * 96.0 / 72.0 * 1024); }

// Control characters show nothing and take no room.
inline bool Invisible(uint32_t cp) { return cp < 0x20 || cp == 0x7F; }

// A character's advance at a screen size, in pango units: whole pixels, as the desktop's
// characters advance.
inline int Advance(int face, int sizeUnits, uint32_t cp) {
    if (Invisible(cp)) return 0;
    int slot = Slot(cp);
    if (slot < 0) slot = Slot(0xFFFD);
    const long long a = (long long)kAdvances[face][slot] * sizeUnits;
    const long long d = (long long)kReferencePixels * 1024;
    const int units = (int)((a + d / 2) / d);
    return (units + 512) / 1024 * 1024;
}

// The face's line height at a screen size, in pixels.
inline int LineHeight(int face, int size) {
    const int p = Points(size);
    if (p <= kTabledPoints) return kHeights[face][p];
    return (int)(((long long)kHeights[face][kTabledPoints] * p + kTabledPoints / 2) / kTabledPoints);
}

// The next code point of UTF-8 text at i, which is moved past it; a byte that starts no
// character is one character of its own.
inline uint32_t Next(const char* s, int length, int& i) {
    const unsigned char c = (unsigned char)s[i];
    const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n <= 0 || i + n >= length) {
        ++i;
        return c;
    }
    uint32_t cp = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        const unsigned char b = (unsigned char)s[i + k];
        if ((b & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += n + 1;
    return cp;
}

// Pango units to pixels: widths up, so that a text measured fits where it is put.
inline int WidthPixels(long long units) { return (int)((units + 1023) / 1024); }

}  // namespace wsface

#endif  // TAVRO_WS_SRC_FACETABLE_H
