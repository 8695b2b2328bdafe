/*
** DocumentFilesBench: a printed list of 1 000 and 10 000 rows saved as PDF and as plain text.
** The pages are drawn as the report pack draws its list: a header with a title, six column
** titles and two rules, 55 rows of six texts a page, a footer with a rule and three texts.
** Reports the time per page; compare the time per row at 10 000 with that at 1 000 (linear: 1).
*/
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "ws.h"

namespace {

constexpr int kRowsPerPage = 55;

int DrawList(int rows) {
    const int doc = ws_doc_create("Relação Inconsistências Contabilização");
    const int pages = (rows + kRowsPerPage - 1) / kRowsPerPage;
    int row = 0;
    for (int p = 0; p < pages; ++p) {
        ws_dc dc = ws_doc_add_page(doc);
        ws_dc_set_font(dc, "Arial", 14, WS_FONT_BOLD, 0);
        ws_dc_text_out(dc, 1064, 64, "Relação Inconsistências Contabilização", 0);
        ws_dc_set_font(dc, "Arial", 8, WS_FONT_BOLD, 0);
        const char* titles[] = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
        for (int i = 0; i < 6; ++i) ws_dc_text_out(dc, 64 + i * 200, 244, titles[i], 0);
        ws_dc_line(dc, 64, 234, 2034, 234, 0);
        ws_dc_line(dc, 64, 304, 2034, 304, 0);
        ws_dc_set_font(dc, "Arial", 8, 0, 0);
        for (int r = 0; r < kRowsPerPage && row < rows; ++r, ++row) {
            const int y = 314 + r * 45;
            const std::string n = std::to_string(row);
            ws_dc_text_out(dc, 64, y, std::to_string(1 + row % 5).c_str(), 0);
            ws_dc_text_out(dc, 264, y, "14/12/2026", 0);
            ws_dc_text_out(dc, 464, y, n.c_str(), 0);
            ws_dc_text_out(dc, 664, y, row % 2 ? "ENT" : "SAI", 0);
            ws_dc_text_out(dc, 864, y, ("NF " + n).c_str(), 0);
            ws_dc_text_out(dc, 1064, y, ("Conta contábil não encontrada para o lançamento " + n).c_str(), 0);
        }
        ws_dc_line(dc, 64, 2700, 2034, 2700, 0);
        ws_dc_text_out(dc, 64, 2720, "Tavro - Sistemas Corporativos - RB", 0);
        ws_dc_text_out(dc, 1264, 2720, "14/12/2026", 0);
        ws_dc_text_out(dc, 1864, 2720, std::to_string(p + 1).c_str(), 0);
    }
    return doc;
}

template <int (*Save)(int, const char*)>
void SaveList(benchmark::State& state) {
    ws_reset_logs();
    const int doc = DrawList((int)state.range(0));
    const int pages = ws_doc_page_count(doc);
    char path[] = "/tmp/ws_bench_XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd >= 0) ::close(fd);
    for (auto _ : state) {
        if (Save(doc, path) != WS_OK) state.SkipWithError(ws_errmsg());
    }
    std::remove(path);
    ws_reset_logs();
    state.counters["pages"] = pages;
    state.counters["per_page"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SavePdf(benchmark::State& state) { SaveList<ws_doc_save_pdf>(state); }
void SaveText(benchmark::State& state) { SaveList<ws_doc_save_text>(state); }

BENCHMARK(SavePdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
