/*
** The correction routine end to end: tavro-host loads the built libfxcorplug.so, a scenario
** script acts as the user in its window, and a second session of the database shows what the
** run committed beside what the user was shown.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace {

class CorrectionScript : public ::testing::Test {
protected:
    hosttest::Output Host(const std::string& script) {
        const std::string path = dir.Write("scenario.script", script);
        return hosttest::Run(std::string(TAVRO_HOST_PATH) + " --db " + hosttest::Quote(dir.path() + "/tavro.db") +
                             " --plugin " + hosttest::Quote(TAVRO_FXCORPLUG_PATH) + " " + hosttest::Quote(path));
    }
    hosttest::TempDir dir;
};

constexpr const char* kForm = "F_ProcessarContabilizacaoCorrecaoCambio";

}  // namespace

TEST_F(CorrectionScript, AMonthsRunPostsItsEntriesAndTheUserSeesWhatAnotherSessionReads) {
    const std::string f = kForm;
    const std::string script =
        "open fxcorplug modal\n"
        "beeps\n"
        "dropdown " +
        f +
        ".DBLookupComboBox1\n"
        "show " +
        f +
        ".DBLookupComboBox2\n"
        "clickat " +
        f +
        ".NumEdit3 3 5\n"
        "type 13\n"
        "key Tab\n"
        "beeps\n"
        "caret\n"
        "type 3\n"
        "key Tab\n"
        "type 2024\n"
        "caret\n"
        "key Tab\n"
        "painted " +
        f +
        ".NumEdit2\n"
        "click " +
        f +
        ".B_processar\n"
        "answer Yes\n"
        "answer Yes\n"
        "show F_ProcessarContabilizacaoInconsistencia.cxGrid1\n"
        "key Esc\n"
        "answer OK\n"
        "click " +
        f +
        ".B_Sair\n"
        "sql2 select count(*) N from tavro_fis.lancamento_contabil where codigo_empresa = 1 and data = TO_DATE('31/03/2024','DD/MM/YYYY')\n"
        "sql2 select documento, descricao_erro from tavro_fis.inconsistencia_contabilizacao order by data, especie, documento\n";
    const hosttest::Output o = Host(script);
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const hosttest::Transcript t(o.out);
    // The company box's close-up filled the branch list.
    EXPECT_NE(t.Answer("show " + f + ".DBLookupComboBox2").find("\n  * <Todos>\n"), std::string::npos) << o.out;
    // 13 is out of the month's range: one beep, the text selected, the focus kept.
    EXPECT_EQ(t.Answer("beeps", 1), "0 beep(s) since the last look, 0 in all\n");
    EXPECT_EQ(t.Answer("beeps", 2), "1 beep(s) since the last look, 1 in all\n");
    EXPECT_EQ(t.Answer("caret", 1), f + ".NumEdit3 \"13\" caret 0, 2 selected\n");
    EXPECT_EQ(t.Answer("caret", 2), f + ".NumEdit2 \"2024\" caret 4, 0 selected\n");
    // Unfocused, the year is drawn grouped, centred in its white box.
    EXPECT_EQ(t.Answer("painted " + f + ".NumEdit2"),
              "fill (0,0)-(57,21) color FFFFFF\ntext (15,1) \"2.024\" font \"MS Sans Serif\" 8 color 000000\n");
    // The list the user read is what another session reads from the table.
    const std::string grid = t.Answer("show F_ProcessarContabilizacaoInconsistencia.cxGrid1");
    EXPECT_NE(
        grid.find(
            "| 1 | 31/03/2024 | 7 | Contas a Receber | NF 1045 | Cotação da moeda CHF de 12/03/2024 não cadastrada.\n"),
        std::string::npos)
        << grid;
    EXPECT_NE(grid.find("= Total:2 "), std::string::npos) << grid;
    EXPECT_EQ(
        t.Answer(
            "sql2 select documento, descricao_erro from tavro_fis.inconsistencia_contabilizacao order by data, especie, documento"),
        "DOCUMENTO | DESCRICAO_ERRO\n"
        "NF 1041 | Moeda GBP sem contas contábeis cadastradas para a empresa 1.\n"
        "NF 1045 | Cotação da moeda CHF de 12/03/2024 não cadastrada.\n"
        "(2 rows)\n");
    EXPECT_EQ(
        t.Answer(
            "sql2 select count(*) N from tavro_fis.lancamento_contabil where codigo_empresa = 1 and data = TO_DATE('31/03/2024','DD/MM/YYYY')"),
        "N\n12\n(1 row)\n");
    EXPECT_NE(o.out.find("\n  message box [Information] \"Processamento concluído !\" (OK)\n"), std::string::npos)
        << o.out;
}

TEST_F(CorrectionScript, ADatabaseErrorReachesTheErrorWindowWhoseTechnicalTextTheUserCopies) {
    const std::string f = kForm;
    // The user loses the company while the window is open: the procedure refuses the run.
    const std::string script =
        "open fxcorplug modal\n"
        "sql delete tavro.usuario_empresa where usuario = 'DEMO' and codigo_empresa = 1\n"
        "click " +
        f +
        ".B_processar\n"
        "answer Yes\n"
        "expect window F_Erro\n"
        "expect text F_Erro.Memo1 Empresa 1 não permitida para o usuário DEMO.\n"
        "rightclick F_Erro.Memo1\n"
        "menu 0\n"
        "expect clipboard ****** Mensagem Exibida ******\\r\\nEmpresa 1 não permitida para o usuário DEMO.\\r\\n"
        "\\r\\n****** Mensagem Técnica ******\\r\\nORA-20102: Empresa 1 não permitida para o usuário DEMO."
        "\\nORA-06512: at line 2\\r\\n\n"
        "key Enter\n"
        "expect no window F_Erro\n"
        "click " +
        f +
        ".B_Sair\n"
        "rollback\n";
    const hosttest::Output o = Host(script);
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Failures(), std::vector<std::string>{}) << o.out;
    // Neither the list question nor the closing message came after the failure.
    EXPECT_EQ(o.out.find("Processamento concluído"), std::string::npos) << o.out;
}

TEST_F(CorrectionScript, BothCommandsRefuseAMonthOrYearOutOfRangeAsLeavingTheBoxDoesAndRunOrClearNothing) {
    const std::string f = kForm;
    const struct {
        const char* box;
        const char* value;
    } casos[] = {{"NumEdit2", "0"},  {"NumEdit2", "1"},  {"NumEdit2", "99"}, {"NumEdit2", "1979"},
                 {"NumEdit2", "24"}, {"NumEdit3", "13"}, {"NumEdit3", "0"}};
    // A row of an earlier run, which a run would clear first.
    std::string script =
        "sql insert into tavro_fis.inconsistencia_contabilizacao (codigo_empresa, documento, descricao_erro) "
        "values (1, 'NF 1', 'de antes')\n"
        "commit\n"
        "sql2 select count(*) N from tavro_fis.lancamento_contabil\n"
        "open fxcorplug modal\n"
        "beeps\n";
    for (const auto& c : casos) {
        // A click into the box selects its text; a refusal leaves it selected, and typing replaces it.
        script += "clickat " + f + "." + c.box + " 3 5\n";
        for (const char* comando : {"B_processar", "B_inconsistencias"})
            script += "type " + std::string(c.value) + "\nclick " + f + "." + comando + "\nbeeps\ncaret\n";
        // A valid value back, left with Tab as a user would.
        script += "type " + std::string(std::string(c.box) == "NumEdit2" ? "2024" : "3") + "\nkey Tab\n";
    }
    script += "click " + f +
              ".B_Sair\n"
              "sql2 select documento from tavro_fis.inconsistencia_contabilizacao\n"
              "sql2 select count(*) N from tavro_fis.lancamento_contabil\n";
    const hosttest::Output o = Host(script);
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Failures(), std::vector<std::string>{}) << o.out;
    // No question, no message, no error window: nothing ran.
    EXPECT_EQ(o.out.find("message box"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("F_Erro"), std::string::npos) << o.out;
    int vez = 0;
    for (const auto& c : casos) {
        for (int comando = 0; comando < 2; ++comando) {
            ++vez;
            SCOPED_TRACE(std::string(c.box) + " " + c.value);
            EXPECT_EQ(t.Answer("beeps", vez + 1),
                      "1 beep(s) since the last look, " + std::to_string(vez) + " in all\n");
            EXPECT_EQ(t.Answer("caret", vez), f + "." + c.box + " \"" + c.value + "\" caret 0, " +
                                                  std::to_string(std::string(c.value).size()) + " selected\n");
        }
    }
    // The earlier run's row is still there for another session, and nothing was posted.
    EXPECT_EQ(t.Answer("sql2 select documento from tavro_fis.inconsistencia_contabilizacao"),
              "DOCUMENTO\nNF 1\n(1 row)\n");
    EXPECT_EQ(t.Answer("sql2 select count(*) N from tavro_fis.lancamento_contabil", 2),
              t.Answer("sql2 select count(*) N from tavro_fis.lancamento_contabil", 1));
}
