/*
** What the user types and sees in the currency windows: tavro-host runs libratesplug.so, the
** boxes take what their fields hold, a refused text or change is reported once and in words
** that fit it, a saved row shows its values in a filtered list and its listing, and the account
** grid stays inside its edges. A second session reads what was committed.
*/
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "CurrencyScriptFixture.h"

namespace {

class CurrencyEditScript : public hosttest::CurrencyScriptFixture {};

const std::string kDigits = "0123456789012345678901234567890123456789012345678901234567890123456789";

TEST_F(CurrencyEditScript, ABoxTakesNoMoreThanItsFieldHoldsAndANumberBoxOnlyWhatItsFieldTakes) {
    // "Iene japonês " and 47 digits fill the description's 60 characters.
    const std::string kept = "Iene japonês " + kDigits.substr(0, 47);
    const hosttest::Transcript t = Passes("open ratesplug modal\n"
                                          "clickcell F_Indice_Novo.DBGrid1 5 0\n"
                                          "click F_Indice_Novo.B_Altera\n"
                                          "click F_Indice_Detalhe_Novo.DBEdit2\n"
                                          "key Ctrl+A\n"
                                          "type Iene japonês " +
                                          kDigits +
                                          "\n"
                                          "beeps\n"
                                          "expect text F_Indice_Detalhe_Novo.DBEdit2 " +
                                          kept +
                                          "\n"
                                          "click F_Indice_Detalhe_Novo.DBEdit1\n"
                                          "key End\n"
                                          "type x-\n"
                                          "beeps\n"
                                          "expect text F_Indice_Detalhe_Novo.DBEdit1 6-\n"
                                          "key Backspace\n"
                                          "click F_Indice_Detalhe_Novo.B_Grava\n"
                                          "click F_Indice_Novo.B_Sair\n"
                                          "sql2 select descricao from tavro_fin.indice where codigo_indice = 6\n");
    EXPECT_EQ(t.Answer("beeps"), "23 beep(s) since the last look, 23 in all\n");
    EXPECT_EQ(t.Answer("beeps", 2), "1 beep(s) since the last look, 24 in all\n");
    EXPECT_EQ(t.Answer("sql2 select descricao from tavro_fin.indice where codigo_indice = 6"),
              "DESCRICAO\n" + kept + "\n(1 row)\n");
}

// A change of the code that quotations refer to is refused in words that fit a change; a text
// the code's field refuses is reported once, in the currency and in the account window, and the
// box keeps the focus.
TEST_F(CurrencyEditScript, ARefusedChangeOrTextIsReportedOnceInWordsThatFitIt) {
    const hosttest::Transcript t =
        Passes("open ratesplug modal\n"
               "clickcell F_Indice_Novo.DBGrid1 5 0\n"
               "click F_Indice_Novo.B_Altera\n"
               "click F_Indice_Detalhe_Novo.DBEdit1\n"
               "key End\n"
               "type -\n"
               "click F_Indice_Detalhe_Novo.B_Grava\n"
               "expect text F_Erro.Memo1 '6-' is not a valid integer value\n"
               "key Enter\n"
               "expect no window F_Erro\n"
               "expect focused F_Indice_Detalhe_Novo.DBEdit1\n"
               "key End\n"
               "key Backspace\n"
               "type 6\n"
               "click F_Indice_Detalhe_Novo.B_Grava\n"
               "expect text F_Erro.Memo1 O registro não pode ser excluído ou alterado porque possui registros "
               "dependentes (TAVRO_FIN.FK_COTACAO_INDICE).\n"
               "key Enter\n"
               "expect no window F_Erro\n"
               "click F_Indice_Detalhe_Novo.B_Sair\n"
               "answer No\n"
               "clickcell F_Indice_Novo.DBGrid1 1 0\n"
               "click F_Indice_Novo.B_Altera\n"
               "clickcell F_Indice_Detalhe_Novo.DBGrid1 0 0\n"
               "click F_Indice_Detalhe_Novo.b_modifica\n"
               "click F_Indice_Detalhes_Conta.DBEdit3\n"
               "key End\n"
               "type -\n"
               "click F_Indice_Detalhes_Conta.B_Grava\n"
               "expect text F_Erro.Memo1 '1-' is not a valid integer value\n"
               "key Enter\n"
               "expect no window F_Erro\n"
               "expect focused F_Indice_Detalhes_Conta.DBEdit3\n"
               "key Backspace\n"
               "click F_Indice_Detalhes_Conta.B_Sair\n"
               "answer No\n"
               "click F_Indice_Detalhe_Novo.B_Sair\n"
               "click F_Indice_Novo.B_Sair\n"
               "sql2 select count(*) N from tavro_fin.indice where codigo_indice = 6\n");
    EXPECT_EQ(t.Answer("sql2 select count(*) N from tavro_fin.indice where codigo_indice = 6"), "N\n1\n(1 row)\n");
}

// The saved row is read again through the list's statement before the filter: it shows its new
// periodicity although the filter no longer takes it, on screen and in the listing.
TEST_F(CurrencyEditScript, ASavedRowOfAFilteredListShowsWhatWasSaved) {
    const hosttest::Transcript t = Passes("open ratesplug modal\n"
                                          "click F_Indice_Novo.B_Filtro\n"
                                          "click F_FiltroGlobal.MemoWhere\n"
                                          "type TIPO = 'D'\n"
                                          "click F_FiltroGlobal.B_OK\n"
                                          "clickcell F_Indice_Novo.DBGrid1 2 0\n"
                                          "click F_Indice_Novo.B_Altera\n"
                                          "choosetext F_Indice_Detalhe_Novo.cxDBRadioGroup1 Anual\n"
                                          "click F_Indice_Detalhe_Novo.B_Grava\n"
                                          "expect cell F_Indice_Novo.DBGrid1 2 2 Anual\n"
                                          "expect cell F_Indice_Novo.DBGrid1 3 2 Diario\n"
                                          "click F_Indice_Novo.B_Print\n"
                                          "answer Close\n"
                                          "click F_Indice_Novo.B_Sair\n"
                                          "sql2 select tipo from tavro_fin.indice where codigo_indice = 3\n");
    const std::string listing = t.Answer("click F_Indice_Novo.B_Print");
    EXPECT_NE(listing.find("3 Euro Anual\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("4 Libra Esterlina Diario\n"), std::string::npos) << listing;
    EXPECT_EQ(t.Answer("sql2 select tipo from tavro_fin.indice where codigo_indice = 3"), "TIPO\nA\n(1 row)\n");
}

// The account grid's columns are wider than the grid: the last is cut at its right edge.
// A user who may add currencies but not change them leaves a new one unsaved without being
// asked to save it; nothing is written.
TEST_F(CurrencyEditScript, WithoutTheRightToChangeANewCurrencyClosesWithoutTheSavePrompt) {
    const char* count = "sql2 select count(*) N from tavro_fin.indice";
    const hosttest::Transcript t = Passes("sql update tavro.direito_tela set no_update = 1 where usuario = 'DEMO'\n"
                                          "commit\n"
                                          "open ratesplug modal\n"
                                          "click F_Indice_Novo.B_Novo\n"
                                          "click F_Indice_Detalhe_Novo.DBEdit2\n"
                                          "type Peso Chileno\n"
                                          "click F_Indice_Detalhe_Novo.B_Sair\n"
                                          "expect no window F_Indice_Detalhe_Novo\n"
                                          "click F_Indice_Novo.B_Sair\n" +
                                          std::string(count) + "\n");
    EXPECT_EQ(t.Answer(count), "N\n7\n(1 row)\n");
}

TEST_F(CurrencyEditScript, TheAccountGridDrawsNothingPastItsRightEdge) {
    const hosttest::Transcript t = Passes("open ratesplug modal\n"
                                          "clickcell F_Indice_Novo.DBGrid1 1 0\n"
                                          "click F_Indice_Novo.B_Altera\n"
                                          "painted F_Indice_Detalhe_Novo.DBGrid1\n"
                                          "click F_Indice_Detalhe_Novo.B_Sair\n"
                                          "click F_Indice_Novo.B_Sair\n");
    const std::string painted = t.Answer("painted F_Indice_Detalhe_Novo.DBGrid1");
    // The grid is 520 pixels wide inside a 2-pixel edge; the last column's title starts at 439
    // and is cut at the edge.
    EXPECT_NE(painted.find("fill (439,2)-(518,17)"), std::string::npos) << painted;
    const std::regex fill(R"(fill \((-?\d+),-?\d+\)-\((-?\d+),)");
    int fills = 0;
    for (std::sregex_iterator it(painted.begin(), painted.end(), fill), end; it != end; ++it, ++fills)
        EXPECT_LE(std::stoi((*it)[2]), 520) << it->str();
    EXPECT_GT(fills, 6);
}

}  // namespace
