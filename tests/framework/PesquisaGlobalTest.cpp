/*
** The caller-driven search window and its title-click sorter, as a user works them: the pattern
** of the search box bound as a parameter, the accepted row through Open and GetResults, the
** three-click order with the caller's condition kept, the split at the statement's own clauses,
** "Erro no filtro!" with the previous statement put back; the search windows' place in the
** library's start and exit; and a row accepted by double click or Enter in each of them.
*/
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "PesquisaFixture.h"
#include "cx/dxCore.h"

using fwtest::PesquisaTest;
using Linhas = std::vector<std::string>;

#define SEM_ERROS_DO_USUARIO(user)                                                                                     \
    EXPECT_EQ((user).Errors(), Linhas{});                                                                              \
    EXPECT_EQ((user).Pending(), 0)

namespace {

const char* const G = "F_PesquisaGlobal.DBGrid1";
const char* const kComPesquisa =
    "SELECT CODIGO, NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ WHERE UPPER(NOME) LIKE :WordSearch";

void Prepara(const std::string& sql, int resultField, bool wordSearch) {
    F_PesquisaGlobal->Query->SQL()->SetText(sql);
    F_PesquisaGlobal->ResultField = resultField;
    F_PesquisaGlobal->WordSearch = wordSearch;
}

}  // namespace

