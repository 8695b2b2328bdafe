/*
** The currency routine end to end: tavro-host loads the built libratesplug.so, a scenario
** script opens the currency list through ex_indice and acts as the user in it, and a second
** session of the database shows what was committed.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace {

class CurrencyScript : public ::testing::Test {
protected:
    hosttest::Output Host(const std::string& script) {
        const std::string path = dir.Write("scenario.script", script);
        return hosttest::Run(std::string(TAVRO_HOST_PATH) + " --db " + hosttest::Quote(dir.path() + "/tavro.db") +
                             " --plugin " + hosttest::Quote(TAVRO_RATESPLUG_PATH) + " " + hosttest::Quote(path));
    }
    hosttest::TempDir dir;
};

}  // namespace

TEST_F(CurrencyScript, TheListOpensFromTheLibrarySortsByATitleClickPrintsAndClosesWithoutWriting) {
    const hosttest::Output o = Host("open ratesplug modal\n"
                                    "expect window F_Indice_Novo\n"
                                    "expect text F_Indice_Novo Moedas\n"
                                    "expect cell F_Indice_Novo.DBGrid1 -1 0 Moeda\n"
                                    "expect cell F_Indice_Novo.DBGrid1 -1 1 Descrição\n"
                                    "expect cell F_Indice_Novo.DBGrid1 -1 2 Tipo\n"
                                    "expect cell F_Indice_Novo.DBGrid1 6 2 Mensal\n"
                                    "expect text F_Indice_Novo.B_Altera &Altera\n"
                                    "clicktitle F_Indice_Novo.DBGrid1 1\n"
                                    "expect cell F_Indice_Novo.DBGrid1 0 1 Dólar Americano\n"
                                    "cursors\n"
                                    "clicktitle F_Indice_Novo.DBGrid1 1\n"
                                    "expect cell F_Indice_Novo.DBGrid1 0 1 Real\n"
                                    "click F_Indice_Novo.B_Print\n"
                                    "answer Close\n"
                                    "click F_Indice_Novo.B_Sair\n"
                                    "expect no window F_Indice_Novo\n"
                                    "sql2 select count(*) N from tavro_fin.indice\n");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Failures(), std::vector<std::string>{}) << o.out;
    EXPECT_NE(t.Answer("cursors").find("hourglass"), std::string::npos) << o.out;
    // The listing shows the rows in the list's order, under the list's title and column titles.
    EXPECT_NE(t.Answer("click F_Indice_Novo.B_Print")
                  .find("\n  page 1:\n    Listagem Moedas\n    Moeda Descrição Tipo\n    1 Real Diario\n"),
              std::string::npos)
        << o.out;
    EXPECT_EQ(t.Answer("sql2 select count(*) N from tavro_fin.indice"), "N\n7\n(1 row)\n");
    EXPECT_EQ(o.err, "");
}

TEST_F(CurrencyScript, ANewCurrencyIsRefusedWithoutItsInternationalCodeThenSavedAndAnotherSessionReadsIt) {
    const hosttest::Output o = Host(
        "open ratesplug modal\n"
        "click F_Indice_Novo.B_Novo\n"
        "expect text F_Indice_Detalhe_Novo.DBEdit1 8\n"
        "click F_Indice_Detalhe_Novo.DBEdit2\n"
        "type Peso Argentino\n"
        "click F_Indice_Detalhe_Novo.B_Grava\n"
        "expect box Informe o Código Internacional da Moeda!\n"
        "answer OK\n"
        "expect focused F_Indice_Detalhe_Novo.cbCodigoInternacional\n"
        "sql2 select count(*) N from tavro_fin.indice\n"
        "choosetext F_Indice_Detalhe_Novo.cbCodigoInternacional ARS\n"
        "click F_Indice_Detalhe_Novo.B_Grava\n"
        "expect no window F_Indice_Detalhe_Novo\n"
        "expect cell F_Indice_Novo.DBGrid1 0 1 Peso Argentino\n"
        "click F_Indice_Novo.B_Sair\n"
        "sql2 select codigo_indice, descricao, tipo, codigo_moeda, utiliza_cotacao_compra_venda from tavro_fin.indice "
        "where codigo_indice = 8\n");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Failures(), std::vector<std::string>{}) << o.out;
    // Refused: nothing written; saved: committed, so the second session reads it.
    EXPECT_EQ(t.Answer("sql2 select count(*) N from tavro_fin.indice"), "N\n7\n(1 row)\n");
    EXPECT_EQ(t.Answer("sql2 select codigo_indice, descricao, tipo, codigo_moeda, utiliza_cotacao_compra_venda from "
                       "tavro_fin.indice where codigo_indice = 8"),
              "CODIGO_INDICE | DESCRICAO | TIPO | CODIGO_MOEDA | UTILIZA_COTACAO_COMPRA_VENDA\n"
              "8 | Peso Argentino | D | ARS | 0\n"
              "(1 row)\n");
    EXPECT_EQ(o.err, "");
}
