/*
** The currency routine end to end: tavro-host loads the built libratesplug.so, a scenario
** script opens the currency list through ex_indice and acts as the user in it, and a second
** session of the database shows what was committed. The script also searches accented names in
** the account window, paints the grids and the picture buttons, types into the mask picker's
** custom row and saves the currency listing as a PDF file, read back with the PDF tools.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CurrencyScriptFixture.h"
#include "pdftest.h"

namespace {

class CurrencyScript : public hosttest::CurrencyScriptFixture {};

// The currency Dólar Americano opened from the list, and its account window.
constexpr const char* kJanelaDeContas = "open ratesplug modal\n"
                                        "dblclickcell F_Indice_Novo.DBGrid1 1 0\n"
                                        "click F_Indice_Detalhe_Novo.b_adiciona\n"
                                        "expect window F_Indice_Detalhes_Conta\n";
// Leaves the account window, the currency and the list without saving.
constexpr const char* kSaiSemGravar = "close F_Indice_Detalhes_Conta\n"
                                      "answer No\n"
                                      "click F_Indice_Detalhe_Novo.B_Sair\n"
                                      "click F_Indice_Novo.B_Sair\n"
                                      "expect no window F_Indice_Novo\n";

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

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

TEST_F(CurrencyScript, AccentedTextFindsTheCompanyInTheAccountWindowsSearchInEitherCaseOption) {
    std::string script = std::string(kJanelaDeContas) + "click F_Indice_Detalhes_Conta.DBEdit3\n"
                                                        "key F3\n"
                                                        "choosetext F_PesquisaGlobal2.ComboBox1 Razão Social\n"
                                                        "choosetext F_PesquisaGlobal2.ComboBox2 Contendo\n";
    // Typed in the other case than the mode's, the accented letters still match.
    const struct {
        const char* caso;
        const char* texto;
        const char* nome;
    } casos[] = {{"RadioMaiuscula", "ação", "Ação Ltda"},
                 {"RadioMaiuscula", "AÇÃO", "Ação Ltda"},
                 {"RadioMinuscula", "AÇÃO", "Ação Ltda"},
                 {"RadioMinuscula", "ação", "Ação Ltda"},
                 {"RadioMaiuscula", "açaí", "Comércio Exterior Açaí S.A."},
                 {"RadioMinuscula", "AçAÍ", "Comércio Exterior Açaí S.A."}};
    for (const auto& c : casos)
        script += std::string("click F_PesquisaGlobal2.") + c.caso +
                  "\nclick F_PesquisaGlobal2.Word_Search\nkey Ctrl+A\ntype " + c.texto +
                  "\nkey Enter\nexpect cell F_PesquisaGlobal2.DBGrid1 0 1 " + c.nome + "\n";
    script += std::string("key Esc\n") + kSaiSemGravar;
    const hosttest::Output o = Host(script);
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(hosttest::Transcript(o.out).Failures(), std::vector<std::string>{}) << o.out;
}

TEST_F(CurrencyScript, GridsDrawTitlesAsSetNumbersToTheRightAndTheSearchButtonsTheirPicture) {
    const std::vector<std::string> botoes = {
        "F_Indice_Detalhes_Conta.b_Empresa",        "F_Indice_Detalhes_Conta.b_ContaPositiva",
        "F_Indice_Detalhes_Conta.b_ContaNegativa",  "F_Indice_Detalhes_Conta.b_ContaAPositiva",
        "F_Indice_Detalhes_Conta.b_ContaANegativa", "F_Indice_Detalhes_Conta.SpeedButton1",
        "F_Indice_Detalhe_Novo.b_pesquisa"};
    std::string script = "open ratesplug modal\n"
                         "painted F_Indice_Novo.DBGrid1\n"
                         "dblclickcell F_Indice_Novo.DBGrid1 1 0\n"
                         "painted F_Indice_Detalhe_Novo.DBGrid1\n"
                         "click F_Indice_Detalhe_Novo.b_pesquisa\n"
                         "painted F_Detalhe_Indice_Mascara.DBGrid1\n"
                         "click F_Detalhe_Indice_Mascara.B_Cancela\n"
                         "click F_Indice_Detalhe_Novo.b_adiciona\n";
    for (const std::string& b : botoes) script += "painted " + b + "\n";
    script += kSaiSemGravar;
    const hosttest::Output o = Host(script);
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Failures(), std::vector<std::string>{}) << o.out;
    const std::string f = " font \"MS Sans Serif\" 8 color 000000";
    // The currency list: "Moeda" centred over its 60 pixels from 14 (the edge and the indicator),
    // the code to the right.
    const std::string lista = t.Answer("painted F_Indice_Novo.DBGrid1");
    EXPECT_TRUE(Contem(lista, "text (27,4) \"Moeda\"" + f)) << lista;
    EXPECT_TRUE(Contem(lista, "text (201,4) \"Descrição\"" + f)) << lista;
    EXPECT_TRUE(Contem(lista, "text (66,35) \"2\"" + f)) << lista;
    EXPECT_TRUE(Contem(lista, "text (77,35) \"Dólar Americano\"" + f)) << lista;
    // The account grid: centred titles, the company code and the account numbers to the right.
    const std::string contas = t.Answer("painted F_Indice_Detalhe_Novo.DBGrid1");
    EXPECT_TRUE(Contem(contas, "text (17,4) \"Empresa\"" + f)) << contas;
    EXPECT_TRUE(Contem(contas, "text (56,35) \"2\"" + f)) << contas;
    EXPECT_TRUE(Contem(contas, "text (67,35) \"Ação Ltda\"" + f)) << contas;
    EXPECT_TRUE(Contem(contas, "text (336,35) \"320.103\"" + f)) << contas;
    // The mask picker: centred titles over columns right-aligned by their own setting.
    const std::string mascaras = t.Answer("painted F_Detalhe_Indice_Mascara.DBGrid1");
    EXPECT_TRUE(Contem(mascaras, "text (68,4) \"Máscara\"" + f)) << mascaras;
    EXPECT_TRUE(Contem(mascaras, "text (129,35) \"00.000\"" + f)) << mascaras;
    // Each small picture button draws its picture, centred.
    for (const std::string& b : botoes)
        EXPECT_TRUE(Contem(t.Answer("painted " + b), "image (3,3)-(19,19) \"bitmap 16x16 24 bpp\"\n"))
            << b << "\n"
            << t.Answer("painted " + b);
}

TEST_F(CurrencyScript, TheMaskPickersCustomRowTakesNoMoreCharactersThanItsFieldHolds) {
    const hosttest::Output o = Host("open ratesplug modal\n"
                                    "dblclickcell F_Indice_Novo.DBGrid1 1 0\n"
                                    "click F_Indice_Detalhe_Novo.b_pesquisa\n"
                                    "clickcell F_Detalhe_Indice_Mascara.DBGrid1 9 0\n"
                                    "beeps\n"
                                    "type #.###.###.##0,00;-#.###.###.##0,00\n"
                                    "beeps\n"
                                    "expect cell F_Detalhe_Indice_Mascara.DBGrid1 9 0 #.###.###.##0,00;-\n"
                                    "key Backspace\n"
                                    "type 0\n"
                                    "beeps\n"
                                    "expect cell F_Detalhe_Indice_Mascara.DBGrid1 9 0 #.###.###.##0,00;0\n"
                                    "click F_Detalhe_Indice_Mascara.B_Cancela\n"
                                    "click F_Indice_Detalhe_Novo.B_Sair\n"
                                    "click F_Indice_Novo.B_Sair\n");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Failures(), std::vector<std::string>{}) << o.out;
    // 18 characters, the widest example's; each one more is refused with a beep.
    EXPECT_EQ(t.Answer("beeps", 2), "16 beep(s) since the last look, 16 in all\n");
    EXPECT_EQ(t.Answer("beeps", 3), "0 beep(s) since the last look, 16 in all\n");
    EXPECT_EQ(o.out.find("inválido"), std::string::npos) << o.out;
}

TEST_F(CurrencyScript, TheCurrencyListingPrintsTheCodesToTheRightOfTheirColumnUnderTheCentredTitle) {
    const std::string pdf = dir.path() + "/moedas.pdf";
    const hosttest::Output o = Host("open ratesplug modal\n"
                                    "click F_Indice_Novo.B_Print\n"
                                    "preview save pdf " +
                                    pdf +
                                    "\n"
                                    "answer Close\n"
                                    "click F_Indice_Novo.B_Sair\n");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const std::vector<pdftest::Word> words = pdftest::Words(pdf);
    const pdftest::Word* titulo = pdftest::First(words, "Moeda");
    const pdftest::Word* descricao = pdftest::First(words, "Descrição");
    ASSERT_TRUE(titulo && descricao) << pdftest::Output("pdftotext -bbox " + pdftest::Quote(pdf) + " -");
    for (const char* codigo : {"1", "2", "7"}) {
        const pdftest::Word* w = pdftest::First(words, codigo);
        ASSERT_TRUE(w) << codigo;
        // Past the centred title's end, and ending where the other codes end.
        EXPECT_GT(w->xMin, titulo->xMax) << codigo;
        EXPECT_LT(w->xMax, descricao->xMin) << codigo;
        EXPECT_NEAR(w->xMax, pdftest::First(words, "1")->xMax, 0.5) << codigo;
    }
}
