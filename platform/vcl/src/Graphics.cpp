/*
** Graphics.cpp: fonts, the canvas over the window system's drawing surfaces, BMP bitmaps.
*/
#include "vcl/Graphics.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "rtl/Utf8.h"
#include "ws.h"

// Draws on the window system's surfaces: colours resolved to RGB, fonts that notify on change, a
// canvas that pushes its font, brush and clip to the surface before each call, 3D edges and scroll
// bars built from fills and marks, and BMP loading with header checks. A TCanvas keeps pen, brush,
// font and clip in its own fields and applies them in Prepare, so each drawing call goes through
// Prepare first; text measurement keeps the last two results. A TBitmap keeps a file's bytes once
// they pass validation, and a TPicture owns its own copy of one bitmap.
int ColorToRGB(TColor color) {
    // A colour without all the system flag bits, or clNone, keeps its low 24 bits; a system colour
    // is picked by its low byte from the table below, and any other index gives the button face
    // grey.
    if ((color & clSystemColor) != clSystemColor || color == clNone) return color & 0xFFFFFF;
    switch (color & 0xFF) {
        case 5: return 0xFFFFFF;   // window
        case 6: return 0x000000;   // window frame
        case 8: return 0x000000;   // window text
        case 11: return 0xC8D0D4;  // inactive border
        case 13: return 0x6A240A;  // highlight
        case 14: return 0xFFFFFF;  // highlight text
        case 15: return 0xC8D0D4;  // button face
        case 16: return 0x808080;  // button shadow
        case 17: return 0x808080;  // grey text
        case 18: return 0x000000;  // button text
        case 20: return 0xFFFFFF;  // button highlight
        case 21: return 0x404040;  // 3D dark shadow
        case 22: return 0xC8D0D4;  // 3D light
        case 24: return 0xE1FFFF;  // info background
        default: return 0xC8D0D4;
    }
}

/* ---- TFont ---- */

void TFont::Assign(const TPersistent& source) {
    // A TFont source goes to the typed overload; anything else to the base class.
    if (auto* f = dynamic_cast<const TFont*>(&source)) {
        Assign(*f);
        return;
    }
    TPersistent::Assign(source);
}

void TFont::Assign(const TFont& source) {
    // Changing and Changed bracket all four copies, so one assignment gives one change
    // notification.
    Changing();
    FName = source.FName;
    FSize = source.FSize;
    FColor = source.FColor;
    FStyle = source.FStyle;
    Changed();
}

void TFont::SetName(const std::string& name) {
    // Each setter skips an unchanged value, so no change event fires for it.
    if (name != FName) {
        Changing();
        FName = name;
        Changed();
    }
}
void TFont::SetSize(int size) {
    if (size != FSize) {
        Changing();
        FSize = size;
        Changed();
    }
}
void TFont::SetColor(TColor color) {
    if (color != FColor) {
        Changing();
        FColor = color;
        Changed();
    }
}
void TFont::SetStyle(TFontStyles style) {
    if (style != FStyle) {
        Changing();
        FStyle = style;
        Changed();
    }
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}

namespace {

TPoint ScreenExtent(const TFont& font, const char* text) {
    TPoint size;
    // Measures on the screen surface and throws with the window system's message on failure.
    if (ws_text_extent(WS_SURFACE_SCREEN, font.Name().c_str(), font.Size(), (int)font.Style(), text, &size.X,
                       &size.Y) != WS_OK)
        throw EInvalidOperation(std::string("Cannot measure text: ") + ws_errmsg());
    return size;
}

}  // namespace

// The width and height of "0" serve as the character cell.
int TFont::CharWidth() const { return ScreenExtent(*this, "0").X; }

int TFont::TextHeight() const { return ScreenExtent(*this, "0").Y; }

/* ---- TCanvas ---- */

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() = default;

void TCanvas::SetHandle(int dc) { FHandle = dc; }

void TCanvas::RequiredState() {}

