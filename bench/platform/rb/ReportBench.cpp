/*
** ReportBench: printing a list report of 1 000 and 10 000 rows to the spool (header, a detail
** band with five texts and a wrapping memo, a footer with the date and page number). Reports
** the time per page; growth = time per row at 10 000 / time per row at 1 000 (1.0 is linear).
*/
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "rb/ppCtrls.h"
#include "rb/ppReport.h"

namespace {

class TMemTable : public TDataSet {
public:
    int rows = 0;
    ~TMemTable() override { CloseForDestroy(); }

protected:
    void InternalOpen() override {
        const char* names[] = {"CODIGO_EMPRESA", "CHAVE", "ESPECIE", "DOCUMENTO", "DATA", "DESCRICAO_ERRO"};
        for (int i = 0; i < 2; ++i) AddField_(std::make_unique<TIntegerField>(this, names[i]));
        for (int i = 2; i < 6; ++i) AddField_(std::make_unique<TStringField>(this, names[i], 4000));
        for (int r = 0; r < rows; ++r) {
            std::string text = "Conta contábil não encontrada para o lançamento " + std::to_string(r);
            if (r % 5 == 0) text += " da empresa, no período e na espécie indicados, com o documento de origem";
            Record& record =
                NewRecord_({1 + r % 5, r, r % 2 ? "ENT" : "SAI", "NF " + std::to_string(r), "14/12/2026", text});
            FRecords.push_back(&record);
            FAll.push_back(&record);
        }
    }
};

struct Report {
    TMemTable table;
    TDataSource source;
    TppDBPipeline pipeline;
    TppReport report;
    TppHeaderBand header;
    TppDetailBand detail;
    TppFooterBand footer;
    std::vector<std::unique_ptr<TppComponent>> parts;

    template <class T>
    T* Add(TppBand& band, double left, double top, double width) {
        auto p = std::make_unique<T>();
        T* raw = p.get();
        raw->SetBand(&band);
        raw->Left = left;
        raw->Top = top;
        raw->Width = width;
        parts.push_back(std::move(p));
        return raw;
    }

    explicit Report(int rows) {
        table.rows = rows;
        table.Open();
        source.SetDataSet(&table);
        pipeline.SetDataSource(&source);
        report.SetDataPipeline(&pipeline);
        report.SetDeviceType("Printer");
        report.ShowPrintDialog = false;
        report.PrinterSetup.MarginBottom = 19.05;
        header.SetReport(&report);
        detail.SetReport(&report);
        footer.SetReport(&report);
        header.Height = 25;
        Add<TppLabel>(header, 100, 0, 97)->Caption = "Relação Inconsistências Contabilização";
        const char* titles[] = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
        for (int i = 0; i < 6; ++i) Add<TppLabel>(header, i * 20.0, 18, 20)->Caption = titles[i];
        Add<TppLine>(header, 0, 17, 197);
        Add<TppLine>(header, 0, 24, 197);
        detail.Height = 4.5;
        detail.PrintHeight = phDynamic;
        const char* fields[] = {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO"};
        for (int i = 0; i < 5; ++i) Add<TppDBText>(detail, i * 20.0, 0, 19)->DataField = fields[i];
        auto* memo = Add<TppDBMemo>(detail, 100, 0, 97);
        memo->DataField = "DESCRICAO_ERRO";
        memo->Height = 4;
        footer.Height = 8;
        Add<TppLine>(footer, 0, 0, 197);
        Add<TppLabel>(footer, 0, 2, 60)->Caption = "Tavro - Sistemas Corporativos - RB";
        auto* date = Add<TppSystemVariable>(footer, 120, 2, 30);
        date->DisplayFormat = "dd/mm/yyyy";
        Add<TppSystemVariable>(footer, 180, 2, 15)->VarType = vtPageNo;
    }
};

void PrintToSpool(benchmark::State& state) {
    Report r((int)state.range(0));
    int pages = 0;
    for (auto _ : state) {
        r.report.Print();
        pages = r.report.PageCount();
        state.PauseTiming();
        ws_reset_logs();  // the spooled documents go
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    // Seconds per page (shown with its unit).
    state.counters["per_page"] =
        benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PrintToSpool)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
