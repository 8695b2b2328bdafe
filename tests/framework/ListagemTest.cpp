/*
** The printed listings as the list windows use them: columns laid out from a data-aware grid,
** a table view or a banded view, the page turned to landscape when they pass the portrait
** width (and a column left out when it does not fit even then), hidden columns, the
** alignments of each overload, empty data sets, the logo, and the printed pages read back from
** the preview and from the saved PDF.
*/
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "FrameworkFixture.h"
#include "U_Listagem.h"
#include "U_Listagem5.h"
#include "db/DBTables.h"
#include "pdftest.h"
#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

class ListagemTest : public fwtest::LibraryTest {
protected:
    void SetUp() override {
        fwtest::LibraryTest::SetUp();
        Sync();
        for (const char* sql : {"CREATE TABLE TAVRO.LISTA_TESTE (CODIGO NUMBER(6), VALOR NUMBER(12,2), "
                                "NOME VARCHAR2(30), DATA DATE)",
                                "INSERT INTO TAVRO.LISTA_TESTE VALUES (1, 10.5, 'Real', TO_DATE('01/03/2024', "
                                "'DD/MM/YYYY'))",
                                "INSERT INTO TAVRO.LISTA_TESTE VALUES (2, 4.97, 'Dólar', TO_DATE('02/03/2024', "
                                "'DD/MM/YYYY'))",
                                "INSERT INTO TAVRO.LISTA_TESTE VALUES (3, 5.41, 'Euro', TO_DATE('03/03/2024', "
                                "'DD/MM/YYYY'))"}) {
            const bdetest::Result r = bdetest::run(host, sql);
            ASSERT_TRUE(r.ok()) << r.error;
        }
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_Lista");
        query = new TQuery(form);
        query->SetDatabaseName("Data_Base");
        query->SQL()->Add("SELECT CODIGO, VALOR, NOME, DATA FROM TAVRO.LISTA_TESTE");
        query->SQL()->Add("/* Clausula WHERE */");
        query->SQL()->Add("ORDER BY CODIGO");
        source = new TDataSource(form);
        source->SetDataSet(query);
        grid = new TDBGrid(form);
        grid->SetName("Grid");
        grid->SetParent(form);
        grid->SetDataSource(source);
        cxGrid = new TcxGrid(form);
        cxGrid->SetParent(form);
        tableView = cxGrid->CreateView<TcxGridDBTableView>();
        tableView->DataController()->SetDataSource(source);
        bandView = cxGrid->CreateView<TcxGridDBBandedTableView>();
        bandView->DataController()->SetDataSource(source);
        bandView->Bands()->Add()->Caption = "Lista";
    }
    void TearDown() override {
        delete F_Listagem;
        delete F_Listagem5;
        delete form;
        fwtest::LibraryTest::TearDown();
    }
    void Open(bool empty = false) {
        if (empty) query->SQL()->SetStrings(1, "WHERE 1 = 0");
        query->Open();
    }
    TColumn* GridColumn(const std::string& field, int width, bool visible = true) {
        TColumn* c = grid->Columns()->Add();
        c->FieldName = field;
        c->Title.Caption = field;
        c->Width = width;
        c->Visible = visible;
        return c;
    }
    template <class V>
    TcxGridColumn* ViewColumn(V* view, const std::string& field, int width, bool visible = true) {
        auto* c = view->CreateColumn();
        c->DataBinding()->SetFieldName(field);
        c->Caption = field;
        c->Width = width;
        c->Visible = visible;
        return c;
    }
    // The listing's captions in the header band: caption, left, width.
    struct Placed {
        std::string caption;
        int left, width;
        bool operator==(const Placed&) const = default;
    };
    static std::vector<Placed> Captions(TQRBand* band) {
        std::vector<Placed> out;
        for (int i = 0; i < band->ControlCount(); ++i) {
            auto* l = dynamic_cast<TQRLabel*>(band->Controls(i));
            if (l) out.push_back({l->Caption, l->Left, l->Width});
        }
        return out;
    }
    // Previews the listing; the document shown.
    int Preview(TQuickRep* report) {
        int shown = 0;
        ScriptedUser user;
        user.Preview([&](int doc) { shown = doc; });
        report->Preview();
        EXPECT_TRUE(user.Errors().empty());
        return shown;
    }

    TForm* form = nullptr;
    TQuery* query = nullptr;
    TDataSource* source = nullptr;
    TDBGrid* grid = nullptr;
    TcxGrid* cxGrid = nullptr;
    TcxGridDBTableView* tableView = nullptr;
    TcxGridDBBandedTableView* bandView = nullptr;
};

