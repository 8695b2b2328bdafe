/*
** The list window base as a user works a list derived from it: the rights read when it is
** shown, the title-click sort and what a failing one leaves, the filter window's statements
** (cancelled, unchanged but for letter case, failing on the rows), the print command with
** nothing to print, and the refresh of one row.
*/
#include <gtest/gtest.h>

#include "C_EntryGrid2.h"
#include "FrameworkFixture.h"
#include "db/DBTables.h"
#include "vcl/DBGrids.h"
#include "vcl/Forms.h"
#include "ws/Automation.h"

namespace {

using Linhas = std::vector<std::string>;

const char* const kGrid = "F_ListaTeste.DBGrid1";
const char* const kBase = "select CODIGO, NOME\n  from TAVRO_FIN.LISTA_TESTE";

// A list as a routine derives one: its query with cached updates, a grid whose title click
// sorts, and counters for the commands a derived list binds.
class TF_ListaTeste : public TF_EntryGrid2 {
public:
    VCL_CLASS(TF_ListaTeste, TF_EntryGrid2)
    explicit TF_ListaTeste(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
        SetName("F_ListaTeste");
        SetCaption("Lista");
        Q = new TQuery(this);
        Q->SetName("Q");
        Q->SetDatabaseName("Data_Base");
        Q->SQL()->SetText(kBase);
        Q->SetCachedUpdates(true);
        U = new TUpdateSQL(this);
        U->ModifySQL()->SetText("update TAVRO_FIN.LISTA_TESTE set NOME = :NOME where CODIGO = :OLD_CODIGO");
        Q->SetUpdateObject(U);
        DS = new TDataSource(this);
        DS->SetDataSet(Q);
        DBGrid1 = new TDBGrid(this);
        DBGrid1->SetName("DBGrid1");
        DBGrid1->SetParent(this);
        DBGrid1->SetAlign(alClient);
        DBGrid1->SetReadOnly(true);
        DBGrid1->Options = dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgTitleClick;
        DBGrid1->SetDataSource(DS);
        DBGrid1->OnTitleClick = [this](TColumn* Column) { OnCliqueTitulo(Column); };
        B_Novo->OnClick = [this](TObject*) { ++novos; };
    }
    void FormCreate(TObject* Sender) override {
        TF_EntryGrid2::FormCreate(Sender);
        MainTable = Q;
    }
    void B_AlteraClick(TObject* Sender) override {
        TF_EntryGrid2::B_AlteraClick(Sender);
        ++alteracoes;
    }

    TQuery* Q;
    TUpdateSQL* U;
    TDataSource* DS;
    TDBGrid* DBGrid1;
    int novos = 0;
    int alteracoes = 0;
};

class EntryGrid2 : public fwtest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Sync();
        CriaTabela();
        Application->OnException = [this](TObject*, Exception& e) { erros.push_back(e.Message); };
        ws_reset_logs();
    }
    void TearDown() override {
        delete lista;
        Application->OnException = nullptr;
        LibraryTest::TearDown();
    }
    void CriaTabela() {
        bdetest::must(host, "CREATE TABLE TAVRO_FIN.LISTA_TESTE (CODIGO NUMBER(5) PRIMARY KEY, NOME VARCHAR2(40))");
        const struct {
            int codigo;
            const char* nome;
        } linhas[] = {{1, "Delta"}, {2, "Alfa"}, {3, "Charlie"}, {4, "Bravo"}};
        for (const auto& l : linhas)
            bdetest::must(host, "INSERT INTO TAVRO_FIN.LISTA_TESTE VALUES (:1, :2)",
                          {{"1", int64_t(l.codigo)}, {"2", std::string(l.nome)}});
    }
    // Makes and shows the list; statement: its query's, when not the default one.
    TF_ListaTeste* Abre(const std::string& statement = kBase) {
        Application->CreateForm(lista);
        lista->Q->SQL()->SetText(statement);
        lista->Show();
        return lista;
    }
    static Linhas Codigos() {
        Linhas v;
        for (int r = 0; r < ui::RowCount(kGrid); ++r) v.push_back(ui::Cell(kGrid, r, 0));
        return v;
    }
    void Direitos(int noInsert, int noUpdate, int noDelete) {
        bdetest::must(host,
                      "UPDATE TAVRO.DIREITO_TELA SET NO_INSERT = :1, NO_UPDATE = :2, NO_DELETE = :3 "
                      "WHERE USUARIO = 'DEMO' AND TELA = '*'",
                      {{"1", int64_t(noInsert)}, {"2", int64_t(noUpdate)}, {"3", int64_t(noDelete)}});
    }

    TF_ListaTeste* lista = nullptr;
    Linhas erros;  // what reached the exception handler
};

