/*
** The currency routine opened again and again in one host session, through tavro-host on the
** built libraries: modal and modeless, with the correction routine opened between, two lists
** at once, a list left open after LibExit, a record-editing window left with text its field
** refuses, and a filter whose rows fail to read. A second session reads what was committed.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace {

class ReopenScript : public ::testing::Test {
protected:
    hosttest::Output Host(const std::string& script, bool withCorrection = false) {
        const std::string path = dir.Write("scenario.script", script);
        std::string plugins = " --plugin " + hosttest::Quote(TAVRO_RATESPLUG_PATH);
        if (withCorrection) plugins += " --plugin " + hosttest::Quote(TAVRO_FXCORPLUG_PATH);
        return hosttest::Run(std::string(TAVRO_HOST_PATH) + " --db " + hosttest::Quote(dir.path() + "/tavro.db") +
                             plugins + " " + hosttest::Quote(path));
    }
    // The run went through: no failure, no report of a sanitizer or of the libraries.
    static void Passou(const hosttest::Output& o) {
        EXPECT_EQ(o.status, 0) << o.out << o.err;
        EXPECT_EQ(hosttest::Transcript(o.out).Failures(), std::vector<std::string>{}) << o.out;
        EXPECT_EQ(o.err, "");
    }
    hosttest::TempDir dir;
};

// One use of the list: a new currency, its account window and the mask picker opened and left,
// the currency saved on the way (the account window saves it first), then the list closed.
std::string UmUso(const std::string& lista, const std::string& sufixo, const std::string& descricao) {
    const std::string detalhe = "F_Indice_Detalhe_Novo" + sufixo;
    return "click " + lista + ".B_Novo\n" +                              //
           "click " + detalhe + ".DBEdit2\n" +                           //
           "type " + descricao + "\n" +                                  //
           "choosetext " + detalhe + ".cbCodigoInternacional ARS\n" +    //
           "click " + detalhe + ".b_adiciona\n" +                        //
           "expect window F_Indice_Detalhes_Conta" + sufixo + "\n" +     //
           "click F_Indice_Detalhes_Conta" + sufixo + ".B_Sair\n" +      //
           "answer No\n" +                                               //
           "click " + detalhe + ".b_pesquisa\n" +                        //
           "expect window F_Detalhe_Indice_Mascara" + sufixo + "\n" +    //
           "click F_Detalhe_Indice_Mascara" + sufixo + ".B_Cancela\n" +  //
           "click " + detalhe + ".B_Sair\n";
}

const char* const kNovas = "sql2 select codigo_indice, descricao from tavro_fin.indice where codigo_indice > 7 "
                           "order by codigo_indice";

}  // namespace

TEST_F(ReopenScript, TheRoutineOpensClosesAndReopensThreeTimesInEachModeWithAndWithoutTheCorrectionBetween) {
    // The second run goes on with the first one's database.
    std::string novas;
    int codigo = 8;
    for (const bool withCorrection : {false, true}) {
        SCOPED_TRACE(withCorrection ? "with fxcorplug between" : "ratesplug alone");
        std::string script;
        for (const char* modo : {"modal", "modeless"}) {
            for (int vez = 1; vez <= 3; ++vez) {
                const std::string descricao = std::string(modo) + " " + std::to_string(vez);
                script += std::string("open ratesplug ") + modo + "\n" + UmUso("F_Indice_Novo", "", descricao) +
                          "click F_Indice_Novo.B_Sair\n" + "expect no window F_Indice_Novo\n";
                if (withCorrection)
                    script += "open fxcorplug modal\nclick F_ProcessarContabilizacaoCorrecaoCambio.B_Sair\n";
                novas += std::to_string(codigo++) + " | " + descricao + "\n";
            }
        }
        script += std::string(kNovas) + "\n";
        const hosttest::Output o = Host(script, withCorrection);
        Passou(o);
        const hosttest::Transcript t(o.out);
        // No error window nor box came up but the account window's question.
        EXPECT_EQ(hosttest::Count(o.out, "message box"), 6) << o.out;
        EXPECT_EQ(hosttest::Count(o.out, "F_Erro"), 0) << o.out;
        EXPECT_EQ(t.Answer(kNovas),
                  "CODIGO_INDICE | DESCRICAO\n" + novas + "(" + std::to_string(codigo - 8) + " rows)\n");
    }
}

TEST_F(ReopenScript, TwoModelessListsAreOpenAtOnceEachWithItsOwnWindowsAndTheOneLeftWorksOn) {
    const hosttest::Output o = Host("open ratesplug modeless\n"
                                    "open ratesplug modeless\n"
                                    "expect window F_Indice_Novo\n"
                                    "expect window F_Indice_Novo_1\n" +
                                    UmUso("F_Indice_Novo_1", "_1", "Segunda") +
                                    "click F_Indice_Novo_1.B_Sair\n"
                                    "expect no window F_Indice_Novo_1\n" +
                                    UmUso("F_Indice_Novo", "", "Primeira") +
                                    "click F_Indice_Novo.B_Sair\n"
                                    "expect no window F_Indice_Novo\n" +
                                    // Both closed lists are gone: the next one takes the name again.
                                    "open ratesplug modeless\n"
                                    "expect window F_Indice_Novo\n"
                                    "expect no window F_Indice_Novo_1\n"
                                    "expect cell F_Indice_Novo.DBGrid1 8 1 Primeira\n"
                                    "click F_Indice_Novo.B_Sair\n" +
                                    kNovas + "\n");
    Passou(o);
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Answer(kNovas), "CODIGO_INDICE | DESCRICAO\n8 | Segunda\n9 | Primeira\n(2 rows)\n");
}

TEST_F(ReopenScript, AListLeftOpenAfterLibExitAnswersEveryCommandWithTheMissingDatabaseAndCloses) {
    const std::string erro = "  message box [Error] \"Unknown database 'Data_Base'\" (OK)\n";
    const hosttest::Output o = Host("open ratesplug modeless\n"
                                    "exit ratesplug\n"
                                    "click F_Indice_Novo.B_Novo\n"
                                    "answer OK\n"
                                    "click F_Indice_Novo.B_Altera\n"
                                    "answer OK\n"
                                    "dblclick F_Indice_Novo.DBGrid1\n"
                                    "answer OK\n"
                                    "click F_Indice_Novo.B_Exclui\n"
                                    "answer Yes\n"
                                    "answer OK\n"
                                    "key Ctrl+Del\n"
                                    "answer Yes\n"
                                    "answer OK\n"
                                    "click F_Indice_Novo.B_Filtro\n"
                                    "answer OK\n"
                                    "click F_Indice_Novo.B_Print\n"
                                    "answer OK\n"
                                    "click F_Indice_Novo.B_Sair\n"
                                    "expect no window F_Indice_Novo\n"
                                    "sql2 select count(*) N from tavro_fin.indice\n");
    Passou(o);
    const hosttest::Transcript t(o.out);
    for (const char* comando :
         {"click F_Indice_Novo.B_Novo", "click F_Indice_Novo.B_Altera", "dblclick F_Indice_Novo.DBGrid1",
          "click F_Indice_Novo.B_Filtro", "click F_Indice_Novo.B_Print"})
        EXPECT_EQ(t.Answer(comando), erro.substr(2)) << comando;
    // The deletion asks first, as always; the answer finds no database.
    EXPECT_EQ(t.Answer("answer Yes", 1), erro.substr(2));
    EXPECT_EQ(t.Answer("answer Yes", 2), erro.substr(2));
    EXPECT_EQ(t.Answer("sql2 select count(*) N from tavro_fin.indice"), "N\n7\n(1 row)\n");
}

TEST_F(ReopenScript, ARecordWindowWithTextItsFieldRefusesIsLeftEveryWayAfterTheErrorAndTheQuestion) {
    // The code box of currency 1 holds "13-": keys an integer field takes one by one, a text it
    // refuses. The field's error, then the question.
    const std::string recusa = "expect text F_Erro.Memo1 '13-' is not a valid integer value\n"
                               "key Enter\n"
                               "expect box Dados alterados. Deseja gravar o registro?\n";
    std::string script = "open ratesplug modal\n";
    for (const char* fecha : {"click F_Indice_Detalhe_Novo.B_Sair", "key Esc", "close F_Indice_Detalhe_Novo"}) {
        script += std::string("click F_Indice_Novo.B_Altera\n"
                              "click F_Indice_Detalhe_Novo.DBEdit1\n"
                              "key End\n"
                              "type 3-\n") +
                  fecha + "\n" + recusa +
                  "answer Cancel\n"
                  "expect window F_Indice_Detalhe_Novo\n" +
                  fecha + "\n" + recusa +
                  "answer No\n"
                  "expect no window F_Indice_Detalhe_Novo\n";
    }
    // Nothing of the text is left: the row shows its code again, and a new currency's refused
    // code is discarded with the row.
    script += "click F_Indice_Novo.B_Altera\n"
              "expect text F_Indice_Detalhe_Novo.DBEdit1 1\n"
              "click F_Indice_Detalhe_Novo.B_Sair\n"
              "click F_Indice_Novo.B_Novo\n"
              "click F_Indice_Detalhe_Novo.DBEdit1\n"
              "key End\n"
              "type -\n"
              "key Esc\n"
              "expect text F_Erro.Memo1 '8-' is not a valid integer value\n"
              "key Enter\n"
              "answer No\n"
              "expect no window F_Indice_Detalhe_Novo\n"
              "click F_Indice_Novo.B_Sair\n"
              "sql2 select count(*) || ' ' || max(codigo_indice) N from tavro_fin.indice\n";
    const hosttest::Output o = Host(script);
    Passou(o);
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Answer("sql2 select count(*) || ' ' || max(codigo_indice) N from tavro_fin.indice"),
              "N\n7 7\n(1 row)\n");
}

TEST_F(ReopenScript, AFilterWhoseRowsFailToReadPutsTheListBackAndTheNextFilterWindowShowsTheCriterion) {
    // The trial run finds no row to convert; reading the list meets every description.
    const hosttest::Output o = Host("open ratesplug modal\n"
                                    "click F_Indice_Novo.B_Filtro\n"
                                    "click F_FiltroGlobal.MemoWhere\n"
                                    "type TO_NUMBER(DESCRICAO) > 0\n"
                                    "click F_FiltroGlobal.B_OK\n"
                                    "expect text F_Erro.Memo1 Número inválido.\n"
                                    "key Enter\n"
                                    "expect cell F_Indice_Novo.DBGrid1 0 1 Real\n"
                                    "expect cell F_Indice_Novo.DBGrid1 6 1 IGP-M\n"
                                    "click F_Indice_Novo.B_Filtro\n"
                                    "expect text F_FiltroGlobal.MemoWhere TO_NUMBER(DESCRICAO) > 0\n"
                                    "click F_FiltroGlobal.MemoWhere\n"
                                    "key Ctrl+A\n"
                                    "type CODIGO_INDICE > 5\n"
                                    "click F_FiltroGlobal.B_OK\n"
                                    "expect cell F_Indice_Novo.DBGrid1 0 1 Iene\n"
                                    "click F_Indice_Novo.B_Sair\n");
    Passou(o);
}
