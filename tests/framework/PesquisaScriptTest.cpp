/*
** The search windows that no entry function opens by itself, driven by a tavro-host script in
** this process: a small test window's buttons call them as a routine would, and the script
** searches accented names in both case options and paints the multi-select window's buttons.
*/
#include <gtest/gtest.h>

#include <memory>

#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "HostDatabase.h"
#include "HostTestSupport.h"
#include "PesquisaFixture.h"
#include "vcl/StdCtrls.h"

namespace {

class PesquisaScriptTest : public fwtest::PesquisaTest {
protected:
    void SetUp() override {
        PesquisaTest::SetUp();
        database =
            std::make_unique<host::HostDatabase>(dir.path() + "/tavro.db", "DEMO", dir.path() + "/tavro.settings");
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_T");
        Botao("B_Global", [this] {
            F_PesquisaGlobal->Query->SQL()->SetText(
                "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ WHERE UPPER(NOME) LIKE :WordSearch");
            F_PesquisaGlobal->ResultField = 2;
            F_PesquisaGlobal->WordSearch = true;
            Guarda(F_PesquisaGlobal->Open());
        });
        Botao("B_Global5", [this] { Guarda(F_PesquisaGlobal5->Open(kParceiros, 2, 2, 3, pgWordSearch, "")); });
        Botao("B_Report", [this] {
            F_PesquisaGlobal5Report->parametrosPesquisa.Sql = sqlReport;
            F_PesquisaGlobal5Report->parametrosPesquisa.utilizaMultiplasSelecao = multipla;
            F_PesquisaGlobal5Report->parametrosPesquisa.ResultField = 2;
            const std::unique_ptr<TStringList> lista = F_PesquisaGlobal5Report->Open();
            resultados.push_back(lista && lista->Count() == 1 ? (*lista)[0] : "<nenhum>");
        });
        form->Show();
    }
    void TearDown() override {
        delete form;
        database.reset();
        PesquisaTest::TearDown();
    }
    void Botao(const char* nome, std::function<void()> clique) {
        auto* b = new TButton(form);
        b->SetName(nome);
        b->SetParent(form);
        b->OnClick = [clique](TObject*) { clique(); };
    }
    void Guarda(const Variant& v) { resultados.push_back(v.IsNull() ? "<Null>" : v.AsString()); }
    int Run(const std::string& script) { return hosttest::RunScript(*database, script, out); }

    fwtest::TempDir dir;
    std::unique_ptr<host::HostDatabase> database;
    TForm* form = nullptr;
    std::vector<std::string> resultados;
    std::string out;
    std::string sqlReport = "SELECT CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ";
    bool multipla = false;
};

}  // namespace

TEST_F(PesquisaScriptTest, AccentedTextTypedInEitherCaseFindsTheNameInEverySearchWindow) {
    // Two rows to find, so that no window accepts a single one at once.
    bdetest::must(host, "INSERT INTO TAVRO_FIN.PARCEIRO_PESQ VALUES (7, 'Ação Sul', 'Joinville', 1)");
    // The caller-driven window puts the text in upper case for its caller's UPPER(NOME).
    std::string script;
    for (const char* texto : {"ação", "AÇÃO", "aÇão"})
        script += std::string("click F_T.B_Global\ntype ") + texto +
                  "\nkey Enter\nexpect cell F_PesquisaGlobal.DBGrid1 0 1 Ação Ltda\n"
                  "expect cell F_PesquisaGlobal.DBGrid1 1 1 Ação Sul\nkey Enter\n";
    const struct {
        const char* botao;
        const char* janela;
        const char* grade;
    } janelas[] = {{"B_Global5", "F_PesquisaGlobal5", "DBGrid1"}, {"B_Report", "F_PesquisaGlobal5Report", "cxGrid1"}};
    for (const auto& j : janelas) {
        const std::string w = j.janela, g = w + "." + j.grade;
        script += std::string("click F_T.") + j.botao + "\n";
        for (const char* caso : {"RadioMaiuscula", "RadioMinuscula"}) {
            for (const char* texto : {"ação", "AÇÃO"}) {
                script += "click " + w + "." + caso + "\nclick " + w + ".Word_Search\nkey Ctrl+A\ntype " + texto +
                          "\nkey Enter\nexpect cell " + g + " 0 1 Ação Ltda\nexpect cell " + g + " 1 1 Ação Sul\n";
            }
        }
        script += "click " + w + ".B_Cancela\n";
    }
    ASSERT_EQ(Run(script), 0) << out << (erros.empty() ? "" : erros[0]);
    EXPECT_EQ(resultados, (std::vector<std::string>{"Ação Ltda", "Ação Ltda", "Ação Ltda", "<Null>", "<nenhum>"}))
        << out;
    EXPECT_EQ(erros, std::vector<std::string>{});
}

TEST_F(PesquisaScriptTest, TheMarkButtonsOfTheMultiSelectWindowPaintTheirPictures) {
    sqlReport = "SELECT 0 SEL, CODIGO, NOME FROM TAVRO_FIN.PARCEIRO_PESQ";
    multipla = true;
    const std::string w = "F_PesquisaGlobal5Report.";
    ASSERT_EQ(Run("click F_T.B_Report\n"
                  "painted " +
                  w + "b_SelecionarTodos\npainted " + w + "b_DesmarcarTodos\npainted " + w +
                  "b_InverterSelecao\nkey Esc\n"),
              0)
        << out;
    const hosttest::Transcript t(out);
    for (const char* b : {"b_SelecionarTodos", "b_DesmarcarTodos", "b_InverterSelecao"})
        EXPECT_NE(t.Answer("painted " + w + b).find("image (5,5)-(21,21) \"bitmap 16x16 24 bpp\"\n"), std::string::npos)
            << out;
}
