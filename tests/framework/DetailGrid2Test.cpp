/*
** The record-editing window base, as a user works a small derived window over the accounting
** histories (TAVRO_FIS.HISTORICO) of a demo database in a file: the close prompt and its three
** answers, the deletion and its refusal, view-only mode and what the next new row gives back,
** the new-row button, the Enter rule, the exit check of the focused edit on a save, the
** transaction rules and the translated menu captions. What was committed is read from a second
** session on the same file.
*/
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "C_DetailGrid2.h"
#include "FrameworkFixture.h"
#include "U_Datamodule_Library.h"
#include "U_Library.h"
#include "bdetest.h"
#include "rtl/Exceptions.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/Dialogs.h"
#include "ws/Automation.h"

using Linhas = std::vector<std::string>;

namespace {

// The caller: owns the cached-update query over the histories and its update statements.
class TF_TesteLista : public TForm {
public:
    VCL_CLASS(TF_TesteLista, TForm)
    explicit TF_TesteLista(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_TesteLista");
        const fwtest::CachedQuery historico =
            fwtest::MakeCachedQuery(this, "Q_Historico", "UpdHistorico", "DS_Historico");
        Q_Historico = historico.Query;
        UpdHistorico = historico.Update;
        DS_Historico = historico.Source;
        Q_Historico->SQL()->Add(
            "SELECT ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO FROM TAVRO_FIS.HISTORICO ORDER BY ID_HISTORICO");
        UpdHistorico->InsertSQL()->Add(
            "insert into TAVRO_FIS.HISTORICO (ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO) values (:ID_HISTORICO, "
            ":CODIGO_HISTORICO, :DESCRICAO)");
        UpdHistorico->ModifySQL()->Add(
            "update TAVRO_FIS.HISTORICO set CODIGO_HISTORICO = :CODIGO_HISTORICO, DESCRICAO = :DESCRICAO where "
            "ID_HISTORICO = :OLD_ID_HISTORICO");
        UpdHistorico->DeleteSQL()->Add("delete from TAVRO_FIS.HISTORICO where ID_HISTORICO = :OLD_ID_HISTORICO");
        Q_Historico->AfterInsert = [this](TDataSet*) {
            auto q = std::make_unique<TQuery>();
            q->SetDatabaseName("Data_Base");
            q->SQL()->Add("SELECT NVL(MAX(ID_HISTORICO),0) + 1 ID FROM TAVRO_FIS.HISTORICO");
            q->Open();
            Q_Historico->FieldByName("ID_HISTORICO")->SetAsInteger(q->FieldByName("ID")->AsInteger());
        };
        Q_Historico->BeforePost = [this](TDataSet*) {
            if (Q_Historico->FieldByName("DESCRICAO")->IsNull()) {
                MessageDlg("Informe a descrição!", mtError, mbOK);
                Abort();
            }
        };
    }
    TQuery* Q_Historico;
    TUpdateSQL* UpdHistorico;
    TDataSource* DS_Historico;
};

// The derived window: two edits and a grid on the caller's data source.
class TF_TesteDetalhe : public TF_DetailGrid2 {
public:
    VCL_CLASS(TF_TesteDetalhe, TF_DetailGrid2)
    explicit TF_TesteDetalhe(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
        SetName("F_TesteDetalhe");
        SetCaption("Histórico");
        auto* lista = static_cast<TF_TesteLista*>(AOwner);
        DBEdit1 = new TDBEdit(this);
        DBEdit1->SetName("DBEdit1");
        DBEdit1->SetParent(this);
        DBEdit1->SetBounds(10, 50, 80, 21);
        DBEdit1->SetDataSource(lista->DS_Historico);
        DBEdit1->SetDataField("CODIGO_HISTORICO");
        DBEdit2 = new TDBEdit(this);
        DBEdit2->SetName("DBEdit2");
        DBEdit2->SetParent(this);
        DBEdit2->SetBounds(100, 50, 300, 21);
        DBEdit2->SetDataSource(lista->DS_Historico);
        DBEdit2->SetDataField("DESCRICAO");
        DBEdit2->OnExit = [this](TObject* Sender) { DBEdit2Exit(Sender); };
        DBGrid1 = new TDBGrid(this);
        DBGrid1->SetName("DBGrid1");
        DBGrid1->SetParent(this);
        DBGrid1->SetBounds(10, 80, 500, 200);
        DBGrid1->SetDataSource(lista->DS_Historico);
        B_Extra = new TSpeedButton(this);  // designed off: view-only mode must leave it off
        B_Extra->SetName("B_Extra");
        B_Extra->SetParent(ToolBar1);
        B_Extra->SetEnabled(false);
    }
    TDBEdit* DBEdit1;
    TDBEdit* DBEdit2;
    TDBGrid* DBGrid1;
    TSpeedButton* B_Extra;
    int mostras = 0;  // runs of the show handler
    Linhas saidas;    // what DBEdit2's exit handler found in its field
    void FormShow(TObject* Sender) override {
        ++mostras;
        FirstTabField = DBEdit1;
        TF_DetailGrid2::FormShow(Sender);
    }
    void DBEdit2Exit(TObject* Sender) {
        EXPECT_EQ(Sender, DBEdit2);
        saidas.push_back(DBEdit2->Field()->AsString());
    }
};

const std::string kJanela = "F_TesteDetalhe";
std::string Em(const std::string& control) { return kJanela + "." + control; }

// Types over whatever the window's edit holds.
void Digita(const std::string& control, const std::string& text) { fwtest::TypeOver(Em(control), text); }

class DetailGrid2Test : public fwtest::TwoSessionsTest {
protected:
    void SetUp() override {
        TwoSessionsTest::SetUp();
        lista.reset(TComponent::Create<TF_TesteLista>(nullptr));
        janela = TComponent::Create<TF_TesteDetalhe>(lista.get());
        lista->Q_Historico->Open();
        q = lista->Q_Historico;
        trace.Statements.clear();  // what the test itself makes the windows send
    }
    void TearDown() override {
        lista.reset();
        TwoSessionsTest::TearDown();
    }
    Linhas Descricoes() {
        Linhas d;
        for (const auto& row :
             bdetest::run(other, "SELECT DESCRICAO FROM TAVRO_FIS.HISTORICO ORDER BY ID_HISTORICO").rows)
            d.push_back(row[0]);
        return d;
    }
    void Direitos(int noInsert, int noUpdate) {
        bdetest::must(host, "UPDATE TAVRO.DIREITO_TELA SET NO_INSERT = :I, NO_UPDATE = :U WHERE USUARIO = 'DEMO'",
                      {{"I", int64_t(noInsert)}, {"U", int64_t(noUpdate)}});
        bdetest::must(host, "COMMIT");
    }
    // The error window as the user meets it: what it shows goes into shown, then it is closed.
    static std::function<void()> FechaErro(std::string& shown) {
        return [&shown] {
            shown = ui::Text("F_Erro.Memo1");
            ui::Click("F_Erro.SpeedButton1");
        };
    }
    // After a failed save: the window still open, its row in edit with text, nothing pending
    // on the host's connection; the user leaves with Esc.
    std::function<void()> AindaEmEdicao(std::string text) {
        return [this, text] {
            EXPECT_TRUE(ui::Visible(kJanela));
            EXPECT_EQ(q->State(), dsEdit);
            EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), text);
            EXPECT_FALSE(bde_has_pending_changes(host));
            ui::Key(VK_ESCAPE);
        };
    }
    static void SemErros(const ScriptedUser& user) {
        EXPECT_EQ(user.Errors(), Linhas{});
        EXPECT_EQ(user.Pending(), 0) << "steps the user did not get to";
    }

    std::unique_ptr<TF_TesteLista> lista;
    TF_TesteDetalhe* janela = nullptr;
    TQuery* q = nullptr;
    const Linhas kAntes{"Pagamento a fornecedores", "Recebimento de clientes", "Variação cambial ativa",
                        "Variação cambial passiva", "Correção cambial de títulos em moeda estrangeira"};
};

}  // namespace

