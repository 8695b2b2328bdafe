/*
** Opening the currency detail window on a currency with 1 000 account rows (rights, the row put
** into edit, the window shown with its account query and international codes read, then
** closed) beside a plain query that fetches the same account rows. The window should cost
** little more than the rows it reads: the goal is under 1.3 times the plain query.
**
** Prints the ratio of the medians after the benchmarks.
*/
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "U_Datamodule_Library.h"
#include "U_Indice_Detalhes_Novo.h"
#include "U_Library.h"
#include "bde.h"
#include "db/DBTables.h"
#include "support/BenchDatabase.h"
#include "support/BenchMedians.h"
#include "support/BenchShort.h"
#include "ws/Automation.h"

namespace {

bde_conn* gHost = nullptr;
constexpr int kCodigoIndice = 7;
constexpr int kLinhas = 1000;
constexpr int kPrimeiraEmpresa = 5000;  // above the demo's companies

// The currency list as far as the detail window needs it: its query and data source.
class TF_Lista : public TForm {
public:
    VCL_CLASS(TF_Lista, TForm)
    explicit TF_Lista(TComponent* AOwner) : TForm(AOwner) {
        SetName("F_Lista");
        Q_Indice = new TQuery(this);
        Q_Indice->SetName("Q_Indice");
        Q_Indice->SetDatabaseName("Data_Base");
        Q_Indice->SQL()->Add("select I.* from tavro_fin.indice I");
        Q_Indice->SetCachedUpdates(true);
        Upd = new TUpdateSQL(this);
        Upd->ModifySQL()->Add(
            "update tavro_fin.indice set DESCRICAO = :DESCRICAO where CODIGO_INDICE = :OLD_CODIGO_INDICE");
        Q_Indice->SetUpdateObject(Upd);
        DS_Indice = new TDataSource(this);
        DS_Indice->SetName("DS_Indice");
        DS_Indice->SetDataSet(Q_Indice);
    }
    TQuery* Q_Indice;
    TUpdateSQL* Upd;
    TDataSource* DS_Indice;
};

void FetchByQuery(benchmark::State& state) {
    const std::string sql = F_Indice_Detalhe_Novo->Q_IndiceConta->SQL()->Text();
    TQuery q(nullptr);
    q.SetDatabaseName("Data_Base");
    q.SQL()->SetText(sql);
    for (auto _ : state) {
        q.ParamByName("CODIGO_INDICE")->SetAsFloat(kCodigoIndice);
        q.Open();
        if (q.RecordCount() != kLinhas) state.SkipWithError("rows missing");
        q.Close();
    }
}

void OpenDetailWindow(benchmark::State& state, TF_Lista* lista) {
    TQuery* q = lista->Q_Indice;
    for (auto _ : state) {
        ScriptedUser user;
        user.Then([] { ui::Click("F_Indice_Detalhe_Novo.B_Sair"); });
        F_Indice_Detalhe_Novo->AlteraRegistro(q);
        if (F_Indice_Detalhe_Novo->Q_IndiceConta->RecordCount() != kLinhas || !user.Errors().empty())
            state.SkipWithError("the window did not show the rows");
    }
}

// Runs one statement of the set-up; false, with the database's message, when it fails.
bool Run(const std::string& sql) {
    bde_stmt* st = nullptr;
    const bool ok = bde_prepare(gHost, sql.c_str(), &st) == BDE_OK && bde_execute(st) != BDE_ERROR;
    if (!ok) std::fprintf(stderr, "set-up failed: %s\n  in: %s\n", bde_errmsg(gHost), sql.c_str());
    bde_finalize(st);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    gHost = bench::OpenDemo();
    // A currency has one account row per company: the rows are the currency's in a thousand
    // companies of their own, all on the demo's accounts and history.
    for (int i = 0; i < kLinhas; ++i) {
        const std::string empresa = std::to_string(kPrimeiraEmpresa + i);
        if (!Run("INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (" + empresa + ", 'Empresa " +
                 empresa + "')") ||
            !Run("INSERT INTO TAVRO_FIN.INDICE_CONTA_CONTABIL VALUES (" + std::to_string(100000 + i) + ", " +
                 std::to_string(kCodigoIndice) + ", " + empresa + ", 133, 137, 134, 138, 5, 'F', 0)"))
            return 1;
    }
    LibInit();
    DBSync(nullptr, gHost, nullptr);
    {
        std::unique_ptr<TF_Lista> lista(TComponent::Create<TF_Lista>(nullptr));
        F_Indice_Detalhe_Novo = TComponent::Create<TF_Indice_Detalhe_Novo>(lista.get());
        lista->Q_Indice->Open();
        lista->Q_Indice->Locate("CODIGO_INDICE", Variant(kCodigoIndice));

        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark("FetchByQuery", FetchByQuery)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(bench::MinTime(2.0));
        benchmark::RegisterBenchmark("OpenDetailWindow", OpenDetailWindow, lista.get())
            ->Unit(benchmark::kMillisecond)
            ->MinTime(bench::MinTime(2.0));
        bench::MedianReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        const double query = reporter.Median("FetchByQuery"), janela = reporter.Median("OpenDetailWindow");
        if (query > 0 && janela > 0) std::printf("detail window / plain query (medians): %.2f\n", janela / query);
    }
    ws_process_messages();
    LibExit();
    bde_close(gHost);
    return 0;
}