void TCanvas::Prepare(bool text) {
    RequiredState();
    // RequiredState runs first; a canvas without a surface throws rather than draws.
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
    // The surface's font serves its texts only, and every text drawn sets it first.
    if (text)
        ws_dc_set_font(FHandle, FFont.Name().c_str(), FFont.Size(), (int)FFont.Style(), ColorToRGB(FFont.Color()));
    // Brush and clip are pushed on every call, so changes made between calls take effect on the
    // next one.
    ws_dc_set_brush(FHandle, ColorToRGB(FBrush.Color));
    ws_dc_set_clip(FHandle, FClip.Left, FClip.Top, FClip.Right, FClip.Bottom);
}

// With no surface, text is measured for the screen, so sizes can be had before drawing starts.
int TCanvas::Surface() const { return FHandle ? ws_dc_surface(FHandle) : WS_SURFACE_SCREEN; }

TPoint TCanvas::TextExtent(const std::string& text) const {
    const int surface = Surface();
    // A two-entry cache keyed by surface, face, size, style and text: measuring A, B, then A again
    // hits the cache, while A, B, C overwrites A.
    for (const Measured& m : FMeasured)
        if (m.surface == surface && m.size == FFont.Size() && m.style == (int)FFont.Style() && m.text == text &&
            m.face == FFont.Name())
            return m.extent;
    TPoint size;
    if (ws_text_extent(surface, FFont.Name().c_str(), FFont.Size(), (int)FFont.Style(), text.c_str(), &size.X,
                       &size.Y) != WS_OK)
        throw EInvalidOperation(std::string("Cannot measure text: ") + ws_errmsg());
    // FMeasuredLast flips between 0 and 1, so a new result replaces the older of the two entries.
    FMeasuredLast = 1 - FMeasuredLast;
    Measured& m = FMeasured[FMeasuredLast];
    m.surface = surface;
    m.size = FFont.Size();
    m.style = (int)FFont.Style();
    m.text = text;
    m.face = FFont.Name();
    m.extent = size;
    return size;
}

int TCanvas::TextWidth(const std::string& text) const { return TextExtent(text).X; }

int TCanvas::TextHeight(const std::string& text) const { return TextExtent(text).Y; }

void TCanvas::TextOut(int x, int y, const std::string& text) {
    Prepare();
    ws_dc_text_out(FHandle, x, y, text.c_str(), FBrush.Style == bsSolid ? 1 : 0);
    // The pen moves to the end of the text drawn.
    FPenPos = Point(x + TextWidth(text), y);
}

void TCanvas::TextRect(const TRect& cell, int x, int y, const std::string& text) { TextRect(cell, x, y, text, -1); }

