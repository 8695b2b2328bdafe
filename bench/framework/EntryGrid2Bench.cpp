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
#include <random>
#include <string>

#include "C_EntryGrid2.h"
#include "db/DBTables.h"
#include "tavrodb/tavrodb.h"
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

void Check(int rc, const char* what) {
    if (rc != BDE_OK && rc != BDE_DONE && rc != BDE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, bde_errmsg(Conn));
        std::exit(1);
    }
}

void SetUpDatabase() {
    if (Conn) return;
    tavrodb::install();
    Check(bde_open(":memory:", tavrodb::kDemoUser, nullptr, &Conn), "open");
    tavrodb::create_schema(Conn);
    // The role's password is drawn here: none sits in the source.
    tavrodb::SeedOptions options;
    std::random_device random;
    const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 29; ++i) options.role_password += letters[random() % 36];
    tavrodb::load_demo_seed(Conn, options);
    Check(bde_exec(Conn, "CREATE TABLE TAVRO_FIN.BENCH (ID NUMBER(9), NOME VARCHAR2(40), VALOR NUMBER(15,2), "
                         "DATA DATE)"),
          "create");
    bde_stmt* ins = nullptr;
    Check(bde_prepare(Conn, "INSERT INTO TAVRO_FIN.BENCH VALUES (:ID, :NOME, :VALOR, :DATA)", &ins), "prepare insert");
    char name[32];
    for (int i = 0; i < kRows; ++i) {
        // Names out of the rows' order, so that the sort has work to do.
        std::snprintf(name, sizeof name, "Registro %011d", static_cast<int>((i * 7919LL) % kRows));
        bde_bind_int64(ins, 0, i);
        bde_bind_text(ins, 1, name);
        bde_bind_double(ins, 2, i * 1.25);
        bde_bind_datetime(ins, 3, 45000.0 + i % 365);
        Check(bde_execute(ins), "insert");
    }
    bde_finalize(ins);
    Check(bde_exec(Conn, "COMMIT"), "commit");
    Db = new TDatabase();
    Db->SetDatabaseName("Data_Base");
    Db->SetLoginPrompt(false);
    Db->SetHandle(Conn);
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
