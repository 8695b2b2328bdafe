/*
** Saving one new row through the record-editing window's Grava (exit check of the focused
** field, post, apply of the cached update, commit) beside the same insert done by hand on the
** query and its update object (start, post, apply, commit, clear the cache). Grava should cost
** little more than the work it does: the goal is under 1.2 times the hand-made save.
**
** Prints the ratio after the benchmarks.
*/
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "C_DetailGrid2.h"
#include "U_Datamodule_Library.h"
#include "U_Library.h"
#include "bde.h"
#include "db/DBTables.h"
#include "tavrodb/tavrodb.h"

namespace {

bde_conn* gHost = nullptr;
int gNextId = 1000;

// A cached-update query over the histories with its update object; it starts empty.
struct Historicos {
    std::unique_ptr<TQuery> q{new TQuery(nullptr)};
    std::unique_ptr<TUpdateSQL> upd{new TUpdateSQL(nullptr)};
    Historicos() {
        q->SetDatabaseName("Data_Base");
        q->SQL()->Add(
            "SELECT ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO FROM TAVRO_FIS.HISTORICO WHERE ID_HISTORICO < 0");
        q->SetCachedUpdates(true);
        upd->InsertSQL()->Add(
            "insert into TAVRO_FIS.HISTORICO (ID_HISTORICO, CODIGO_HISTORICO, DESCRICAO) values (:ID_HISTORICO, "
            ":CODIGO_HISTORICO, :DESCRICAO)");
        q->SetUpdateObject(upd.get());
        q->Open();
    }
    void NovaLinha() {
        // Saved rows stay in the query; a few dozen at most, so that both saves find it alike.
        if (q->RecordCount() >= 50) {
            q->Close();
            q->Open();
        }
        q->Insert();
        const int id = gNextId++;
        q->FieldByName("ID_HISTORICO")->SetAsInteger(id);
        q->FieldByName("CODIGO_HISTORICO")->SetAsInteger(id);
        q->FieldByName("DESCRICAO")->SetAsString("Histórico " + std::to_string(id));
    }
};

double gDireto = 0, gGrava = 0;

void SaveByHand(benchmark::State& state) {
    Historicos h;
    TDatabase* db = h.q->Database();
    for (auto _ : state) {
        h.NovaLinha();
        if (!db->InTransaction()) db->StartTransaction();
        h.q->Post();
        h.q->ApplyUpdates();
        db->Commit();
        h.q->CommitUpdates();
    }
}

void SaveThroughGrava(benchmark::State& state) {
    Historicos h;
    std::unique_ptr<TF_DetailGrid2> janela(TComponent::Create<TF_DetailGrid2>(nullptr));
    janela->MainTable = h.q.get();
    for (auto _ : state) {
        h.NovaLinha();
        janela->Grava();
    }
}

BENCHMARK(SaveByHand)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(SaveThroughGrava)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

class Ratio : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double us = run.GetAdjustedRealTime();
            if (run.benchmark_name() == "SaveByHand/min_time:2.000") gDireto = us;
            if (run.benchmark_name() == "SaveThroughGrava/min_time:2.000") gGrava = us;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    tavrodb::install();
    if (bde_open(":memory:", tavrodb::kDemoUser, nullptr, &gHost) != BDE_OK) return 1;
    tavrodb::create_schema(gHost);
    tavrodb::load_demo_seed(gHost);
    LibInit();
    DBSync(nullptr, gHost, nullptr);

    benchmark::Initialize(&argc, argv);
    Ratio reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (gDireto > 0 && gGrava > 0) std::printf("Grava / save by hand: %.2f\n", gGrava / gDireto);
    LibExit();
    bde_close(gHost);
    return 0;
}
