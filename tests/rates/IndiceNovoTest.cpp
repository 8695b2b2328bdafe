/*
** The currency list as the host opens it: what it lists, the code and defaults a new currency
** gets, the international code it requires, the statements that write a changed currency, the
** printed listing, and the commands that open the detail window.
*/
#include <gtest/gtest.h>

#include <algorithm>

#include "RatesFixture.h"
#include "U_Indice_Novo.h"
#include "rtl/Exceptions.h"
#include "vcl/Dialogs.h"

using ratestest::At;
using ratestest::RatesTest;
using Linhas = std::vector<std::string>;

namespace {

Linhas Linha(const std::string& grid, int row) {
    Linhas v;
    for (int c = 0; c < ui::ColCount(grid); ++c) v.push_back(ui::Cell(grid, row, c));
    return v;
}

// The texts printed on a page of a spooled document, in drawing order.
Linhas Textos(int doc, int page) {
    Linhas v;
    for (int i = 0; i < ws_doc_op_count(doc, page); ++i) {
        ws_paint_op op{};
        ws_doc_op_get(doc, page, i, &op);
        if (op.op == WS_PAINT_TEXT && op.text) v.push_back(op.text);
    }
    return v;
}

bool Tem(const Linhas& v, const std::string& t) { return std::find(v.begin(), v.end(), t) != v.end(); }

}  // namespace

