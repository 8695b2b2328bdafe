/*
** The accounting-inconsistency window as its callers drive it: the rows it lists and counts,
** the company and period lines, the printed report read back from its PDF, and the
** callers' protocol (create, refresh, test, show, release).
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "db/DB.h"
#include "pdftest.h"
#include "rtl/DateTime.h"
#include "ws/Automation.h"

namespace {

const char* const kGrid = "F_ProcessarContabilizacaoInconsistencia.cxGrid1";

class InconsistenciaTest : public fwtest::LibraryTest {
protected:
    void SetUp() override {
        fwtest::LibraryTest::SetUp();
        Sync();
        bde_set_server_clock(0, 1, EncodeDateTime(2026, 12, 14, 9, 30, 0, 0));
    }
    void TearDown() override {
        if (F_ProcessarContabilizacaoInconsistencia) F_ProcessarContabilizacaoInconsistencia->Release();
        ws_process_messages();
        fwtest::LibraryTest::TearDown();
    }
    void AddRow(int empresa, const std::string& data, int chave, const std::string& especie,
                const std::string& documento, const std::string& descricao) {
        const bdetest::Result r = bdetest::run(
            host,
            "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
            "DESCRICAO_ERRO) VALUES (:1, TO_DATE(:2, 'DD/MM/YYYY'), :3, :4, :5, :6)",
            {{"1", int64_t(empresa)},
             {"2", data},
             {"3", int64_t(chave)},
             {"4", especie},
             {"5", documento},
             {"6", descricao}});
        ASSERT_TRUE(r.ok()) << r.error;
    }
    TF_ProcessarContabilizacaoInconsistencia* Create() {
        Application->CreateForm(F_ProcessarContabilizacaoInconsistencia);
        return F_ProcessarContabilizacaoInconsistencia;
    }
    std::vector<std::string> Row(int row) {
        std::vector<std::string> cells;
        for (int c = 0; c < ui::ColCount(kGrid); ++c) cells.push_back(ui::Cell(kGrid, row, c));
        return cells;
    }
    // Prints with "&Imprime", answering the print dialog; the spooled document (0: none).
    int Print(TF_ProcessarContabilizacaoInconsistencia* w, bool answer) {
        const int before = ws_spool_count();
        ScriptedUser user;
        user.PrintDialog(answer);
        w->Show();
        ui::Click("F_ProcessarContabilizacaoInconsistencia.B_Imprime");
        EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
        return ws_spool_count() > before ? ws_spool_doc(ws_spool_count() - 1) : 0;
    }
};

TEST_F(InconsistenciaTest, CreatingTheWindowReadsTheRowsByDateAndKindWithTheirCountAndTheReportLines) {
    const std::string longa(300, 'x');
    AddRow(1, "05/03/2026", 20, "NF", "200", "Conta inexistente");
    AddRow(1, "04/03/2026", 30, "FAT", "300", longa);
    AddRow(2, "05/03/2026", 10, "CTE", "100", "Conta inativa");
    TF_ProcessarContabilizacaoInconsistencia* w = Create();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Owner(), static_cast<TComponent*>(Application));
    EXPECT_EQ(w->Caption(), "Inconsistências Contábeis");
    EXPECT_TRUE(w->Q_Inconsistencia->Active());
    EXPECT_EQ(w->Q_Inconsistencia->SQL()->Text(),
              "select i.*,\r\n       substr(i.descricao_erro, 1, 250) descricao\r\n"
              "  from tavro_fis.inconsistencia_contabilizacao i\r\norder by i.data,\r\n         i.especie\r\n \r\n");

    w->Show();
    EXPECT_EQ(Row(-1), (std::vector<std::string>{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    ASSERT_EQ(ui::RowCount(kGrid), 3);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1", "04/03/2026", "30", "FAT", "300", std::string(250, 'x')}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "05/03/2026", "10", "CTE", "100", "Conta inativa"}));
    EXPECT_EQ(Row(2), (std::vector<std::string>{"1", "05/03/2026", "20", "NF", "200", "Conta inexistente"}));
    EXPECT_EQ(ui::FooterText(kGrid, 0), "Total:3");
    for (int c = 0; c < 6; ++c) EXPECT_EQ(w->cxGrid1DBTableView1->Columns(c)->HeaderAlignmentHorz, taCenter);
    EXPECT_FALSE(w->cxGrid1DBTableView1->OptionsView.GroupByBox);

    // The current company's name, the server's day twice.
    EXPECT_EQ(w->sEmpresaContabil, "TAVRO INDúSTRIA E COMéRCIO S.A.");
    EXPECT_EQ(w->sPeriodoContabil, "14/12/2026 a 14/12/2026");
}

TEST_F(InconsistenciaTest, NoCurrentCompanyMakesTheCompanyLineAllAndAnEmptyTableCountsNothing) {
    // Without a company of its own the session has none current: code 0.
    ASSERT_TRUE(
        bdetest::run(host, "UPDATE TAVRO.USUARIO SET CODIGO_EMPRESA_PADRAO = NULL WHERE USUARIO = 'DEMO'").ok());
    TF_ProcessarContabilizacaoInconsistencia* w = Create();
    EXPECT_EQ(w->sEmpresaContabil, "<Todas>");
    EXPECT_TRUE(w->Q_Inconsistencia->IsEmpty());
    w->Show();
    EXPECT_EQ(ui::RowCount(kGrid), 0);
    EXPECT_EQ(ui::FooterText(kGrid, 0), "Total:0");
}

TEST_F(InconsistenciaTest, TheCallersProtocolListsTheRowsHeldWhenTheyReopenAndReleasesTheWindow) {
    TF_ProcessarContabilizacaoInconsistencia* w = Create();
    EXPECT_TRUE(w->Q_Inconsistencia->IsEmpty());
    AddRow(1, "01/12/2026", 1, "NF", "1", "Sem conta");
    // Until the caller reopens the query the window lists what it read while it was made.
    EXPECT_TRUE(w->Q_Inconsistencia->IsEmpty());
    w->Q_Inconsistencia->Close();
    w->Q_Inconsistencia->Open();
    ASSERT_FALSE(w->Q_Inconsistencia->IsEmpty());
    int rows = -1;
    std::string footer;
    ScriptedUser user;
    user.Then([&] {
        rows = ui::RowCount(kGrid);
        footer = ui::FooterText(kGrid, 0);
        ui::Key(VK_RETURN);  // the grid pack's grid is an ordinary control: Enter moves on
        ui::Key(VK_ESCAPE);
    });
    w->ShowModal();
    EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(footer, "Total:1");
    w->Release();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, w);  // freed once the queued messages are handled
    ws_process_messages();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(Application->FindComponent("F_ProcessarContabilizacaoInconsistencia"), nullptr);
}

TEST_F(InconsistenciaTest, AFailingListQueryMakesTheCreationFailWithNoWindowLeft) {
    ASSERT_TRUE(bdetest::run(host, "DROP TABLE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO").ok());
    EXPECT_THROW(Create(), EDatabaseError);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    EXPECT_EQ(Application->FindComponent("F_ProcessarContabilizacaoInconsistencia"), nullptr);
}

TEST_F(InconsistenciaTest, ThePrintedReportCarriesTheHeaderTheWholeFailureTextAndThePageFooter) {
    std::string longa;
    for (int i = 0; longa.size() < 300; ++i) longa += "palavra" + std::to_string(i) + " ";
    longa.pop_back();
    AddRow(1, "04/03/2026", 30, "FAT", "300", longa);
    AddRow(2, "05/03/2026", 10, "CTE", "100", "Conta inativa");
    TF_ProcessarContabilizacaoInconsistencia* w = Create();
    const int doc = Print(w, true);
    ASSERT_NE(doc, 0);
    fwtest::TempDir dir;
    const std::string pdf = dir.path() + "/relatorio.pdf";
    ASSERT_EQ(ws_doc_save_pdf(doc, pdf.c_str()), WS_OK) << ws_errmsg();
    // One A4 page, in points.
    const pdftest::Info info = pdftest::ReadInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 595.28, 0.01);
    EXPECT_NEAR(info.height, 841.89, 0.01);

    const std::vector<pdftest::Word> words = pdftest::Words(pdf);
    const std::vector<std::string> lines = pdftest::Lines(words, 1);
    ASSERT_GE(lines.size(), 6u) << pdftest::Output("pdftotext -layout '" + pdf + "' -");
    EXPECT_EQ(lines[0], "Relação Inconsistências Contabilização");
    EXPECT_EQ(lines[1], "Empresa: TAVRO INDúSTRIA E COMéRCIO S.A.");
    EXPECT_EQ(lines[2], "Período: 14/12/2026 a 14/12/2026");
    EXPECT_EQ(lines[3], "Empresa Data Chave Espécie Documento Descrição");
    EXPECT_EQ(lines[4].rfind("1 04/03/2026 30 FAT 300 palavra0 ", 0), 0u) << lines[4];
    // The whole text, wrapped over the lines below the first.
    std::string printed;
    size_t at = 4;
    printed = lines[at].substr(std::string("1 04/03/2026 30 FAT 300 ").size());
    while (++at < lines.size() && lines[at].rfind("2 ", 0) != 0) printed += " " + lines[at];
    EXPECT_EQ(printed, longa);
    EXPECT_GT(at - 4, 1u) << "the text was not wrapped";
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at], "2 05/03/2026 10 CTE 100 Conta inativa");
    EXPECT_EQ(lines.back(), "Tavro - Sistemas Corporativos - RB Emissão: " + DateToStr(Now()) + " Pag.: 1");

    // Where they stand, against the margins (6.35 mm left, right and top, 19.05 mm bottom), and
    // their sizes: the title 14 points in the bold face, right-aligned 1 mm below the top margin.
    using pdftest::Points;
    const double left = Points(64), right = Points(2100 - 64), top = Points(64), bottom = Points(2970 - 191);
    auto word = [&](const std::string& text) {
        const pdftest::Word* found = pdftest::Last(words, text);
        EXPECT_NE(found, nullptr) << text;
        return found ? *found : pdftest::Word{};
    };
    const pdftest::Word relacao = word("Relação"), contabilizacao = word("Contabilização");
    EXPECT_NEAR(contabilizacao.xMax, right, 1.0);
    EXPECT_NEAR(relacao.yMin, top + Points(10), 0.5);
    EXPECT_NEAR(pdftest::LiberationSize(relacao), 14, 0.2);
    const std::vector<std::string> fonts = pdftest::Fonts(pdf);
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "LiberationSans-Bold"), fonts.end());
    // The company line in 9 points, italic, 10 mm into the band; the headings in 8 at 23.5 mm.
    const pdftest::Word empresa = word("TAVRO");
    EXPECT_NEAR(empresa.xMin, left + Points(170), 0.5);
    EXPECT_NEAR(empresa.yMin, top + Points(100), 0.5);
    EXPECT_NEAR(pdftest::LiberationSize(empresa), 9, 0.2);
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "LiberationSans-Italic"), fonts.end());
    const pdftest::Word descricao = word("Descrição");
    EXPECT_NEAR(descricao.xMin, left + Points(1230), 0.5);
    EXPECT_NEAR(descricao.yMin, top + Points(235), 0.5);
    EXPECT_NEAR(pdftest::LiberationSize(descricao), 8, 0.2);
    // The footer's band, 8 mm high, ends at the bottom margin: its texts 2.5 mm into it, the
    // product at the left margin and the page number ending at the right one.
    const pdftest::Word tavro = word("Tavro"), pagina = word("1");
    EXPECT_NEAR(tavro.xMin, left, 0.5);
    EXPECT_NEAR(tavro.yMin, bottom - Points(80 - 25), 0.5);
    EXPECT_NEAR(pagina.xMax, right, 1.0);
    EXPECT_NEAR(pagina.yMin, tavro.yMin, 0.1);
}

TEST_F(InconsistenciaTest, CancellingThePrintDialogPrintsNothing) {
    AddRow(1, "04/03/2026", 30, "FAT", "300", "Sem conta");
    TF_ProcessarContabilizacaoInconsistencia* w = Create();
    EXPECT_EQ(Print(w, false), 0);
    EXPECT_EQ(ws_print_dialog_count(), 1);
    EXPECT_EQ(w->pplbEmpresa->Caption, "-");  // the report never began
}

TEST_F(InconsistenciaTest, ADateWithATimeOfDayPrintsAsTheDayAloneInsideItsColumn) {
    const bdetest::Result r = bdetest::run(
        host,
        "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
        "DESCRICAO_ERRO) VALUES (1, TO_DATE('31/03/2024 09:15:42', 'DD/MM/YYYY HH24:MI:SS'), 7, 'NF', '70', 'Sem conta')",
        {});
    ASSERT_TRUE(r.ok()) << r.error;
    TF_ProcessarContabilizacaoInconsistencia* w = Create();
    const int doc = Print(w, true);
    ASSERT_NE(doc, 0);
    fwtest::TempDir dir;
    const std::string pdf = dir.path() + "/relatorio.pdf";
    ASSERT_EQ(ws_doc_save_pdf(doc, pdf.c_str()), WS_OK) << ws_errmsg();
    const std::vector<pdftest::Word> words = pdftest::Words(pdf);
    // The day's word, whole, ends inside the 19 mm box that starts 17 mm past the left margin.
    const pdftest::Word* day = pdftest::First(words, "31/03/2024");
    ASSERT_NE(day, nullptr) << pdftest::Output("pdftotext -bbox '" + pdf + "' -");
    const double mm = 72.0 / 25.4;
    EXPECT_GE(day->xMin, (6.35 + 17) * mm - 0.5);
    EXPECT_LE(day->xMax, (6.35 + 17 + 19) * mm + 0.5);
    for (const pdftest::Word& w : words) EXPECT_EQ(w.text.find("09:"), std::string::npos) << w.text;
}

}  // namespace