TEST_F(DetailGrid2Test, ClosingARowWithoutChangesAsksNothing) {
    ScriptedUser user;
    user.Then([] {
        EXPECT_EQ(ui::FocusPath(), Em("DBEdit1"));
        ui::Key(VK_ESCAPE);
    });
    janela->AlteraRegistro(q);
    SemErros(user);
    EXPECT_TRUE(ui::Boxes().empty());
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_EQ(janela->mostras, 1);
}

TEST_F(DetailGrid2Test, TheClosePromptKeepsTheRowOnCancelDiscardsItOnNoAndSavesItOnYes) {
    const std::string pergunta = "Dados alterados. Deseja gravar o registro?";
    // Cancel: the window stays open with the row in edit; then No discards the change.
    {
        ScriptedUser user;
        user.Then([] {
                Digita("DBEdit2", "Trocada");
                ui::Key(VK_ESCAPE);
            })
            .Answer(mrCancel, pergunta)
            .Then([&] {
                EXPECT_TRUE(ui::Visible(kJanela));
                EXPECT_EQ(q->State(), dsEdit);
                EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), "Trocada");
                ui::Click(Em("B_Sair"));
            })
            .Answer(mrNo, pergunta);
        janela->AlteraRegistro(q);
        SemErros(user);
        EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), "Pagamento a fornecedores");
        EXPECT_FALSE(q->UpdatesPending());
        EXPECT_EQ(Descricoes(), kAntes);
        EXPECT_FALSE(bde_has_pending_changes(host));
    }
    // Yes saves, applies and commits, also a transaction the host had left open.
    {
        bdetest::must(host, "INSERT INTO TAVRO_FIS.HISTORICO VALUES (90, 900, 'Do hospedeiro')");
        ScriptedUser user;
        user.Then([] {
                Digita("DBEdit2", "Gravada");
                ui::Key(VK_ESCAPE);
            })
            .Answer(mrYes, pergunta);
        janela->AlteraRegistro(q);
        SemErros(user);
        EXPECT_EQ(Other("SELECT DESCRICAO FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO = 1"), "Gravada");
        EXPECT_EQ(Other("SELECT DESCRICAO FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO = 90"), "Do hospedeiro");
        EXPECT_FALSE(bde_has_pending_changes(host));
        EXPECT_FALSE(q->UpdatesPending());
        EXPECT_EQ(q->State(), dsBrowse);
    }
    // A Yes whose save the database refuses (no code) shows the database's error, rolls back
    // and keeps the window open with the row in edit.
    {
        std::string mostrado;
        ScriptedUser user;
        user.Then([] {
                Digita("DBEdit2", "Sem código");
                ui::Key(VK_ESCAPE);
            })
            .Answer(mrYes, pergunta)
            .Then(FechaErro(mostrado))
            .Then(AindaEmEdicao("Sem código"))
            .Answer(mrNo, pergunta);
        janela->NovoRegistro(q);
        SemErros(user);
        EXPECT_NE(mostrado.find("Campo obrigatório não informado"), std::string::npos) << mostrado;
        EXPECT_EQ(Other("SELECT COUNT(*) FROM TAVRO_FIS.HISTORICO"), "6");
        EXPECT_FALSE(bde_has_pending_changes(host));
        EXPECT_FALSE(q->UpdatesPending());
        EXPECT_EQ(q->RecordCount(), 5);
    }
}

