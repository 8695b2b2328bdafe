/*
** ppCtrls.cpp: labels, database texts and memos, lines and system variables on a page.
*/
#include "rb/ppCtrls.h"

#include <algorithm>

#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"

/* ---- text ---- */

TppCustomText::TppCustomText(TComponent* AOwner) : TppComponent(AOwner), FFont(std::make_unique<TFont>()) {
    FFont->SetName("Arial");
    FFont->SetSize(10);
    FFont->SetColor(clBlack);
}

TppCustomText::~TppCustomText() = default;

void TppCustomText::PrintLine(const TppPrintContext& context, int bandTop, int lineOffset,
                              const std::string& line) const {
    const int left = context.Left + ppToDevice(Left);
    const int width = ppToDevice(Width);
    const int cw = std::max(1, ppCharWidth(*FFont));
    // Cut to the box: the characters that fit whole.
    std::string text = line;
    const int fits = width / cw;
    if (!AutoSize && (int)Utf8Length(text) > fits) text = Utf8Substr(text, 0, std::max(0, fits));
    const int w = (int)Utf8Length(text) * cw;
    const int x = Alignment == taRightJustify ? left + width - w
                  : Alignment == taCenter     ? left + (width - w) / 2
                                              : left;
    const int y = bandTop + ppToDevice(Top) + lineOffset;
    ws_dc_set_font(context.DC, FFont->Name().c_str(), FFont->Size(), (int)FFont->Style(), ColorToRGB(FFont->Color()));
    ws_dc_text_out(context.DC, x, y, text.c_str(), 0);
}

void TppLabel::Print_(const TppPrintContext& context, int bandTop) const { PrintLine(context, bandTop, 0, Caption); }

/* ---- database texts ---- */

std::string TppDBText::FieldText() const {
    const TppDBPipeline* pipeline = DataPipeline;
    if (!pipeline && Band() && Band()->Report()) pipeline = Band()->Report()->DataPipeline();
    TField* f = pipeline ? pipeline->FindField_(DataField) : nullptr;
    return f ? f->DisplayText() : "";
}

void TppDBText::Print_(const TppPrintContext& context, int bandTop) const {
    PrintLine(context, bandTop, 0, FieldText());
}

std::vector<std::string> TppDBMemo::Lines() const {
    const int perLine = std::max(1, ppToDevice(Width) / std::max(1, ppCharWidth(*Font())));
    std::vector<std::string> lines;
    std::u32string text = Utf8Decode(FieldText());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string para = text.substr(start, end - start);
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        // Greedy wrap at blanks; a word longer than a line is broken.
        while ((int)para.size() > perLine) {
            size_t cut = para.rfind(U' ', perLine);
            if (cut == std::u32string::npos || cut == 0) {
                lines.push_back(Utf8Encode(para.substr(0, perLine)));
                para.erase(0, perLine);
            } else {
                lines.push_back(Utf8Encode(para.substr(0, cut)));
                para.erase(0, cut + 1);
            }
        }
        lines.push_back(Utf8Encode(para));
        if (end == text.size()) break;
        start = end + 1;
    }
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
}

// A memo grows only when it stretches inside a band that grows; otherwise it shows the lines
// that fit its own height.
bool TppDBMemo::Grows() const { return Stretch && Band() && Band()->PrintHeight == phDynamic; }

int TppDBMemo::PrintHeight_() const {
    const int design = ppToDevice(Height);
    if (!Grows()) return design;
    return std::max(design, (int)Lines().size() * ppLineHeight(*Font()));
}

void TppDBMemo::Print_(const TppPrintContext& context, int bandTop) const {
    const int lh = ppLineHeight(*Font());
    const int room = ppToDevice(Height);
    const bool grows = Grows();
    std::vector<std::string> lines = Lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!grows && (int)(i + 1) * lh > room) break;
        PrintLine(context, bandTop, (int)i * lh, lines[i]);
    }
}

/* ---- lines ---- */

void TppLine::Print_(const TppPrintContext& context, int bandTop) const {
    const int x1 = context.Left + ppToDevice(Left), y1 = bandTop + ppToDevice(Top);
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
