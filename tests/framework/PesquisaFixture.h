/*
** Test support of the search windows: a started and bound library, a small table of partners
** on the host's connection, the failures that reach the application's exception handler, and
** what the user sees in a grid.
*/
#ifndef TAVRO_TESTS_FRAMEWORK_PESQUISAFIXTURE_H
#define TAVRO_TESTS_FRAMEWORK_PESQUISAFIXTURE_H

#include <string>
#include <vector>

#include "FrameworkFixture.h"
#include "vcl/Forms.h"
#include "ws/Automation.h"

namespace fwtest {

class PesquisaTest : public LibraryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The caller's statement over the partners, with names that hold blanks and accents.
    static constexpr const char* kParceiros =
        "SELECT CODIGO \"Código\", NOME \"Razão Social\", CIDADE FROM TAVRO_FIN.PARCEIRO_PESQ";

    // The texts of one column of a grid, top to bottom.
    static std::vector<std::string> Coluna(const std::string& grid, int column);
    // Cursor changes since the logs were reset.
    static std::vector<int> Cursores();
    // Statements that the engine received that begin with the text.
    std::vector<std::string> Recebidas(const std::string& start) const;
    int Contagem(const std::string& where) const;

    std::vector<std::string> erros;  // what reached the exception handler
};

}  // namespace fwtest

#endif  // TAVRO_TESTS_FRAMEWORK_PESQUISAFIXTURE_H
