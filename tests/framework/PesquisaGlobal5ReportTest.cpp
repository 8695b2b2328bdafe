/*
** The multi-select search window, as a user works it: the marks in the check-box column and
** the three buttons, the list handed back (one row, none marked, single mode on an empty
** result), the active filter with its message and red rows, the column layout, the record
** reset after every use, and failures that reach the exception handler and give no list.
*/
#include <gtest/gtest.h>

#include "C_PesquisaGlobal5Report.h"
#include "PesquisaFixture.h"

using fwtest::PesquisaTest;
using Linhas = std::vector<std::string>;

#define SEM_ERROS_DO_USUARIO(user)                                                                                     \
    EXPECT_EQ((user).Errors(), Linhas{});                                                                              \
    EXPECT_EQ((user).Pending(), 0)

namespace {

const char* const GR = "F_PesquisaGlobal5Report.cxGrid1";
const char* const kMarcados = "SELECT 0 SEL, CODIGO, NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ";
const char* const kComAtivo = "SELECT CODIGO, NOME, ATIVO FROM TAVRO_FIN.PARCEIRO_PESQ";

TF_PesquisaGlobal5Report* Janela() { return F_PesquisaGlobal5Report; }

Linhas Texto(const std::unique_ptr<TStringList>& lista) {
    Linhas v;
    for (int i = 0; i < lista->Count(); ++i) v.push_back((*lista)[i]);
    return v;
}

}  // namespace

