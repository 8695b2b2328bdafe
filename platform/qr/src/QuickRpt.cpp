/*
** QuickRpt.cpp: the report, its page and bands, and the layout of the pages.
**
** Layout runs once over the records and draws each page as it goes, so time and memory per
** page stay the same however many records there are.
*/
#include "qr/QuickRpt.h"

#include <algorithm>
#include <cmath>

#include "qr/QRCtrls.h"
#include "rtl/Exceptions.h"
#include "rtl/ScopeExit.h"
#include "vcl/Forms.h"

int QRScreenToDevice(int screen) {
    // 254 tenths of a millimetre an inch, rounded half away from zero.
    const long long v = (long long)screen * 254;
    // The product is taken in long long so that screen * 254 cannot overflow, and +48 rounds half
    // away from zero: 718 gives 182372 / 96 = 1899.7, so 1900; -1 gives -3.
    return (int)(v >= 0 ? (v + qrScreenDPI / 2) / qrScreenDPI : -((-v + qrScreenDPI / 2) / qrScreenDPI));
}

int QRDeviceToScreen(int device) {
    // Up: a length of the page is never cut short in screen units.
    const long long v = (long long)device * qrScreenDPI;
    // For a negative value, cutting the magnitude also rounds up. One device unit gives (96 + 253)
    // / 254 = 1.
    return (int)(v >= 0 ? (v + 253) / 254 : -((-v) / 254));
}

int QRMillimetresToScreen(double mm) {
    // Through the thousandth, so that a length in whole millimetres never loses a unit to
    // the binary fraction of the double.
    const long long thousandths = std::llround(mm * 1000);
    // 190 mm, which is A4 portrait less two 10 mm margins, gives 190000 * 96 / 25400 = 718.1, cut
    // to 718; 277 mm gives 1046.
    return (int)(thousandths * qrScreenDPI / 25400);
}

/* ---- page ---- */

namespace {

struct Paper {
    TQRPaperSize size;
    double width, length;  // portrait, millimetres
};
constexpr Paper kPapers[] = {
    {A4, 210, 297}, {A3, 297, 420}, {A5, 148, 210}, {Letter, 215.9, 279.4}, {Legal, 215.9, 355.6},
};

const Paper& FindPaper(TQRPaperSize size) {
    for (const Paper& p : kPapers)
        if (p.size == size) return p;
    // A size missing from the table raises.
    throw EInvalidOperation("Unknown paper size");
}

int MillimetresToDevice(double mm) { return (int)std::lround(mm * 10); }

}  // namespace

double TQRPage::Width() const {
    const Paper& p = FindPaper(PaperSize);
    return Orientation == poPortrait ? p.width : p.length;
}

double TQRPage::Length() const {
    const Paper& p = FindPaper(PaperSize);
    return Orientation == poPortrait ? p.length : p.width;
}

/* ---- bands ---- */

TQRBand::TQRBand(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    FFont->SetName("Arial");
    FFont->SetSize(10);
    FFont->SetColor(clBlack);
}

TQRBand::~TQRBand() {
    std::vector<TQRPrintable*> controls;
    // The list is emptied before the printables are told, so none can reach back into it; when
    // freed later, they have no band.
    controls.swap(FControls);
    for (TQRPrintable* p : controls) p->BandGone_();
    if (FReport) FReport->RemoveBand_(this);
}

void TQRBand::SetParent(TQuickRep* report) {
    if (FReport == report) return;
    if (FReport) FReport->RemoveBand_(this);
    FReport = report;
    if (FReport) {
        FReport->AddBand_(this);
        // The report's font is copied once, on joining; later changes to it do not reach the band.
        FFont->Assign(*FReport->Font());
    }
}

int TQRBand::Width() const { return FReport ? FReport->PrintableWidth() : 0; }

void TQRBand::RemoveControl_(TQRPrintable* p) {
    FControls.erase(std::remove(FControls.begin(), FControls.end(), p), FControls.end());
}

