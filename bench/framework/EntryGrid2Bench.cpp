/*
** EntryGrid2Bench: a list window on 100 000 rows, as a user opens and sorts it.
**
**   TQueryOpenSort    TQuery opening and fetching the list's statement, then the statement a
**                     title click makes of it (the rows ordered by the name column): what any
**                     list must at least do
**   WindowOpenSort    a list derived from TF_EntryGrid2 shown on that statement (its rights
**                     read, every row in its grid), its name column's title clicked, then freed
**     Ratio = WindowOpenSort / TQueryOpenSort (goal: under 1.3)
*/
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "C_EntryGrid2.h"
#include "db/DBTables.h"
#include "support/BenchDatabase.h"
#include "vcl/DBGrids.h"
#include "ws/Automation.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kSelect = "SELECT ID, NOME, VALOR, DATA FROM TAVRO_FIN.BENCH";
constexpr const char* kSorted =
    "SELECT * FROM (SELECT ID, NOME, VALOR, DATA FROM TAVRO_FIN.BENCH\n) X\n/* Clausula ORDER BY */\n"
    "ORDER BY \"NOME\" ASC /* ORDER ASC */";

bde_conn* Conn = nullptr;
TDatabase* Db = nullptr;

void SetUpDatabase() {
    if (Conn) return;
    Conn = bench::OpenDemo();
    // Names out of the rows' order, so that the sort has work to do.
    bench::FillTable(Conn, "TAVRO_FIN.BENCH", kRows,
                     [](int i) { return bench::RowName(static_cast<int>((i * 7919LL) % kRows)); });
    Db = bench::BindDataBase(Conn);
}

// A list as a routine derives one: its query, and a grid whose title click sorts.
class TF_ListaBench : public TF_EntryGrid2 {
public:
    VCL_CLASS(TF_ListaBench, TF_EntryGrid2)
    explicit TF_ListaBench(TComponent* AOwner) : TF_EntryGrid2(AOwner) {
        SetName("F_ListaBench");
        Q = new TQuery(this);
        Q->SetDatabaseName("Data_Base");
        Q->SQL()->Add(kSelect);
        auto* ds = new TDataSource(this);
        ds->SetDataSet(Q);
        auto* grid = new TDBGrid(this);
        grid->SetName("DBGrid1");
        grid->SetParent(this);
        grid->SetAlign(alClient);
        grid->SetReadOnly(true);
        grid->Options = dgTitles | dgIndicator | dgColLines | dgRowLines | dgTabs | dgTitleClick;
        grid->SetDataSource(ds);
        grid->OnTitleClick = [this](TColumn* Column) { OnCliqueTitulo(Column); };
    }
    void FormCreate(TObject* Sender) override {
        TF_EntryGrid2::FormCreate(Sender);
        MainTable = Q;
    }
    TQuery* Q;
};

void TQueryOpenSort(benchmark::State& state) {
    SetUpDatabase();
    TQuery list, sorted;
    list.SetDatabaseName("Data_Base");
    list.SQL()->Add(kSelect);
    sorted.SetDatabaseName("Data_Base");
    sorted.SQL()->SetText(kSorted);
    for (auto _ : state) {
        list.Open();
        if (list.RecordCount() != kRows) state.SkipWithError("wrong row count");
        sorted.Open();
        if (sorted.RecordCount() != kRows) state.SkipWithError("wrong row count");
        sorted.Close();
        list.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TQueryOpenSort)->Unit(benchmark::kMillisecond);

void WindowOpenSort(benchmark::State& state) {
    SetUpDatabase();
    for (auto _ : state) {
        auto* window = TComponent::Create<TF_ListaBench>(nullptr);
        window->Show();
        ui::GridTitleClick("F_ListaBench.DBGrid1", 1);
        if (window->Q->Text() != kSorted || window->Q->RecordCount() != kRows ||
            ui::Cell("F_ListaBench.DBGrid1", 0, 1) != "Registro 00000000000")
            state.SkipWithError("the list did not show every row sorted by name");
        delete window;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(WindowOpenSort)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
