/*
** SearchBench: the search windows on large results, as a user works them.
**
**   TQueryOpenSearch   TQuery opening and fetching the caller's 100 000-row statement, then the
**                      search's statement (the same rows narrowed by a LIKE): what any window
**                      must at least do
**   WindowOpenSearch   F_PesquisaGlobal2 opened on that statement (all rows shown), one search
**                      typed and run, then cancelled
**     Ratio = WindowOpenSearch / TQueryOpenSearch (goal: under 1.3)
**   MarkAllAndReturn/N the multi-select window on N rows: "Selecionar Todos", then OK, giving
**                      the list of N values; the complexity fit says whether it stays linear
*/
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5Report.h"
#include "db/DBTables.h"
#include "support/BenchDatabase.h"
#include "ws/Automation.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kSelect = "SELECT ID, NOME, VALOR, DATA FROM TAVRO.BENCH";
constexpr const char* kTyped = "7";  // rows whose name holds a 7: about 4 in 10

bde_conn* Conn = nullptr;
TDatabase* Db = nullptr;

void SetUpDatabase() {
    if (Conn) return;
    Conn = bench::OpenEmpty();
    bench::FillTable(Conn, "TAVRO.BENCH", kRows, bench::RowName);
    Db = bench::BindDataBase(Conn);
}

std::string Wrapped(const std::string& where) {
    return std::string("SELECT * FROM (\n") + kSelect + "\n)\n/* Clausula WHERE */\n" + where +
           "/* Clausula ORDER BY */";
}

void TQueryOpenSearch(benchmark::State& state) {
    SetUpDatabase();
    TQuery all, found;
    all.SetDatabaseName("Data_Base");
    all.SQL()->Add(Wrapped(""));
    found.SetDatabaseName("Data_Base");
    found.SQL()->Add(Wrapped(std::string("WHERE Upper(\"NOME\") LIKE '%") + kTyped + "%' \n"));
    for (auto _ : state) {
        all.Open();
        if (all.RecordCount() != kRows) state.SkipWithError("wrong row count");
        found.Open();
        if (found.RecordCount() == 0) state.SkipWithError("nothing found");
        state.counters["rows_found"] = found.RecordCount();
        found.Close();
        all.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TQueryOpenSearch)->Unit(benchmark::kMillisecond);

void WindowOpenSearch(benchmark::State& state) {
    SetUpDatabase();
    std::unique_ptr<TF_PesquisaGlobal2> window(TComponent::Create<TF_PesquisaGlobal2>(nullptr));
    int shown = 0, found = 0;
    for (auto _ : state) {
        ScriptedUser user;
        user.Then([&] {
            shown = ui::RowCount("F_PesquisaGlobal2.DBGrid1");
            ui::Type(kTyped);
            ui::Key(VK_RETURN);
            found = ui::RowCount("F_PesquisaGlobal2.DBGrid1");
            ui::Key(VK_ESCAPE);
        });
        window->Word_Search->SetText("");
        window->Open(kSelect, 1, 2, 1, pgWordSearch);
        if (shown != kRows || found == 0 || found == kRows || !user.Errors().empty())
            state.SkipWithError("the window did not show every row, then the rows found");
    }
    state.counters["rows_found"] = found;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(WindowOpenSearch)->Unit(benchmark::kMillisecond);

void MarkAllAndReturn(benchmark::State& state) {
    SetUpDatabase();
    const int rows = static_cast<int>(state.range(0));
    std::unique_ptr<TF_PesquisaGlobal5Report> window(TComponent::Create<TF_PesquisaGlobal5Report>(nullptr));
    const std::string sql = "SELECT 0 SEL, ID, NOME FROM TAVRO.BENCH WHERE ID < " + std::to_string(rows);
    for (auto _ : state) {
        ScriptedUser user;
        user.Then([] {
            ui::Click("F_PesquisaGlobal5Report.b_SelecionarTodos");
            ui::Click("F_PesquisaGlobal5Report.B_OK");
        });
        window->parametrosPesquisa.Sql = sql;
        window->parametrosPesquisa.DefaultField = 1;
        window->parametrosPesquisa.utilizaMultiplasSelecao = true;
        std::unique_ptr<TStringList> list = window->Open();
        if (!list || list->Count() != rows) state.SkipWithError("not every row came back");
    }
    state.SetComplexityN(rows);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(MarkAllAndReturn)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
