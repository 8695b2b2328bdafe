/*
** BitmapPixels.cpp: the pixels of a BMP bitmap, for the drawings that show the picture itself
** (a printed page's PDF). The headers were checked when the bitmap was read.
*/
#include "vcl/Graphics.h"

namespace {

// Reads a 32-bit number stored least significant byte first, which is how BMP stores its numbers.
uint32_t Le32(const TBytes& b, size_t at) {
    return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}
uint16_t Le16(const TBytes& b, size_t at) { return (uint16_t)(b[at] | (b[at + 1] << 8)); }

// A channel of a bit-field pixel scaled to 0..255.
uint32_t Channel(uint32_t value, uint32_t mask) {
    // A zero mask means the channel is absent, so it reads 0. Otherwise the loop below stops at
    // the mask's lowest set bit. With the default 16-bit red mask 0x7C00, the shift is 10 and max
    // is 31, so a field of 16 gives 16*255/31 = 131 and a field of 31 gives 255.
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const uint32_t max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
}

}  // namespace

// Decodes the bitmap into one 0xRRGGBB value per pixel, row by row from the top, FWidth*FHeight
// values in all. An empty bitmap, or a run-length encoded one (compression 1 or 2), gives an empty
// vector.
std::vector<uint32_t> TBitmap::Pixels() const {
    if (FBytes.empty()) return {};
    const TBytes& b = FBytes;
    const uint32_t offset = Le32(b, 10);
    const uint32_t dib = Le32(b, 14);
    // The 12-byte core header holds a 16-bit width and height, so its height is at byte 20. The
    // larger headers hold 32-bit ones, with the height at 22, the compression at 30 and the colour
    // count at 46.
    const bool core = dib == 12;
    const int32_t rawHeight = core ? (int16_t)Le16(b, 20) : (int32_t)Le32(b, 22);
    const uint32_t compression = core ? 0 : Le32(b, 30);
    if (compression == 1 || compression == 2) return {};
    // A negative height marks rows stored top first. Otherwise the picture's last row comes first
    // in the file, so row y is read from FHeight-1-y.
    const bool topDown = rawHeight < 0;
    // The palette follows the header: triples in the old header, quads in the others.
    const size_t paletteAt = 14 + dib;
    const size_t entry = core ? 3 : 4;
    uint32_t colours = core ? 0 : Le32(b, 46);
    // A bitmap of at most 8 bits with no colour count gets a full palette of 2, 16 or 256 entries.
    // Entries that would run past the end of the bytes are not read.
    if (FBits <= 8 && colours == 0) colours = 1u << FBits;
    std::vector<uint32_t> palette;
    if (FBits <= 8)
        for (uint32_t i = 0; i < colours && paletteAt + i * entry + 2 < b.size(); ++i) {
            const size_t at = paletteAt + i * entry;
            // Palette entries are stored blue, green, red.
            palette.push_back(((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 1] << 8) | b[at]);
        }
    // Without bit fields, 16-bit pixels use 5 bits per channel and 32-bit pixels use 8.
    uint32_t rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
    if (FBits == 32) rMask = 0xFF0000, gMask = 0xFF00, bMask = 0xFF;
    if (compression == 3) {
        // The masks end the info header, or follow it (the 40-byte header).
        const size_t at = 14 + 40;
        if (at + 12 > b.size()) return {};
        rMask = Le32(b, at), gMask = Le32(b, at + 4), bMask = Le32(b, at + 8);
    }
    // Rows are padded to whole 32-bit words. For example, 3 pixels of 24 bits take 72 bits, and
    // (72+31)/32 = 3 words, which is 12 bytes.
    const size_t stride = (((size_t)FWidth * FBits + 31) / 32) * 4;
    std::vector<uint32_t> out((size_t)FWidth * FHeight);
    for (int y = 0; y < FHeight; ++y) {
        const size_t row = offset + stride * (size_t)(topDown ? y : FHeight - 1 - y);
        for (int x = 0; x < FWidth; ++x) {
            uint32_t rgb = 0;
            switch (FBits) {
                case 1:
                case 4:
                case 8: {
                    const size_t bit = (size_t)x * FBits;
                    const unsigned byte = b[row + bit / 8];
                    // Pixels fill each byte from its high bits. At 4 bits, x = 3 starts at bit 12,
                    // so it is byte 1 of the row with shift 8-4-4 = 0, its low nibble. An index
                    // outside the palette shows black.
                    const unsigned index = (byte >> (8 - FBits - bit % 8)) & ((1u << FBits) - 1);
                    rgb = index < palette.size() ? palette[index] : 0;
                    break;
                }
                case 16: {
                    const uint32_t v = Le16(b, row + (size_t)x * 2);
                    rgb = (Channel(v, rMask) << 16) | (Channel(v, gMask) << 8) | Channel(v, bMask);
                    break;
                }
                case 24: {
                    const size_t at = row + (size_t)x * 3;
                    rgb = ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 1] << 8) | b[at];
                    break;
                }
                case 32: {
                    const uint32_t v = Le32(b, row + (size_t)x * 4);
                    rgb = (Channel(v, rMask) << 16) | (Channel(v, gMask) << 8) | Channel(v, bMask);
                    break;
                }
            }
            out[(size_t)y * FWidth + x] = rgb;
        }
    }
    return out;
}
