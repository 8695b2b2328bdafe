/*
** CorrectionBench: the month's exchange-rate correction on generated open items.
**
**   ProcedureDirect/N   the correction block (clearing, procedure, commit) run through the
**                       engine's C interface on N open items of company 1: its cost should grow
**                       linearly (seconds per item about the same from 1 000 to 10 000)
**   WindowRun/N         the same run started from the correction window of the started library
**                       on the same connection and data: "&Processar", the confirmation answered,
**                       the inconsistency list made and offered (declined), the closing message.
**                       Its cost over ProcedureDirect/N is what the window adds.
**
** Each N has a fresh demo database of its own; the items are receivables and payables in dollars
** and euros, all with accounts and quotations, so a run posts one entry pair per item and
** records no inconsistency. Every run replaces the entries of the run before.
*/
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "U_Datamodule_Library.h"
#include "U_Library.h"
#include "U_ProcessarContabilizacaoCorrecaoCambio.h"
#include "bde.h"
#include "rtl/DateTime.h"
#include "support/BenchDatabase.h"
#include "ws/Automation.h"

namespace {

bde_conn* Conn = nullptr;
int ConnItems = 0;

void Check(int rc, const char* what) { bench::Check(Conn, rc, what); }

// A demo database whose company 1 holds `items` generated open items besides the demo's own.
void SetUpDatabase(int items) {
    if (Conn && ConnItems == items) return;
    if (Conn) bde_close(Conn);
    Conn = bench::OpenDemo();
    bde_stmt* ins = nullptr;
    Check(
        bde_prepare(
            Conn,
            "INSERT INTO TAVRO_FIN.TITULO_MOEDA (ID_TITULO, CODIGO_EMPRESA, ID_FILIAL, TIPO, ADIANTAMENTO, "
            "DOCUMENTO, CODIGO_INDICE, VALOR_MOEDA, DATA_FATURAMENTO, DATA_EMBARQUE, DATA_BAIXA, "
            "CODIGO_CONTA_CONTABIL) VALUES (:ID, 1, NULL, :TIPO, 0, :DOC, :INDICE, :VALOR, :DATA, :EMB, NULL, :CONTA)",
            &ins),
        "prepare insert");
    const double january = EncodeDate(2024, 1, 2);
    char doc[32];
    for (int i = 0; i < items; ++i) {
        const bool receivable = i % 2 == 0;
        std::snprintf(doc, sizeof doc, "B-%06d", i);
        bde_bind_int64(ins, 0, 100000 + i);
        bde_bind_text(ins, 1, receivable ? "R" : "P");
        bde_bind_text(ins, 2, doc);
        bde_bind_int64(ins, 3, i % 3 == 0 ? 3 : 2);
        bde_bind_double(ins, 4, 100.0 + i % 997);
        bde_bind_datetime(ins, 5, january + i % 50);
        bde_bind_datetime(ins, 6, january + i % 50 + 2);
        bde_bind_int64(ins, 7, receivable ? 108 : 124);
        Check(bde_execute(ins), "insert item");
    }
    bde_finalize(ins);
    Check(bde_exec(Conn, "COMMIT"), "commit");
    ConnItems = items;
}

void RunCorrection() {
    bde_stmt* clear = nullptr;
    Check(bde_prepare(Conn, "BEGIN \n DELETE /*PRG# 8630*/ FROM tavro_fis.inconsistencia_contabilizacao; \nEND; ",
                      &clear),
          "prepare clearing");
    Check(bde_execute(clear), "clearing");
    bde_finalize(clear);
    bde_stmt* run = nullptr;
    Check(bde_prepare(Conn,
                      "BEGIN \n tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(:codigo_empresa, :id_filial, "
                      ":data_inicial); \n commit; \nEND; ",
                      &run),
          "prepare correction");
    bde_bind_double(run, 0, 1);
    bde_bind_double(run, 1, 0);
    bde_bind_datetime(run, 2, EncodeDate(2024, 3, 1));
    Check(bde_execute(run), "correction");
    bde_finalize(run);
}

// Entries the last run posted for the generated items.
int64_t GeneratedEntries() {
    bde_stmt* q = nullptr;
    Check(bde_prepare(Conn, "SELECT COUNT(*) FROM TAVRO_FIS.LANCAMENTO_CONTABIL WHERE ID_TITULO >= 100000", &q),
          "count");
    Check(bde_execute(q), "count");
    int64_t n = bde_column_int64(q, 0);
    bde_finalize(q);
    return n;
}

void ProcedureDirect(benchmark::State& state) {
    const int items = (int)state.range(0);
    SetUpDatabase(items);
    for (auto _ : state) RunCorrection();
    // One entry pair per item, or the figure measures something else.
    if (GeneratedEntries() < items) state.SkipWithError("the run posted fewer entries than there are items");
    // Seconds per item: the same figure at every N when the cost is linear.
    state.counters["per_item"] = benchmark::Counter((double)state.iterations() * items,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ProcedureDirect)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

const std::string kForm = "F_ProcessarContabilizacaoCorrecaoCambio";

// The library started on the benchmark's connection, its window open (modeless) on company 1,
// all branches, March 2024.
void OpenWindow() {
    static bool started = false;
    if (!started) {
        LibInit();
        started = true;
    }
    if (F_ProcessarContabilizacaoCorrecaoCambio) {
        delete F_ProcessarContabilizacaoCorrecaoCambio;
        ws_process_messages();
    }
    DBSync(nullptr, Conn, nullptr);
    Ex_F_ProcessarContabilizacaoCorrecaoCambio(nullptr, false);
    ui::Choose(kForm + ".DBLookupComboBox1", 3);  // Tavro Indústria e Comércio S.A.
    ui::Click(kForm + ".NumEdit3");
    ui::Type("3");
    ui::Key(0x09);
    ui::Type("2024");
    ui::Key(0x09);
}

void WindowRun(benchmark::State& state) {
    const int items = (int)state.range(0);
    SetUpDatabase(items);
    OpenWindow();
    for (auto _ : state) {
        ScriptedUser user;
        // The demo items of company 1 include two it cannot account: the list is offered, not shown.
        user.Answer(WS_ID_YES).Answer(WS_ID_NO).Answer(WS_ID_OK);
        ui::Click(kForm + ".B_processar");
        ws_process_messages();  // the released inconsistency list
        if (user.Pending() || !user.Errors().empty()) {
            for (const std::string& e : user.Errors()) std::fprintf(stderr, "%s\n", e.c_str());
            state.SkipWithError("the window did not run as the user expects");
            break;
        }
    }
    if (GeneratedEntries() < items) state.SkipWithError("the run posted fewer entries than there are items");
    state.counters["per_item"] = benchmark::Counter((double)state.iterations() * items,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WindowRun)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