TEST_F(PesquisaTest, MarksTickedInTheGridAndByTheButtonsAreWhatTheListHandsBack) {
    const struct {
        const char* nome;
        std::function<void()> marca;
        Linhas esperados;
    } casos[] = {
        {"none marked: an empty list", [] {}, {}},
        {"ticked cells",
         [] {
             ui::GridCellClick(GR, 0, 0);
             ui::GridCellClick(GR, 4, 0);
             ui::GridCellClick(GR, 2, 0);
         },
         {"1", "3", "5"}},
        {"ticked and unticked",
         [] {
             ui::GridCellClick(GR, 1, 0);
             ui::GridCellClick(GR, 1, 0);
         },
         {}},
        {"all", [] { ui::Click("F_PesquisaGlobal5Report.b_SelecionarTodos"); }, {"1", "2", "3", "4", "5", "6"}},
        {"all, then none",
         [] {
             ui::Click("F_PesquisaGlobal5Report.b_SelecionarTodos");
             ui::Click("F_PesquisaGlobal5Report.b_DesmarcarTodos");
         },
         {}},
        {"inverted",
         [] {
             ui::GridCellClick(GR, 1, 0);
             ui::Click("F_PesquisaGlobal5Report.b_InverterSelecao");
         },
         {"1", "3", "4", "5", "6"}},
        {"a new search discards the marks",
         [] {
             ui::Click("F_PesquisaGlobal5Report.b_SelecionarTodos");
             ui::Key(VK_F3);
         },
         {}},
    };
    // The marks sit on a column of the table itself, which they must leave as it is.
    bdetest::must(host, "CREATE TABLE TAVRO_FIN.PARCEIRO_SEL (SEL NUMBER(1), CODIGO NUMBER(5), NOME VARCHAR2(40), "
                        "CIDADE VARCHAR2(40))");
    bdetest::must(host,
                  "INSERT INTO TAVRO_FIN.PARCEIRO_SEL SELECT 0, CODIGO, NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ");
    trace.Statements.clear();
    for (const auto& c : casos) {
        ScriptedUser user;
        user.Then([&] {
            c.marca();
            ui::Click("F_PesquisaGlobal5Report.B_OK");
        });
        Janela()->parametrosPesquisa.Sql = "SELECT SEL, CODIGO, NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_SEL";
        Janela()->parametrosPesquisa.DefaultField = 1;  // CODIGO: every row
        Janela()->parametrosPesquisa.utilizaMultiplasSelecao = true;
        std::unique_ptr<TStringList> lista = Janela()->Open();
        SEM_ERROS_DO_USUARIO(user);
        ASSERT_NE(lista, nullptr) << c.nome;
        EXPECT_EQ(Texto(lista), c.esperados) << c.nome;
    }
    EXPECT_EQ(bdetest::scalar(host, "SELECT COUNT(*) FROM TAVRO_FIN.PARCEIRO_SEL WHERE SEL = 0"), "6");
    EXPECT_EQ(Recebidas("UPDATE"), Linhas{});
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(PesquisaTest, TheActiveFilterIsBackOnAtivosAtEachShow) {
    bool ativos = false, inativos = true;
    Linhas codigos;
    ScriptedUser user;
    user.Then([] {
            ui::Click("F_PesquisaGlobal5Report.chkInativos");
            ui::Click("F_PesquisaGlobal5Report.chkAtivos");
            ui::Key(VK_ESCAPE);
        })
        .Then([&] {
            ativos = ui::Checked("F_PesquisaGlobal5Report.chkAtivos") == 1;
            inativos = ui::Checked("F_PesquisaGlobal5Report.chkInativos") == 1;
            codigos = Coluna(GR, 0);
            ui::Key(VK_ESCAPE);
        });
    for (int vez = 0; vez < 2; ++vez) {
        Janela()->parametrosPesquisa.Sql = kComAtivo;
        EXPECT_EQ(Janela()->Open(), nullptr);
    }
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_TRUE(ativos);
    EXPECT_FALSE(inativos);
    EXPECT_EQ(codigos, (Linhas{"1", "2", "6"}));
}

TEST_F(PesquisaTest, TheMarkButtonsKeepTheCurrentRowAndTheCheckColumnShowsTheMarks) {
    int linha = -1;
    std::vector<int> marcas;
    std::vector<ui::Column> colunas;
    ScriptedUser user;
    user.Then([&] {
        colunas = ui::Columns(GR);
        ui::GridCellClick(GR, 2, 1);
        ui::GridCellClick(GR, 0, 0);  // ticks row 0 and moves there
        ui::GridCellClick(GR, 3, 1);
        ui::Click("F_PesquisaGlobal5Report.b_InverterSelecao");
        linha = ui::Row(GR);
        for (int r = 0; r < ui::RowCount(GR); ++r) marcas.push_back(ui::CellChecked(GR, r, 0));
        ui::Key(VK_ESCAPE);
    });
    Janela()->parametrosPesquisa.Sql = kMarcados;
    Janela()->parametrosPesquisa.DefaultField = 1;
    Janela()->parametrosPesquisa.utilizaMultiplasSelecao = true;
    EXPECT_EQ(Janela()->Open(), nullptr);  // cancelled: no list
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_EQ(linha, 3);
    EXPECT_EQ(marcas, (std::vector<int>{0, 1, 1, 1, 1, 1}));
    ASSERT_EQ(colunas.size(), 11u);
    EXPECT_EQ(colunas[0].caption, "");
    EXPECT_TRUE(colunas[0].visible);
    EXPECT_EQ(colunas[1].caption, "CODIGO");
    EXPECT_TRUE(colunas[3].visible);    // CIDADE
    EXPECT_FALSE(colunas[4].visible);   // no field
    EXPECT_FALSE(colunas[10].visible);  // the active flag's
}

TEST_F(PesquisaTest, OneRowIsAcceptedAtOnceAndSingleModeOnAnEmptyResultGivesOneEmptyText) {
    // Multi-select, one row: the first search accepts it, marked or not.
    Janela()->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ WHERE CODIGO = 3";
    Janela()->parametrosPesquisa.utilizaMultiplasSelecao = true;
    Janela()->parametrosPesquisa.ResultField = 2;
    {
        ScriptedUser user;
        std::unique_ptr<TStringList> lista = Janela()->Open();
        SEM_ERROS_DO_USUARIO(user);
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(Texto(lista), Linhas{"beta transportes"});
    }
    // Single mode: the current row's value; on an empty result one empty text.
    ScriptedUser user;
    user.Then([] {
            ui::GridCellClick(GR, 1, 0);
            ui::Key(VK_RETURN);
        })
        .Then([] {
            ui::Click("F_PesquisaGlobal5Report.Word_Search");
            ui::Type("nada assim");
            ui::Key(VK_RETURN);
            EXPECT_EQ(ui::RowCount(GR), 0);
            ui::DoubleClick(GR);  // nothing on an empty grid
            EXPECT_TRUE(ui::Visible("F_PesquisaGlobal5Report"));
            ui::Key(VK_RETURN);
        });
    Janela()->parametrosPesquisa.Sql = "SELECT NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ";
    Janela()->parametrosPesquisa.ResultField = 2;
    std::unique_ptr<TStringList> segunda = Janela()->Open();
    Janela()->parametrosPesquisa.Sql = "SELECT NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ";
    std::unique_ptr<TStringList> vazia = Janela()->Open();
    SEM_ERROS_DO_USUARIO(user);
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(Texto(segunda), Linhas{"Joinville"});
    ASSERT_NE(vazia, nullptr);
    EXPECT_EQ(Texto(vazia), Linhas{""});
}

TEST_F(PesquisaTest, ADoubleClickMarksTheRowAndAccepts) {
    ScriptedUser user;
    user.Then([] { ui::GridCellDoubleClick(GR, 4, 2); });
    Janela()->parametrosPesquisa.Sql = kMarcados;
    Janela()->parametrosPesquisa.DefaultField = 1;
    Janela()->parametrosPesquisa.utilizaMultiplasSelecao = true;
    Janela()->parametrosPesquisa.ResultField = 2;
    std::unique_ptr<TStringList> lista = Janela()->Open();
    SEM_ERROS_DO_USUARIO(user);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(Texto(lista), Linhas{"Delta -- Filial"});
}

TEST_F(PesquisaTest, TheActiveFilterNarrowsTheRowsDrawsInactiveOnesInRedAndAsksForOneSituation) {
    Linhas soAtivos, soInativos, ambos;
    std::vector<ui::CellColors> cores;
    std::string ultima;
    Linhas campos;
    ScriptedUser user;
    user.Then([&] {
            campos = ui::Items("F_PesquisaGlobal5Report.ComboBox1");
            soAtivos = Coluna(GR, 0);
            ultima = trace.Statements.back();
            ui::Click("F_PesquisaGlobal5Report.chkInativos");
            ambos = Coluna(GR, 0);
            for (int r = 0; r < 3; ++r) cores.push_back(ui::CellColorsOf(GR, r, 1));
            ui::Click("F_PesquisaGlobal5Report.chkAtivos");
            soInativos = Coluna(GR, 0);
            trace.Statements.clear();
            ui::Click("F_PesquisaGlobal5Report.chkInativos");  // neither: the message, no search
        })
        .Answer(mrOk, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !")
        .Then([&] {
            EXPECT_EQ(trace.Statements, Linhas{});
            EXPECT_EQ(Coluna(GR, 0), soInativos);
            ui::Key(VK_ESCAPE);
        });
    Janela()->parametrosPesquisa.Sql = kComAtivo;
    EXPECT_EQ(Janela()->Open(), nullptr);
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_EQ(campos, (Linhas{"CODIGO", "NOME"}));
    EXPECT_EQ(soAtivos, (Linhas{"1", "2", "6"}));  // the null name is no match for LIKE
    EXPECT_EQ(ambos, (Linhas{"1", "2", "3", "5", "6"}));
    EXPECT_EQ(soInativos, (Linhas{"3", "5"}));
    EXPECT_EQ(
        ultima,
        std::string("SELECT T.*  FROM (\n") + kComAtivo +
            "\n) T \n/* Clausula WHERE */\nWHERE Upper(\"NOME\") LIKE '%%' \n/* Clausula ORDER BY */\n AND ATIVO = 1 ");
    ASSERT_EQ(cores.size(), 3u);
    EXPECT_EQ(cores[0].back, kCorLinhaSelecionada);  // the focused row
    EXPECT_EQ(cores[0].font, clWhite);
    EXPECT_EQ(cores[1].font, clBlack);
    EXPECT_EQ(cores[2].font, clRed);  // code 3, inactive
    const auto boxes = ui::Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, WS_MB_INFORMATION);
}

TEST_F(PesquisaTest, AtivoInsideAnotherNameTurnsTheFilterOnAndTheFirstSearchReachesTheHandler) {
    bool filtro = false;
    ScriptedUser user;
    user.Then([&] {
        filtro = ui::Visible("F_PesquisaGlobal5Report.pnlAtivo");
        ui::Key(VK_ESCAPE);
    });
    Janela()->parametrosPesquisa.Sql = "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ WHERE NOME <> 'INATIVO'";
    EXPECT_EQ(Janela()->Open(), nullptr);
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_TRUE(filtro);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("ATIVO"), std::string::npos) << erros[0];
}