TEST_F(RatesTest, TheListShowsEveryCurrencyWithItsPeriodicityInWords) {
    Linhas titulos, primeira, ultima;
    std::string caption;
    int linhas = 0;
    ScriptedUser user;
    user.Then([&] {
        caption = ui::Text(ratestest::kList);
        titulos = Linha(At("DBGrid1"), -1);
        linhas = ui::RowCount(At("DBGrid1"));
        primeira = Linha(At("DBGrid1"), 0);
        ultima = Linha(At("DBGrid1"), linhas - 1);
        ui::Click(At("B_Sair"));
    });
    Open(user);
    EXPECT_EQ(caption, "Moedas");
    EXPECT_EQ(titulos, (Linhas{"Moeda", "Descrição", "Tipo"}));
    EXPECT_EQ(linhas, 7);
    EXPECT_EQ(primeira, (Linhas{"1", "Real", "Diario"}));
    EXPECT_EQ(ultima, (Linhas{"7", "IGP-M", "Mensal"}));
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(RatesTest, ANewCurrencyGetsTheNextCodeOneInAnEmptyTableAndTheDailyDefaults) {
    const struct {
        bool vazia;
        const char* codigo;
    } casos[] = {{false, "8"}, {true, "1"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        if (c.vazia) {
            // what refers to the currencies first: the database keeps it whole
            for (const char* tabela : {"INDICE_CONTA_CONTABIL", "COTACAO", "TITULO_MOEDA", "INDICE"})
                Exec(std::string("DELETE FROM TAVRO_FIN.") + tabela);
        }
        Linhas valores;
        ScriptedUser user;
        user.Then([&] {
            TQuery* q = F_Indice_Novo->Q_Indice;
            q->Insert();
            for (const char* campo : {"CODIGO_INDICE", "TIPO", "UTILIZA_COTACAO_COMPRA_VENDA", "DESCRICAO", "MASCARA",
                                      "CIFRA", "EXTENSO_SINGULAR", "EXTENSO_PLURAL", "CODIGO_MOEDA"})
                valores.push_back(q->FieldByName(campo)->IsNull() ? "<null>" : q->FieldByName(campo)->AsString());
            q->Cancel();
            ui::Click(At("B_Sair"));
        });
        Open(user);
        EXPECT_EQ(valores, (Linhas{c.codigo, "D", "0", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"}));
    }
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(RatesTest, ACurrencyWithoutItsInternationalCodeIsRefusedBeforeItIsPosted) {
    bool abortou = false;
    TDataSetState estado = dsInactive;
    ScriptedUser user;
    user.Then([&] {
        TQuery* q = F_Indice_Novo->Q_Indice;
        q->Insert();
        q->FieldByName("DESCRICAO")->SetAsString("Peso Argentino");
        try {
            q->Post();
        } catch (const EAbort&) {
            abortou = true;
        }
        estado = q->State();
        q->Cancel();
        ui::Click(At("B_Sair"));
    });
    // The box comes while the user acts on the list, so its answer follows that action.
    user.Answer(mrOk, "Informe o Código Internacional da Moeda!");
    Open(user);
    EXPECT_TRUE(abortou);
    EXPECT_EQ(estado, dsInsert);
    EXPECT_EQ(Other("SELECT COUNT(*) FROM TAVRO_FIN.INDICE"), "7");
}

TEST_F(RatesTest, AChangedCodeUpdatesTheRowFoundByItsOldCode) {
    ScriptedUser user;
    user.Then([&] {
        TQuery* q = F_Indice_Novo->Q_Indice;
        // a currency nothing refers to: the database keeps the code of one that has accounts
        ASSERT_TRUE(q->Locate("CODIGO_INDICE", Variant(1)));
        q->Edit();
        q->FieldByName("CODIGO_INDICE")->SetAsInteger(30);
        q->FieldByName("DESCRICAO")->SetAsString("Real (BR)");
        q->Post();
        TDatabase* db = q->Database();
        db->StartTransaction();
        q->ApplyUpdates();
        db->Commit();
        q->CommitUpdates();
        ui::Click(At("B_Sair"));
    });
    Open(user);
    EXPECT_EQ(Other("SELECT COUNT(*) FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE = 1"), "0");
    EXPECT_EQ(Other("SELECT DESCRICAO || '/' || CODIGO_MOEDA FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE = 30"),
              "Real (BR)/BRL");
    EXPECT_EQ(Other("SELECT COUNT(*) FROM TAVRO_FIN.INDICE"), "7");
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(RatesTest, ThePrintedListingIsTitledAfterTheListAndHoldsItsThreeColumns) {
    Linhas textos;
    ScriptedUser user;
    user.Then([] { ui::Click(At("B_Print")); }).Preview([&](int doc) { textos = Textos(doc, 0); }).Then([] {
        ui::Click(At("B_Sair"));
    });
    Open(user);
    for (const char* t : {"Listagem Moedas", "Moeda", "Descrição", "Tipo", "Dólar Americano", "Mensal"})
        EXPECT_TRUE(Tem(textos, t)) << t;
    EXPECT_FALSE(Tem(textos, "BRL"));  // a column the grid does not show
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(RatesTest, ADoubleClickOpensTheCurrencyForModificationOrViewOnlyWithoutTheUpdateRight) {
    for (int noUpdate : {0, 1}) {
        SCOPED_TRACE(noUpdate);
        Exec("UPDATE TAVRO.DIREITO_TELA SET NO_UPDATE = " + std::to_string(noUpdate) +
             " WHERE USUARIO = 'DEMO' AND TELA = '*'");
        std::string descricao;
        bool grava = false;
        std::string altera;
        ScriptedUser user;
        user.Then([&] {
                altera = ui::Text(At("B_Altera"));
                ui::GridCellDoubleClick(At("DBGrid1"), 2, 1);
            })
            .Then([&] {
                descricao = ui::Text("F_Indice_Detalhe_Novo.DBEdit2");
                grava = ui::Enabled("F_Indice_Detalhe_Novo.B_Grava");
                ui::Key(VK_ESCAPE);
            })
            .Then([] { ui::Click(At("B_Sair")); });
        Open(user);
        EXPECT_EQ(altera, noUpdate ? "&Visualiza" : "&Altera");
        EXPECT_EQ(descricao, "Euro");
        EXPECT_EQ(grava, noUpdate == 0);
    }
    EXPECT_EQ(erros, Linhas{});
}
