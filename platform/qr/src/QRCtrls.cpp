/*
** QRCtrls.cpp: labels, database texts, system data, images and shapes on a page.
*/
#include "qr/QRCtrls.h"

#include <algorithm>

#include "rtl/SysUtils.h"

/* ---- printables ---- */

TQRPrintable::TQRPrintable(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    // The defaults are set before the OnChange handler below is hooked, so they leave ParentFont
    // on.
    FFont->SetName("Arial");
    FFont->SetSize(10);
    FFont->SetColor(clBlack);
    // A font set by hand keeps it from following the band's.
    FFont->OnChange = [this](TObject*) { ParentFont = false; };
}

// Leaving the band takes this printable out of the band's list, so the band never prints a freed
// printable.
TQRPrintable::~TQRPrintable() { SetParent(nullptr); }

void TQRPrintable::SetParent(TQRBand* band) {
    if (FBand == band) return;
    if (FBand) FBand->RemoveControl_(this);
    FBand = band;
    if (!FBand) return;
    FBand->AddControl_(this);
    // The band's font is copied once, on joining. ParentFont is set again after Assign in case
    // Assign raises OnChange, whose handler would clear it.
    if (ParentFont) {
        FFont->Assign(*FBand->Font());
        ParentFont = true;
    }
}

// Only the left edge and width move. With AutoSize, Left 100 and Width 65, a 40-unit text
// right-aligned starts at 125 and ends at 165, as the designed box does. With AlignToBand on a 718
// band, centred, it starts at (718 - 40) / 2 = 339.
TRect TQRPrintable::PrintedBox(const TQRPrintContext& context, int contentWidth) const {
    const int w = AutoSize ? contentWidth : Width;
    int left = Left;
    if (AlignToBand) {
        left = Alignment == taRightJustify ? context.BandWidth - w
               : Alignment == taCenter     ? (context.BandWidth - w) / 2
                                           : 0;
    } else if (AutoSize) {
        // An automatic width grows away from the side the text is aligned to.
        if (Alignment == taRightJustify) left = Left + Width - w;
        else if (Alignment == taCenter) left = Left + (Width - w) / 2;
    }
    return Rect(left, Top, left + w, Top + Height);
}

namespace {

// A box of the band in screen units as a rectangle of the page.
TRect OnPage(const TQRPrintContext& context, const TRect& box) {
    return Rect(context.Left + QRScreenToDevice(box.Left), context.BandTop + QRScreenToDevice(box.Top),
                context.Left + QRScreenToDevice(box.Right), context.BandTop + QRScreenToDevice(box.Bottom));
}

}  // namespace

void TQRPrintable::PrintText(TQRPrintContext& context, const std::string& text) const {
    // Measured on the page, in its units and in the face the page is drawn in, so that an
    // aligned text ends where its box does in print, whatever the screen's widths.
    TCanvas& page = *context.Page;
    page.Font()->Assign(*FFont);
    const int tw = page.TextWidth(text);
    // The width is rounded up, so an AutoSize box is never narrower than its text: 100 page units
    // become 38 screen units, which are 101 back on the page.
    const TRect box = PrintedBox(context, QRDeviceToScreen(tw));
    const TRect area = OnPage(context, box);
    int x = area.Left;
    // In a fixed box narrower than the text, an aligned x falls left of the box, and the clip
    // below cuts the text.
    if (Alignment == taRightJustify) x = area.Right - tw;
    else if (Alignment == taCenter) x = area.Left + (area.Width() - tw) / 2;
    const TColor bandColor = FBand ? FBand->Color : clWhite;
    // The band has already filled its own colour, so only a differing colour is filled; without a
    // band, white is assumed.
    if (!Transparent && Color != bandColor) {
        page.Brush()->Style = bsSolid;
        page.Brush()->Color = Color;
        page.FillRect(area);
    }
    page.Brush()->Style = bsClear;
    // A text wider than a box of fixed width is cut to it.
    const bool cut = !AutoSize && tw > area.Width();
    if (cut) page.SetClipRect(area);
    page.TextOut(x, area.Top, text);
    if (cut) page.SetClipRect(TRect{});
    PrintFrame(context, box);
}

void TQRPrintable::PrintFrame(TQRPrintContext& context, const TRect& box) const {
    if (!Frame.DrawTop && !Frame.DrawBottom && !Frame.DrawLeft && !Frame.DrawRight) return;
    TCanvas& page = *context.Page;
    const TRect r = OnPage(context, box);
    page.Pen()->Color = Frame.Color;
    auto line = [&](int x1, int y1, int x2, int y2) {
        page.MoveTo(x1, y1);
        page.LineTo(x2, y2);
    };
    if (Frame.DrawTop) line(r.Left, r.Top, r.Right, r.Top);
    // Bottom and right lines lie one unit inside the box: a box from 0 to 10 gets its bottom line
    // at 9.
    if (Frame.DrawBottom) line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
    if (Frame.DrawLeft) line(r.Left, r.Top, r.Left, r.Bottom);
    if (Frame.DrawRight) line(r.Right - 1, r.Top, r.Right - 1, r.Bottom);
}