// Fills the cell, cut to the clip, when the brush is solid, then draws only the part of the text
// that can show; a width of -1 means the text's width is unknown.
void TCanvas::TextRect(const TRect& cell, int x, int y, const std::string& text, int width) {
    Prepare();
    TRect saved = FClip;
    // As on a device context with a clipping region, the text is cut to both.
    TRect rect = cell;
    // A clip of all zeros is taken as none, and the cell is used as it stands.
    if (!(FClip.Left == 0 && FClip.Top == 0 && FClip.Right == 0 && FClip.Bottom == 0)) {
        rect.Left = std::max(rect.Left, FClip.Left);
        rect.Top = std::max(rect.Top, FClip.Top);
        // Right and Bottom are kept from falling below Left and Top: a cell 0..50 with a clip
        // 60..100 becomes the empty 60..60, not a negative width.
        rect.Right = std::max(rect.Left, std::min(rect.Right, FClip.Right));
        rect.Bottom = std::max(rect.Top, std::min(rect.Bottom, FClip.Bottom));
    }
    if (FBrush.Style == bsSolid) ws_dc_fill_rect(FHandle, rect.Left, rect.Top, rect.Right, rect.Bottom);
    // The fill is done first, so an empty text or one starting past the rectangle still paints the
    // cell.
    if (y >= rect.Bottom || x >= rect.Right || text.empty()) return;
    const int surface = Surface();
    const char* face = FFont.Name().c_str();
    const int size = FFont.Size(), style = (int)FFont.Style();
    auto fit = [&](const char* part, int within, int& bytes, int& fits) {
        if (ws_text_fit(surface, face, size, style, part, within, &bytes, &fits) != WS_OK)
            throw EInvalidOperation(std::string("Cannot measure text: ") + ws_errmsg());
    };
    // What shows are the characters (even partly) inside the rectangle: those wholly left of it
    // are dropped and the text keeps the characters up to the first that ends past its right
    // edge, that one included; the surface cuts it at the edges. What follows the rectangle is
    // not measured, so a long text costs what shows of it (no character of a face is narrower
    // than an eighth of its size in points, in pixels or in a page's units).
    const double perUnit = surface == WS_SURFACE_PAGE ? 72.0 / 254.0 : 72.0 / 96.0;
    // With 200 pixels from x to the right edge and a 10-point font on screen: 200 * 0.75 * 8 / 10
    // = 120, plus 8, gives at most 128 characters; a size of 0 is taken as 8.
    const size_t most = (size_t)((rect.Right - x) * perUnit * 8 / std::max(1, std::abs(size ? size : 8))) + 8;
    // A text of no more bytes than that has no more characters: it is measured as it stands,
    // without a copy.
    std::string part;
    const char* rest = text.c_str();
    size_t restSize = text.size();
    if (text.size() > most) {
        size_t cut = 0;
        // An ASCII byte is one character and Utf8Next steps over a multibyte one, so the cut never
        // splits a character.
        for (size_t chars = 0; cut < text.size() && chars < most; ++chars)
            if ((unsigned char)text[cut] < 0x80) ++cut;
            else Utf8Next(text, cut);
        part.assign(text, 0, cut);
        rest = part.c_str();
        restSize = cut;
    }
    int keptX = x;
    if (x < rect.Left) {
        int bytes = 0, fits = 0;
        // The bytes that fit in the width left of the rectangle are dropped, and the drawing
        // starts further right by the width ws_text_fit gives for them.
        fit(rest, rect.Left - x, bytes, fits);
        rest += bytes;
        restSize -= (size_t)bytes;
        keptX = x + fits;
    }
    const int room = rect.Right - keptX;
    int bytes = 0, fits = 0;
    // A whole text of a known width that fits shows whole.
    if (width >= 0 && width <= room && rest == text.c_str() && keptX == x) bytes = (int)restSize;
    else fit(rest, room, bytes, fits);
    // When the fit stops short, Utf8Next takes one more character, the one that crosses the right
    // edge.
    if (bytes < (int)restSize) {
        size_t next = (size_t)bytes;
        Utf8Next(std::string_view(rest, restSize), next);
        bytes = (int)next;
    }
    // Nothing is drawn when no character fits.
    if (bytes == 0) return;
    std::string shown;
    // A copy is made only when the text is cut, since the surface takes a null-terminated string.
    if ((size_t)bytes < restSize) {
        shown.assign(rest, (size_t)bytes);
        rest = shown.c_str();
    }
    ws_dc_set_clip(FHandle, rect.Left, rect.Top, rect.Right, rect.Bottom);
    ws_dc_text_out(FHandle, keptX, y, rest, 0);
    // The canvas's own clip is put back after the draw.
    ws_dc_set_clip(FHandle, saved.Left, saved.Top, saved.Right, saved.Bottom);
}

