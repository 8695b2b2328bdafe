/*
** The listings' report pack: the bands of each page over several pages (page header only
** from the first page when asked, column header on every page, the footer with the page
** number at the bottom margin), records read in place without moving the data set, a band
** left out by its before-print handler, the band width from the page and margins, and aligned
** texts placed by the widths of the faces the page is printed in.
*/
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "qr/QRCtrls.h"
#include "qr/QuickRpt.h"
#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

class TRows : public TDataSet {
public:
    int count = 0;
    explicit TRows(TComponent* owner = nullptr) : TDataSet(owner) {}
    ~TRows() override { CloseForDestroy(); }

protected:
    void InternalPost(Record&, bool) override {}
    void InternalDelete(Record&) override {}
    void InternalOpen() override {
        AddField_(std::make_unique<TIntegerField>(this, "N"));
        for (int i = 1; i <= count; ++i) {
            Record& record = NewRecord_({i});
            FRecords.push_back(&record);
            FAll.push_back(&record);
        }
    }
};

TQRBand* Band(TQuickRep& report, TQRBandType type, int height) {
    auto* band = new TQRBand(&report);
    band->SetParent(&report);
    band->BandType = type;
    band->Height = height;
    return band;
}

TEST(QuickRepTest, PagesCarryTheirBandsAndTheRecordsInOrder) {
    ws_reset_logs();
    TRows rows;
    rows.count = 130;
    rows.Open();
    rows.MoveBy(4);
    TQuickRep report;
    report.SetDataSet(&rows);
    EXPECT_EQ(report.PrintableWidth(), 718);
    report.Page.Orientation = poLandscape;
    EXPECT_EQ(report.PrintableWidth(), 1046);
    report.Page.Orientation = poPortrait;
    report.Options = LastPageFooter;  // no page header on the first page

    auto* title = new TQRLabel(&report);
    title->SetParent(Band(report, rbPageHeader, 40));
    title->Caption = "Cabeçalho";
    auto* heading = new TQRLabel(&report);
    heading->SetParent(Band(report, rbColumnHeader, 20));
    heading->Caption = "Número";
    TQRBand* detail = Band(report, rbDetail, 20);
    auto* number = new TQRDBText(&report);
    number->SetParent(detail);
    number->SetDataSet(&rows);
    number->DataField = "N";
    auto* page = new TQRSysData(&report);
    page->SetParent(Band(report, rbPageFooter, 20));
    page->Data = qrsPageNumber;
    page->Text = "Página ";
    // Every tenth record is left out by the detail band's handler.
    detail->BeforePrint = [&](TQRBand*, bool& print) { print = rows.FieldByName("N")->AsInteger() % 10 != 0; };

    ASSERT_TRUE(report.Prepare());
    const int doc = report.Document();
    // 297 mm less the margins, a 20-unit column header and footer: 2770 - 53 - 53 units, 53 a
    // row; the first page has no page header (106 units more room).
    std::vector<std::string> pages;
    for (int p = 0; p < ws_doc_page_count(doc); ++p) pages.push_back(ws_doc_page_text(doc, p));
    ASSERT_EQ(report.PageCount(), 3);
    EXPECT_EQ(pages[0].find("Cabeçalho"), std::string::npos);
    EXPECT_NE(pages[1].find("Cabeçalho"), std::string::npos);
    for (int p = 0; p < 3; ++p) {
        const std::string last = "\nPágina " + std::to_string(p + 1) + "\n";
        EXPECT_EQ(pages[p].rfind(last), pages[p].size() - last.size()) << pages[p];
        EXPECT_EQ(pages[p].find("Número\n"), p == 0 ? 0u : pages[p].find('\n') + 1) << pages[p];
    }
    EXPECT_EQ(pages[0].find("\n10\n"), std::string::npos);
    EXPECT_NE(pages[0].find("\n9\n11\n"), std::string::npos);
    EXPECT_NE(pages[2].find("\n129\n"), std::string::npos);
    // The data set stayed where it was.
    EXPECT_EQ(rows.RecNo(), 5);

    // The footer ends at the bottom margin.
    ws_paint_op op{};
    for (int i = 0; i < ws_doc_op_count(doc, 0); ++i) {
        ws_doc_op_get(doc, 0, i, &op);
        if (op.op == WS_PAINT_TEXT && std::string(op.text) == "Página 1") break;
    }
    EXPECT_EQ(op.y, 2970 - 100 - QRScreenToDevice(20));
}

TEST(QuickRepTest, AlignedTextsStandByTheWidthsOfThePrintedFace) {
    ws_reset_logs();
    TQuickRep report;
    TQRBand* band = Band(report, rbPageHeader, 40);
    struct Case {
        const char* text;
        TAlignment alignment;
        bool alignToBand;
        int left, width;  // screen units
        int size;
        // Where the text must start on the page for its width w in the printed face.
        std::function<int(int w)> x;
    };
    const int margin = 100, edge = margin + QRScreenToDevice(718);
    const Case cases[] = {
        {"Listagem Moedas", taRightJustify, true, 0, 40, 14, [&](int w) { return edge - w; }},
        {"Centrado na banda", taCenter, true, 0, 40, 12, [&](int w) { return margin + (edge - margin - w) / 2; }},
        {"Número", taRightJustify, false, 100, 200, 10, [&](int w) { return margin + QRScreenToDevice(300) - w; }},
        {"Largo demais para a caixa", taRightJustify, false, 400, 20, 10,
         [&](int w) { return margin + QRScreenToDevice(420) - w; }},
    };
    for (const Case& c : cases) {
        auto* label = new TQRLabel(&report);
        label->SetParent(band);
        label->Caption = c.text;
        label->Alignment = c.alignment;
        label->AlignToBand = c.alignToBand;
        label->Left = c.left;
        label->Width = c.width;
        label->Font()->SetSize(c.size);
    }
    ASSERT_TRUE(report.Prepare());
    const int doc = report.Document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        ASSERT_EQ(ws_text_extent(WS_SURFACE_PAGE, "Arial", c.size, 0, c.text, &w, &h), WS_OK) << ws_errmsg();
        const ws_paint_op* found = nullptr;
        ws_paint_op op{};
        for (int i = 0; i < ws_doc_op_count(doc, 0) && !found; ++i)
            if (ws_doc_op_get(doc, 0, i, &op) == WS_OK && op.op == WS_PAINT_TEXT && std::string(op.text) == c.text)
                found = &op;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(op.x, c.x(w));
    }
}

}  // namespace