namespace {
// A save that fails after its update statement has run: the commit step refuses.
void CommitRecusado(bool) { throw Exception("Fechamento do mês em andamento"); }
}  // namespace

TEST_F(DetailGrid2Test, ASaveThatFailsAfterItWroteRollsBackAndKeepsTheRowInEdit) {
    janela->OnCommit = CommitRecusado;
    std::string mostrado;
    ScriptedUser user;
    user.Then([] {
            Digita("DBEdit2", "Escrita e desfeita");
            ui::Key('S', WS_CTRL);
        })
        .Then(FechaErro(mostrado))
        .Then(AindaEmEdicao("Escrita e desfeita"))
        .Answer(mrNo, "Dados alterados. Deseja gravar o registro?");
    janela->AlteraRegistro(q);
    SemErros(user);
    EXPECT_NE(mostrado.find("Fechamento do mês em andamento"), std::string::npos) << mostrado;
    EXPECT_EQ(trace.Containing("update TAVRO_FIS.HISTORICO").size(), 1u) << "the save wrote before it failed";
    EXPECT_EQ(Descricoes(), kAntes);
    EXPECT_FALSE(bde_has_pending_changes(host));
}

// The other user holds a change of their own and commits it a second into the save's wait: the
// save goes through.
TEST_F(DetailGrid2Test, ASaveWaitsForTheOtherUsersChangeAndGoesThroughWhenTheyCommitASecondIn) {
    bdetest::must(other, "UPDATE TAVRO_FIS.HISTORICO SET DESCRICAO = 'Do outro usuário' WHERE ID_HISTORICO = 2");
    std::thread outro;
    ScriptedUser user;
    user.Then([&] {
        Digita("DBEdit2", "Depois do outro");
        outro = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            EXPECT_EQ(bde_commit(other), BDE_OK);
        });
        ui::Key('S', WS_CTRL);
    });
    janela->AlteraRegistro(q);
    if (outro.joinable()) outro.join();
    SemErros(user);
    EXPECT_TRUE(ui::Boxes().empty());
    EXPECT_EQ(Other("SELECT DESCRICAO FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO = 1"), "Depois do outro");
    EXPECT_EQ(Other("SELECT DESCRICAO FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO = 2"), "Do outro usuário");
    EXPECT_FALSE(bde_has_pending_changes(host));
}