void TQRBand::Print_(TQRPrintContext& context) {
    const int top = context.BandTop;
    const int left = context.Left;
    const int right = left + QRScreenToDevice(context.BandWidth);
    const int bottom = top + QRScreenToDevice(Height);
    TCanvas& page = *context.Page;
    // White and clNone leave the page as it is.
    if (Color != clWhite && Color != clNone) {
        page.Brush()->Style = bsSolid;
        page.Brush()->Color = Color;
        page.FillRect(Rect(left, top, right, bottom));
    }
    // Printables draw over the fill in the order they joined, and disabled ones are skipped. The
    // frame comes last so they cannot cover it.
    for (const TQRPrintable* p : FControls)
        if (p->Enabled) p->Print_(context);
    page.Pen()->Color = Frame.Color;
    auto line = [&](int x1, int y1, int x2, int y2) {
        page.MoveTo(x1, y1);
        page.LineTo(x2, y2);
    };
    if (Frame.DrawTop) line(left, top, right, top);
    if (Frame.DrawBottom) line(left, bottom - 1, right, bottom - 1);
    if (Frame.DrawLeft) line(left, top, left, bottom);
    if (Frame.DrawRight) line(right - 1, top, right - 1, bottom);
}

/* ---- the report ---- */

TQuickRep::TQuickRep(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
    FFont->SetName("Arial");
    FFont->SetSize(10);
    FFont->SetColor(clBlack);
}

TQuickRep::~TQuickRep() {
    std::vector<TQRBand*> bands;
    bands.swap(FBands);
    // The bands outlive the report, with no report to reach back into.
    for (TQRBand* b : bands) b->ReportGone_();
    SetDataSet(nullptr);
}

void TQuickRep::SetDataSet(TDataSet* dataSet) {
    if (FDataSet == dataSet) return;
    if (FDataSet) RemoveFreeNotification(FDataSet);
    FDataSet = dataSet;
    if (FDataSet) FreeNotification(FDataSet);
}

void TQuickRep::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FDataSet) FDataSet = nullptr;
}

void TQuickRep::RemoveBand_(TQRBand* band) {
    FBands.erase(std::remove(FBands.begin(), FBands.end(), band), FBands.end());
}

int TQuickRep::PrintableWidth() const {
    return QRMillimetresToScreen(Page.Width() - Page.LeftMargin - Page.RightMargin);
}

namespace {

[[noreturn]] void WsFailed(const std::string& what) { throw Exception(what + ": " + ws_errmsg()); }

ws_hwnd OwnerWindow(const TComponent* c) {
    // The owner chain is walked for the nearest control with a window. Otherwise the application's
    // window is used, or 0 without an application.
    for (; c; c = c->Owner())
        if (auto* control = dynamic_cast<const TControl*>(c); control && control->HandleAllocated())
            return control->WindowHandle();
    return Application ? Application->Handle() : 0;
}

}  // namespace

