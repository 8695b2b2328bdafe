/*
** The exchange-rate correction on a small fixture: one company with a branch, dollar
** quotations at the end of February (5.00), mid-March (5.10) and the last working day of March
** (5.20), and a few open items.
*/
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "TavrodbTestSupport.h"

using namespace tavrotest;
using ::testing::HasSubstr;

namespace {

using Rows = std::vector<std::vector<std::string>>;

const char* const kFixture[] = {
    "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (10, 'Fixture S.A.')",
    "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (11, 'Fixture Filial')",
    "INSERT INTO TAVRO_FIS.FILIAL VALUES (9, 10, 11, 1, 0)",
    "INSERT INTO TAVRO.USUARIO (USUARIO, NOME) VALUES ('TESTE', 'Teste')",
    "INSERT INTO TAVRO.USUARIO_EMPRESA VALUES ('TESTE', 10)",
    "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (1, 10, 3, '3', 'RESULTADO', 1, NULL)",
    "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (2, 10, 310101, '3.1', 'Variação Cambial Ativa', 1, 1)",
    "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (3, 10, 320101, '3.2', 'Variação Cambial Passiva', 1, 1)",
    "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (4, 10, 110202, '1.1', 'Clientes no Exterior', 1, NULL)",
    "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (5, 10, 210102, '2.1', 'Fornecedores no Exterior', 1, NULL)",
    "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (6, 10, 320103, '3.3', 'Variação Passiva (antiga)', 0, 1)",
    "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (7, 10, 310102, '3.4', 'Variação Ativa Adiantamentos', 1, 1)",
    "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (8, 10, 110301, '1.2', 'Adiantamentos a Fornecedores', 1, NULL)",
    "INSERT INTO TAVRO_FIS.HISTORICO VALUES (1, 510, 'Correção cambial')",
    "INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CODIGO_MOEDA) VALUES (2, 'Dólar', 'USD')",
    "INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CODIGO_MOEDA) VALUES (3, 'Euro', 'EUR')",
    "INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CODIGO_MOEDA) VALUES (5, 'Franco', 'CHF')",
    "INSERT INTO TAVRO_FIN.INDICE_CONTA_CONTABIL VALUES (1, 2, 10, 2, 3, 7, 3, 1, 'F', 0)",
    "INSERT INTO TAVRO_FIN.INDICE_CONTA_CONTABIL VALUES (2, 5, 10, 2, 3, 7, 3, 1, 'F', 0)",
    "INSERT INTO TAVRO_FIN.COTACAO VALUES (2, TO_DATE('29/02/2024', 'DD/MM/YYYY'), 5.00)",
    "INSERT INTO TAVRO_FIN.COTACAO VALUES (2, TO_DATE('15/03/2024', 'DD/MM/YYYY'), 5.10)",
    "INSERT INTO TAVRO_FIN.COTACAO VALUES (2, TO_DATE('29/03/2024', 'DD/MM/YYYY'), 5.20)",
    // 1: receivable from January; 2: payable of mid-March; 3: settled in March; 4: euros without
    // accounts; 5: receivable of the branch; 6: francs without quotations; 7: an advance paid.
    "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (1, 10, NULL, 'R', 0, 'NF 1', 2, 1000, TO_DATE('10/01/2024', 'DD/MM/YYYY'), NULL, NULL, 4)",
    "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (2, 10, NULL, 'P', 0, 'INV 2', 2, 500, TO_DATE('15/03/2024', 'DD/MM/YYYY'), NULL, NULL, 5)",
    "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (3, 10, NULL, 'R', 0, 'NF 3', 2, 300, TO_DATE('01/03/2024', 'DD/MM/YYYY'), NULL, TO_DATE('20/03/2024', 'DD/MM/YYYY'), 4)",
    "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (4, 10, NULL, 'R', 0, 'NF 4', 3, 100, TO_DATE('05/03/2024', 'DD/MM/YYYY'), NULL, NULL, 4)",
    "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (5, 10, 9, 'R', 0, 'NF 5', 2, 400, TO_DATE('01/02/2024', 'DD/MM/YYYY'), NULL, NULL, 4)",
    "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (6, 10, NULL, 'R', 0, 'NF 6', 5, 50, TO_DATE('02/03/2024', 'DD/MM/YYYY'), NULL, NULL, 4)",
    "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (7, 10, NULL, 'R', 1, 'ADT 7', 2, 100, TO_DATE('15/03/2024', 'DD/MM/YYYY'), NULL, NULL, 8)",
};

class Correction : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sql : kFixture) {
            Result r = query(db_, sql);
            ASSERT_TRUE(r.ok()) << sql << ": " << r.error;
        }
        ASSERT_EQ(bde_commit(db_), BDE_OK);
    }

    // Runs the correction of March 2024 (the date may be any day of the month).
    Result run(double filial, const std::string& day = "17/03/2024") {
        return query(db_,
                     "BEGIN \n tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(:codigo_empresa, :id_filial, "
                     "TO_DATE(:dia, 'DD/MM/YYYY')); \nEND; ",
                     {{"codigo_empresa", 10.0}, {"id_filial", filial}, {"dia", day}});
    }

    Rows entries() {
        Result r = query(
            db_, "SELECT ID_TITULO, CODIGO_CONTA_CONTABIL, DEBITO_CREDITO, VALOR, ID_FILIAL, ID_HISTORICO, "
                 "TO_CHAR(DATA, 'DD/MM/YYYY') FROM TAVRO_FIS.LANCAMENTO_CONTABIL ORDER BY ID_TITULO, DEBITO_CREDITO");
        EXPECT_TRUE(r.ok()) << r.error;
        return r.rows;
    }

    Rows inconsistencies() {
        Result r = query(db_, "SELECT CODIGO_EMPRESA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO FROM "
                              "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO ORDER BY CHAVE, DESCRICAO_ERRO");
        EXPECT_TRUE(r.ok()) << r.error;
        return r.rows;
    }

    Conn db_ = schema_db("TESTE");
};

