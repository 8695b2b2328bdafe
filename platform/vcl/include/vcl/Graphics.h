/*
** vcl/Graphics.h: colours, fonts, brushes, pens, the canvas, bitmaps and pictures.
**
** A canvas draws on a window system drawing surface (a window being painted or a print page);
** the window system records what was drawn, which is what the automation reads as "what the
** control painted".
**
** A canvas measures text through the window system's one measuring service, as its surface
** draws it: with the metrics of the face that draws the font, on the screen (a window, or no
** surface yet) in pixels, on a print page (a printer canvas) in the page's units (tenths of a
** millimetre). So layouts, alignment and clipping agree with what shows and what prints.
*/
#ifndef TAVRO_VCL_GRAPHICS_H
#define TAVRO_VCL_GRAPHICS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rtl/Variant.h"
#include "vcl/Classes.h"

using TColor = int;  // 0x00BBGGRR, or a system colour (clSystemColor | index)

constexpr TColor clSystemColor = (int)0xFF000000;
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoBk = clSystemColor | 24;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

// The RGB value of a colour; system colours by the classic desktop scheme.
int ColorToRGB(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TPoint {
    int X = 0, Y = 0;
};
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};
inline TPoint Point(int x, int y) { return TPoint{x, y}; }
inline TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
inline bool operator==(const TRect& a, const TRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

class TFont : public TPersistent {
public:
    std::string ClassName() const override { return "TFont"; }
    void Assign(const TPersistent& source) override;
    void Assign(const TFont& source);

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    int Size() const { return FSize; }
    void SetSize(int size);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);

    // On the screen: the width of a digit (the width the class library gives a character of a
    // field's display width) and the height of a line.
    int CharWidth() const;
    int TextHeight() const;

    TEvent<void(TObject*)> OnChange;  // a font seldom has a handler of its own

protected:
    // Before and after each change of face, size, colour or style (and each Assign); Changed
    // raises OnChange.
    virtual void Changing() {}
    virtual void Changed();

private:
    std::string FName = "MS Sans Serif";
    int FSize = 8;
    TColor FColor = clWindowText;
    TFontStyles FStyle = 0;
};

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TPersistent {
public:
    std::string ClassName() const override { return "TBrush"; }
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TPen : public TPersistent {
public:
    std::string ClassName() const override { return "TPen"; }
    TColor Color = clBlack;
    int Width = 1;
};

class TGraphic;

class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;
    std::string ClassName() const override { return "TCanvas"; }

    // The drawing surface (a ws_dc); 0 when the canvas holds none.
    int Handle() const { return FHandle; }
    void SetHandle(int dc);

    TFont* Font() const { return &FFont; }
    TBrush* Brush() const { return &FBrush; }
    TPen* Pen() const { return &FPen; }

    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    // Width (X) and height (Y) of the text; EInvalidOperation when it cannot be measured.
    TPoint TextExtent(const std::string& text) const;
    void TextOut(int x, int y, const std::string& text);
    // Fills rect with the brush, then writes the text at (x, y) cut to rect.
    void TextRect(const TRect& rect, int x, int y, const std::string& text);
    // The same for a text whose width a wrap on the canvas's surface in its font has measured
    // already (-1: not known), which spares measuring it again when it fits.
    void TextRect(const TRect& rect, int x, int y, const std::string& text, int width);
    void FillRect(const TRect& rect);
    // One-pixel frame in the brush colour, as the desktop's FrameRect draws it.
    void FrameRect(const TRect& rect);
    void Rectangle(int left, int top, int right, int bottom);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    // Pixels (`width` x `height`, rows top to bottom, 0x00RRGGBB) drawn scaled to rect.
    void DrawPixels(const TRect& rect, const std::vector<uint32_t>& pixels, int width, int height,
                    const std::string& description);
    // Limits drawing to rect (an empty rect removes the limit).
    void SetClipRect(const TRect& rect);
    TRect ClipRect() const { return FClip; }

    // WS_SURFACE_SCREEN or WS_SURFACE_PAGE: how the canvas's surface measures text.
    int Surface() const;

    // One of the desktop's marks ("tick", "dot", "radio", "down", "up", "left", "right",
    // "indicator"; see ws_dc_mark) at its own size with its top left corner at (x, y).
    void Mark(int x, int y, const char* mark, TColor color, TColor back = clWindow);

protected:
    // Called before each drawing operation: a control canvas takes its surface here.
    virtual void RequiredState();
    // Sets the surface's brush and clip, and its font unless the operation draws no text.
    void Prepare(bool text = true);

private:
    int FHandle = 0;
    // The two texts measured last, with what measured them: a paint often measures a text again
    // after measuring another.
    struct Measured {
        std::string text, face;
        int size = 0, style = 0, surface = -1;
        TPoint extent;
    };
    mutable Measured FMeasured[2];
    mutable int FMeasuredLast = 0;
    // Held in the canvas itself: a canvas costs no allocation to make.
    mutable TFont FFont;
    mutable TBrush FBrush;
    mutable TPen FPen;
    TPoint FPenPos;
    TRect FClip;
};

