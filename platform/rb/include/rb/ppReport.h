/*
** rb/ppReport.h: the report pack's report, its printer setup and its bands.
**
** A TppReport prints a header band, one detail band per record of its data pipeline (once
** when it has none) and a footer band, on pages of the window system's print documents:
**   - Print() with DeviceType "Printer": the print dialog first when ShowPrintDialog is on
**     (cancelled: nothing happens), then BeforePrint, the pages laid out, and the document
**     sent to the spool. With DeviceType "Screen": BeforePrint, the pages, and a preview.
**   - Each page: the header band at the top margin, detail bands below it in the pipeline's
**     order, the footer band ending at the bottom margin. A detail band that no longer fits
**     above the footer goes to a new page; the header and footer print on every page. With no
**     records one page with header and footer is printed.
**   - A band is as high as its Height, or, with PrintHeight phDynamic, as high as its
**     stretching components need (a memo that wraps its text over more lines).
** Positions and sizes are in millimetres, as the report's units; fonts in points.
**
** The page's device units are the window system's: tenths of a millimetre, so an A4 portrait
** page is 2100 x 2970 and the spool, its text and its PDF agree. A length in millimetres is
** taken to the hundredth, then rounded half up to the tenth (6.35 mm is 64, 19.05 mm is 191),
** the same way every time. Every text is measured with the metrics of the face that prints it
** (the window system's page measures, WS_SURFACE_PAGE), so wrapping, alignment, automatic
** sizing and page breaks agree with what is drawn; no text prints past the right margin.
**
** A detail band taller than the room left on its page goes on over as many pages as it needs:
** it is cut between the lines of its texts, and what follows the cut prints below the next
** page's header.
**
** Bands and components are components owned by the window; a band joins its report with
** SetReport and a component its band with SetBand. Either side may be freed first.
*/
#ifndef TAVRO_RB_PPREPORT_H
#define TAVRO_RB_PPREPORT_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rb/ppDBPipe.h"
#include "rtl/DateTime.h"
#include "vcl/Graphics.h"
#include "vcl/Printers.h"
#include "ws.h"

class TppReport;
class TppBand;

// Device units per millimetre, and the conversions.
constexpr int ppUnitsPerMM = 10;
int ppToDevice(double mm);
// The model metrics of earlier versions (half an em wide, 1.2 em high); nothing prints by them.
int ppCharWidth(const TFont& font);
int ppLineHeight(const TFont& font);
// The width (X) and height (Y) of a text printed in the font, in device units.
TPoint ppTextExtent(const TFont& font, const std::string& text);

using TppOrientation = TPrinterOrientation;

class TppPrinterSetup {
public:
    // "A4" (210 x 297 mm), "A3", "A5", "Letter", "Legal"; EInvalidOperation for another name.
    const std::string& PaperName() const { return FPaperName; }
    void SetPaperName(const std::string& name);
    TppOrientation Orientation = poPortrait;
    double MarginTop = 6.35, MarginBottom = 6.35, MarginLeft = 6.35, MarginRight = 6.35;
    std::string DocumentName = "Report";  // the spooled document's title
    // The paper's size in millimetres as oriented.
    double PaperWidth() const;
    double PaperHeight() const;

private:
    std::string FPaperName = "A4";
};

// What a component prints with: the page, its number, the moment of printing, the record.
struct TppPrintContext {
    ws_dc DC = 0;
    int PageNo = 1;
    TDateTime PrintDateTime;
    int Left = 0;            // the left margin, in device units
    int Right = 0x3FFFFFFF;  // where the right margin starts, in device units
    // Only the lines whose top lies in [ClipTop, ClipBottom) print (a band cut across pages).
    int ClipTop = -0x3FFFFFFF, ClipBottom = 0x3FFFFFFF;
};

class TppComponent : public TComponent {
public:
    VCL_CLASS(TppComponent, TComponent)
    ~TppComponent() override;
    TppBand* Band() const { return FBand; }
    void SetBand(TppBand* band);

    double Left = 0, Top = 0, Width = 25, Height = 5;  // millimetres within the band
    bool Visible = true;
    bool Stretch = false;  // grows to fit its contents (memos)