bool TQuickRep::Prepare() {
    // These are cleared first, so a cancelled or failing run leaves Document and PageCount at 0.
    FDocument = 0;
    FPageCount = 0;
    bool printReport = true;
    if (BeforePrint) BeforePrint(this, printReport);
    if (!printReport) return false;

    // In tenths of a millimetre, A4 portrait is 2100 by 2970. With 10 mm margins the bands run
    // from 100 down to 2870.
    const int width = MillimetresToDevice(Page.Width());
    const int length = MillimetresToDevice(Page.Length());
    const int top = MillimetresToDevice(Page.TopMargin);
    const int bottom = length - MillimetresToDevice(Page.BottomMargin);
    const std::string title = ReportTitle.empty() ? Name() : ReportTitle;
    const int doc = ws_doc_create(title.c_str());
    if (ws_doc_set_page_size(doc, width, length) != WS_OK) WsFailed("cannot set up the page");

    auto bandsOf = [&](TQRBandType type) {
        std::vector<TQRBand*> out;
        for (TQRBand* b : FBands)
            if (b->BandType == type && b->Enabled) out.push_back(b);
        return out;
    };
    const std::vector<TQRBand*> pageHeaders = bandsOf(rbPageHeader), columnHeaders = bandsOf(rbColumnHeader),
                                details = bandsOf(rbDetail), pageFooters = bandsOf(rbPageFooter);
    int footerHeight = 0;
    // The footers' room is kept on every page, whatever their BeforePrint decides: two footers of
    // 20 screen units take 2 * 53 = 106, so details end at 2764.
    for (TQRBand* b : pageFooters) footerHeight += QRScreenToDevice(b->Height);
    const int detailBottom = bottom - footerHeight;

    TCanvas canvas;
    TQRPrintContext context;
    context.Page = &canvas;
    context.PrintDateTime = Now();
    context.ReportTitle = title;
    context.Left = MillimetresToDevice(Page.LeftMargin);
    context.BandWidth = PrintableWidth();
    // newPage counts the page before its headers print, so the first page is 1.
    context.PageNo = 0;

    // A band prints when its before-print handler lets it, and takes no room otherwise.
    auto printBand = [&](TQRBand* band, int y) {
        bool printBand = true;
        if (band->BeforePrint) band->BeforePrint(band, printBand);
        if (!printBand) return 0;
        context.BandTop = y;
        band->Print_(context);
        return QRScreenToDevice(band->Height);
    };

    TDataSet* ds = FDataSet && FDataSet->Active() ? FDataSet : nullptr;
    // Without a data set the detail bands print once; a closed data set counts as 0 records.
    const int records = FDataSet ? (ds ? ds->RecordCount() : 0) : 1;
    if (records == 0 && !PrintIfEmpty) {
        // The document is kept with no pages, and PageCount stays 0.
        FDocument = doc;
        return true;
    }

    // The page being drawn is ended however the layout ends, and the data set read again from
    // its current row.
    const DisplayRecord shown(ds, -1);
    // After a normal end, endPage has already released the handle, so the guard acts only when
    // layout raises.
    const ScopeExit guard([&canvas] {
        if (!canvas.Handle()) return;
        ws_end_paint(canvas.Handle());
        canvas.SetHandle(0);
    });
    int y = top;
    auto endPage = [&](bool last) {
        if (!canvas.Handle()) return;
        // Footers print on every page but the last, and on the last only with LastPageFooter,
        // stacked down from detailBottom.
        if (!last || (Options & LastPageFooter)) {
            int fy = detailBottom;
            for (TQRBand* b : pageFooters) fy += printBand(b, fy);
        }
        ws_end_paint(canvas.Handle());
        canvas.SetHandle(0);
    };
    auto newPage = [&] {
        endPage(false);
        const ws_dc dc = ws_doc_add_page(doc);
        if (!dc) WsFailed("cannot add a page");
        canvas.SetHandle(dc);
        context.PageNo++;
        y = top;
        // Page headers skip page 1 unless FirstPageHeader is set; column headers print on every
        // page.
        if (context.PageNo > 1 || (Options & FirstPageHeader))
            for (TQRBand* b : pageHeaders) y += printBand(b, y);
        for (TQRBand* b : columnHeaders) y += printBand(b, y);
    };

    newPage();
    const int headerBottom = y;
    for (int r = 0; r < records; ++r) {
        shown.Show(r);
        for (TQRBand* band : details) {
            const int h = QRScreenToDevice(band->Height);
            // From y 2700, a 53-unit band ends at 2753 and fits above 2764; the next would end at
            // 2806 and opens a page. While y has not passed the first page's header bottom, a band
            // prints even if it runs over, instead of opening page after page.
            if (y + h > detailBottom && y > headerBottom) {
                newPage();
                // Record r is shown again, since the footer and header bands of the page change
                // printed in between.
                shown.Show(r);
            }
            y += printBand(band, y);
        }
    }
    endPage(true);
    FPageCount = context.PageNo;
    FDocument = doc;
    return true;
}

void TQuickRep::Preview() {
    if (!Prepare()) return;
    int view = 0;
    // Only a maximized state and zoom to fit add flags; the other states and zooms add none.
    if (PreviewInitialState == wsMaximized) view |= WS_PREVIEW_MAXIMIZED;
    if (PrevInitialZoom == qrZoomToFit) view |= WS_PREVIEW_ZOOM_TO_FIT;
    if (ws_doc_preview_view(OwnerWindow(this), FDocument, view) != WS_OK) WsFailed("the print preview failed");
}

void TQuickRep::Print() {
    if (!Prepare()) return;
    // A failure raises with the window system's message.
    if (ws_doc_print(FDocument) != WS_OK) WsFailed("cannot print");
}