TEST_F(ListagemTest, ColumnsStandSideBySideAndTurnThePageWhenTheyPassThePortraitWidth) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> widths;  // width, visible
        bool landscape;
        std::vector<Placed> placed;
    };
    const char* fields[] = {"CODIGO", "VALOR", "NOME", "DATA"};
    const Case cases[] = {
        {"two columns ending exactly at 718",
         {{300, true}, {407, true}},
         false,
         {{"CODIGO", 1, 300}, {"VALOR", 311, 407}}},
        {"one unit more turns the page", {{300, true}, {408, true}}, true, {{"CODIGO", 1, 300}, {"VALOR", 311, 408}}},
        {"a column wider than landscape is left out and the next takes its place",
         {{1100, true}, {200, true}},
         true,
         {{"VALOR", 1, 200}}},
        {"a column that passes the landscape width after others is left out, a later one still fits",
         {{700, true}, {400, true}, {300, true}},
         true,
         {{"CODIGO", 1, 700}, {"NOME", 711, 300}}},
        {"a hidden column takes no place", {{500, false}, {100, true}}, false, {{"VALOR", 1, 100}}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->Columns()->Clear();
        for (size_t i = 0; i < c.widths.size(); ++i) GridColumn(fields[i], c.widths[i].first, c.widths[i].second);
        Application->CreateForm(F_Listagem);
        F_Listagem->CriaRelatorio(grid);
        EXPECT_EQ(F_Listagem->Page.Orientation, c.landscape ? poLandscape : poPortrait);
        EXPECT_EQ(F_Listagem->DetailBand1->Width(), c.landscape ? 1046 : 718);
        const int shift = c.landscape ? 328 : 0;
        EXPECT_EQ(F_Listagem->QRLabel5->Left, 435 + shift);
        EXPECT_EQ(F_Listagem->QRSysData1->Left, 496 + shift);
        EXPECT_EQ(F_Listagem->QRLabel6->Left, 624 + shift);
        EXPECT_EQ(F_Listagem->QRSysData2->Left, 676 + shift);
        EXPECT_EQ(F_Listagem->QRLabel4->Left, 0);
        EXPECT_EQ(Captions(F_Listagem->ColumnHeaderBand1), c.placed);
        // One data text under each caption, at its place.
        ASSERT_EQ(F_Listagem->DetailBand1->ControlCount(), (int)c.placed.size());
        for (size_t i = 0; i < c.placed.size(); ++i) {
            auto* t = dynamic_cast<TQRDBText*>(F_Listagem->DetailBand1->Controls((int)i));
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->DataField, c.placed[i].caption);
            EXPECT_EQ(t->Left, c.placed[i].left);
            EXPECT_EQ(t->Width, c.placed[i].width);
            EXPECT_EQ(t->DataSet(), query);
        }
        delete F_Listagem;
    }
    // The second listing moves its own footer items by the same 328 units.
    tableView->DataController()->SetDataSource(source);
    ViewColumn(tableView, "CODIGO", 800);
    Application->CreateForm(F_Listagem5);
    F_Listagem5->CriaRelatorio(tableView);
    EXPECT_EQ(F_Listagem5->Page.Orientation, poLandscape);
    EXPECT_EQ(F_Listagem5->QRLabel5->Left, 393 + 328);
    EXPECT_EQ(F_Listagem5->QRSysData1->Left, 451 + 328);
    EXPECT_EQ(F_Listagem5->QRLabel6->Left, 624 + 328);
    EXPECT_EQ(F_Listagem5->QRSysData2->Left, 672 + 328);
}