void TCanvas::FillRect(const TRect& rect) {
    // Shapes pass false, so only the brush and clip are set on the surface.
    Prepare(false);
    ws_dc_fill_rect(FHandle, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TCanvas::FrameRect(const TRect& rect) {
    Prepare(false);
    // FrameRect frames in the brush colour, Rectangle in the pen colour.
    ws_dc_frame_rect(FHandle, rect.Left, rect.Top, rect.Right, rect.Bottom, ColorToRGB(FBrush.Color));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    Prepare(false);
    if (FBrush.Style == bsSolid) ws_dc_fill_rect(FHandle, left, top, right, bottom);
    ws_dc_frame_rect(FHandle, left, top, right, bottom, ColorToRGB(FPen.Color));
}

void TCanvas::MoveTo(int x, int y) { FPenPos = Point(x, y); }

void TCanvas::LineTo(int x, int y) {
    Prepare();
    ws_dc_line(FHandle, FPenPos.X, FPenPos.Y, x, y, ColorToRGB(FPen.Color));
    FPenPos = Point(x, y);
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    // Draws at the graphic's natural size.
    StretchDraw(Rect(x, y, x + graphic->Width(), y + graphic->Height()), graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Prepare();
    const std::vector<uint32_t> pixels = graphic->Pixels();
    // A graphic with pixels is drawn as a bitmap; one without is drawn by the surface from its
    // description alone.
    if (!pixels.empty())
        ws_dc_bitmap(FHandle, rect.Left, rect.Top, rect.Right, rect.Bottom, graphic->Description().c_str(),
                     pixels.data(), graphic->Width(), graphic->Height());
    else ws_dc_image(FHandle, rect.Left, rect.Top, rect.Right, rect.Bottom, graphic->Description().c_str());
}

void TCanvas::DrawPixels(const TRect& rect, const std::vector<uint32_t>& pixels, int width, int height,
                         const std::string& description) {
    // Pixels that do not match width times height, or none at all, draw nothing.
    if (pixels.size() != (size_t)width * (size_t)height || pixels.empty()) return;
    Prepare();
    ws_dc_bitmap(FHandle, rect.Left, rect.Top, rect.Right, rect.Bottom, description.c_str(), pixels.data(), width,
                 height);
}

// The clip is only stored; it takes effect at the next Prepare.
void TCanvas::SetClipRect(const TRect& rect) { FClip = rect; }

// Each mark name has a fixed box size, drawn from (x, y); an unknown name throws after Prepare has
// run.
void TCanvas::Mark(int x, int y, const char* mark, TColor color, TColor back) {
    struct Size {
        const char* name;
        int width, height;
    };
    static const Size kSizes[] = {{"tick", 7, 7},  {"dot", 4, 4},      {"radio", 12, 12}, {"down", 7, 4},
                                  {"up", 7, 4},    {"left", 4, 7},     {"right", 4, 7},   {"indicator", 5, 9},
                                  {"close", 8, 7}, {"minimize", 6, 2}, {"maximize", 9, 9}};
    Prepare();
    for (const Size& size : kSizes)
        if (std::string(size.name) == mark) {
            ws_dc_mark(FHandle, x, y, x + size.width, y + size.height, mark, ColorToRGB(color), ColorToRGB(back));
            return;
        }
    throw EInvalidOperation(std::string("No such mark: ") + mark);
}

/* ---- the desktop's edges and bars ---- */

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
    const TColor saved = canvas.Brush()->Color;
    // Draws width rings, top and left in topColor, bottom and right in bottomColor, shrinking the
    // caller's rect by one on every side each time, so it returns the inner area: 0,0,10,10 with
    // width 2 becomes 2,2,8,8. It stops early once the rect is empty.
    for (; width > 0 && rect.Right > rect.Left && rect.Bottom > rect.Top; --width) {
        canvas.Brush()->Color = topColor;
        // The top row stops one short of the right and the left column one short of the bottom, so
        // the bottom and right colour owns those corners.
        canvas.FillRect(Rect(rect.Left, rect.Top, rect.Right - 1, rect.Top + 1));
        canvas.FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1));
        canvas.Brush()->Color = bottomColor;
        canvas.FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
        canvas.FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
        rect = Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
    }
    canvas.Brush()->Color = saved;
}

void DrawSunkenEdge(TCanvas& canvas, TRect& rect) {
    // Both edges draw two rings; sunken puts the shadows top and left, raised bottom and right.
    Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, 1);
    Frame3D(canvas, rect, cl3DDkShadow, cl3DLight, 1);
}

void DrawRaisedEdge(TCanvas& canvas, TRect& rect) {
    Frame3D(canvas, rect, cl3DLight, cl3DDkShadow, 1);
    Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, 1);
}