TEST_F(PesquisaTest, ALowerCaseActiveFlagNameStaysVisibleWhileTheFilterAndTheRedStillUseIt) {
    Linhas campos, codigos;
    std::vector<bool> visiveis;
    int vermelho = 0;
    ScriptedUser user;
    user.Then([&] {
        campos = ui::Items("F_PesquisaGlobal5Report.ComboBox1");
        for (const ui::Column& c : ui::Columns(GR)) visiveis.push_back(c.visible);
        ui::Click("F_PesquisaGlobal5Report.chkInativos");
        codigos = Coluna(GR, 0);
        vermelho = ui::CellColorsOf(GR, 2, 0).font;  // code 3
        ui::Key(VK_ESCAPE);
    });
    Janela()->parametrosPesquisa.Sql = kComAtivo;
    Janela()->parametrosPesquisa.nomeCampoAtivo = "ativo";
    Janela()->parametrosPesquisa.DefaultField = 2;
    EXPECT_EQ(Janela()->Open(), nullptr);
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_EQ(campos, (Linhas{"CODIGO", "NOME", "ATIVO"}));
    EXPECT_EQ(visiveis, (std::vector<bool>{false, true, true, true, false, false, false, false, false, false, false}));
    EXPECT_EQ(codigos, (Linhas{"1", "2", "3", "5", "6"}));
    EXPECT_EQ(vermelho, clRed);
}

