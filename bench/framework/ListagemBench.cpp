/*
** A listing of 1 000 and of 10 000 rows built from a table view, laid out and saved as PDF:
** the time per page, and how the time grows from 1 000 to 10 000 rows (linear: 10 times the
** rows should cost about 10 times, within 1.2 of it).
**
** Prints the per-page times and the growth after the benchmarks.
*/
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "U_Datamodule_Library.h"
#include "U_Library.h"
#include "U_Listagem5.h"
#include "bde.h"
#include "db/DBTables.h"
#include "tavrodb/tavrodb.h"

namespace {

constexpr int kMaxRows = 10000;
bde_conn* gHost = nullptr;
std::string gPdf;

void Fill(bde_conn* host) {
    bde_stmt* create = nullptr;
    bde_prepare(host,
                "CREATE TABLE TAVRO.LISTA_BENCH (CODIGO NUMBER(6), VALOR NUMBER(12,2), NOME VARCHAR2(40), DATA "
                "DATE)",
                &create);
    bde_execute(create);
    bde_finalize(create);
    bde_stmt* insert = nullptr;
    bde_prepare(host, "INSERT INTO TAVRO.LISTA_BENCH VALUES (:1, :2, :3, :4)", &insert);
    for (int i = 1; i <= kMaxRows; ++i) {
        bde_bind_int64(insert, 0, i);
        bde_bind_double(insert, 1, i * 1.25);
        bde_bind_text(insert, 2, ("Moeda número " + std::to_string(i)).c_str());
        bde_bind_datetime(insert, 3, 45000 + i % 400);
        bde_execute(insert);
    }
    bde_finalize(insert);
}

struct Result {
    double ms = 0;
    int pages = 0;
};
std::map<int, Result> gResults;

void ListingToPdf(benchmark::State& state) {
    const int rows = (int)state.range(0);
    auto form = std::unique_ptr<TForm>(TComponent::Create<TForm>(nullptr));
    auto* query = new TQuery(form.get());
    query->SetDatabaseName("Data_Base");
    query->SQL()->Add("SELECT CODIGO, VALOR, NOME, DATA FROM TAVRO.LISTA_BENCH WHERE CODIGO <= " +
                      std::to_string(rows));
    query->SQL()->Add("ORDER BY CODIGO");
    query->Open();
    auto* source = new TDataSource(form.get());
    source->SetDataSet(query);
    auto* grid = new TcxGrid(form.get());
    grid->SetParent(form.get());
    auto* view = grid->CreateView<TcxGridDBTableView>();
    view->DataController()->SetDataSource(source);
    const struct {
        const char* field;
        int width;
    } columns[] = {{"CODIGO", 60}, {"VALOR", 100}, {"NOME", 250}, {"DATA", 100}};
    for (const auto& c : columns) {
        TcxGridDBColumn* column = view->CreateColumn();
        column->DataBinding()->SetFieldName(c.field);
        column->Caption = c.field;
        column->Width = c.width;
    }
    int pages = 0;
    for (auto _ : state) {
        Application->CreateForm(F_Listagem5);
        F_Listagem5->CriaRelatorio(view);
        F_Listagem5->QRLabel1->Caption = "Listagem Moedas";
        F_Listagem5->Prepare();
        pages = F_Listagem5->PageCount();
        if (ws_doc_save_pdf(F_Listagem5->Document(), gPdf.c_str()) != WS_OK) state.SkipWithError(ws_errmsg());
        delete F_Listagem5;
        ws_reset_logs();  // the documents go with the logs
    }
    state.counters["pages"] = pages;
    gResults[rows].pages = pages;
}

BENCHMARK(ListingToPdf)->Arg(1000)->Arg(kMaxRows)->Unit(benchmark::kMillisecond)->MinTime(3.0);

class Growth : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const int rows = std::stoi(name.substr(name.find('/') + 1));
            gResults[rows].ms = run.GetAdjustedRealTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    tavrodb::install();
    if (bde_open(":memory:", tavrodb::kDemoUser, nullptr, &gHost) != BDE_OK) return 1;
    tavrodb::create_schema(gHost);
    tavrodb::load_demo_seed(gHost);
    Fill(gHost);
    LibInit();
    DBSync(nullptr, gHost, nullptr);
    char dir[] = "/tmp/listagem-bench-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    gPdf = std::string(dir) + "/listagem.pdf";

    benchmark::Initialize(&argc, argv);
    Growth reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [rows, r] : gResults)
        if (r.pages > 0) std::printf("%d rows: %d pages, %.2f ms per page\n", rows, r.pages, r.ms / r.pages);
    const Result& small = gResults[1000];
    const Result& large = gResults[kMaxRows];
    if (small.ms > 0 && large.ms > 0)
        std::printf("growth from 1 000 to 10 000 rows: %.2f times the time for %.2f times the pages "
                    "(per page: %.2f of the small listing's)\n",
                    large.ms / small.ms, (double)large.pages / small.pages,
                    (large.ms / large.pages) / (small.ms / small.pages));
    std::remove(gPdf.c_str());
    rmdir(dir);
    LibExit();
    bde_close(gHost);
    return 0;
}
