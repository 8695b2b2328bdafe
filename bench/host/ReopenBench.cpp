/*
** Opening the currency list the first and the tenth time in one process, as the host opens it:
** libratesplug.so loaded fresh, DBSync on a connection of its own, then ex_indice modeless and
** the list closed by its "&Sair" (freed before the next opening) N - 1 times; the N-th opening
** (ex_indice until the list shows its rows) is the one timed. The library is exited and
** unloaded after each iteration, so every iteration is a new library in the same process.
*/
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "TavroPlugin.h"
#include "bde.h"
#include "support/BenchDatabase.h"
#include "support/BenchShort.h"
#include "ws/Automation.h"

namespace {

const std::string& Database() { return bench::DemoFile("tavro-bench-reopen.db"); }

// The library loaded and synced on a connection of its own; exited and unloaded at the end.
class Routine {
public:
    Routine() {
        if (bde_open(Database().c_str(), "DEMO", nullptr, &FConn) != BDE_OK)
            throw std::runtime_error("cannot open the database");
        FLibrary = dlopen(TAVRO_RATESPLUG_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!FLibrary) throw std::runtime_error(dlerror());
        FEntry = reinterpret_cast<TRoutineEntryProc>(dlsym(FLibrary, "ex_indice"));
        FLibExit = reinterpret_cast<TLibExitProc>(dlsym(FLibrary, kLibExitExport));
        reinterpret_cast<TDBSyncProc>(dlsym(FLibrary, kDBSyncExport))(nullptr, FConn, nullptr);
    }
    ~Routine() {
        FLibExit();
        dlclose(FLibrary);
        bde_rollback(FConn);
        bde_close(FConn);
    }
    void Open() { FEntry(nullptr, false); }
    static void Close() {
        ui::Click("F_Indice_Novo.B_Sair");
        ws_process_messages();  // the host's loop frees the closed list
    }

private:
    bde_conn* FConn = nullptr;
    void* FLibrary = nullptr;
    TRoutineEntryProc FEntry = nullptr;
    TLibExitProc FLibExit = nullptr;
};

void BM_OpenCurrencyList(benchmark::State& state) {
    const int vez = static_cast<int>(state.range(0));
    try {
        for (auto _ : state) {
            state.PauseTiming();
            {
                Routine routine;
                for (int i = 1; i < vez; ++i) {
                    routine.Open();
                    Routine::Close();
                }
                state.ResumeTiming();
                routine.Open();
                state.PauseTiming();
                if (ui::RowCount("F_Indice_Novo.DBGrid1") != 7) throw std::runtime_error("the list shows no rows");
                Routine::Close();
            }
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

// Argument: which opening in the process is timed.
BENCHMARK(BM_OpenCurrencyList)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(bench::Count(200));