TEST_F(DetailGrid2Test, SavingFromTheFocusedEditRunsItsExitCheckOnceAndARefusedPostStaysInEdit) {
    ScriptedUser user;
    user.Then([&] {
            Digita("DBEdit2", "");
            ui::Key('S', WS_CTRL);  // the before-post check refuses the empty description
        })
        .Answer(mrOk, "Informe a descrição!")
        .Then([&] {
            EXPECT_EQ(janela->saidas, Linhas{""});
            EXPECT_EQ(ui::FocusPath(), Em("DBEdit2"));
            EXPECT_EQ(q->State(), dsEdit);
            EXPECT_FALSE(bde_has_pending_changes(host));
            ui::Type("Pela tecla");
            ui::Key('S', WS_CTRL);
        });
    janela->AlteraRegistro(q);
    SemErros(user);
    EXPECT_EQ(janela->saidas, (Linhas{"", "Pela tecla"}));
    EXPECT_EQ(Other("SELECT DESCRICAO FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO = 1"), "Pela tecla");
    EXPECT_EQ(trace.Containing("update TAVRO_FIS.HISTORICO").size(), 1u);
}

// An edit without an exit check of its own: the save writes what was typed in it, and the edit
// stays without one.
TEST_F(DetailGrid2Test, SavingFromAFocusedEditWithoutAnExitCheckWritesItsText) {
    ScriptedUser user;
    user.Then([&] {
        Digita("DBEdit1", "777");
        ui::Key('S', WS_CTRL);
    });
    janela->AlteraRegistro(q);
    SemErros(user);
    EXPECT_EQ(Other("SELECT CODIGO_HISTORICO FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO = 1"), "777");
    EXPECT_FALSE(janela->DBEdit1->OnExit);
}

TEST_F(DetailGrid2Test, DeletionAsksAndARefusedOneLeavesTheRowAsBefore) {
    const std::string pergunta = "Deseja excluir registro?";
    {
        ScriptedUser user;
        user.Answer(mrNo, pergunta);
        janela->ExcluiRegistro(q);
        SemErros(user);
        EXPECT_TRUE(trace.Containing("delete").empty());
        EXPECT_EQ(q->RecordCount(), 5);
    }
    // Another user deleted the row meanwhile: the delete statement finds nothing to delete.
    bdetest::must(other, "DELETE FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO = 1");
    bdetest::must(other, "COMMIT");
    {
        ScriptedUser user;
        user.Answer(mrYes, pergunta);
        EXPECT_THROW(janela->ExcluiRegistro(q), EDatabaseError);
        SemErros(user);
        EXPECT_EQ(q->RecordCount(), 5);
        ASSERT_TRUE(q->Locate("ID_HISTORICO", Variant(1)));
        EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), "Pagamento a fornecedores");
        EXPECT_FALSE(q->UpdatesPending());
        EXPECT_FALSE(bde_has_pending_changes(host));
    }
    ASSERT_TRUE(q->Locate("ID_HISTORICO", Variant(2)));
    {
        ScriptedUser user;
        user.Answer(mrYes, pergunta);
        janela->ExcluiRegistro(q);
        SemErros(user);
        EXPECT_EQ(q->RecordCount(), 4);
        EXPECT_FALSE(q->UpdatesPending());
        EXPECT_EQ(Other("SELECT COUNT(*) FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO = 2"), "0");
        EXPECT_FALSE(bde_has_pending_changes(host));
    }
}