void DrawDisabledText(TCanvas& canvas, const TRect& rect, int x, int y, const std::string& text) {
    const TColor color = canvas.Font()->Color();
    const TBrushStyle style = canvas.Brush()->Style;
    // The brush is cleared so the second text does not paint over the first; a highlight copy one
    // pixel down and right sits under the grey text, and colour and brush style are restored
    // after.
    canvas.Brush()->Style = bsClear;
    canvas.Font()->SetColor(clBtnHighlight);
    canvas.TextRect(Rect(rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1), x + 1, y + 1, text);
    canvas.Font()->SetColor(clGrayText);
    canvas.TextRect(rect, x, y, text);
    canvas.Font()->SetColor(color);
    canvas.Brush()->Style = style;
}

void DrawScrollBar(TCanvas& canvas, const TRect& rect, bool vertical, int position, int page, int total) {
    const TColor saved = canvas.Brush()->Color;
    // The track: the desktop's checkered grey, drawn as its mean.
    canvas.Brush()->Color = 0xE4E8EA;
    canvas.FillRect(rect);
    const int length = vertical ? rect.Height() : rect.Width();
    const int across = vertical ? rect.Width() : rect.Height();
    // Each end button is as long as the bar is thick, but never more than half the bar.
    const int button = std::min(across, length / 2);
    auto box = [&](int from, int to) {
        return vertical ? Rect(rect.Left, rect.Top + from, rect.Right, rect.Top + to)
                        : Rect(rect.Left + from, rect.Top, rect.Left + to, rect.Bottom);
    };
    auto drawButton = [&](TRect r) {
        canvas.Brush()->Color = clBtnFace;
        canvas.FillRect(r);
        DrawRaisedEdge(canvas, r);
    };
    // When everything fits in a page, or there is nothing, the arrows go grey and no thumb is
    // drawn.
    const bool fits = total <= page || total <= 0;
    const TColor arrow = fits ? clGrayText : clBtnText;
    TRect first = box(0, button), second = box(length - button, length);
    drawButton(first);
    drawButton(second);
    if (vertical) {
        // The arrows are centred with the mark sizes from Mark's table: 7 by 4 for up and down, 4
        // by 7 for left and right.
        canvas.Mark(first.Left + (first.Width() - 7) / 2, first.Top + (first.Height() - 4) / 2, "up", arrow, clBtnFace);
        canvas.Mark(second.Left + (second.Width() - 7) / 2, second.Top + (second.Height() - 4) / 2, "down", arrow,
                    clBtnFace);
    } else {
        canvas.Mark(first.Left + (first.Width() - 4) / 2, first.Top + (first.Height() - 7) / 2, "left", arrow,
                    clBtnFace);
        canvas.Mark(second.Left + (second.Width() - 4) / 2, second.Top + (second.Height() - 7) / 2, "right", arrow,
                    clBtnFace);
    }
    const int track = length - 2 * button;
    // A track under 8 pixels gets no thumb.
    if (!fits && track >= 8) {
        // With buttons of 16 and a track of 68, page 10 of 40 gives a thumb of 17, a range of 30,
        // and position 15 puts it at 16 + 51 * 15 / 30 = 41; the 64-bit products keep large totals
        // from overflowing.
        const int thumb = std::max(8, (int)((long long)track * page / total));
        const int range = std::max(1, total - page);
        const int at = button + (int)((long long)(track - thumb) * std::clamp(position, 0, range) / range);
        drawButton(box(at, at + thumb));
    }
    canvas.Brush()->Color = saved;
}

/* ---- TBitmap ---- */

namespace {

// Little-endian reads; callers check the size first.
uint32_t le32(const TBytes& b, size_t at) {
    return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}
uint16_t le16(const TBytes& b, size_t at) { return (uint16_t)(b[at] | (b[at + 1] << 8)); }

[[noreturn]] void invalid() { throw EInvalidGraphic("Bitmap image is not valid"); }

}  // namespace

void TBitmap::Assign(const TPersistent& source) {
    if (auto* b = dynamic_cast<const TBitmap*>(&source)) {
        // Copies the bytes and the measures, so the copy owns its own data.
        FBytes = b->FBytes;
        FWidth = b->FWidth;
        FHeight = b->FHeight;
        FBits = b->FBits;
        return;
    }
    TGraphic::Assign(source);
}