const Rows kMarchEntries = {
    {"1", "2", "C", "200", "<null>", "1", "31/03/2024"},  // 1000 x (5.20 - 5.00): a gain
    {"1", "4", "D", "200", "<null>", "1", "31/03/2024"},
    {"2", "5", "C", "50", "<null>", "1", "31/03/2024"},  // 500 x (5.20 - 5.10): a loss on a debt
    {"2", "3", "D", "50", "<null>", "1", "31/03/2024"},
    {"5", "2", "C", "80", "9", "1", "31/03/2024"},
    {"5", "4", "D", "80", "9", "1", "31/03/2024"},
    {"7", "7", "C", "10", "<null>", "1", "31/03/2024"},  // an advance: the advance accounts
    {"7", "8", "D", "10", "<null>", "1", "31/03/2024"},
};

}  // namespace

TEST_F(Correction, PostsTheMonthsEntriesAndRecordsWhatItCannot) {
    Result r = run(0);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(entries(), kMarchEntries);
    Rows inc = inconsistencies();
    ASSERT_EQ(inc.size(), 2u);
    EXPECT_EQ(inc[0][1], "4");
    EXPECT_EQ(inc[0][2], "Contas a Receber");
    EXPECT_EQ(inc[0][3], "NF 4");
    EXPECT_THAT(inc[0][4], HasSubstr("EUR"));  // no accounts for euros
    EXPECT_EQ(inc[1][1], "6");
    EXPECT_THAT(inc[1][4], HasSubstr("Cotação da moeda CHF de 02/03/2024"));
}

TEST_F(Correction, NeverCommitsByItself) {
    ASSERT_TRUE(run(0).ok());
    EXPECT_TRUE(bde_has_pending_changes(db_));
    ASSERT_EQ(bde_rollback(db_), BDE_OK);
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(inconsistencies().empty());
}

TEST_F(Correction, ARerunReplacesTheEntriesOfTheSameMonthAndBranches) {
    ASSERT_TRUE(run(0).ok());
    ASSERT_TRUE(run(0, "01/03/2024").ok());
    EXPECT_EQ(entries(), kMarchEntries);
    // The head office alone, then the branch alone: each replaces its own share only.
    ASSERT_TRUE(run(1).ok());
    EXPECT_EQ(entries(), kMarchEntries);
    ASSERT_TRUE(run(10).ok());
    EXPECT_EQ(entries(), kMarchEntries);
    // Another month leaves March alone.
    ASSERT_TRUE(run(0, "10/04/2024").ok());
    Rows all = entries();
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& e) { return e[6] == "31/03/2024"; }), 8);
}

TEST_F(Correction, SelectsItemsByTheBranchKey) {
    ASSERT_TRUE(run(10).ok());  // branch 9
    EXPECT_EQ(entries(), (Rows{kMarchEntries[4], kMarchEntries[5]}));
    Result wrong = run(5);  // branch 4 does not belong to the company
    EXPECT_FALSE(wrong.ok());
    EXPECT_THAT(wrong.error, HasSubstr("ORA-20103"));
}