TEST_F(PesquisaTest, LibInitMakesTheSearchWindowsHiddenAndOwnedByTheApplicationAndLibExitEmptiesThem) {
    const TComponent* app = Application;
    ASSERT_NE(F_PesquisaGlobal, nullptr);
    ASSERT_NE(F_PesquisaGlobal2, nullptr);
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    ASSERT_NE(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(F_PesquisaGlobal->Owner(), app);
    EXPECT_EQ(F_PesquisaGlobal2->Owner(), app);
    EXPECT_EQ(F_PesquisaGlobal5->Owner(), app);
    EXPECT_EQ(F_PesquisaGlobal5Report->Owner(), app);
    EXPECT_FALSE(F_PesquisaGlobal->Visible() || F_PesquisaGlobal2->Visible() || F_PesquisaGlobal5->Visible() ||
                 F_PesquisaGlobal5Report->Visible());
    // Created in the library's order, before the data module.
    std::vector<std::string> ordem;
    for (int i = 0; i < app->ComponentCount(); ++i) ordem.push_back(app->Components(i)->Name());
    const Linhas esperada{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
                          "DataModule_Library"};
    Linhas vistos;
    for (const std::string& n : ordem)
        if (std::find(esperada.begin(), esperada.end(), n) != esperada.end()) vistos.push_back(n);
    EXPECT_EQ(vistos, esperada);
    for (const char* caption :
         {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report"})
        EXPECT_EQ(static_cast<TForm*>(Application->FindComponent(caption))->Caption(), "Pesquisa ");

    LibExit();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(Application->FindComponent("F_PesquisaGlobal2"), nullptr);
    EXPECT_FALSE(dxInitialized());
}

TEST_F(PesquisaTest, TheFirstDisplayBindsThePatternOfEachModeAndFindsEveryNonNullValue) {
    // Each pattern finds every row, so the rows alone cannot tell the patterns apart.
    const struct {
        const char* modo;
        const char* padrao;
    } modos[] = {{"RadioButton1", "%%"}, {"RadioButton2", "%"}, {"RadioButton3", "%"}};
    for (const auto& m : modos) {
        Linhas vistos;
        std::string padrao = "?";
        ScriptedUser user;
        user.Then([&] {
                ui::Click(std::string("F_PesquisaGlobal.") + m.modo);
                ui::Click("F_PesquisaGlobal.B_Cancela");
            })
            .Then([&] {
                vistos = Coluna(G, 0);
                padrao = F_PesquisaGlobal->Query->ParamByName("WordSearch")->AsString();
                ui::Click("F_PesquisaGlobal.B_Cancela");
            });
        Prepara(kComPesquisa, 1, true);
        F_PesquisaGlobal->Open();  // chooses the mode
        F_PesquisaGlobal->Open();  // shows with it
        SEM_ERROS_DO_USUARIO(user);
        EXPECT_EQ(vistos, (Linhas{"1", "2", "3", "5", "6"})) << m.modo;
        EXPECT_EQ(padrao, m.padrao) << m.modo;
    }
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(PesquisaTest, TheSearchTextIsUpperCasedAndBoundAndTheBoxIsEmptiedAtEachShow) {
    const struct {
        const char* modo;
        const char* texto;
        Linhas codigos;
    } casos[] = {
        {"RadioButton1", "o'b", {"2"}},
        {"RadioButton2", "  beta ", {"3"}},
        {"RadioButton3", "transportes", {"3"}},
        {"RadioButton2", "transportes", {}},
        {"RadioButton1", "'; DELETE FROM TAVRO_FIN.PARCEIRO_PESQ; --", {}},
        {"RadioButton1", "-- filial", {"5"}},
    };
    std::string caixa = "?";
    ScriptedUser user;
    user.Then([&] {
        caixa = ui::Text("F_PesquisaGlobal.Word_Search");
        for (const auto& c : casos) {
            ui::Click(std::string("F_PesquisaGlobal.") + c.modo);
            ui::Click("F_PesquisaGlobal.Word_Search");
            ui::Key('A', WS_CTRL);
            ui::Type(c.texto);
            trace.Statements.clear();
            ui::Key(VK_RETURN);
            EXPECT_EQ(Coluna(G, 0), c.codigos) << c.texto;
            EXPECT_EQ(trace.Statements, Linhas{kComPesquisa}) << c.texto;  // the text is bound
            EXPECT_EQ(ui::FocusPath(), "F_PesquisaGlobal.DBGrid1");
        }
        ui::Key(VK_ESCAPE);
    });
    Prepara(kComPesquisa, 1, true);
    F_PesquisaGlobal->Word_Search->SetText("fica de antes");
    EXPECT_TRUE(F_PesquisaGlobal->Open().IsNull());
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_EQ(caixa, "");
    EXPECT_EQ(Contagem(""), 6);
}

TEST_F(PesquisaTest, AcceptingGivesTheResultColumnAndGetResultsWhichACancelLeavesAsTheyWere) {
    Variant aceito, cancelado;
    ScriptedUser user;
    user.Then([] { ui::GridCellDoubleClick(G, 1, 0); }).Then([] { ui::Key(VK_ESCAPE); });
    Prepara(kComPesquisa, 2, true);
    aceito = F_PesquisaGlobal->Open();
    Prepara("SELECT CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ", 1, false);
    cancelado = F_PesquisaGlobal->Open();
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_EQ(aceito.AsString(), "O'Brien Comércio");
    EXPECT_TRUE(cancelado.IsNull());
    EXPECT_EQ(F_PesquisaGlobal->GetResults(1).AsInteger(), 2);
    EXPECT_EQ(F_PesquisaGlobal->GetResults(2).AsString(), "O'Brien Comércio");
    EXPECT_EQ(F_PesquisaGlobal->GetResults(3).AsString(), "Joinville");
    EXPECT_TRUE(F_PesquisaGlobal->GetResults(0).IsNull());
    EXPECT_TRUE(F_PesquisaGlobal->GetResults(4).IsNull());
    EXPECT_FALSE(F_PesquisaGlobal->Query->Active());
}

TEST_F(PesquisaTest, ThreeClicksOnATitleGiveAscendingDescendingAscendingAndKeepTheCondition) {
    std::vector<Linhas> ordens;
    Linhas textos;
    std::vector<int> cursores;
    ScriptedUser user;
    user.Then([&] {
        ui::Click("F_PesquisaGlobal.Word_Search");
        ui::Type("a");
        ui::Key(VK_RETURN);
        for (int i = 0; i < 3; ++i) {
            ws_reset_logs();
            ui::GridTitleClick(G, 1);
            if (i == 0) cursores = Cursores();
            ordens.push_back(Coluna(G, 0));
            textos.push_back(F_PesquisaGlobal->Query->Text());
        }
        ui::GridTitleClick(G, 0);  // another title starts again ascending
        textos.push_back(F_PesquisaGlobal->Query->Text());
        ui::Key(VK_ESCAPE);
    });
    Prepara(kComPesquisa, 1, true);
    F_PesquisaGlobal->Open();
    SEM_ERROS_DO_USUARIO(user);
    const Linhas asc{"1", "5", "6", "3"}, desc{"3", "6", "5", "1"};
    EXPECT_EQ(ordens, (std::vector<Linhas>{asc, desc, asc}));
    const std::string cabeca =
        "SELECT CODIGO, NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ where UPPER(NOME) LIKE :WordSearch";
    EXPECT_EQ(textos, (Linhas{cabeca + " order by \"NOME\" ASC /* ORDER ASC */",
                              cabeca + " order by \"NOME\" DESC /* ORDER DESC */",
                              cabeca + " order by \"NOME\" ASC /* ORDER ASC */",
                              cabeca + " order by \"CODIGO\" ASC /* ORDER ASC */"}));
    EXPECT_EQ(cursores, (std::vector<int>{crHourGlass, crDefault}));
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(PesquisaTest, TheSorterSplitsAtTheStatementsOwnClausesAndReplacesTheCallersOrdering) {
    const struct {
        const char* sql;
        int coluna;
        std::string depois;  // the statement after one click
        Linhas codigos;
    } casos[] = {
        // Neither where nor order by: the ordering follows the last line break.
        {"SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ",
         0,
         "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ\r\n order by \"CODIGO\" ASC /* ORDER ASC */",
         {"1", "2", "3", "4", "5", "6"}},
        // The caller's ordering on the quoted column alone: ordered ascending as on any first click.
        {"SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ\nORDER BY \"CODIGO\" DESC",
         0,
         "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ order by \"CODIGO\" ASC /* ORDER ASC */",
         {"1", "2", "3", "4", "5", "6"}},
        {"SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ ORDER BY \"NOME\"",
         0,
         "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ order by \"CODIGO\" ASC /* ORDER ASC */",
         {"1", "2", "3", "4", "5", "6"}},
        // Words inside a literal, a subquery, a quoted name or a longer name are not the clauses.
        {"SELECT CODIGO, 'where x order by y' \"order by\", CIDADE WHERE_ORDER FROM TAVRO_FIN.PARCEIRO_PESQ P\n"
         "WHERE CODIGO IN (SELECT CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ WHERE ATIVO = 1)\nORDER BY CODIGO",
         2,
         "SELECT CODIGO, 'where x order by y' \"order by\", CIDADE WHERE_ORDER FROM TAVRO_FIN.PARCEIRO_PESQ P"
         " where CODIGO IN (SELECT CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ WHERE ATIVO = 1) order by \"WHERE_ORDER\" ASC /* ORDER ASC */",
         {"4", "1", "6", "2"}},
        // A condition that ends in a line comment keeps the ordering out of it.
        {"SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ WHERE ATIVO = 0 -- inativos\nORDER BY NOME",
         0,
         "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ where ATIVO = 0 -- inativos\r\n order by \"CODIGO\" ASC /* ORDER ASC */",
         {"3", "5"}},
        // The statement of the other search windows, with its marker comments.
        {"SELECT * FROM (\nSELECT CODIGO, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ\n)\n/* Clausula WHERE */\n"
         "WHERE Upper(\"CIDADE\") LIKE '%CURITIBA%' \n/* Clausula ORDER BY */\nORDER BY \"CIDADE\"",
         0,
         "SELECT * FROM (\r\nSELECT CODIGO, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ\r\n)\r\n/* Clausula WHERE */"
         " where Upper(\"CIDADE\") LIKE '%CURITIBA%' \r\n/* Clausula ORDER BY */ order by \"CODIGO\" ASC /* ORDER ASC */",
         {"1", "3", "6"}},
    };
    for (const auto& c : casos) {
        std::string depois;
        Linhas codigos;
        ScriptedUser user;
        user.Then([&] {
            ui::GridTitleClick(G, c.coluna);
            depois = F_PesquisaGlobal->Query->Text();
            codigos = Coluna(G, 0);
            ui::Key(VK_ESCAPE);
        });
        Prepara(c.sql, 1, false);
        F_PesquisaGlobal->Open();
        SEM_ERROS_DO_USUARIO(user);
        EXPECT_EQ(depois, c.depois) << c.sql;
        EXPECT_EQ(codigos, c.codigos) << c.sql;
    }
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(PesquisaTest, AFailedSortSaysErroNoFiltroAndPutsThePreviousStatementBack) {
    const std::string sql = "SELECT A.CODIGO, B.CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ A, TAVRO_FIN.PARCEIRO_PESQ B\n"
                            "WHERE A.CODIGO = B.CODIGO AND A.ATIVO = 0\nORDER BY 1 DESC";
    std::string depois;
    Linhas codigos;
    std::vector<int> cursores;
    ScriptedUser user;
    user.Then([&] {
            ws_reset_logs();
            ui::GridTitleClick(G, 0);  // "CODIGO" names two columns
            cursores = Cursores();
            depois = F_PesquisaGlobal->Query->Text();
            codigos = Coluna(G, 0);
        })
        .Answer(mrOk, "Erro no filtro!")
        .Then([] { ui::Key(VK_ESCAPE); });
    Prepara(sql, 1, false);
    F_PesquisaGlobal->Open();
    SEM_ERROS_DO_USUARIO(user);
    const auto boxes = ui::Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, WS_MB_ERROR);
    EXPECT_EQ(depois, sql);
    EXPECT_EQ(codigos, (Linhas{"5", "3"}));
    EXPECT_EQ(cursores, (std::vector<int>{crHourGlass, crDefault}));
    EXPECT_EQ(erros, Linhas{});  // the silent end reaches no handler
}

TEST_F(PesquisaTest, TheSorterRefusesAStatementItCannotSplitAndChangesNothing) {
    const char* recusadas[] = {
        "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ ORDER BY CODIGO FETCH FIRST 3 ROWS ONLY",
        "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ ORDER BY CODIGO FOR UPDATE",
        "SELECT CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ WHERE NOME = 'O''Brien",
        "SELECT CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ WHERE (CODIGO = 1",
    };
    TQuery query;
    query.SetDatabaseName("Data_Base");
    TDataSource source;
    source.SetDataSet(&query);
    std::unique_ptr<TForm> form(TComponent::Create<TForm>(nullptr));
    auto* grid = new TDBGrid(form.get());
    grid->SetParent(form.get());
    grid->SetDataSource(&source);
    TColumn* coluna = grid->Columns()->Add();
    coluna->FieldName = "NOME";
    for (const char* sql : recusadas) {
        query.SQL()->SetText(sql);
        trace.Statements.clear();
        try {
            OrdenaGridPorColuna(grid, coluna);
            ADD_FAILURE() << "not refused: " << sql;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message.rfind("Não é possível ordenar esta pesquisa por coluna: ", 0), 0u) << e.Message;
        }
        EXPECT_EQ(query.SQL()->Text(), std::string(sql) + "\r\n");
        EXPECT_EQ(trace.Statements, Linhas{});
    }
    grid->SetDataSource(nullptr);
}

TEST_F(PesquisaTest, WithoutTheWordSearchParameterShowingTheWindowReachesTheExceptionHandler) {
    bool painel = true;
    ScriptedUser user;
    user.Then([&] {
        painel = ui::Visible("F_PesquisaGlobal.Panel1");
        ui::Click("F_PesquisaGlobal.B_Cancela");
    });
    Prepara("SELECT CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ", 1, true);
    EXPECT_TRUE(F_PesquisaGlobal->Open().IsNull());
    SEM_ERROS_DO_USUARIO(user);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("WordSearch"), std::string::npos) << erros[0];
    EXPECT_TRUE(painel);
}

TEST_F(PesquisaTest, ADoubleClickOrEnterOnARowHandsThatRowToTheCallerInEverySearchWindow) {
    const char* const kSemPesquisa = "SELECT CODIGO, NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ";
    // Each window opened over the partners as its callers open it, with the partner's name as
    // the result; what the caller gets, as text.
    auto texto = [](const Variant& v) { return v.IsNull() ? std::string("<Null>") : v.AsString(); };
    const struct {
        const char* janela;
        const char* grade;
        std::function<std::string()> abre;
    } janelas[] = {
        {"F_PesquisaGlobal", G,
         [&] {
             Prepara(kSemPesquisa, 2, false);
             return texto(F_PesquisaGlobal->Open());
         }},
        {"F_PesquisaGlobal2", "F_PesquisaGlobal2.DBGrid1",
         [&] { return texto(F_PesquisaGlobal2->Open(kParceiros, 2, 2, 1, pgWordSearch)); }},
        {"F_PesquisaGlobal5", "F_PesquisaGlobal5.DBGrid1",
         [&] { return texto(F_PesquisaGlobal5->Open(kParceiros, 2, 2, 1, pgWordSearch, "")); }},
        {"F_PesquisaGlobal5Report", "F_PesquisaGlobal5Report.cxGrid1",
         [&] {
             F_PesquisaGlobal5Report->parametrosPesquisa.Sql = kSemPesquisa;
             F_PesquisaGlobal5Report->parametrosPesquisa.ResultField = 2;
             const std::unique_ptr<TStringList> lista = F_PesquisaGlobal5Report->Open();
             if (!lista) return std::string("<no list>");
             return lista->Count() == 1 ? (*lista)[0] : std::to_string(lista->Count()) + " texts";
         }},
    };
    // Each gesture on a row other than the current one (the first), among the first rows, which
    // every window shows alike.
    const struct {
        const char* gesto;
        std::function<void(const std::string& grade)> faz;
        const char* nome;
    } gestos[] = {
        {"double click", [](const std::string& grade) { ui::GridCellDoubleClick(grade, 2, 0); }, "beta transportes"},
        {"Enter",
         [](const std::string& grade) {
             ui::GridCellClick(grade, 1, 0);
             ui::Key(VK_RETURN);
         },
         "O'Brien Comércio"},
    };
    for (const auto& j : janelas)
        for (const auto& g : gestos) {
            SCOPED_TRACE(std::string(j.janela) + ", " + g.gesto);
            ScriptedUser user;
            user.Then([&] { g.faz(j.grade); });
            EXPECT_EQ(j.abre(), g.nome);
            SEM_ERROS_DO_USUARIO(user);
            EXPECT_FALSE(ui::Visible(j.janela));
        }
    EXPECT_EQ(erros, Linhas{});
}
