/*
** GridBench: a table view on a query of 100 000 rows (six columns, a footer count, the grid
** shown and painted, the focused row moved to the end and back) beside the same query opened
** and fetched alone. Ratio = ViewOpenOnQuery / QueryOpenFetch; the view reads only the rows
** it paints, so the ratio stays near 1.
*/
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "cx/cxGrid.h"
#include "db/DBTables.h"
#include "support/BenchDatabase.h"
#include "vcl/Vcl.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kSelect =
    "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO FROM TAVRO.BENCH ORDER BY DATA, ESPECIE";

bde_conn* Conn = nullptr;

void Check(int rc, const char* what) { bench::Check(Conn, rc, what); }

void SetUpDatabase() {
    if (Conn) return;
    Conn = bench::OpenEmpty();
    Check(bde_exec(Conn, "CREATE TABLE TAVRO.BENCH (CODIGO_EMPRESA NUMBER(4), DATA DATE, CHAVE NUMBER(10), "
                         "ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(20), DESCRICAO VARCHAR2(250))"),
          "create");
    bde_stmt* ins = nullptr;
    Check(bde_prepare(Conn, "INSERT INTO TAVRO.BENCH VALUES (:A, :B, :C, :D, :E, :F)", &ins), "prepare insert");
    char doc[32], text[96];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(doc, sizeof doc, "NF %08d", i);
        std::snprintf(text, sizeof text, "Conta contábil não encontrada para o lançamento %d", i);
        bde_bind_int64(ins, 0, 1 + i % 5);
        bde_bind_datetime(ins, 1, 46000.0 + i % 30);
        bde_bind_int64(ins, 2, i);
        bde_bind_text(ins, 3, i % 2 ? "ENT" : "SAI");
        bde_bind_text(ins, 4, doc);
        bde_bind_text(ins, 5, text);
        Check(bde_execute(ins), "insert");
    }
    bde_finalize(ins);
    Check(bde_exec(Conn, "COMMIT"), "commit");
    bench::BindDataBase(Conn);
}

void QueryOpenFetch(benchmark::State& state) {
    SetUpDatabase();
    bench::OpenFetchLoop(state, kSelect, kRows);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(QueryOpenFetch)->Unit(benchmark::kMillisecond);

void ViewOpenOnQuery(benchmark::State& state) {
    SetUpDatabase();
    TForm* form = TComponent::Create<TForm>(nullptr);
    form->SetName("F_Bench");
    form->SetBounds(0, 0, 800, 600);
    auto* q = new TQuery(form);
    q->SetDatabaseName("Data_Base");
    q->SQL()->Add(kSelect);
    auto* ds = new TDataSource(form);
    ds->SetDataSet(q);
    auto* grid = new TcxGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    auto* view = grid->CreateView<TcxGridDBTableView>();
    grid->Levels()->Add()->SetGridView(view);
    view->OptionsView.GroupByBox = false;
    view->OptionsView.Footer = true;
    view->DataController()->SetDataSource(ds);
    const char* fields[] = {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO"};
    TcxGridDBColumn* first = nullptr;
    for (const char* f : fields) {
        TcxGridDBColumn* c = view->CreateColumn();
        c->DataBinding()->SetFieldName(f);
        c->Caption = f;
        c->HeaderAlignmentHorz = taCenter;
        if (!first) first = c;
    }
    TcxGridDBTableSummaryItem* count = view->DataController()->Summary()->FooterSummaryItems()->Add();
    count->Kind = skCount;
    count->SetColumn(first);
    count->Format = "Total:,0";
    form->Show();
    for (auto _ : state) {
        q->Open();
        grid->Repaint();
        view->Controller()->SetFocusedRowIndex(kRows - 1);
        view->Controller()->SetFocusedRowIndex(0);
        if (ws_ui_text(grid->Handle(), WS_Q_FOOTER, 0, 0) != std::string("Total:100.000"))
            state.SkipWithError("wrong footer");
        q->Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    delete form;
}
BENCHMARK(ViewOpenOnQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