TEST_F(ListagemTest, EachOverloadListsItsColumnsWithItsAlignments) {
    Open();
    const TAlignment L = taLeftJustify, R = taRightJustify, C = taCenter;
    // CODIGO (integer), VALOR (float), NOME (string), DATA (date and time); the grid's own
    // alignments are what the first listing takes.
    GridColumn("CODIGO", 60)->Title.Alignment = C;
    GridColumn("VALOR", 60)->SetAlignment(R);
    GridColumn("NOME", 80, false);
    GridColumn("DATA", 80);
    for (const char* f : {"CODIGO", "VALOR", "NOME", "DATA"}) ViewColumn(tableView, f, 60, std::string(f) != "NOME");
    for (const char* f : {"CODIGO", "VALOR", "NOME", "DATA"}) ViewColumn(bandView, f, 60, std::string(f) != "NOME");

    struct Printed {
        std::string field;
        TAlignment caption, text;
        bool operator==(const Printed&) const = default;
    };
    auto printed = [](TQRBand* header, TQRBand* detail) {
        std::vector<Printed> out;
        for (int i = 0; i < header->ControlCount(); ++i) {
            auto* l = dynamic_cast<TQRLabel*>(header->Controls(i));
            auto* t = dynamic_cast<TQRDBText*>(detail->Controls(i));
            EXPECT_TRUE(l && t);
            EXPECT_TRUE(l->Font()->Style() & fsBold);
            EXPECT_TRUE(l->Transparent);
            EXPECT_FALSE(l->AutoSize || t->AutoSize);
            if (l && t) out.push_back({t->DataField, l->Alignment, t->Alignment});
        }
        return out;
    };
    struct Case {
        const char* what;
        std::function<std::vector<Printed>()> build;
        std::vector<Printed> expected;
    };
    const Case cases[] = {
        {"data-aware grid: the grid's alignments, visible columns only",
         [&] {
             Application->CreateForm(F_Listagem);
             F_Listagem->CriaRelatorio(grid);
             return printed(F_Listagem->ColumnHeaderBand1, F_Listagem->DetailBand1);
         },
         // CODIGO has no alignment of its own: its number field's.
         {{"CODIGO", C, R}, {"VALOR", L, R}, {"DATA", L, L}}},
        {"data-aware grid in the second listing: numbers right, every column",
         [&] {
             Application->CreateForm(F_Listagem5);
             F_Listagem5->CriaRelatorio(grid);
             return printed(F_Listagem5->ColumnHeaderBand1, F_Listagem5->DetailBand1);
         },
         {{"CODIGO", R, R}, {"VALOR", R, R}, {"NOME", L, L}, {"DATA", L, L}}},
        {"table view: numbers, texts and dates right, hidden columns too",
         [&] {
             Application->CreateForm(F_Listagem5);
             F_Listagem5->CriaRelatorio(tableView);
             return printed(F_Listagem5->ColumnHeaderBand1, F_Listagem5->DetailBand1);
         },
         {{"CODIGO", R, R}, {"VALOR", R, R}, {"NOME", R, R}, {"DATA", R, R}}},
        {"banded view: as the table view, visible columns only",
         [&] {
             Application->CreateForm(F_Listagem5);
             F_Listagem5->CriaRelatorio(bandView);
             return printed(F_Listagem5->ColumnHeaderBand1, F_Listagem5->DetailBand1);
         },
         {{"CODIGO", R, R}, {"VALOR", R, R}, {"DATA", R, R}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.build(), c.expected);
        delete F_Listagem;
        delete F_Listagem5;
    }
}

TEST_F(ListagemTest, AnEmptyDataSetPrintsAPageOnlyInTheSecondListing) {
    Open(true);
    GridColumn("NOME", 100);
    ViewColumn(tableView, "NOME", 100);
    Application->CreateForm(F_Listagem);
    F_Listagem->CriaRelatorio(grid);
    EXPECT_EQ(ws_doc_page_count(Preview(F_Listagem)), 0);
    Application->CreateForm(F_Listagem5);
    F_Listagem5->CriaRelatorio(tableView);
    const int doc = Preview(F_Listagem5);
    ASSERT_EQ(ws_doc_page_count(doc), 1);
    const std::string text = ws_doc_page_text(doc, 0);
    EXPECT_NE(text.find("Título do Relatório"), std::string::npos) << text;
    EXPECT_NE(text.find("NOME"), std::string::npos) << text;
    EXPECT_NE(text.find(" TAVRO - Sistemas Corporativos"), std::string::npos) << text;

    // A grid without a data set: no columns, one page with title and footer in both frames.
    delete F_Listagem;
    TDBGrid* bare = new TDBGrid(form);
    Application->CreateForm(F_Listagem);
    F_Listagem->CriaRelatorio(bare);
    EXPECT_EQ(F_Listagem->ColumnHeaderBand1->ControlCount(), 0);
    const int bareDoc = Preview(F_Listagem);
    ASSERT_EQ(ws_doc_page_count(bareDoc), 1);
    EXPECT_NE(std::string(ws_doc_page_text(bareDoc, 0)).find("Página:"), std::string::npos);
}

TEST_F(ListagemTest, TheLogoIsReadOnceAndACompanyWithoutOneGetsNoPicture) {
    Open();
    GridColumn("NOME", 100);
    Application->CreateForm(F_Listagem5);
    F_Listagem5->CriaRelatorio(grid);
    trace.Statements.clear();
    int doc = Preview(F_Listagem5);
    Preview(F_Listagem5);
    EXPECT_EQ(trace.Containing("SELECT LOGOTIPO").size(), 1u);
    EXPECT_EQ(F_Listagem5->QRImage1->Tag, 1);
    // Company 1's logo, drawn with its pixels in the header's image box.
    int images = 0;
    for (int i = 0; i < ws_doc_op_count(doc, 0); ++i) {
        ws_paint_op op{};
        ws_doc_op_get(doc, 0, i, &op);
        if (op.op != WS_PAINT_IMAGE) continue;
        ++images;
        EXPECT_STREQ(op.text, "bitmap 96x48 24 bpp");
        int w = 0, h = 0;
        EXPECT_NE(ws_doc_op_pixels(doc, 0, i, &w, &h), nullptr);
        EXPECT_EQ(w, 96);
        EXPECT_EQ(op.left, 100 + QRScreenToDevice(1));
        EXPECT_EQ(op.right - op.left, QRScreenToDevice(97) - QRScreenToDevice(1));
    }
    EXPECT_EQ(images, 1);
    delete F_Listagem5;

    ASSERT_TRUE(bdetest::run(host, "UPDATE TAVRO_FIS.EMPRESA SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 1").ok());
    Application->CreateForm(F_Listagem);
    F_Listagem->CriaRelatorio(grid);
    doc = Preview(F_Listagem);
    ASSERT_EQ(ws_doc_page_count(doc), 1);
    for (int i = 0; i < ws_doc_op_count(doc, 0); ++i) {
        ws_paint_op op{};
        ws_doc_op_get(doc, 0, i, &op);
        EXPECT_NE(op.op, WS_PAINT_IMAGE);
    }
    EXPECT_TRUE(F_Listagem->QRImage1->Picture()->Graphic() == nullptr);
}

TEST_F(ListagemTest, TheSavedPdfShowsTheListingWhereItWasLaidOut) {
    Open();
    GridColumn("CODIGO", 60)->SetAlignment(taRightJustify);
    GridColumn("NOME", 200);
    GridColumn("DATA", 500);  // ends at 1 + 60 + 10 + 200 + 10 + 500 = 781: landscape
    Application->CreateForm(F_Listagem);
    F_Listagem->CriaRelatorio(grid);
    F_Listagem->QRLabel1->Caption = "Listagem Moedas";
    const int doc = Preview(F_Listagem);
    ASSERT_EQ(ws_doc_page_count(doc), 1);
    int w = 0, h = 0;
    ws_doc_page_size(doc, &w, &h);
    EXPECT_EQ(w, 2970);
    EXPECT_EQ(h, 2100);
    fwtest::TempDir dir;
    const std::string pdf = dir.path() + "/listagem.pdf";
    ASSERT_EQ(ws_doc_save_pdf(doc, pdf.c_str()), WS_OK) << ws_errmsg();
    // The page is A4 landscape.
    const pdftest::Info info = pdftest::ReadInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 841.89, 0.01);
    EXPECT_NEAR(info.height, 595.28, 0.01);
    const std::vector<pdftest::Word> words = pdftest::Words(pdf);
    auto xMin = [&](const std::string& word) {
        const pdftest::Word* w = pdftest::First(words, word);
        return w ? w->xMin : -1.0;
    };
    // The last word of that text (the footer is written last).
    auto xMax = [&](const std::string& word) {
        const pdftest::Word* w = pdftest::Last(words, word);
        return w ? w->xMax : -1.0;
    };
    const double pointsPerScreenUnit = 72.0 / 96;
    const double margin = 10 / 25.4 * 72;
    // Right-aligned texts end at their boxes' right edges: the title and the page number at the
    // band's, a number at its column's (the page's whole tenths of a millimetre apart at most).
    EXPECT_NEAR(xMax("Moedas"), margin + 1046 * pointsPerScreenUnit, 0.5);
    EXPECT_NEAR(xMax("1"), margin + 1046 * pointsPerScreenUnit, 0.5);
    EXPECT_NEAR(xMax("3"), margin + 61 * pointsPerScreenUnit, 0.5);
    // The captions and texts start at their columns.
    EXPECT_NEAR(xMin("NOME"), margin + 71 * pointsPerScreenUnit, 1.0);
    EXPECT_NEAR(xMin("Dólar"), margin + 71 * pointsPerScreenUnit, 1.0);
    EXPECT_NEAR(xMin("DATA"), margin + 281 * pointsPerScreenUnit, 1.0);
    EXPECT_NEAR(xMin("Emissão:"), margin + (435 + 328) * pointsPerScreenUnit, 1.0);
    EXPECT_NE(pdftest::First(words, "01/03/2024"), nullptr);
    if (const char* keep = std::getenv("TAVRO_KEEP_PDF")) std::system(("cp '" + pdf + "' '" + keep + "'").c_str());
}

}  // namespace
