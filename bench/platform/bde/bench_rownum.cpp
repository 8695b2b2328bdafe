/*
** bench_rownum: the first rows of a table of 100 000 through ROWNUM, beside the same with LIMIT
** on the raw SQLite API: the first 10 rows as they come, and the top 10 of an ordered inline
** view. Each statement is prepared once and run again in each iteration; ratios at the end.
*/
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "bde.h"

namespace {

constexpr int kRows = 100000;

bde_conn* engine() {
    static bde_conn* c = [] {
        bde_conn* conn = nullptr;
        bde_open(":memory:", "tavro", "", &conn);
        bde_exec(conn,
                 "CREATE TABLE TAVRO_FIN.COTACAO (CODIGO_INDICE NUMBER(9), DESCRICAO VARCHAR2(40), VALOR NUMBER(15,6),"
                 " DATA DATE)");
        bde_stmt* st = nullptr;
        bde_prepare(conn, "INSERT INTO TAVRO_FIN.COTACAO VALUES (:1, :2, :3, :4)", &st);
        for (int i = 0; i < kRows; ++i) {
            bde_bind_int64(st, 0, i);
            bde_bind_text(st, 1, ("Dólar " + std::to_string(i)).c_str());
            bde_bind_double(st, 2, 5.0 + (i * 7919 % kRows) / 1000.0);
            bde_bind_datetime(st, 3, 45000.0 + i / 24.0);
            bde_execute(st);
        }
        bde_finalize(st);
        bde_commit(conn);
        return conn;
    }();
    return c;
}

sqlite3* raw() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(d, "CREATE TABLE COTACAO (CODIGO_INDICE INT, DESCRICAO TEXT, VALOR NUMERIC, DATA REAL)", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(d, "INSERT INTO COTACAO VALUES (?1, ?2, ?3, ?4)", -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            std::string t = "Dólar " + std::to_string(i);
            sqlite3_bind_int64(st, 1, i);
            sqlite3_bind_text(st, 2, t.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, 5.0 + (i * 7919 % kRows) / 1000.0);
            sqlite3_bind_double(st, 4, 45000.0 + i / 24.0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(d, "COMMIT", nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

const char* kOracleFirst =
    "SELECT CODIGO_INDICE, DESCRICAO, VALOR, DATA FROM TAVRO_FIN.COTACAO WHERE DESCRICAO LIKE 'D%' AND ROWNUM <= 10";
const char* kRawFirst = "SELECT CODIGO_INDICE, DESCRICAO, VALOR, DATA FROM COTACAO WHERE DESCRICAO LIKE 'D%' LIMIT 10";
const char* kOracleTop = "SELECT * FROM (SELECT CODIGO_INDICE, DESCRICAO, VALOR, DATA FROM TAVRO_FIN.COTACAO"
                         " ORDER BY VALOR DESC) WHERE ROWNUM <= 10";
const char* kRawTop = "SELECT CODIGO_INDICE, DESCRICAO, VALOR, DATA FROM COTACAO ORDER BY VALOR DESC LIMIT 10";

void runEngine(benchmark::State& state, const char* sql) {
    bde_stmt* st = nullptr;
    if (bde_prepare(engine(), sql, &st) != BDE_OK) {
        state.SkipWithError(bde_errmsg(engine()));
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        double sum = 0;
        for (int rc = bde_execute(st); rc == BDE_ROW; rc = bde_step(st)) {
            sum += bde_column_double(st, 2);
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
    }
    bde_finalize(st);
    if (rows != 10 * int(state.iterations())) state.SkipWithError("not 10 rows");
}

void runRaw(benchmark::State& state, const char* sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw(), sql, -1, &st, nullptr);
    for (auto _ : state) {
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 2);
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
}

void BM_Rownum10_Engine(benchmark::State& state) { runEngine(state, kOracleFirst); }
void BM_Limit10_Raw(benchmark::State& state) { runRaw(state, kRawFirst); }
void BM_TopRownum10_Engine(benchmark::State& state) { runEngine(state, kOracleTop); }
void BM_TopLimit10_Raw(benchmark::State& state) { runRaw(state, kRawTop); }

BENCHMARK(BM_Limit10_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rownum10_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TopLimit10_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopRownum10_Engine)->Unit(benchmark::kMillisecond);

// Prints the ratio of each engine figure to its raw SQLite counterpart after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ratio = [&](const char* a, const char* b) {
            if (times_.count(a) && times_.count(b) && times_[b] > 0)
                std::printf("%-24s / %-18s = %.2fx\n", a, b, times_[a] / times_[b]);
        };
        std::printf("\nratios to the raw SQLite API:\n");
        ratio("BM_Rownum10_Engine", "BM_Limit10_Raw");
        ratio("BM_TopRownum10_Engine", "BM_TopLimit10_Raw");
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine();
    raw();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
