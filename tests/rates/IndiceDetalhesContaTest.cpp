/*
** The currency account window, as a user works it on the currency detail window's account
** query over TAVRO_FIN.INDICE_CONTA_CONTABIL, with that window's new-row defaults and its
** before-post resolution of the typed account numbers. The six searches, the lookups and exit
** checks, the quotation days, the defaults of a new row and a change of company are tried on a
** demo database in a file; what was committed is read from a second session on it.
*/
#include <gtest/gtest.h>

#include <memory>

#include "C_PesquisaGlobal2.h"
#include "FrameworkFixture.h"
#include "U_Datamodule_Library.h"
#include "U_Detalhe_Indice_Mascara.h"
#include "U_Indice_Detalhes_Conta.h"
#include "U_Indice_Detalhes_Novo.h"
#include "U_Library.h"
#include "bdetest.h"
#include "rtl/Exceptions.h"
#include "vcl/Dialogs.h"
#include "ws/Automation.h"

using Linhas = std::vector<std::string>;

namespace {

// The caller: the currencies, and the currency detail window on them, whose account query,
// new-row defaults and before-post check the account window works on.
class TF_TesteMoeda : public TForm {
public:
    VCL_CLASS(TF_TesteMoeda, TForm)
    explicit TF_TesteMoeda(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_TesteMoeda");
        Q_Indice = new TQuery(this);
        Q_Indice->SetName("Q_Indice");
        Q_Indice->SetDatabaseName("Data_Base");
        Q_Indice->SQL()->Add("SELECT CODIGO_INDICE, DESCRICAO FROM TAVRO_FIN.INDICE ORDER BY CODIGO_INDICE");
        detalhe = TComponent::Create<TF_Indice_Detalhe_Novo>(this);
        detalhe->MainTable = Q_Indice;
    }
    void Abre(double indice) {
        Q_Indice->Open();
        ASSERT_TRUE(Q_Indice->Locate("CODIGO_INDICE", Variant(indice)));
        TQuery* contas = detalhe->Q_IndiceConta;
        contas->Close();
        contas->ParamByName("CODIGO_INDICE")->SetAsFloat(indice);
        contas->Open();
    }
    TQuery* Q_Indice;
    TF_Indice_Detalhe_Novo* detalhe;
};

const std::string kJanela = "F_Indice_Detalhes_Conta";
std::string Em(const std::string& control) { return kJanela + "." + control; }
const char* const kGrade = "F_PesquisaGlobal2.DBGrid1";

// The name of the focused control.
std::string Foco() {
    const std::string path = ui::FocusPath();
    return path.substr(path.rfind('.') + 1);
}

// Types over whatever the edit holds.
void Digita(const std::string& control, const std::string& text) {
    ui::Click(Em(control));
    ui::Key('A', WS_CTRL);
    ui::Key(VK_DELETE);
    ui::Type(text);
}

// In the search window: accepts the row whose column holds exactly that text.
void EscolheLinha(int coluna, const std::string& texto) {
    const int linhas = ui::RowCount(kGrade);
    for (int r = 0; r < linhas; ++r) {
        if (ui::Cell(kGrade, r, coluna) == texto) {
            ui::GridCellClick(kGrade, r, 0);
            ui::Key(VK_RETURN);
            return;
        }
    }
    ADD_FAILURE() << "no row '" << texto << "' in the search";
    ui::Key(VK_ESCAPE);
}

class IndiceDetalhesContaTest : public fwtest::TwoSessionsTest {
protected:
    void SetUp() override {
        TwoSessionsTest::SetUp();
        moeda.reset(TComponent::Create<TF_TesteMoeda>(nullptr));
        q = moeda->detalhe->Q_IndiceConta;
        trace.Statements.clear();  // what the test itself makes the windows send
    }
    void TearDown() override {
        moeda.reset();
        ws_process_messages();
        EXPECT_EQ(F_Indice_Detalhes_Conta, nullptr);
        EXPECT_EQ(F_Detalhe_Indice_Mascara, nullptr);
        TwoSessionsTest::TearDown();
    }
    bdetest::Rows Linha(const std::string& where) {
        return bdetest::run(
                   other, "SELECT CODIGO_INDICE, CODIGO_EMPRESA, CONTA_VAR_MONETARIA_POSITIVA, "
                          "CONTA_VAR_MONETARIA_NEGATIVA, CONTA_VAR_ADIANTA_POSITIVA, CONTA_VAR_ADIANTA_NEGATIVA, "
                          "ID_HISTORICO_CONTABIL, VARIACAO_CAMBIAL, DIAS_COTACAO FROM TAVRO_FIN.INDICE_CONTA_CONTABIL "
                          "WHERE " +
                              where)
            .rows;
    }
    static void SemErros(const ScriptedUser& user) {
        EXPECT_EQ(user.Errors(), Linhas{});
        EXPECT_EQ(user.Pending(), 0) << "steps the user did not get to";
    }
    // The row of the currency and company in the account query.
    void VaiPara(double indice, double empresa) {
        moeda->Abre(indice);
        ASSERT_TRUE(q->Locate("CODIGO_EMPRESA", Variant(empresa)));
    }