TEST_F(PesquisaTest, FourEntriesInTheFieldChoiceSizeTheColumnsToTheirContentAndThreeShareTheWidth) {
    const struct {
        const char* sql;
        bool multipla;
        bool automatica;
    } casos[] = {
        {"SELECT 0 SEL, CODIGO, NOME, CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ", true, false},  // SEL counts
        {"SELECT 0 SEL, CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ", true, true},
        {"SELECT CODIGO, NOME, CIDADE, ATIVO FROM TAVRO_FIN.PARCEIRO_PESQ", false, true},  // ATIVO does not
        {"SELECT CODIGO, NOME, CIDADE, CIDADE C2 FROM TAVRO_FIN.PARCEIRO_PESQ", false, false},
    };
    for (const auto& c : casos) {
        ScriptedUser user;
        user.Then([&] { ui::Key(VK_ESCAPE); });
        Janela()->parametrosPesquisa.Sql = c.sql;
        Janela()->parametrosPesquisa.utilizaMultiplasSelecao = c.multipla;
        Janela()->Open();
        SEM_ERROS_DO_USUARIO(user);
        EXPECT_EQ(Janela()->cxGrid1DBTableView1->OptionsView.ColumnAutoWidth, c.automatica) << c.sql;
    }
}

TEST_F(PesquisaTest, TheRecordIsResetAfterEveryOpenAndAFailureGivesNoListButReachesTheHandler) {
    auto reiniciado = [] {
        const TParametrosPesquisa& p = Janela()->parametrosPesquisa;
        return p.Sql.empty() && p.ResultField.AsInteger() == 1 && p.DefaultField.AsInteger() == 2 &&
               p.DefaultOperator.AsInteger() == 3 && p.nomeCampoAtivo.empty() && p.Style == pgWordSearch &&
               !p.utilizaMultiplasSelecao;
    };
    EXPECT_TRUE(reiniciado());
    const struct {
        const char* nome;
        const char* sql;
        int resultField;
        bool multipla;
        const char* erro;  // nullptr: no failure
    } casos[] = {
        {"accepted", "SELECT CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ", 1, false, nullptr},
        {"an invalid statement", "SELECT CODIGO FROM TAVRO_FIN.NAO_EXISTE", 1, false, "ORA-00942"},
        {"a result column the statement lacks", "SELECT 0 SEL, CODIGO FROM TAVRO_FIN.PARCEIRO_PESQ", 5, true,
         "List index"},
        {"no SEL first", "SELECT CODIGO, 0 SEL FROM TAVRO_FIN.PARCEIRO_PESQ", 1, true, "SEL"},
        {"more columns than the grid", "SELECT 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J FROM DUAL", 1, false,
         "no máximo 9"},
    };
    for (const auto& c : casos) {
        erros.clear();
        ScriptedUser user;
        if (!c.erro || std::string(c.erro) == "List index")
            user.Then([] { ui::Click("F_PesquisaGlobal5Report.B_OK"); });
        TParametrosPesquisa& p = Janela()->parametrosPesquisa;
        p.Sql = c.sql;
        p.ResultField = c.resultField;
        p.utilizaMultiplasSelecao = c.multipla;
        p.DefaultField = 1;
        p.Style = pgSingle;
        std::unique_ptr<TStringList> lista = Janela()->Open();
        SEM_ERROS_DO_USUARIO(user);
        EXPECT_TRUE(reiniciado()) << c.nome;
        if (c.erro) {
            EXPECT_EQ(lista, nullptr) << c.nome;
            ASSERT_EQ(erros.size(), 1u) << c.nome;
            EXPECT_NE(erros[0].find(c.erro), std::string::npos) << erros[0];
        } else {
            ASSERT_NE(lista, nullptr);
            EXPECT_EQ(erros, Linhas{});
        }
        EXPECT_FALSE(Janela()->Query->Active());
    }
    // Cancelled: reset on closing.
    ScriptedUser user;
    user.Then([] { ui::CloseWindow("F_PesquisaGlobal5Report"); });
    Janela()->parametrosPesquisa.Sql = kMarcados;
    Janela()->parametrosPesquisa.utilizaMultiplasSelecao = true;
    EXPECT_EQ(Janela()->Open(), nullptr);
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_TRUE(reiniciado());
    // The modal loop ends with no user action left, so without a close: reset all the same.
    Janela()->parametrosPesquisa.Sql = kMarcados;
    Janela()->parametrosPesquisa.utilizaMultiplasSelecao = true;
    {
        ScriptedUser ninguem;
        EXPECT_EQ(Janela()->Open(), nullptr);
    }
    EXPECT_TRUE(reiniciado());
}