// Draws a frame `width` pixels wide inside rect, its top and left sides in topColor, its bottom
// and right ones in bottomColor, and narrows rect to what the frame leaves inside it.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
// The desktop's two-pixel edges, drawn inside rect, which is narrowed to the inside: sunken (an
// edit box's, a check box's) and raised (a button's).
void DrawSunkenEdge(TCanvas& canvas, TRect& rect);
void DrawRaisedEdge(TCanvas& canvas, TRect& rect);
// A text greyed as the desktop draws a disabled control's: embossed, a highlight copy one pixel
// down and right under it in the grey text colour.
void DrawDisabledText(TCanvas& canvas, const TRect& rect, int x, int y, const std::string& text);
// The desktop's scroll bar filling rect (vertical or not): its two arrow buttons and its thumb
// for a view of `page` out of `total` starting at `position` (no thumb when all fits).
void DrawScrollBar(TCanvas& canvas, const TRect& rect, bool vertical, int position, int page, int total);
// The desktop's scroll bars are this many pixels wide.
constexpr int kScrollBarSize = 16;

TAVRO_RTL_EXCEPTION(EInvalidGraphic, Exception);

class TGraphic : public TPersistent {
public:
    std::string ClassName() const override { return "TGraphic"; }
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // What a drawing of it records ("bitmap 32x16 24 bpp").
    virtual std::string Description() const = 0;
    // Its pixels, Width() x Height(), rows top to bottom, 0x00RRGGBB each (empty when it
    // cannot say).
    virtual std::vector<uint32_t> Pixels() const { return {}; }
};

// A bitmap read from the bytes of a BMP file. Reading checks the file and the bitmap headers,
// the colour depth and compression, and that the pixel data lies within the bytes: a
// malformed image raises EInvalidGraphic "Bitmap image is not valid".
class TBitmap : public TGraphic {
public:
    std::string ClassName() const override { return "TBitmap"; }
    void Assign(const TPersistent& source) override;

    void LoadFromBytes(const TBytes& bytes);
    void LoadFromBytes(TBytes&& bytes);  // the same, taking the bytes over
    void LoadFromFile(const std::string& path);
    const TBytes& Bytes() const { return FBytes; }

    bool Empty() const override { return FBytes.empty(); }
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    int BitsPerPixel() const { return FBits; }
    std::string Description() const override;
    // Uncompressed and bit-field bitmaps of every depth; run-length ones give none.
    std::vector<uint32_t> Pixels() const override;

private:
    TBytes FBytes;
    int FWidth = 0, FHeight = 0, FBits = 0;
};

class TPicture : public TPersistent {
public:
    std::string ClassName() const override { return "TPicture"; }
    void Assign(const TPersistent& source) override;
    // The bitmap (made empty when the picture holds none).
    TBitmap* Bitmap();
    void SetBitmap(const TBitmap* bitmap);  // copies it; nullptr empties the picture
    TGraphic* Graphic() const { return FBitmap.get(); }
    int Width() const { return FBitmap ? FBitmap->Width() : 0; }
    int Height() const { return FBitmap ? FBitmap->Height() : 0; }

    TNotifyEvent OnChange;

private:
    std::unique_ptr<TBitmap> FBitmap;
};

#endif  // TAVRO_VCL_GRAPHICS_H