TEST_F(DetailGrid2Test, ViewOnlyModeTurnsTheCommandsOffWritesNothingAndTheNextNewRowGivesTheStatesBack) {
    Direitos(0, 1);
    for (int vez = 0; vez < 2; ++vez) {
        ScriptedUser user;
        user.Then([&] {
            for (const char* off : {"B_Novo", "B_Grava", "B_Extra"}) EXPECT_FALSE(ui::Enabled(Em(off))) << off;
            EXPECT_TRUE(ui::Enabled(Em("B_Sair")));
            for (TMenuItem* item :
                 {janela->Novo1, janela->Grava1, janela->Adiciona1, janela->Modifica1, janela->Exclui1})
                EXPECT_FALSE(item->Enabled) << item->Name();
            EXPECT_TRUE(janela->Sair1->Enabled);
            EXPECT_TRUE(janela->DBGrid1->ReadOnly());
            Digita("DBEdit2", "Não deve ficar");
            ui::Key('S', WS_CTRL);
            ui::Key(VK_INSERT);
            EXPECT_TRUE(ui::Visible(kJanela));
            EXPECT_EQ(q->RecordCount(), 5);
            ui::Key(VK_ESCAPE);
        });
        janela->AlteraRegistro(q);
        SemErros(user);
        EXPECT_TRUE(ui::Boxes().empty()) << "view-only mode asks nothing";
        EXPECT_EQ(q->FieldByName("DESCRICAO")->AsString(), "Pagamento a fornecedores");
        EXPECT_FALSE(q->UpdatesPending());
    }
    EXPECT_TRUE(trace.Containing("update TAVRO_FIS.HISTORICO").empty());
    EXPECT_EQ(Descricoes(), kAntes);
    EXPECT_EQ(janela->mostras, 2);

    // The next new row gives back what the window had before the first view-only use.
    Direitos(0, 0);
    ScriptedUser user;
    user.Then([&] {
        for (const char* on : {"B_Novo", "B_Grava", "B_Sair"}) EXPECT_TRUE(ui::Enabled(Em(on))) << on;
        EXPECT_FALSE(ui::Enabled(Em("B_Extra")));
        for (TMenuItem* item : {janela->Novo1, janela->Grava1, janela->Adiciona1, janela->Modifica1, janela->Exclui1})
            EXPECT_TRUE(item->Enabled) << item->Name();
        EXPECT_FALSE(janela->DBGrid1->ReadOnly());
        ui::Click(Em("B_Sair"));
    });
    user.Answer(mrNo);
    janela->NovoRegistro(q);
    SemErros(user);
    EXPECT_EQ(janela->mostras, 3) << "the show handler came back";
}

TEST_F(DetailGrid2Test, WithoutTheUpdateRightANewRowClosesWithoutThePromptAndWritesNothing) {
    Direitos(0, 1);
    ScriptedUser user;
    user.Then([] {
        ui::Type("701");
        ui::Key(VK_TAB);
        ui::Type("Não perguntada");
        ui::Key(VK_ESCAPE);
    });
    janela->NovoRegistro(q);
    SemErros(user);
    EXPECT_TRUE(ui::Boxes().empty());
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_EQ(q->RecordCount(), 5);
    EXPECT_EQ(Descricoes(), kAntes);
    EXPECT_TRUE(trace.Containing("insert into TAVRO_FIS.HISTORICO").empty());
}

TEST_F(DetailGrid2Test, ViewOnlyModeOnMoreControlsThanTheSavedStatesHoldGivesEveryOneBack) {
    std::vector<TSpeedButton*> botoes;
    for (int i = 0; i < 600; ++i) {
        auto* b = new TSpeedButton(janela);
        b->SetName("B_" + std::to_string(i));
        b->SetParent(janela);
        b->SetEnabled(i % 3 != 0);
        botoes.push_back(b);
    }
    Direitos(0, 1);
    {
        ScriptedUser user;
        user.Then([&] {
            for (TSpeedButton* b : botoes) EXPECT_FALSE(b->Enabled()) << b->Name();
            ui::Key(VK_ESCAPE);
        });
        janela->AlteraRegistro(q);
        SemErros(user);
    }
    Direitos(0, 0);
    ScriptedUser user;
    user.Then([&] {
            for (int i = 0; i < 600; ++i) EXPECT_EQ(botoes[i]->Enabled(), i % 3 != 0) << i;
            EXPECT_TRUE(ui::Enabled(Em("B_Grava")));
            ui::Key(VK_ESCAPE);
        })
        .Answer(mrNo);
    janela->NovoRegistro(q);
    SemErros(user);
}