    std::unique_ptr<TF_TesteMoeda> moeda;
    TQuery* q = nullptr;
};

}  // namespace

TEST_F(IndiceDetalhesContaTest, EachOfTheSixSearchesFillsItsFieldAndItsDescription) {
    const struct {
        const char* edit;
        int coluna;             // the search column whose text picks the row
        const char* escolhida;  // that text
        const char* campo;
        const char* valor;
        const char* descricao;  // the bold label beside the edit
        const char* mostrada;
    } casos[] = {
        {"DBEdit3", 1, "Comércio Exterior Açaí S.A.", "CODIGO_EMPRESA", "6", "DBText3", "Comércio Exterior Açaí S.A."},
        {"DBEdit3", 1, "Tavro Indústria e Comércio S.A.", "CODIGO_EMPRESA", "1", "DBText3",
         "Tavro Indústria e Comércio S.A."},
        {"DBEdit1", 0, "310101", "NR_CONTA_VPOSITIVA", "310101", "DBText1", "Variação Cambial Ativa"},
        {"DBEdit2", 0, "320101", "NR_CONTA_VNEGATIVA", "320101", "DBText2", "Variação Cambial Passiva"},
        {"edtContaAdiantaPositiva", 0, "310102", "NR_CONTA_APOSITIVA", "310102", "txtDescContaAPositiva",
         "Variação Cambial Ativa de Adiantamentos"},
        {"edtContaAdiantaNegativa", 0, "320102", "NR_CONTA_ANEGATIVA", "320102", "txtDescContaANegativa",
         "Variação Cambial Passiva de Adiantamentos"},
        {"DBEdit4", 0, "510", "CODIGO_HISTORICO", "510", "DBText4", "Correção cambial de títulos em moeda estrangeira"},
    };
    Linhas empresas, contas;
    moeda->Abre(4);
    ScriptedUser user;
    for (const auto& c : casos) {
        user.Then([&] {
                ui::Click(Em(c.edit));
                ui::Key(VK_F3);
            })
            .Then([&] {
                if (std::string(c.edit) == "DBEdit3" && empresas.empty())
                    for (int r = 0; r < ui::RowCount(kGrade); ++r) empresas.push_back(ui::Cell(kGrade, r, 1));
                if (std::string(c.edit) == "DBEdit1")
                    for (int r = 0; r < ui::RowCount(kGrade); ++r) contas.push_back(ui::Cell(kGrade, r, 0));
                EscolheLinha(c.coluna, c.escolhida);
            })
            .Then([&] {
                EXPECT_EQ(q->FieldByName(c.campo)->AsString(), c.valor) << c.edit;
                EXPECT_EQ(ui::Text(Em(c.descricao)), c.mostrada) << c.edit;
                EXPECT_EQ(Foco(), c.edit);
            });
    }
    user.Then([] { ui::Click(Em("B_Grava")); });
    F_Indice_Detalhes_Conta->NovoRegistro(q);
    SemErros(user);
    EXPECT_TRUE(ui::Boxes().empty());
    // Companies that are nobody's branch, by name; the last-level active accounts of the
    // row's company, by classification.
    EXPECT_EQ(empresas, (Linhas{"Ação Ltda", "Comércio Exterior Açaí S.A.", "Tavro Indústria e Comércio S.A."}));
    EXPECT_EQ(contas, (Linhas{"110101", "110102", "110201", "110202", "110301", "210101", "210102", "210201", "310101",
                              "310102", "320101", "320102"}));
    EXPECT_GE(trace.Containing("AND CODIGO_EMPRESA = 1 ORDER BY CLASSIFICACAO ").size(), 4u);
    EXPECT_EQ(Linha("CODIGO_INDICE = 4"), (bdetest::Rows{{"4", "1", "133", "137", "134", "138", "5", "F", "0"}}));
    EXPECT_FALSE(bde_has_pending_changes(host));
}

