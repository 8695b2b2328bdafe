/*
** qr/QuickRpt.h: the report pack of the listings: a report with its page, its bands, and the
** printing of its pages into the window system's print documents (preview, spool).
**
** Places and sizes of bands and printables are screen units, pixels of a 96 dpi screen, as the
** report was laid out on the screen; the page and its margins are millimetres. A band is as
** wide as the page within its margins, in whole screen units (A4 portrait with margins of
** 10 mm: 718; landscape: 1046), so turning the page widens every band at once.
**
** Printing (Prepare, Preview, Print): BeforePrint may cancel; then the pages are laid out on a
** new document of the window system, in its units (tenths of a millimetre; a screen unit is
** 254/96 of them, rounded). Each page: the page header (on the first page only with
** FirstPageHeader), the column header, then one detail band per record of the data set, in
** its order and read in place (the data set does not move), while they fit above the page
** footer, which ends at the bottom margin (on the last page only with LastPageFooter). A
** report without a data set prints its detail band once. An open data set without records
** prints no page unless PrintIfEmpty; a closed one counts as empty. Each band's BeforePrint
** runs before it prints and may leave it out.
**
** Text is measured on the page's canvas (TCanvas::TextWidth, in the page's units, with the
** faces the page is printed in) and drawn through it, so a right-aligned or centred text ends
** where its box says on paper and in the PDF, whatever the screen's metrics are.
**
** Bands are components owned by the report's owner or the report; a band joins its report
** with SetParent and a printable its band the same way. Either side may be freed first.
*/
#ifndef TAVRO_QR_QUICKRPT_H
#define TAVRO_QR_QUICKRPT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"
#include "rtl/DateTime.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/Printers.h"
#include "ws.h"

class TQuickRep;
class TQRBand;
class TQRPrintable;

// Screen units (pixels of a 96 dpi screen) to the page's units (tenths of a millimetre), the
// page's units to whole screen units (rounded up), and millimetres to whole screen units (cut,
// as a band's width is).
constexpr int qrScreenDPI = 96;
int QRScreenToDevice(int screen);
int QRDeviceToScreen(int device);
int QRMillimetresToScreen(double mm);

enum TQRPaperSize { A4, A3, A5, Letter, Legal };
enum TQRUnit { MM, Inches, Pixels, Characters, Native };
enum TQRBandType { rbTitle, rbPageHeader, rbDetail, rbPageFooter, rbSummary, rbColumnHeader };
enum TQRZoomState { qrZoomToFit, qrZoomToWidth, qrZoomOther };
enum TQRPreviewState { wsNormal, wsMinimized, wsMaximized };
enum TQuickRepOption : unsigned { FirstPageHeader = 1, LastPageFooter = 2, Compression = 4 };
using TQuickRepOptions = unsigned;

class TQRPage {
public:
    TQRPaperSize PaperSize = A4;
    TPrinterOrientation Orientation = poPortrait;
    double TopMargin = 10, BottomMargin = 10, LeftMargin = 10, RightMargin = 10;  // millimetres
    // The paper as oriented, in millimetres.
    double Width() const;
    double Length() const;
};

// The lines a band or a printable draws along its edges.
struct TQRFrame {
    bool DrawTop = false, DrawBottom = false, DrawLeft = false, DrawRight = false;
    TColor Color = clBlack;
};

// What the printables of a band print with, for the page being drawn.
struct TQRPrintContext {
    TCanvas* Page = nullptr;  // draws and measures on the page (device units)
    int PageNo = 1;
    TDateTime PrintDateTime;
    std::string ReportTitle;
    int Left = 0;       // the left margin, device units
    int BandWidth = 0;  // screen units
    int BandTop = 0;    // device units
};

using TQRReportBeforePrintEvent = std::function<void(TQuickRep* Sender, bool& PrintReport)>;
using TQRBandBeforePrintEvent = std::function<void(TQRBand* Sender, bool& PrintBand)>;

class TQRBand : public TComponent {
public:
    VCL_CLASS(TQRBand, TComponent)
    explicit TQRBand(TComponent* AOwner = nullptr);
    ~TQRBand() override;

    TQuickRep* Parent() const { return FReport; }
    void SetParent(TQuickRep* report);
    TQRBandType BandType = rbDetail;
    int Height = 20;  // screen units
    // The report's band width (its own Width while it belongs to none).
    int Width() const;
    TColor Color = clWhite;
    TQRFrame Frame;
    bool Enabled = true;
    TFont* Font() const { return FFont.get(); }
    TQRBandBeforePrintEvent BeforePrint;

    int ControlCount() const { return (int)FControls.size(); }
    TQRPrintable* Controls(int index) const { return FControls.at(index); }

    // ---- for the report and the printables ----
    void Print_(TQRPrintContext& context);
    void AddControl_(TQRPrintable* p) { FControls.push_back(p); }
    void RemoveControl_(TQRPrintable* p);
    void ReportGone_() { FReport = nullptr; }

private:
    TQuickRep* FReport = nullptr;
    std::unique_ptr<TFont> FFont;
    std::vector<TQRPrintable*> FControls;
};

class TQuickRep : public TComponent {
public:
    VCL_CLASS(TQuickRep, TComponent)
    explicit TQuickRep(TComponent* AOwner = nullptr);
    ~TQuickRep() override;

    TQRPage Page;
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    TFont* Font() const { return FFont.get(); }
    TQuickRepOptions Options = FirstPageHeader | LastPageFooter;
    bool PrintIfEmpty = true;
    TQRUnit Units = MM;
    int Zoom = 100;
    std::string ReportTitle;  // the document's title (the report's name when empty)
    TQRPreviewState PreviewInitialState = wsNormal;
    TQRZoomState PrevInitialZoom = qrZoomOther;
    TQRReportBeforePrintEvent BeforePrint;

    // The width of every band: the page within its margins, in screen units.
    int PrintableWidth() const;
    int BandCount() const { return (int)FBands.size(); }
    TQRBand* Bands(int index) const { return FBands.at(index); }

    // Lays the pages out on a new document; false when BeforePrint cancelled. Failures raise.
    bool Prepare();
    // Prepare, then the preview (as PreviewInitialState and PrevInitialZoom say), which the
    // user closes; or the document sent to the printer.
    void Preview();
    void Print();
    int Document() const { return FDocument; }    // of the last Prepare, 0 before
    int PageCount() const { return FPageCount; }  // pages of the last Prepare

    // ---- for the bands ----
    void AddBand_(TQRBand* band) { FBands.push_back(band); }
    void RemoveBand_(TQRBand* band);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* FDataSet = nullptr;
    std::unique_ptr<TFont> FFont;
    std::vector<TQRBand*> FBands;
    int FDocument = 0;
    int FPageCount = 0;
};

#endif  // TAVRO_QR_QUICKRPT_H