TEST_F(Correction, TakesTheBasisDateFromTheCurrencySettings) {
    // From the shipment of the container, one day before: a debt shipped on the 16th is
    // corrected from the 15th; items not shipped yet are not corrected.
    ASSERT_TRUE(query(db_, "UPDATE TAVRO_FIN.INDICE_CONTA_CONTABIL SET VARIACAO_CAMBIAL = 'E', DIAS_COTACAO = -1 "
                           "WHERE CODIGO_INDICE = 2")
                    .ok());
    ASSERT_TRUE(query(db_, "UPDATE TAVRO_FIN.TITULO_MOEDA SET DATA_EMBARQUE = TO_DATE('16/03/2024', 'DD/MM/YYYY') "
                           "WHERE ID_TITULO = 2")
                    .ok());
    ASSERT_TRUE(run(0).ok());
    EXPECT_EQ(entries(), (Rows{kMarchEntries[2], kMarchEntries[3]}));
}

TEST_F(Correction, RoundsTheVariationToCentsHalfAwayFromZeroInDecimal) {
    // Pounds quoted 4.8014 at the end of February and 4.9014 at the end of March: 2.05 pounds
    // vary by 0.205 exactly, which a double holds as 0.20499999...
    for (
        const char* sql : {
            "INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, CODIGO_MOEDA) VALUES (6, 'Libra', 'GBP')",
            "INSERT INTO TAVRO_FIN.INDICE_CONTA_CONTABIL VALUES (3, 6, 10, 2, 3, 7, 3, 1, 'F', 0)",
            "INSERT INTO TAVRO_FIN.COTACAO VALUES (6, TO_DATE('29/02/2024', 'DD/MM/YYYY'), 4.8014)",
            "INSERT INTO TAVRO_FIN.COTACAO VALUES (6, TO_DATE('29/03/2024', 'DD/MM/YYYY'), 4.9014)",
            "DELETE TAVRO_FIN.TITULO_MOEDA",
            "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (8, 10, NULL, 'R', 0, 'NF 8', 6, 2.05, TO_DATE('10/01/2024', 'DD/MM/YYYY'), NULL, NULL, 4)",
            "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (9, 10, NULL, 'P', 0, 'INV 9', 6, 2.05, TO_DATE('10/01/2024', 'DD/MM/YYYY'), NULL, NULL, 5)",
        })
        ASSERT_TRUE(query(db_, sql).ok()) << sql;
    ASSERT_TRUE(run(0).ok());
    EXPECT_EQ(entries(), (Rows{
                             {"8", "2", "C", ".21", "<null>", "1", "31/03/2024"},  // a gain on the right
                             {"8", "4", "D", ".21", "<null>", "1", "31/03/2024"},
                             {"9", "5", "C", ".21", "<null>", "1", "31/03/2024"},  // a loss on the debt
                             {"9", "3", "D", ".21", "<null>", "1", "31/03/2024"},
                         }));
}

TEST_F(Correction, TheEntriesSumInSqlToTheirDecimalTotal) {
    // Dollars from 5.00 to 5.20: items of 0.50, 1.00, 1.50 and 3.05 vary by 0.10, 0.20, 0.30 and
    // 0.61; summed in binary the first three would miss 0.60.
    ASSERT_TRUE(query(db_, "DELETE TAVRO_FIN.TITULO_MOEDA").ok());
    int id = 20;
    for (const char* amount : {"0.5", "1", "1.5", "3.05"}) {
        const std::string sql = "INSERT INTO TAVRO_FIN.TITULO_MOEDA VALUES (" + std::to_string(id++) +
                                ", 10, NULL, 'R', 0, 'NF', 2, " + amount +
                                ", TO_DATE('10/01/2024', 'DD/MM/YYYY'), NULL, NULL, 4)";
        ASSERT_TRUE(query(db_, sql).ok()) << sql;
    }
    ASSERT_TRUE(run(0).ok());
    Result r = query(db_, "SELECT COUNT(*), SUM(VALOR), "
                          "CASE WHEN SUM(VALOR) = 1.21 THEN 'total' END, "
                          "CASE WHEN SUM(VALOR) = (SELECT SUM(ROUND(VALOR_MOEDA * (5.20 - 5.00), 2)) "
                          "FROM TAVRO_FIN.TITULO_MOEDA) THEN 'items' END, "
                          "CASE WHEN SUM(CASE WHEN VALOR < 0.5 THEN VALOR END) = 0.6 THEN 'part' END "
                          "FROM TAVRO_FIS.LANCAMENTO_CONTABIL WHERE DEBITO_CREDITO = 'D'");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.rows, (Rows{{"4", "1.21", "total", "items", "part"}}));
}