TEST_F(IndiceDetalhesContaTest, WithoutACompanyTheAccountSearchAsksForItFirstAndACancelledSearchChangesNothing) {
    moeda->Abre(4);
    ScriptedUser user;
    user.Then([] {
            ui::Click(Em("DBEdit1"));
            ui::Key(VK_F3);
        })
        .Answer(mrOk, "Informe a Empresa antes de pesquisar a conta !")
        .Then([&] {
            EXPECT_EQ(Foco(), "DBEdit3");
            EXPECT_TRUE(trace.Containing("SELECT * FROM (").empty()) << "no search opened";
            ui::Key(VK_F3);
        })
        .Then([] { ui::Key(VK_ESCAPE); })  // the company search, cancelled
        .Then([&] {
            EXPECT_TRUE(q->FieldByName("CODIGO_EMPRESA")->IsNull());
            EXPECT_EQ(ui::Text(Em("DBText3")), "");
            ui::Key(VK_ESCAPE);
        })
        .Answer(mrNo);
    F_Indice_Detalhes_Conta->NovoRegistro(q);
    SemErros(user);
    EXPECT_EQ(trace.Containing("SELECT * FROM (").size(), 1u);
}

TEST_F(IndiceDetalhesContaTest, LeavingAnAccountShowsItsDescriptionOrWarnsAndTheSaveRefusesANumberTheCompanyLacks) {
    const struct {
        const char* numero;
        const char* descricao;
        const char* aviso;  // "" for none
    } casos[] = {
        {"999999", "", ""},
        {"110302", "Adiantamentos a Fornecedores (encerrada)", "A conta informada não está ativa !"},
        {"1101", "DISPONIBILIDADES", "A conta informada não é do último nível !"},
        {"110101", "Caixa", ""},
    };
    VaiPara(2, 1);
    ScriptedUser user;
    for (const auto& c : casos) {
        user.Then([&] {
            Digita("DBEdit1", c.numero);
            ui::Key(VK_TAB);
        });
        if (*c.aviso) user.Answer(mrOk, c.aviso);
        user.Then([&] {
            EXPECT_EQ(ui::Text(Em("DBText1")), c.descricao) << c.numero;
            EXPECT_EQ(Foco(), *c.aviso ? "DBEdit1" : "DBEdit2") << c.numero;
            EXPECT_EQ(q->FieldByName("NR_CONTA_VPOSITIVA")->AsString(), c.numero);
        });
    }
    // A number that the company lacks: no word when it is left, the save refuses it.
    user.Then([] {
            Digita("DBEdit2", "999999");
            ui::Key(VK_TAB);
            ui::Click(Em("B_Grava"));
        })
        .Answer(mrOk, "Conta Variação Monetária Negativa inválida !")
        .Then([&] {
            EXPECT_EQ(Foco(), "DBEdit2");
            EXPECT_EQ(q->State(), dsEdit);
            EXPECT_FALSE(bde_has_pending_changes(host));
            ui::Key(VK_ESCAPE);
        })
        .Answer(mrNo, "Dados alterados. Deseja gravar o registro?");
    F_Indice_Detalhes_Conta->AlteraRegistro(q);
    SemErros(user);
    EXPECT_EQ(ui::Boxes().size(), 4u);
    EXPECT_EQ(Linha("CODIGO_INDICE = 2 AND CODIGO_EMPRESA = 1"),
              (bdetest::Rows{{"2", "1", "133", "137", "134", "138", "5", "F", "0"}}));
}