// The statement of a title click on the list's first statement, as the engine receives it.
std::string Ordenado(const std::string& base, const std::string& ordem) {
    return "SELECT * FROM (" + base + "\n) X\n/* Clausula ORDER BY */\nORDER BY " + ordem;
}

// Types the criterion over what the filter window's memo holds and presses OK.
void Filtra(const std::string& criterio) {
    ui::Click("F_FiltroGlobal.MemoWhere");
    ui::Key('A', WS_CTRL);
    ui::Key(VK_DELETE);
    ui::Type(criterio);
    ui::Click("F_FiltroGlobal.B_OK");
}

}  // namespace

TEST_F(EntryGrid2, TitleClicksSortAscendingThenDescendingAndWrapTheStatementOnce) {
    Abre();
    const struct {
        int coluna;
        const char* ordem;  // the ORDER BY line after the click
        Linhas codigos;
    } cliques[] = {
        {1, "\"NOME\" ASC /* ORDER ASC */", {"2", "4", "3", "1"}},
        {1, "\"NOME\" DESC /* ORDER DESC */", {"1", "3", "4", "2"}},
        {1, "\"NOME\" ASC /* ORDER ASC */", {"2", "4", "3", "1"}},
        {0, "\"CODIGO\" ASC /* ORDER ASC */", {"1", "2", "3", "4"}},
        {0, "\"CODIGO\" DESC /* ORDER DESC */", {"4", "3", "2", "1"}},
        {1, "\"NOME\" ASC /* ORDER ASC */", {"2", "4", "3", "1"}},
    };
    for (const auto& c : cliques) {
        SCOPED_TRACE(c.ordem);
        ui::GridTitleClick(kGrid, c.coluna);
        EXPECT_EQ(lista->Q->Text(), Ordenado(kBase, c.ordem));
        EXPECT_EQ(Codigos(), c.codigos);
        EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, c.coluna == 1 ? "\"NOME\"" : "\"CODIGO\"");
    }
    EXPECT_EQ(erros, Linhas{});
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_EQ(lista->SQL_INICIAL_Filtro, "select CODIGO, NOME\r\n  from TAVRO_FIN.LISTA_TESTE\r\n");
}