/* ---- database texts ---- */

TQRDBText::~TQRDBText() { SetDataSet(nullptr); }

void TQRDBText::SetDataSet(TDataSet* dataSet) {
    if (FDataSet == dataSet) return;
    // The free notification follows the pointer, so Notification below drops the pointer when the
    // data set is freed.
    if (FDataSet) RemoveFreeNotification(FDataSet);
    FDataSet = dataSet;
    if (FDataSet) FreeNotification(FDataSet);
}

void TQRDBText::Notification(TComponent* component, TOperation operation) {
    TQRPrintable::Notification(component, operation);
    if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

std::string TQRDBText::FieldText() const {
    // No data set, a closed one, an empty field name or an unknown field all print as an empty
    // text.
    if (!FDataSet || !FDataSet->Active() || DataField.empty()) return "";
    TField* f = FDataSet->FindField(DataField);
    return f ? f->DisplayText() : "";
}

/* ---- system data ---- */

std::string TQRSysData::Value(const TQRPrintContext& context) const {
    switch (Data) {
        // All pages of one Prepare share the single moment set in the context when layout starts.
        case qrsTime: return TimeToStr(context.PrintDateTime);
        case qrsDate: return DateToStr(context.PrintDateTime);
        case qrsDateTime: return DateTimeToStr(context.PrintDateTime);
        case qrsPageNumber: return std::to_string(context.PageNo);
        case qrsReportTitle: return context.ReportTitle;
    }
    return "";
}

/* ---- images ---- */

TQRImage::TQRImage(TComponent* AOwner) : TQRPrintable(AOwner), FPicture(std::make_unique<TPicture>()) {
    Width = 105;
    Height = 105;
    Transparent = true;
}

TQRImage::~TQRImage() = default;

void TQRImage::Print_(TQRPrintContext& context) const {
    TGraphic* graphic = FPicture->Graphic();
    // Without a picture nothing prints, not even the frame.
    if (!graphic || graphic->Empty()) return;
    // The content width passed is Width, so unless AlignToBand is set the box is always at Left
    // and Width wide; the picture's size never sizes it.
    const TRect box = PrintedBox(context, Width);
    TRect drawn = box;
    if (!Stretch) {
        // The picture at its own size, a pixel a screen unit, cut to the box.
        const int w = graphic->Width(), h = graphic->Height();
        // When centred, a 145-pixel picture in a 105-wide box starts (105 - 145) / 2 = -20 units
        // off the box and is cut on both sides.
        const int left = Center ? box.Left + (box.Width() - w) / 2 : box.Left;
        const int top = Center ? box.Top + (box.Height() - h) / 2 : box.Top;
        drawn = Rect(left, top, left + w, top + h);
    }
    TCanvas& page = *context.Page;
    const bool cut = !Stretch && (drawn.Left < box.Left || drawn.Top < box.Top || drawn.Right > box.Right ||
                                  drawn.Bottom > box.Bottom);
    if (cut) page.SetClipRect(OnPage(context, box));
    // StretchDraw is used in both cases, because mapping the drawn box to the page is what scales
    // a pixel to a screen unit.
    page.StretchDraw(OnPage(context, drawn), graphic);
    if (cut) page.SetClipRect(TRect{});
    PrintFrame(context, box);
}

/* ---- shapes ---- */

void TQRShape::Print_(TQRPrintContext& context) const {
    const TRect r = OnPage(context, PrintedBox(context, Width));
    TCanvas& page = *context.Page;
    page.Pen()->Color = PenColor;
    auto line = [&](int x1, int y1, int x2, int y2) {
        page.MoveTo(x1, y1);
        page.LineTo(x2, y2);
    };
    const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
    switch (Shape) {
        case qrsHorLine: line(r.Left, midY, r.Right, midY); break;
        case qrsVertLine: line(midX, r.Top, midX, r.Bottom); break;
        case qrsTopAndBottom:
            line(r.Left, r.Top, r.Right, r.Top);
            line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
            break;
        case qrsRightAndLeft:
            line(r.Left, r.Top, r.Left, r.Bottom);
            line(r.Right - 1, r.Top, r.Right - 1, r.Bottom);
            break;
        case qrsRectangle:
            // A clear brush makes Rectangle draw only the outline.
            page.Brush()->Style = bsClear;
            page.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
            break;
    }
}