    // ---- for the band: height needed for the current record, and printing ----
    virtual int PrintHeight_() const { return ppToDevice(Height); }
    virtual void Print_(const TppPrintContext& context, int bandTop) const = 0;
    // The lowest offset in the band, at most offset, where the band may be cut without cutting
    // one of the component's lines in two.
    virtual int BreakAt_(int offset) const { return offset; }
    void BandGone_() { FBand = nullptr; }

protected:
    explicit TppComponent(TComponent* AOwner) : TComponent(AOwner) {}

private:
    TppBand* FBand = nullptr;
};

enum TppPrintHeightType { phStatic, phDynamic };

class TppBand : public TComponent {
public:
    VCL_CLASS(TppBand, TComponent)
    ~TppBand() override;
    TppReport* Report() const { return FReport; }
    // Takes the band's place (header, detail or footer) in the report.
    void SetReport(TppReport* report);

    double Height = 10;  // millimetres
    TppPrintHeightType PrintHeight = phStatic;
    bool Visible = true;

    int ObjectCount() const { return (int)FObjects.size(); }
    TppComponent* Objects(int index) const { return FObjects.at(index); }

    // ---- for the report and the components ----
    int PrintHeight_() const;  // device units, for the current record
    void Print_(const TppPrintContext& context, int top) const;
    // Where the band may be cut at most offset (device units from its top).
    int BreakAt_(int offset) const;
    void AddObject_(TppComponent* c) { FObjects.push_back(c); }
    void RemoveObject_(TppComponent* c);
    void ReportGone_() { FReport = nullptr; }

protected:
    explicit TppBand(TComponent* AOwner) : TComponent(AOwner) {}
    virtual void Attach(TppReport* report) = 0;

private:
    TppReport* FReport = nullptr;
    std::vector<TppComponent*> FObjects;
};

class TppHeaderBand : public TppBand {
public:
    VCL_CLASS(TppHeaderBand, TppBand)
    explicit TppHeaderBand(TComponent* AOwner = nullptr) : TppBand(AOwner) {}

protected:
    void Attach(TppReport* report) override;
};

class TppDetailBand : public TppBand {
public:
    VCL_CLASS(TppDetailBand, TppBand)
    explicit TppDetailBand(TComponent* AOwner = nullptr) : TppBand(AOwner) {}

protected:
    void Attach(TppReport* report) override;
};

class TppFooterBand : public TppBand {
public:
    VCL_CLASS(TppFooterBand, TppBand)
    explicit TppFooterBand(TComponent* AOwner = nullptr) : TppBand(AOwner) {}

protected:
    void Attach(TppReport* report) override;
};

class TppReport : public TComponent {
public:
    VCL_CLASS(TppReport, TComponent)
    explicit TppReport(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    ~TppReport() override;

    TppDBPipeline* DataPipeline() const { return FPipeline; }
    void SetDataPipeline(TppDBPipeline* pipeline);
    TppPrinterSetup PrinterSetup;
    // "Printer" or "Screen"; EInvalidOperation for another device.
    const std::string& DeviceType() const { return FDeviceType; }
    void SetDeviceType(const std::string& device);
    bool ShowPrintDialog = true;
    TNotifyEvent BeforePrint;

    TppHeaderBand* HeaderBand() const { return FHeader; }
    TppDetailBand* DetailBand() const { return FDetail; }
    TppFooterBand* FooterBand() const { return FFooter; }

    // Prints as the device says (see the top of this file). Failures raise; a document left
    // incomplete by a failure is not spooled.
    void Print();
    // The document of the last Print (0 before the first, or when the dialog was cancelled).
    int LastDocument() const { return FLastDocument; }
    int PageCount() const { return FPageCount; }  // pages of the last Print

    // ---- for the bands ----
    void SetBand_(TppHeaderBand* band);
    void SetBand_(TppDetailBand* band);
    void SetBand_(TppFooterBand* band);
    void BandGone_(TppBand* band);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    int Generate();  // lays the pages out on a new document; returns it
    TppDBPipeline* FPipeline = nullptr;
    std::string FDeviceType = "Screen";
    TppHeaderBand* FHeader = nullptr;
    TppDetailBand* FDetail = nullptr;
    TppFooterBand* FFooter = nullptr;
    int FLastDocument = 0;
    int FPageCount = 0;
};

#endif  // TAVRO_RB_PPREPORT_H