TEST_F(IndiceDetalhesContaTest, ANewRowStartsFromInvoicingAndDPlus0AndTheDayBoxOffersDMinus3ToDPlus3) {
    moeda->Abre(4);
    ScriptedUser user;
    user.Then([&] {
        EXPECT_EQ(q->FieldByName("VARIACAO_CAMBIAL")->AsString(), "F");
        EXPECT_EQ(ui::ItemIndex(Em("rgbVariacaoCambial")), 0);
        EXPECT_EQ(ui::Items(Em("rgbVariacaoCambial")),
                  (Linhas{"A partir do Faturamento", "A partir do Embarque do Container"}));
        EXPECT_EQ(ui::Text(Em("cbxDiasCotacao")), "D+0");
        EXPECT_EQ(ui::Items(Em("cbxDiasCotacao")), (Linhas{"D-3", "D-2", "D-1", "D+0", "D+1", "D+2", "D+3"}));
        const struct {
            const char* item;
            const char* guardado;
        } escolhas[] = {{"D+3", "3"}, {"D-3", "-3"}, {"D+0", "0"}, {"D+3", "3"}};
        for (const auto& e : escolhas) {
            ui::ChooseText(Em("cbxDiasCotacao"), e.item);
            EXPECT_EQ(q->FieldByName("DIAS_COTACAO")->AsString(), e.guardado) << e.item;
        }
        // Typing picks by the shown text; a letter that fits nothing is refused.
        ui::Type("d-1");
        EXPECT_EQ(q->FieldByName("DIAS_COTACAO")->AsString(), "-1");
        ui::Type("x");
        EXPECT_EQ(ui::Text(Em("cbxDiasCotacao")), "D-1");
        ui::Type("D+2");
        EXPECT_EQ(ui::Text(Em("cbxDiasCotacao")), "D+2");
        ui::Choose(Em("rgbVariacaoCambial"), 1);
        EXPECT_EQ(q->FieldByName("VARIACAO_CAMBIAL")->AsString(), "E");
        Digita("DBEdit3", "6");
        ui::Click(Em("B_Grava"));
    });
    F_Indice_Detalhes_Conta->NovoRegistro(q);
    SemErros(user);
    EXPECT_EQ(Linha("CODIGO_INDICE = 4"),
              (bdetest::Rows{{"4", "6", "<null>", "<null>", "<null>", "<null>", "<null>", "E", "2"}}));
}

TEST_F(IndiceDetalhesContaTest, AChangedCompanyIsCheckedAgainstTheAccountsOnlyWhenTheRowIsSaved) {
    VaiPara(3, 1);  // the euro has no row for company 3 yet
    ScriptedUser user;
    user.Then([&] {
            Digita("DBEdit3", "4");  // a company without a chart of accounts
            ui::Key(VK_TAB);
            EXPECT_EQ(ui::Text(Em("DBText3")), "Tavro Filial São Paulo");
            EXPECT_EQ(ui::Text(Em("DBText1")), "Variação Cambial Ativa") << "not checked again";
            ui::Click(Em("B_Grava"));
        })
        .Answer(mrOk, "Conta Variação Monetária Positiva inválida !")
        .Then([] {
            Digita("DBEdit3", "3");  // the same chart, its own ids
            ui::Key('S', WS_CTRL);
        });
    F_Indice_Detalhes_Conta->AlteraRegistro(q);
    SemErros(user);
    EXPECT_EQ(ui::Boxes().size(), 1u);
    EXPECT_EQ(Linha("CODIGO_INDICE = 3 AND CODIGO_EMPRESA = 3"),
              (bdetest::Rows{{"3", "3", "333", "337", "334", "338", "5", "E", "-1"}}));
    EXPECT_FALSE(bde_has_pending_changes(host));
}
