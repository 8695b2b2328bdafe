/*
** The report pack as a user and the spool see it: the print dialog answered or cancelled,
** the before-print event, bands with their texts, fonts and positions on the page, a memo that
** wraps and grows its band, page breaks above the footer, the footer and page number on every
** page, the page set up in millimetres, and the screen device's preview.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rb/ppCtrls.h"
#include "rb/ppReport.h"
#include "rtl/DateTime.h"
#include "ws/Automation.h"

namespace {

// A data set of fixed rows.
class TMemTable : public TDataSet {
public:
    // One vector of Variants per record, in field order: the company code, then the error text.
    std::vector<std::vector<Variant>> rows;
    // Counts AfterScroll events, so a test can show that printing never scrolls the table.
    int scrolls = 0;
    TMemTable() {
        AfterScroll = [this](TDataSet*) { ++scrolls; };
    }
    ~TMemTable() override { CloseForDestroy(); }

protected:
    // Both fields are declared before any record is built. Each record is pushed into FRecords and
    // FAll alike.
    void InternalOpen() override {
        AddField_(std::make_unique<TIntegerField>(this, "CODIGO_EMPRESA"));
        AddField_(std::make_unique<TStringField>(this, "DESCRICAO_ERRO", 4000));
        for (const auto& r : rows) {
            Record& record = NewRecord_(r);
            FRecords.push_back(&record);
            FAll.push_back(&record);
        }
    }
};

// One painted text: its position in device units, the string, and the font name, size and style it
// was painted with.
struct Text {
    int x, y;
    std::string text, font;
    int size, style;
};

// Walks every paint operation of one page in paint order and keeps only the text operations.
std::vector<Text> PageTexts(int doc, int page) {
    std::vector<Text> out;
    for (int i = 0; i < ws_doc_op_count(doc, page); ++i) {
        ws_paint_op op{};
        ws_doc_op_get(doc, page, i, &op);
        if (op.op == WS_PAINT_TEXT) out.push_back({op.x, op.y, op.text, op.font_name, op.font_size, op.font_style});
    }
    return out;
}

// Returns the first text equal to the given string, or nullptr. Callers dereference it directly
// only where the text must have printed.
const Text* FindText(const std::vector<Text>& texts, const std::string& text) {
    for (const Text& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        table.rows = {{1, "Conta inexistente"}, {2, "Sem cotação"}, {3, "Período fechado"}};
        table.Open();
        source.SetDataSet(&table);
        pipeline.SetDataSource(&source);
        report.SetDataPipeline(&pipeline);
        report.PrinterSetup.DocumentName = "Relatorio";
        // A 19.05 mm bottom margin is 191 device units, which the footer checks below use as 2970
        // - 191.
        report.PrinterSetup.MarginBottom = 19.05;
        report.SetDeviceType("Printer");
        // Reset after Open, so that only moves made while printing are counted.
        table.scrolls = 0;

        // The 20 mm header holds the title right-aligned in a box from 100 to 197 mm, the company
        // label 8 mm down and a 197 mm rule at 19 mm.
        header.SetReport(&report);
        header.Height = 20;
        title.SetBand(&header);
        title.Caption = "Relação";
        title.Font()->SetSize(14);
        title.Font()->SetStyle(fsBold);
        title.Alignment = taRightJustify;
        title.Left = 100;
        title.Width = 97;
        empresa.SetBand(&header);
        empresa.Caption = "-";
        empresa.Top = 8;
        empresa.Font()->SetStyle(fsItalic);
        empresa.Font()->SetSize(9);
        rule.SetBand(&header);
        rule.Top = 19;
        rule.Width = 197;
        rule.Height = 1;

        // The detail band is 5 mm tall, but phDynamic lets it grow with the memo. The memo wraps
        // in 20 mm starting at 20 mm, and the code is right-aligned in the first 15 mm.
        detail.SetReport(&report);
        detail.Height = 5;
        detail.PrintHeight = phDynamic;
        codigo.SetBand(&detail);
        codigo.DataField = "CODIGO_EMPRESA";
        codigo.Alignment = taRightJustify;
        codigo.Width = 15;
        codigo.Font()->SetSize(8);
        memo.SetBand(&detail);
        memo.DataField = "DESCRICAO_ERRO";
        memo.Left = 20;
        memo.Width = 20;
        memo.Height = 4;
        memo.Font()->SetSize(8);

        // The footer is 6 mm (60 units) tall. Its product label, print date and page number (at
        // 180 mm) all sit 1 mm below its top, hence the "+ 10" in the checks.
        footer.SetReport(&report);
        footer.Height = 6;
        product.SetBand(&footer);
        product.Caption = "Tavro";
        product.Top = 1;
        date.SetBand(&footer);
        date.VarType = vtPrintDateTime;
        date.DisplayFormat = "dd/mm/yyyy";
        date.Left = 100;
        date.Top = 1;
        pageNo.SetBand(&footer);
        pageNo.VarType = vtPageNo;
        pageNo.Left = 180;
        pageNo.Top = 1;
    }
    TMemTable table;
    TDataSource source;
    TppDBPipeline pipeline;
    TppReport report;
    TppHeaderBand header;
    TppLabel title, empresa;
    TppLine rule;
    TppDetailBand detail;
    TppDBText codigo;
    TppDBMemo memo;
    TppFooterBand footer;
    TppLabel product;
    TppSystemVariable date, pageNo;
    // The clock is pinned so that the date printed in the footer does not change from run to run.
    TFixedClock clock{EncodeDate(2026, 12, 14) + EncodeTime(9, 30, 0, 0)};
};

TEST_F(ReportTest, ThePrintDialogComesFirstAndThePagesGoToTheSpoolAsTheReportSetsThem) {
    std::vector<std::string> order;
    // Records how many print dialogs had been shown when BeforePrint ran. The caption it sets must
    // still reach the page.
    report.BeforePrint = [&](TObject*) {
        order.push_back("before print: " + std::to_string(ws_print_dialog_count()) + " dialog");
        empresa.Caption = "<Todas>";
    };
    {
        // ScriptedUser answers the print dialog. Pending() of 0 means every scripted answer was
        // used.
        ScriptedUser user;
        user.PrintDialog(true, "Relatorio");
        report.Print();
        EXPECT_EQ(user.Pending(), 0);
        EXPECT_TRUE(user.Errors().empty());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"before print: 1 dialog"}));
    ASSERT_EQ(ws_spool_count(), 1);
    const int doc = ws_spool_doc(0);
    EXPECT_EQ(doc, report.LastDocument());
    EXPECT_STREQ(ws_doc_title(doc), "Relatorio");
    int w = 0, h = 0;
    ws_doc_page_size(doc, &w, &h);
    EXPECT_EQ(w, 2100);
    EXPECT_EQ(h, 2970);
    EXPECT_EQ(ws_doc_page_count(doc), 1);
    EXPECT_EQ(std::string(ws_doc_page_text(doc, 0)),
              "Relação\n<Todas>\n1 Conta\ninexistente\n2 Sem cotação\n3 Período\nfechado\nTavro 14/12/2026 1\n")
        << "the three detail rows in order; the memo wraps at its width and its band grows";

    std::vector<Text> texts = PageTexts(doc, 0);
    const Text* t = FindText(texts, "Relação");
    ASSERT_NE(t, nullptr);
    // 1970 is the title box's right edge (100 + 97 mm). Subtracting the printed width and adding
    // the 64-unit left margin gives where the text starts.
    EXPECT_EQ(t->x, 64 + 1970 - ppTextExtent(*title.Font(), "Relação").X)
        << "right-aligned in its box, from the left margin, by the width it prints with";
    EXPECT_EQ(t->y, 64) << "6.35 mm to the tenth";
    EXPECT_EQ(t->font, "Arial");
    EXPECT_EQ(t->size, 14);
    EXPECT_EQ(t->style, WS_FONT_BOLD);
    EXPECT_EQ(FindText(texts, "<Todas>")->style, WS_FONT_ITALIC);
    // The company label sits 8 mm (80 units) below the header's top.
    EXPECT_EQ(FindText(texts, "<Todas>")->y, 64 + 80);
    // The code is right-aligned in 15 mm; the first detail row starts below the 20 mm header.
    EXPECT_EQ(FindText(texts, "1")->x, 64 + 150 - ppTextExtent(*codigo.Font(), "1").X);
    EXPECT_EQ(FindText(texts, "1")->y, 64 + 200);
    // The footer ends at the bottom margin.
    EXPECT_EQ(FindText(texts, "Tavro")->y, 2970 - 191 - 60 + 10) << "19.05 mm to the tenth";
    int lines = 0;
    for (int i = 0; i < ws_doc_op_count(doc, 0); ++i) {
        ws_paint_op op{};
        ws_doc_op_get(doc, 0, i, &op);
        if (op.op == WS_PAINT_LINE) {
            ++lines;
            // A rule at 19 mm is 190 units below the header's top and spans 197 mm, or 1970 units.
            EXPECT_EQ(op.top, 64 + 190);
            EXPECT_EQ(op.right - op.left, 1970);
        }
    }
    EXPECT_EQ(lines, 1);
    // Printing leaves the cursor on the first record and fires no AfterScroll.
    EXPECT_EQ(table.RecNo(), 1) << "printing does not move the data set";
    EXPECT_EQ(table.scrolls, 0);
}

// A cancelled dialog stops everything before BeforePrint, so nothing is spooled and LastDocument
// stays 0.
TEST_F(ReportTest, CancellingThePrintDialogPrintsNothingAndTheOtherDevicesAskNothing) {
    bool before = false;
    report.BeforePrint = [&](TObject*) { before = true; };
    {
        ScriptedUser user;
        user.PrintDialog(false);
        report.Print();
    }
    EXPECT_FALSE(before);
    EXPECT_EQ(ws_spool_count(), 0);
    EXPECT_EQ(report.LastDocument(), 0);

    // Nobody answers: the window system records it and nothing is printed.
    report.Print();
    EXPECT_EQ(ws_spool_count(), 0);
    EXPECT_EQ(ws_failure_count(), 1);

    report.ShowPrintDialog = false;
    report.Print();
    EXPECT_EQ(ws_spool_count(), 1);
    // Without the dialog one document is spooled, and the dialog count stays at 2: the cancelled
    // one and the unanswered one.
    EXPECT_EQ(ws_print_dialog_count(), 2);

    // The screen device opens the preview even with ShowPrintDialog set, so no print dialog is
    // added and nothing is spooled.
    report.SetDeviceType("Screen");
    report.ShowPrintDialog = true;
    int previewed = 0;
    {
        ScriptedUser user;
        user.Preview([&](int doc) { previewed = doc; });
        report.Print();
    }
    EXPECT_EQ(previewed, report.LastDocument());
    EXPECT_EQ(ws_spool_count(), 1) << "a preview is not printed";
    EXPECT_EQ(ws_print_dialog_count(), 2);
    // A device name other than those used above throws EInvalidOperation.
    EXPECT_THROW(report.SetDeviceType("Fax"), EInvalidOperation);
}

TEST_F(ReportTest, DetailBandsBreakToANewPageAboveTheFooterWhichPrintsOnEveryPage) {
    table.Close();
    table.rows.clear();
    // Every seventh row gets 200 'x' characters, which wrap to several memo lines, so the rows
    // overflow one page.
    for (int i = 1; i <= 120; ++i) table.rows.push_back({i, i % 7 == 0 ? std::string(200, 'x') : "curto"});
    table.Open();
    report.ShowPrintDialog = false;
    report.Print();
    const int doc = report.LastDocument();
    const int pages = ws_doc_page_count(doc);
    ASSERT_GT(pages, 1);
    EXPECT_EQ(report.PageCount(), pages);
    const int footerTop = 2970 - 191 - 60;
    // lh8 is the height of one 8-point line. It is added to a text's y to find where that text
    // ends.
    const int lh8 = ppTextExtent(*memo.Font(), "Ag").Y;
    std::vector<int> codes;
    for (int p = 0; p < pages; ++p) {
        std::vector<Text> texts = PageTexts(doc, p);
        const Text* n = nullptr;
        for (const Text& t : texts)
            if (t.y >= footerTop && t.x == 64 + 1800) n = &t;
        ASSERT_NE(n, nullptr) << "page " << p + 1;
        EXPECT_EQ(n->text, std::to_string(p + 1));
        EXPECT_EQ(n->y, footerTop + 10);
        EXPECT_NE(FindText(texts, "Relação"), nullptr) << "the header on page " << p + 1;
        int lowest = 0;
        for (const Text& t : texts) {
            // Only the detail area counts: below the 20 mm header and above the footer. Texts left
            // of the 15 mm box edge are the codes.
            if (t.y >= footerTop || t.y < 64 + 200) continue;
            if (t.x < 64 + 150) codes.push_back(std::stoi(t.text));
            lowest = std::max(lowest, t.y + lh8);
        }
        EXPECT_LE(lowest, footerTop) << "nothing of the details runs into the footer of page " << p + 1;
    }
    std::vector<int> expected;
    for (int i = 1; i <= 120; ++i) expected.push_back(i);
    // Across all pages the codes must read 1 to 120, each once, with none lost or repeated at a
    // page break.
    EXPECT_EQ(codes, expected) << "every row once, in order";

    // A row with the long text takes as many lines as its wrapped text, each as long as fits
    // in the memo's 20 mm.
    std::vector<Text> first = PageTexts(doc, 0);
    const Text* seventh = FindText(first, "7");
    const Text* eighth = FindText(first, "8");
    ASSERT_TRUE(seventh && eighth);
    size_t xs = 0;
    int rows = 0;
    for (const Text& t : first) {
        // Keeps the memo-column texts between row 7's top and row 8's top, which are the wrapped
        // lines of row 7's long text.
        if (t.y < seventh->y || t.y >= eighth->y || t.x != 64 + 200) continue;
        ++rows;
        xs += t.text.size();
        EXPECT_LE(ppTextExtent(*memo.Font(), t.text).X, 200) << t.text;
        // Every line but the last must be full: once xs reaches 200 the line just added is the
        // last, and only the earlier ones must overflow with one more "x".
        if (xs < 200) {
            EXPECT_GT(ppTextExtent(*memo.Font(), t.text + "x").X, 200) << t.text;
        }
    }
    EXPECT_EQ(xs, 200u);
    // Row 7's height equals its line count times the line height.
    EXPECT_EQ(eighth->y - seventh->y, rows * lh8);
}

TEST_F(ReportTest, AMemoInABandThatDoesNotGrowShowsTheLinesThatFit) {
    // phStatic keeps the band at 5 mm, so the 4 mm memo shows only its first line.
    detail.PrintHeight = phStatic;
    report.ShowPrintDialog = false;
    report.Print();
    EXPECT_EQ(std::string(ws_doc_page_text(report.LastDocument(), 0)),
              "Relação\n-\n1 Conta\n2 Sem cotação\n3 Período\nTavro 14/12/2026 1\n");
}

TEST_F(ReportTest, ARowTallerThanAPageStartsAPageOfItsOwnAndGoesOnOverTheNextPagesWhole) {
    table.Close();
    // The 6000-character row is taller than a page. It must start on page 2 and run over several
    // pages.
    table.rows = {{1, "curto"}, {2, std::string(6000, 'y')}, {3, "curto"}};
    table.Open();
    report.ShowPrintDialog = false;
    report.Print();
    const int doc = report.LastDocument();
    const int pages = ws_doc_page_count(doc);
    ASSERT_GE(pages, 4) << "the first row, then the long one over more than one page";
    const int footerTop = 2970 - 191 - 60;
    size_t ys = 0;
    for (int p = 0; p < pages; ++p) {
        const std::vector<Text> texts = PageTexts(doc, p);
        for (const Text& t : texts) {
            if (t.y >= footerTop) {
                // Only footer texts may sit in the footer: the product label, the date and this
                // page's number.
                EXPECT_TRUE(t.text == "Tavro" || t.text == "14/12/2026" || t.text == std::to_string(p + 1))
                    << "page " << p + 1 << ": " << t.text;
                continue;
            }
            EXPECT_LE(t.y + ppTextExtent(*memo.Font(), "Ag").Y, footerTop) << "page " << p + 1;
            // The 'y' characters summed over all pages must total 6000, so no part of the text is
            // lost or repeated at a page break.
            if (t.text[0] == 'y') ys += t.text.size();
        }
        if (p > 0) {
            EXPECT_NE(FindText(texts, "Relação"), nullptr) << "the header on page " << p + 1;
        }
    }
    EXPECT_EQ(ys, 6000u) << "the whole text is printed";
    EXPECT_NE(FindText(PageTexts(doc, 1), "2"), nullptr) << "the long row starts a page";
    EXPECT_NE(FindText(PageTexts(doc, pages - 1), "3"), nullptr) << "and the next row follows its end";
}

TEST_F(ReportTest, ThePageIsSetUpInMillimetres) {
    // Landscape swaps the A4 size to 2970 by 2100. Margins of 12.7 mm and 10 mm become 127 and 100
    // units.
    report.PrinterSetup.Orientation = poLandscape;
    report.PrinterSetup.MarginLeft = 12.7;
    report.PrinterSetup.MarginTop = 10;
    report.ShowPrintDialog = false;
    table.Close();
    table.rows.clear();
    table.Open();
    report.Print();
    const int doc = report.LastDocument();
    int w = 0, h = 0;
    ws_doc_page_size(doc, &w, &h);
    EXPECT_EQ(w, 2970);
    EXPECT_EQ(h, 2100);
    // With the table empty, one page still prints with its header and footer.
    ASSERT_EQ(ws_doc_page_count(doc), 1) << "an empty list still prints its header and footer";
    std::vector<Text> texts = PageTexts(doc, 0);
    EXPECT_EQ(FindText(texts, "-")->x, 127);
    EXPECT_EQ(FindText(texts, "-")->y, 100 + 80);
    EXPECT_EQ(FindText(texts, "Tavro")->y, 2100 - 191 - 60 + 10);
    // The page number sits 1800 units to the right of the new 127-unit left margin.
    EXPECT_EQ(FindText(texts, "1")->x, 127 + 1800) << "the page number";
    // A paper name outside the known sizes throws EInvalidOperation.
    EXPECT_THROW(report.PrinterSetup.SetPaperName("A0"), EInvalidOperation);
}

}  // namespace
