/*
** ppCtrls.cpp: labels, database texts and memos, lines and system variables on a page.
*/
#include "rb/ppCtrls.h"

#include <algorithm>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"

/* ---- text ---- */

TppCustomText::TppCustomText(TComponent* AOwner) : TppComponent(AOwner), FFont(std::make_unique<TFont>()) {
    FFont->SetName("Arial");
    FFont->SetSize(10);
    FFont->SetColor(clBlack);
}

TppCustomText::~TppCustomText() = default;

namespace {

const char* FaceName(const TFont& font) { return font.Name().c_str(); }

[[noreturn]] void MeasureFailed() { throw Exception(std::string("cannot measure the printed text: ") + ws_errmsg()); }

}  // namespace

void TppCustomText::PrintLine(const TppPrintContext& context, int bandTop, int lineOffset,
                              const std::string& line) const {
    const int y = bandTop + ppToDevice(Top) + lineOffset;
    if (y < context.ClipTop || y >= context.ClipBottom) return;
    const int left = context.Left + ppToDevice(Left);
    const int width = ppToDevice(Width);
    const int right = left + width;
    // Where the text may print: its box, or with AutoSize from the box on to the margin it
    // grows towards; never past the margins.
    int from = left, to = right;
    if (AutoSize) {
        if (Alignment == taRightJustify) from = context.Left;
        else if (Alignment == taCenter) from = context.Left, to = context.Right;
        else to = context.Right;
    }
    from = std::max(from, context.Left);
    to = std::min(to, context.Right);
    const TFont& font = *FFont;
    std::string text = line;
    TPoint size = ppTextExtent(font, text);
    if (size.X > to - from) {
        // Cut to where it may print: the characters that fit whole.
        int bytes = 0, fits = 0;
        if (ws_text_fit(WS_SURFACE_PAGE, FaceName(font), font.Size(), (int)font.Style(), text.c_str(),
                        std::max(0, to - from), &bytes, &fits) != WS_OK)
            MeasureFailed();
        text.resize((size_t)bytes);
        size.X = fits;
    }
    if (text.empty()) return;
    int x = Alignment == taRightJustify ? right - size.X : Alignment == taCenter ? left + (width - size.X) / 2 : left;
    x = std::max(from, std::min(x, to - size.X));
    ws_dc_set_font(context.DC, FaceName(font), font.Size(), (int)font.Style(), ColorToRGB(font.Color()));
    ws_dc_set_clip(context.DC, from, y, to, y + size.Y);
    ws_dc_text_out(context.DC, x, y, text.c_str(), 0);
    ws_dc_set_clip(context.DC, 0, 0, 0, 0);
}

int TppCustomText::BreakAt_(int offset) const {
    const int top = ppToDevice(Top);
    const int bottom = top + ppTextExtent(*FFont, "Ag").Y;
    return offset > top && offset < bottom ? top : offset;
}

void TppLabel::Print_(const TppPrintContext& context, int bandTop) const { PrintLine(context, bandTop, 0, Caption); }

/* ---- database texts ---- */

std::string TppDBText::FieldText() const {
    const TppDBPipeline* pipeline = DataPipeline;
    if (!pipeline && Band() && Band()->Report()) pipeline = Band()->Report()->DataPipeline();
    TField* f = pipeline ? pipeline->FindField_(DataField) : nullptr;
    if (!f) return "";
    const bool date = f->DataType() == ftDate || f->DataType() == ftDateTime;
    if (DisplayFormat.empty() || !date || f->IsNull()) return f->DisplayText();
    return FormatDateTime(DisplayFormat, f->AsDateTime());
}

void TppDBText::Print_(const TppPrintContext& context, int bandTop) const {
    PrintLine(context, bandTop, 0, FieldText());
}

std::vector<TppDBMemo::Line> TppDBMemo::Layout() const {
    const TFont& font = *Font();
    const std::string text = FieldText();
    std::vector<ws_text_line> lines(16);
    int count = 0;
    for (;;) {
        count = ws_text_wrap(WS_SURFACE_PAGE, FaceName(font), font.Size(), (int)font.Style(), text.c_str(),
                             std::max(1, ppToDevice(Width)), lines.data(), (int)lines.size());
        if (count < 0) MeasureFailed();
        if (count <= (int)lines.size()) break;
        lines.resize((size_t)count);
    }
    std::vector<Line> out;
    out.reserve((size_t)count);
    int top = 0;
    for (int i = 0; i < count; ++i) {
        out.push_back({text.substr((size_t)lines[i].start, (size_t)lines[i].length), top, lines[i].height});
        top += lines[i].height;
    }
    return out;
}

std::vector<std::string> TppDBMemo::Lines() const {
    std::vector<std::string> lines;
    for (Line& l : Layout()) lines.push_back(std::move(l.text));
    return lines;
}

// A memo grows only when it stretches inside a band that grows; otherwise it shows the lines
// that fit its own height.
bool TppDBMemo::Grows() const { return Stretch && Band() && Band()->PrintHeight == phDynamic; }

int TppDBMemo::PrintHeight_() const {
    const int design = ppToDevice(Height);
    if (!Grows()) return design;
    const std::vector<Line> lines = Layout();
    return std::max(design, lines.empty() ? 0 : lines.back().top + lines.back().height);
}

void TppDBMemo::Print_(const TppPrintContext& context, int bandTop) const {
    const int room = ppToDevice(Height);
    const bool grows = Grows();
    for (const Line& line : Layout()) {
        if (!grows && line.top + line.height > room) break;
        PrintLine(context, bandTop, line.top, line.text);
    }
}

int TppDBMemo::BreakAt_(int offset) const {
    const int top = ppToDevice(Top);
    if (offset <= top) return offset;
    for (const Line& line : Layout())
        if (offset > top + line.top && offset < top + line.top + line.height) return top + line.top;
    return offset;
}

/* ---- lines ---- */

void TppLine::Print_(const TppPrintContext& context, int bandTop) const {
    const int x1 = context.Left + ppToDevice(Left), y1 = bandTop + ppToDevice(Top);
    if (y1 < context.ClipTop || y1 >= context.ClipBottom) return;
    const int x2 = x1 + ppToDevice(Width), y2 = y1 + ppToDevice(Height);
    const int rgb = ColorToRGB(Color);
    switch (Position) {
        case lpTop: ws_dc_line(context.DC, x1, y1, x2, y1, rgb); break;
        case lpBottom: ws_dc_line(context.DC, x1, y2, x2, y2, rgb); break;
        case lpLeft: ws_dc_line(context.DC, x1, y1, x1, y2, rgb); break;
        case lpRight: ws_dc_line(context.DC, x2, y1, x2, y2, rgb); break;
    }
}

/* ---- system variables ---- */

std::string TppSystemVariable::Text(const TppPrintContext& context) const {
    const TDateTime& at = context.PrintDateTime;
    switch (VarType) {
        case vtPrintDateTime: return DisplayFormat.empty() ? DateTimeToStr(at) : at.FormatString(DisplayFormat);
        case vtDate: return DisplayFormat.empty() ? DateToStr(at) : at.FormatString(DisplayFormat);
        case vtPageNo:
            return DisplayFormat.empty() ? std::to_string(context.PageNo) : FormatFloat(DisplayFormat, context.PageNo);
    }
    return "";
}

void TppSystemVariable::Print_(const TppPrintContext& context, int bandTop) const {
    PrintLine(context, bandTop, 0, Text(context));
}