TEST_F(PesquisaTest, TheMultiSelectSearchFollowsTheOtherWindowsRulesAndKeepsTheSearchBox) {
    std::string ultima, operador, texto;
    ScriptedUser user;
    user.Then([&] {
            operador = ui::Text("F_PesquisaGlobal5Report.ComboBox2");
            ui::Click("F_PesquisaGlobal5Report.RadioIdentico");
            ui::Click("F_PesquisaGlobal5Report.Word_Search");
            ui::Type("x' OR 1=1 --");
            ui::Key(VK_RETURN);
            ultima = trace.Statements.back();
            EXPECT_EQ(ui::RowCount(GR), 0);
            ui::Key(VK_ESCAPE);
        })
        .Then([&] {
            texto = ui::Text("F_PesquisaGlobal5Report.Word_Search");
            ui::Key(VK_ESCAPE);
        });
    Janela()->parametrosPesquisa.Sql = kMarcados;
    Janela()->parametrosPesquisa.utilizaMultiplasSelecao = true;
    Janela()->Open();
    Janela()->parametrosPesquisa.Sql = kMarcados;
    Janela()->Open();
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_EQ(operador, "Contendo");
    EXPECT_EQ(ultima,
              std::string("SELECT T.*  FROM (\n") + kMarcados +
                  "\n) T \n/* Clausula WHERE */\nWHERE \"NOME\" LIKE '%x'' OR 1=1 --%' \n/* Clausula ORDER BY */");
    EXPECT_EQ(texto, "x' OR 1=1 --");
    EXPECT_EQ(Contagem(""), 6);
}

TEST_F(PesquisaTest, AFailureInsideOpenReachesTheErrorWindowAndGivesNoList) {
    Sync();
    bool aberta = false;
    ScriptedUser user;
    user.Then([&] {
        aberta = ui::Visible("F_Erro");
        ui::Click("F_Erro.SpeedButton1");
    });
    Janela()->parametrosPesquisa.Sql = "SELECT CODIGO FROM TAVRO_FIN.NAO_EXISTE";
    EXPECT_EQ(Janela()->Open(), nullptr);
    SEM_ERROS_DO_USUARIO(user);
    EXPECT_TRUE(aberta);
}