TEST_F(EntryGrid2, ASortThatFailsLeavesTheListOnItsStatementRowsAndOrderSoTheNextClickWorks) {
    // The name twice: ordering the outer statement by it is ambiguous, so its sort fails.
    const std::string base = "select CODIGO, NOME, NOME\n  from TAVRO_FIN.LISTA_TESTE";
    Abre(base);
    ui::GridTitleClick(kGrid, 1);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("ORA-00960"), std::string::npos) << erros[0];
    EXPECT_EQ(lista->Q->Text(), base);
    EXPECT_TRUE(lista->Q->Active());
    EXPECT_EQ(Codigos(), (Linhas{"1", "2", "3", "4"}));
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, "");
    EXPECT_EQ(Screen->Cursor(), crDefault);

    ui::GridTitleClick(kGrid, 0);
    ui::GridTitleClick(kGrid, 0);
    const std::string decrescente = Ordenado(base, "\"CODIGO\" DESC /* ORDER DESC */");
    EXPECT_EQ(lista->Q->Text(), decrescente);
    ui::GridTitleClick(kGrid, 1);
    EXPECT_EQ(erros.size(), 2u);
    EXPECT_EQ(lista->Q->Text(), decrescente);
    EXPECT_EQ(Codigos(), (Linhas{"4", "3", "2", "1"}));
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, "\"CODIGO\"");
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(EntryGrid2, ACancelledFilterOrOneThatChangesOnlyTheLetterCaseLeavesTheListAsItWas) {
    Abre();
    {
        ScriptedUser user;
        user.Then([] {
                ui::Click("F_FiltroGlobal.MemoWhere");
                ui::Type("CODIGO > 1");
                ui::Click("F_FiltroGlobal.B_Cancela");
            })
            .Then([] { Filtra("codigo > 1"); })
            .Then([] { Filtra("CODIGO > 1"); });
        ui::Click("F_ListaTeste.B_Filtro");
        EXPECT_EQ(lista->Q->Text(), kBase);
        EXPECT_EQ(lista->ULTIMO_CRITERIO_Filtro, "");
        EXPECT_EQ(Codigos(), (Linhas{"1", "2", "3", "4"}));

        ui::Key('F', WS_CTRL);
        const std::string filtrado = lista->Q->Text();
        EXPECT_EQ(filtrado,
                  "SELECT * FROM ( select CODIGO, NOME\r\n  from TAVRO_FIN.LISTA_TESTE\r\n) X where (codigo > 1)");
        EXPECT_EQ(lista->ULTIMO_CRITERIO_Filtro, "codigo > 1");
        EXPECT_EQ(Codigos(), (Linhas{"2", "3", "4"}));

        trace.Statements.clear();
        ui::Click("F_ListaTeste.B_Filtro");
        EXPECT_EQ(lista->Q->Text(), filtrado);
        EXPECT_EQ(lista->ULTIMO_CRITERIO_Filtro, "codigo > 1");
        EXPECT_EQ(trace.Containing("X where (codigo > 1)").size(), 0u);  // not run again
        EXPECT_EQ(user.Errors(), Linhas{});
        EXPECT_EQ(user.Pending(), 0);
    }
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(EntryGrid2, AFilterThatFailsOnTheRowsLeavesThePreviousStatementAndTheNextFilterWorks) {
    Abre();
    ui::GridTitleClick(kGrid, 1);
    const std::string ordenado = lista->Q->Text();
    ScriptedUser user;
    // The trial run finds no row to convert; the list's own run meets every name.
    user.Then([] { Filtra("TO_NUMBER(NOME) > 0"); }).Then([] { Filtra("CODIGO < 4"); });
    ui::Click("F_ListaTeste.B_Filtro");
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_NE(erros[0].find("ORA-01722"), std::string::npos) << erros[0];
    EXPECT_EQ(lista->Q->Text(), ordenado);
    EXPECT_EQ(Codigos(), (Linhas{"2", "4", "3", "1"}));
    // The criterion stays for the next filter window.
    EXPECT_EQ(lista->ULTIMO_CRITERIO_Filtro, "TO_NUMBER(NOME) > 0");
    EXPECT_EQ(lista->ULTIMO_ORDER_BY_Filtro, "\"NOME\"");
    EXPECT_EQ(Screen->Cursor(), crDefault);

    ui::Click("F_ListaTeste.B_Filtro");
    EXPECT_EQ(erros.size(), 1u);
    EXPECT_EQ(lista->ULTIMO_CRITERIO_Filtro, "CODIGO < 4");
    EXPECT_EQ(Codigos(), (Linhas{"2", "3", "1"}));
    EXPECT_EQ(user.Errors(), Linhas{});
}

TEST_F(EntryGrid2, AHiddenFilterJoinsItsConditionAndTheNextFilterWindowGetsItBack) {
    Abre();
    lista->AplicaFiltro("CODIGO <> 2");
    EXPECT_EQ(lista->Q->Text(),
              "SELECT * FROM ( select CODIGO, NOME\r\n  from TAVRO_FIN.LISTA_TESTE\r\n) X where (CODIGO <> 2)");
    EXPECT_EQ(lista->ULTIMA_CONDICAO_EXTRA, "CODIGO <> 2");
    EXPECT_EQ(Codigos(), (Linhas{"1", "3", "4"}));
    ScriptedUser user;
    user.Then([] { Filtra("CODIGO < 4"); });
    ui::Click("F_ListaTeste.B_Filtro");
    EXPECT_EQ(Codigos(), (Linhas{"1", "3"}));
    EXPECT_EQ(lista->ULTIMO_CRITERIO_Filtro, "CODIGO < 4");
    EXPECT_EQ(lista->ULTIMA_CONDICAO_EXTRA, "CODIGO <> 2");
    EXPECT_EQ(user.Errors(), Linhas{});
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(EntryGrid2, TheRightsSetTheCommandsAndWithoutTheUpdateRightRowsAreStillOpenedForViewing) {
    const struct {
        int noInsert, noUpdate, noDelete;
        bool novo, exclui;
        const char* altera;
    } casos[] = {
        {0, 0, 0, true, true, "&Altera"},  {1, 0, 0, false, true, "&Altera"},     {0, 1, 0, true, true, "&Visualiza"},
        {0, 0, 1, true, false, "&Altera"}, {1, 1, 1, false, false, "&Visualiza"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.altera + std::to_string(c.noInsert) + std::to_string(c.noUpdate) + std::to_string(c.noDelete));
        Direitos(c.noInsert, c.noUpdate, c.noDelete);
        Abre();
        EXPECT_EQ(ui::Text("F_ListaTeste.B_Altera"), c.altera);
        EXPECT_EQ(ui::Enabled("F_ListaTeste.B_Novo"), c.novo);
        EXPECT_EQ(lista->Novo1->Enabled, c.novo);
        EXPECT_EQ(ui::Enabled("F_ListaTeste.B_Exclui"), c.exclui);
        EXPECT_EQ(lista->Exclui1->Enabled, c.exclui);
        EXPECT_TRUE(lista->Altera1->Enabled);
        ui::Click("F_ListaTeste.B_Altera");
        EXPECT_EQ(lista->alteracoes, 1);
        ui::Key(VK_RETURN, WS_ALT);
        EXPECT_EQ(lista->alteracoes, 2);
        ui::Key(VK_INSERT);
        EXPECT_EQ(lista->novos, c.novo ? 1 : 0);
        EXPECT_TRUE(lista->Q->Active());
        delete lista;
        lista = nullptr;
    }
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(EntryGrid2, PrintWithNeitherAGridNorAViewSetDoesNothing) {
    Abre();
    lista->B_Print->SetEnabled(true);
    const int spool = ws_spool_count();
    {
        ScriptedUser user;
        ui::Click("F_ListaTeste.B_Print");
        ui::Key('P', WS_CTRL);
        EXPECT_EQ(user.Errors(), Linhas{});
    }
    EXPECT_EQ(ws_spool_count(), spool);
    EXPECT_EQ(erros, Linhas{});
}

TEST_F(EntryGrid2, RefreshingARowReadsItsCurrentValuesAndWritesNothing) {
    Abre();
    lista->Q->Locate("CODIGO", Variant(3));
    bdetest::must(host, "UPDATE TAVRO_FIN.LISTA_TESTE SET NOME = 'Charlie II' WHERE CODIGO = 3");
    trace.Statements.clear();
    lista->AtualizaValueFields("CODIGO");
    EXPECT_EQ(lista->Q->FieldByName("NOME")->AsString(), "Charlie II");
    EXPECT_EQ(ui::Cell(kGrid, 2, 1), "Charlie II");
    EXPECT_FALSE(lista->Q->UpdatesPending());
    EXPECT_EQ(lista->Q->State(), dsBrowse);
    EXPECT_EQ(trace.Containing("LISTA_TESTE set").size(), 0u);
    EXPECT_EQ(trace.Containing("UPDATE DUAL SET DUMMY = DUMMY").size(), 1u);
    EXPECT_EQ(lista->U->ModifySQL()->Text(),
              "update TAVRO_FIN.LISTA_TESTE set NOME = :NOME where CODIGO = :OLD_CODIGO\r\n");
}

TEST_F(EntryGrid2, RefreshingARowTheDatabaseNoLongerHasChangesNothing) {
    Abre();
    lista->Q->Locate("CODIGO", Variant(3));
    bdetest::must(host, "DELETE FROM TAVRO_FIN.LISTA_TESTE WHERE CODIGO = 3");
    trace.Statements.clear();
    lista->AtualizaValueFields("CODIGO");
    EXPECT_EQ(lista->Q->FieldByName("NOME")->AsString(), "Charlie");
    EXPECT_EQ(Codigos(), (Linhas{"1", "2", "3", "4"}));
    EXPECT_FALSE(lista->Q->UpdatesPending());
    EXPECT_EQ(trace.Containing("UPDATE DUAL").size(), 0u);
    EXPECT_EQ(lista->U->ModifySQL()->Text(),
              "update TAVRO_FIN.LISTA_TESTE set NOME = :NOME where CODIGO = :OLD_CODIGO\r\n");
}