// The const overload copies the bytes and hands the copy to the moving overload.
void TBitmap::LoadFromBytes(const TBytes& bytes) { LoadFromBytes(TBytes(bytes)); }

void TBitmap::LoadFromBytes(TBytes&& bytes) {
    // File header (14 bytes), then a DIB header of a known size.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') invalid();
    uint32_t offset = le32(bytes, 10);
    uint32_t dib = le32(bytes, 14);
    int64_t width = 0, height = 0;
    int planes = 0, bits = 0;
    uint32_t compression = 0;
    // The 12-byte core header has 16-bit fields; the longer headers share one 32-bit layout from
    // offset 18.
    if (dib == 12) {
        width = le16(bytes, 18);
        // A negative height means rows stored top down; the row count is its magnitude.
        height = (int16_t)le16(bytes, 20);
        planes = le16(bytes, 22);
        bits = le16(bytes, 24);
    } else if (dib == 40 || dib == 52 || dib == 56 || dib == 108 || dib == 124) {
        // A longer header must be wholly inside the data.
        if (bytes.size() < 14 + (size_t)dib) invalid();
        width = (int32_t)le32(bytes, 18);
        height = (int32_t)le32(bytes, 22);
        planes = le16(bytes, 26);
        bits = le16(bytes, 28);
        compression = le32(bytes, 30);
    } else {
        invalid();
    }
    if (width <= 0 || height == 0 || planes != 1) invalid();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) invalid();
    // Compression 0 is none, 1 is RLE8 for 8 bits, 2 is RLE4 for 4 bits and 3 is bit fields for 16
    // or 32 bits; anything else is refused.
    if (compression > 3 || (compression == 1 && bits != 8) || (compression == 2 && bits != 4) ||
        (compression == 3 && bits != 16 && bits != 32))
        invalid();
    int64_t rows = height < 0 ? -height : height;
    if (width > 65535 || rows > 65535) invalid();
    // The pixel data must start after both headers and within the data.
    if (offset < 14 + dib || offset > bytes.size()) invalid();
    if (compression == 0 || compression == 3) {
        // Rows are padded to 4 bytes: 10 pixels at 24 bits is 240 bits, which gives 32 bytes a
        // row; compressed data gets no size check here.
        int64_t stride = ((width * bits + 31) / 32) * 4;
        if ((int64_t)offset + stride * rows > (int64_t)bytes.size()) invalid();
    }
    // The state changes only after every check, so invalid data leaves the bitmap as it was.
    FBytes = std::move(bytes);
    FWidth = (int)width;
    FHeight = (int)rows;
    FBits = bits;
}

void TBitmap::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened throws; otherwise the whole file is read and validated.
    if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");
    TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromBytes(bytes);
}

std::string TBitmap::Description() const {
    // For example "bitmap 10x20 24 bpp".
    return "bitmap " + std::to_string(FWidth) + "x" + std::to_string(FHeight) + " " + std::to_string(FBits) + " bpp";
}

/* ---- TPicture ---- */

void TPicture::Assign(const TPersistent& source) {
    if (auto* p = dynamic_cast<const TPicture*>(&source)) {
        // A picture without a bitmap clears this one's.
        SetBitmap(p->FBitmap.get());
        return;
    }
    if (auto* b = dynamic_cast<const TBitmap*>(&source)) {
        SetBitmap(b);
        return;
    }
    TPersistent::Assign(source);
}

TBitmap* TPicture::Bitmap() {
    // An empty bitmap is made on first access.
    if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
    return FBitmap.get();
}

void TPicture::SetBitmap(const TBitmap* bitmap) {
    // Null clears the bitmap; otherwise a new copy is made before the old one is replaced, and
    // OnChange fires in both cases.
    if (!bitmap) FBitmap.reset();
    else {
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(*bitmap);
        FBitmap = std::move(copy);
    }
    if (OnChange) OnChange(this);
}