TEST_F(Correction, TakesTheLatestQuotationOfTheSevenDaysUpToTheDay) {
    // The end of March (a Sunday) without its Friday's quotation: the 25th, six days before,
    // still counts; the 24th, seven days before, does not.
    ASSERT_TRUE(query(db_, "DELETE TAVRO_FIN.TITULO_MOEDA WHERE ID_TITULO <> 1").ok());
    ASSERT_TRUE(query(db_, "UPDATE TAVRO_FIN.COTACAO SET DATA = TO_DATE('25/03/2024', 'DD/MM/YYYY') "
                           "WHERE DATA = TO_DATE('29/03/2024', 'DD/MM/YYYY')")
                    .ok());
    ASSERT_TRUE(run(0).ok());
    EXPECT_EQ(entries(), (Rows{kMarchEntries[0], kMarchEntries[1]}));
    EXPECT_TRUE(inconsistencies().empty());

    ASSERT_TRUE(query(db_, "UPDATE TAVRO_FIN.COTACAO SET DATA = TO_DATE('24/03/2024', 'DD/MM/YYYY') "
                           "WHERE DATA = TO_DATE('25/03/2024', 'DD/MM/YYYY')")
                    .ok());
    ASSERT_TRUE(run(0).ok());
    EXPECT_TRUE(entries().empty());
    Rows inc = inconsistencies();
    ASSERT_EQ(inc.size(), 1u);
    EXPECT_EQ(inc[0][3], "NF 1");
    EXPECT_THAT(inc[0][4], HasSubstr("Cotação da moeda USD de 31/03/2024 não cadastrada"));
}

TEST_F(Correction, OnlineAccountingFailureRaisesCtbOnlineAndLeavesThePendingInconsistencies) {
    ASSERT_TRUE(run(0).ok());
    ASSERT_EQ(bde_commit(db_), BDE_OK);
    ASSERT_TRUE(query(db_, "DELETE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO").ok());
    // The negative variation account becomes an inactive one: the debt's loss is refused.
    ASSERT_TRUE(query(db_, "UPDATE TAVRO_FIN.INDICE_CONTA_CONTABIL SET CONTA_VAR_MONETARIA_NEGATIVA = 6 "
                           "WHERE CODIGO_INDICE = 2")
                    .ok());
    Result r = run(0);
    ASSERT_FALSE(r.ok());
    EXPECT_THAT(r.error, HasSubstr("CTB_ONLINE"));
    // The failed run took back what it wrote: the committed entries stay, nothing was recorded.
    EXPECT_EQ(entries(), kMarchEntries);
    EXPECT_TRUE(inconsistencies().empty());

    ASSERT_TRUE(query(db_, "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;").ok());
    Rows inc = inconsistencies();
    ASSERT_EQ(inc.size(), 3u);  // the euros, the inactive account, the francs
    EXPECT_EQ(inc[0][1], "2");
    EXPECT_EQ(inc[0][2], "Contas a Pagar");
    EXPECT_THAT(inc[0][4], HasSubstr("CTB_ONLINE"));
    EXPECT_THAT(inc[0][4], HasSubstr("inativa"));

    ASSERT_TRUE(query(db_, "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
                           "TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;")
                    .ok());
    ASSERT_TRUE(query(db_, "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;").ok());
    EXPECT_TRUE(inconsistencies().empty());
}

TEST_F(Correction, RefusesBadArguments) {
    struct Case {
        std::vector<Param> params;
        const char* code;
    } cases[] = {
        {{{"codigo_empresa", 99.0}, {"id_filial", 0.0}, {"data_inicial", std::string("01/03/2024")}}, "ORA-20101"},
        {{{"codigo_empresa", Param{}.value}, {"id_filial", 0.0}, {"data_inicial", std::string("01/03/2024")}},
         "ORA-20104"},
        {{{"codigo_empresa", 10.0}, {"id_filial", -1.0}, {"data_inicial", std::string("01/03/2024")}}, "ORA-20105"},
        {{{"codigo_empresa", 10.0}, {"id_filial", 0.0}, {"data_inicial", Param{}.value}}, "ORA-20106"},
    };
    for (const auto& c : cases) {
        Result r = query(db_,
                         "BEGIN \n tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(:codigo_empresa, :id_filial, "
                         "TO_DATE(:data_inicial, 'DD/MM/YYYY')); \nEND; ",
                         c.params);
        EXPECT_FALSE(r.ok());
        EXPECT_THAT(r.error, HasSubstr(c.code));
    }
    // A company the user may not use.
    ASSERT_TRUE(query(db_, "DELETE TAVRO.USUARIO_EMPRESA").ok());
    EXPECT_THAT(run(0).error, HasSubstr("ORA-20102"));
}
