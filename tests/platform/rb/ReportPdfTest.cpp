/*
** The report pack's pages as they are printed: saved as PDF and read back with pdftotext's
** word boxes, so the texts are checked where the PDF draws them in their real faces. Every
** text stays in its box and on the page (wide upper-case words, Japanese and emoji in a memo,
** a long kind, a date with a time), a right-aligned title ends at the box's edge, and a memo
** longer than a page goes on over the next pages, whole in the PDF and in the text.
*/
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdftest.h"
#include "rb/ppCtrls.h"
#include "rb/ppReport.h"
#include "rtl/DateTime.h"

namespace {

// A data set of fixed rows of text fields.
class TTextTable : public TDataSet {
public:
    std::vector<std::string> names;
    std::vector<std::vector<Variant>> rows;
    ~TTextTable() override { CloseForDestroy(); }

protected:
    void InternalOpen() override {
        for (const std::string& n : names) AddField_(std::make_unique<TStringField>(this, n, 4000));
        for (const auto& r : rows) {
            Record& record = NewRecord_(r);
            FRecords.push_back(&record);
            FAll.push_back(&record);
        }
    }
};

using pdftest::Output;
using PdfWord = pdftest::Word;
using pdftest::Words;

// Device units (tenths of a millimetre) to points.
double Pt(int units) { return pdftest::Points(units); }

class ReportPdf : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        char name[] = "/tmp/rb_pdf_XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        table.names = {"DATA", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"};
        source.SetDataSet(&table);
        pipeline.SetDataSource(&source);
        report.SetDataPipeline(&pipeline);
        report.ShowPrintDialog = false;
        report.SetDeviceType("Printer");
        report.PrinterSetup.MarginBottom = 19.05;

        header.SetReport(&report);
        header.Height = 12;
        title.SetBand(&header);
        title.Caption = "Relação Inconsistências Contabilização";
        title.Font()->SetSize(14);
        title.Font()->SetStyle(fsBold);
        title.Alignment = taRightJustify;
        title.Left = 100;
        title.Width = 97;
        rule.SetBand(&header);
        rule.Top = 10;
        rule.Width = 197;

        detail.SetReport(&report);
        detail.Height = 5;
        detail.PrintHeight = phDynamic;
        struct Column {
            TppDBText* text;
            const char* field;
            double left, width;
        };
        for (const Column& c : {Column{&data, "DATA", 17, 19}, Column{&especie, "ESPECIE", 59, 30},
                                Column{&documento, "DOCUMENTO", 91, 30}, Column{&memo, "DESCRICAO_ERRO", 123, 74.3}}) {
            c.text->SetBand(&detail);
            c.text->DataField = c.field;
            c.text->Left = c.left;
            c.text->Width = c.width;
            c.text->Top = 0.5;
            c.text->Height = 4;
            c.text->Font()->SetSize(8);
        }

        footer.SetReport(&report);
        footer.Height = 8;
        product.SetBand(&footer);
        product.Caption = "Tavro - Sistemas Corporativos - RB";
        product.Top = 2.5;
        product.Font()->SetSize(8);
        pageNo.SetBand(&footer);
        pageNo.VarType = vtPageNo;
        pageNo.Left = 180;
        pageNo.Width = 17.3;
        pageNo.Top = 2.5;
        pageNo.Alignment = taRightJustify;
        pageNo.Font()->SetSize(8);
    }
    void TearDown() override {
        ws_reset_logs();
        std::system(("rm -rf '" + dir + "'").c_str());
    }

    // Prints the rows and saves the document as PDF; returns its path.
    std::string Print(std::vector<std::vector<Variant>> rows) {
        table.rows = std::move(rows);
        table.Open();
        report.Print();
        const std::string pdf = dir + "/report.pdf";
        EXPECT_EQ(ws_doc_save_pdf(report.LastDocument(), pdf.c_str()), WS_OK) << ws_errmsg();
        return pdf;
    }

    // The right edge of a component's box on the page, in points.
    static double BoxRight(const TppComponent& c) { return Pt(64 + ppToDevice(c.Left + c.Width)); }
    static double BoxLeft(const TppComponent& c) { return Pt(64 + ppToDevice(c.Left)); }

    std::string dir;
    TTextTable table;
    TDataSource source;
    TppDBPipeline pipeline;
    TppReport report;
    TppHeaderBand header;
    TppLabel title;
    TppLine rule;
    TppDetailBand detail;
    TppDBText data, especie, documento;
    TppDBMemo memo;
    TppFooterBand footer;
    TppLabel product;
    TppSystemVariable pageNo;
    TFixedClock clock{EncodeDate(2024, 3, 31) + EncodeTime(9, 15, 0, 0)};
};

}  // namespace

