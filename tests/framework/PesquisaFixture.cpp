/*
** PesquisaFixture.cpp: the search windows' test support.
*/
#include "PesquisaFixture.h"

namespace fwtest {

void PesquisaTest::SetUp() {
    LibraryTest::SetUp();
    Sync();
    bdetest::must(host, "CREATE TABLE TAVRO_FIN.PARCEIRO_PESQ (CODIGO NUMBER(5), NOME VARCHAR2(40), "
                        "CIDADE VARCHAR2(40), ATIVO NUMBER(1))");
    const struct {
        int codigo;
        const char* nome;  // nullptr: null
        const char* cidade;
        int ativo;
    } linhas[] = {{1, "Ação Ltda", "Curitiba", 1},        {2, "O'Brien Comércio", "Joinville", 1},
                  {3, "beta transportes", "Curitiba", 0}, {4, nullptr, "Blumenau", 1},
                  {5, "Delta -- Filial", "Itajaí", 0},    {6, "Gama; Sul", "Curitiba", 1}};
    for (const auto& l : linhas) {
        bdetest::must(host, "INSERT INTO TAVRO_FIN.PARCEIRO_PESQ VALUES (:1, :2, :3, :4)",
                      {{"1", int64_t(l.codigo)},
                       {"2", l.nome ? bdetest::ParamValue(std::string(l.nome)) : bdetest::ParamValue()},
                       {"3", std::string(l.cidade)},
                       {"4", int64_t(l.ativo)}});
    }
    Application->OnException = [this](TObject*, Exception& e) { erros.push_back(e.Message); };
    ws_reset_logs();
    trace.Statements.clear();
}

void PesquisaTest::TearDown() {
    Application->OnException = nullptr;
    LibraryTest::TearDown();
}

std::vector<std::string> PesquisaTest::Coluna(const std::string& grid, int column) {
    std::vector<std::string> v;
    const int rows = ui::RowCount(grid);
    for (int r = 0; r < rows; ++r) v.push_back(ui::Cell(grid, r, column));
    return v;
}

std::vector<int> PesquisaTest::Cursores() {
    std::vector<int> v;
    for (int i = 0; i < ws_cursor_history_count(); ++i) v.push_back(ws_cursor_history(i));
    return v;
}

std::vector<std::string> PesquisaTest::Recebidas(const std::string& start) const {
    std::vector<std::string> v;
    for (const std::string& s : trace.Statements)
        if (s.rfind(start, 0) == 0) v.push_back(s);
    return v;
}

int PesquisaTest::Contagem(const std::string& where) const {
    return std::stoi(bdetest::scalar(host, "SELECT COUNT(*) FROM TAVRO_FIN.PARCEIRO_PESQ " + where));
}

}  // namespace fwtest