TEST_F(DetailGrid2Test, WithoutTheInsertRightTheNewCommandsAreOffInEveryMode) {
    Direitos(1, 0);
    ScriptedUser user;
    auto confere = [&] {
        EXPECT_FALSE(ui::Enabled(Em("B_Novo")));
        EXPECT_FALSE(janela->Novo1->Enabled);
        EXPECT_TRUE(ui::Enabled(Em("B_Grava")));
        ui::Key(VK_ESCAPE);
    };
    user.Then(confere).Answer(mrNo).Then(confere);
    janela->NovoRegistro(q);
    janela->AlteraRegistro(q);
    SemErros(user);
}

TEST_F(DetailGrid2Test, TheNewButtonSavesTheRowAndStartsTheNextOne) {
    ScriptedUser user;
    user.Then([] {
            ui::Type("601");
            ui::Key(VK_RETURN);  // Enter moves on to the description
            EXPECT_EQ(ui::FocusPath(), Em("DBEdit2"));
            ui::Type("Primeira nova");
            ui::Click(Em("B_Novo"));
        })
        .Then([&] {
            EXPECT_EQ(q->State(), dsInsert);
            EXPECT_EQ(janela->mostras, 2);
            EXPECT_EQ(ui::FocusPath(), Em("DBEdit1"));
            EXPECT_EQ(Other("SELECT DESCRICAO FROM TAVRO_FIS.HISTORICO WHERE CODIGO_HISTORICO = 601"), "Primeira nova");
            ui::Type("602");
            ui::Key(VK_TAB);
            ui::Type("Segunda nova");
            ui::Click(Em("B_Grava"));
        });
    janela->NovoRegistro(q);
    SemErros(user);
    EXPECT_EQ(Other("SELECT COUNT(*) FROM TAVRO_FIS.HISTORICO WHERE CODIGO_HISTORICO IN (601, 602)"), "2");
    EXPECT_EQ(q->State(), dsBrowse);
    EXPECT_FALSE(q->UpdatesPending());
    EXPECT_FALSE(bde_has_pending_changes(host));
}

TEST_F(DetailGrid2Test, EnterInTheLastColumnOfAGridSelectsTheFirst) {
    ScriptedUser user;
    user.Then([] {
        ui::GridCellClick(Em("DBGrid1"), 0, 1);
        ui::Key(VK_RETURN);
        EXPECT_EQ(ui::Col(Em("DBGrid1")), 2);
        ui::Key(VK_RETURN);
        EXPECT_EQ(ui::Col(Em("DBGrid1")), 0);
        EXPECT_EQ(ui::FocusPath(), Em("DBGrid1"));
        ui::Key(VK_ESCAPE);
    });
    janela->AlteraRegistro(q);
    SemErros(user);
}

TEST_F(DetailGrid2Test, FourMenuCaptionsFollowTheActiveLanguage) {
    const struct {
        int idioma;
        Linhas legendas;  // Novo1, Sair1, Adiciona1, Exclui1, then Grava1 and Modifica1
    } casos[] = {
        {2, {"&Nuevo", "&Salir", "&Añade", "&Borra", "&Grava", "&Modifica"}},
        {3, {"&New", "E&xit", "&Adds", "&Delete", "&Grava", "&Modifica"}},
        {1, {"&Novo", "&Sair", "&Adiciona", "&Exclui", "&Grava", "&Modifica"}},
    };
    for (const auto& c : casos) {
        DataModule_Library->siLangDispatcher_Main->SetActiveLanguage(c.idioma);
        Linhas vistas;
        for (TMenuItem* item :
             {janela->Novo1, janela->Sair1, janela->Adiciona1, janela->Exclui1, janela->Grava1, janela->Modifica1})
            vistas.push_back(item->Caption);
        EXPECT_EQ(vistas, c.legendas) << c.idioma;
    }
}