TEST_F(ReportPdf, EveryTextPrintsInsideItsBoxAndTheMemoWrapsEveryWordOntoThePage) {
    const std::string wide = "MMMMMM WWWWWW MMMMMM WWWWWW MMMMMM WWWWWW MMMMMM WWWWWW MMMMMM WWWWWW FIM";
    const std::string pdf = Print({
        {"31/03/2024 09:15:00", "Nota Fiscal de Entrada Avulsa.", "000123456789/2024-ABCDEFGHIJK", wide},
        {"01/04/2024", "NF", "1",
         "請求書の勘定科目が見つかりません。会計期間は締め切られています。請求書の勘定科目 fim"},
        {"02/04/2024", "NF", "2", "Conta 😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀 fim"},
    });
    const std::vector<PdfWord> words = Words(pdf);
    ASSERT_FALSE(words.empty()) << Output("pdftotext -bbox '" + pdf + "' -");
    const double pageRight = Pt(2100 - 64);
    for (const PdfWord& w : words) EXPECT_LE(w.xMax, pageRight + 0.5) << "off the right margin: " << w.text;

    // Each column's words stay left of where the next column's box starts.
    struct Box {
        const TppComponent* c;
        const char* name;
    };
    for (const Box& b :
         {Box{&data, "Data"}, Box{&especie, "Espécie"}, Box{&documento, "Documento"}, Box{&memo, "Descrição"}})
        for (const PdfWord& w : words) {
            if (w.yMin > Pt(64 + 120) && w.yMin < Pt(2970 - 191 - 80) && w.xMin >= BoxLeft(*b.c) - 0.5 &&
                w.xMin < BoxRight(*b.c)) {
                EXPECT_LE(w.xMax, BoxRight(*b.c) + 0.5) << b.name << " runs out of its box: " << w.text;
            }
        }

    // The memo's words all print, in order: none is lost past the page's edge.
    std::string printed;
    for (const PdfWord& w : words)
        if (w.xMin >= BoxLeft(memo) - 0.5 && w.page == 1 && w.yMin > Pt(64 + 120) && w.yMin < Pt(2970 - 191 - 80))
            printed += (printed.empty() ? "" : " ") + w.text;
    EXPECT_NE(printed.find(wide), std::string::npos) << printed;
    // Japanese and emoji take the widths of the faces that draw them (or of the boxes drawn
    // for a character no installed face has): what follows them still prints, in the box.
    EXPECT_NE(printed.find("fim"), std::string::npos) << printed;

    // The kind is cut to its box, whole characters only; the date too.
    std::string especieText, dataText;
    for (const PdfWord& w : words) {
        if (w.xMin >= BoxLeft(especie) - 0.5 && w.xMin < BoxRight(especie) && w.yMin < Pt(64 + 120 + 50))
            especieText += (especieText.empty() ? "" : " ") + w.text;
        if (w.xMin >= BoxLeft(data) - 0.5 && w.xMin < BoxRight(data) && w.yMin < Pt(64 + 120 + 50))
            dataText += (dataText.empty() ? "" : " ") + w.text;
    }
    EXPECT_EQ(std::string("Nota Fiscal de Entrada Avulsa.").find(especieText), 0u) << especieText;
    EXPECT_EQ(std::string("31/03/2024 09:15:00").find(dataText), 0u) << dataText;
}

TEST_F(ReportPdf, ARightAlignedTitleEndsAtTheRightEdgeOfItsBox) {
    const std::vector<PdfWord> words = Words(Print({{"01/04/2024", "NF", "1", "x"}}));
    const PdfWord* last = nullptr;
    for (const PdfWord& w : words)
        if (w.text == "Contabilização") last = &w;
    ASSERT_NE(last, nullptr);
    EXPECT_NEAR(last->xMax, BoxRight(title), 1.0) << "the rule ends at " << BoxRight(rule);
    const PdfWord* page = nullptr;
    for (const PdfWord& w : words)
        if (w.text == "1" && w.yMin > Pt(2970 - 191 - 80)) page = &w;
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(page->xMax, BoxRight(pageNo), 1.0);
}

TEST_F(ReportPdf, AMemoLongerThanAPageGoesOnOverTheNextPagesWhole) {
    std::string text;
    for (int i = 1; i <= 400; ++i) text += "l" + std::to_string(i) + (i < 400 ? "\n" : "");
    const std::string pdf = Print(
        {{"01/04/2024", "NF", "1", "antes"}, {"02/04/2024", "NF", "2", text}, {"03/04/2024", "NF", "3", "depois"}});
    const int doc = report.LastDocument();
    const int pages = ws_doc_page_count(doc);
    ASSERT_GT(pages, 3);
    const std::vector<PdfWord> words = Words(pdf);
    std::vector<std::string> lines;
    std::vector<int> footers(pages + 1, 0);
    for (const PdfWord& w : words) {
        if (w.xMin >= BoxLeft(memo) - 0.5 && w.text.size() > 1 && w.text[0] == 'l') {
            lines.push_back(w.text);
            EXPECT_LT(w.yMax, Pt(2970 - 191 - 80) + 0.5) << "into the footer: " << w.text;
        }
        if (w.text == "Tavro") footers[w.page]++;
    }
    ASSERT_EQ(lines.size(), 400u) << "every line of the memo in the PDF";
    for (int i = 0; i < 400; ++i) EXPECT_EQ(lines[i], "l" + std::to_string(i + 1));
    for (int p = 1; p <= pages; ++p) EXPECT_EQ(footers[p], 1) << "the footer on page " << p;

    const std::string txt = dir + "/report.txt";
    ASSERT_EQ(ws_doc_save_text(doc, txt.c_str()), WS_OK) << ws_errmsg();
    std::ifstream in(txt);
    std::stringstream all;
    all << in.rdbuf();
    for (int i = 1; i <= 400; ++i)
        EXPECT_NE(all.str().find("l" + std::to_string(i) + "\n"), std::string::npos) << "line " << i << " in the text";
    EXPECT_NE(all.str().find("depois"), std::string::npos);
}
