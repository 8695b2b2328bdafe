/*
** QueryBench: opening and fetching 100 000 rows through TQuery, beside the same statement read
** through the engine's C interface alone, and the memory TQuery holds per row.
**
** The rows have an integer key, a text of 20 characters, a number with decimals and a date.
** Ratio = TQueryOpenFetch / EngineOpenFetch.
*/
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "db/DBTables.h"
#include "support/BenchDatabase.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kSelect = "SELECT ID, NOME, VALOR, DATA FROM TAVRO.BENCH";

bde_conn* Conn = nullptr;
TDatabase* Db = nullptr;
double BytesPerRow = 0;

void Check(int rc, const char* what) { bench::Check(Conn, rc, what); }

// The bytes the heap holds, whether in its arena or in blocks of their own (mapped).
std::size_t HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The memory that an open result of the 100 000 rows holds, measured once at the first open of
// the process: later opens take their row blocks from those that closed data sets gave back,
// which the heap does not see as new.
void MeasureRowMemory() {
    TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL()->Add(kSelect);
    const std::size_t before = HeapBytes();
    q.Open();
    BytesPerRow = static_cast<double>(HeapBytes() - before) / kRows;
    q.Close();
}

void SetUpDatabase() {
    if (Conn) return;
    Conn = bench::OpenEmpty();
    bench::FillTable(Conn, "TAVRO.BENCH", kRows, bench::RowName);
    Db = bench::BindDataBase(Conn);
    MeasureRowMemory();
}

void EngineOpenFetch(benchmark::State& state) {
    SetUpDatabase();
    for (auto _ : state) {
        bde_stmt* stmt = nullptr;
        Check(bde_prepare(Conn, kSelect, &stmt), "prepare");
        std::int64_t sum = 0;
        std::size_t textBytes = 0;
        double total = 0;
        int rows = 0;
        // Every value is read as a caller keeping nulls apart from zeros and empty texts must.
        for (int rc = bde_execute(stmt); rc == BDE_ROW; rc = bde_step(stmt)) {
            if (!bde_column_is_null(stmt, 0)) sum += bde_column_int64(stmt, 0);
            if (!bde_column_is_null(stmt, 1)) textBytes += std::strlen(bde_column_text(stmt, 1));
            if (!bde_column_is_null(stmt, 2)) total += bde_column_double(stmt, 2);
            if (!bde_column_is_null(stmt, 3)) total += bde_column_datetime(stmt, 3);
            ++rows;
        }
        bde_finalize(stmt);
        if (rows != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(textBytes);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(EngineOpenFetch)->Unit(benchmark::kMillisecond);

void TQueryOpenFetch(benchmark::State& state) {
    SetUpDatabase();
    bench::OpenFetchLoop(state, kSelect, kRows);
    state.counters["bytes_per_row"] = BytesPerRow;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TQueryOpenFetch)->Unit(benchmark::kMillisecond);

// A query made for one open, as a one-off query is: no memory of an earlier open to reuse.
void TQueryFreshOpenFetch(benchmark::State& state) {
    SetUpDatabase();
    for (auto _ : state) {
        TQuery q;
        q.SetDatabaseName("Data_Base");
        q.SQL()->Add(kSelect);
        q.Open();
        if (q.RecordCount() != kRows) state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TQueryFreshOpenFetch)->Unit(benchmark::kMillisecond);

// Reading every value of every row through the fields, as a caller walking the result does.
void TQueryWalkFields(benchmark::State& state) {
    SetUpDatabase();
    TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL()->Add(kSelect);
    q.Open();
    TField* id = q.FieldByName("ID");
    TField* nome = q.FieldByName("NOME");
    TField* valor = q.FieldByName("VALOR");
    for (auto _ : state) {
        std::int64_t sum = 0;
        std::size_t textBytes = 0;
        double total = 0;
        for (q.First(); !q.Eof(); q.Next()) {
            sum += id->AsInteger();
            textBytes += nome->AsString().size();
            total += valor->AsFloat();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(textBytes);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(TQueryWalkFields)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
