/*
** The cost of a routine library to its host, as whole processes: a process that opens the
** database, loads a plug-in, calls DBSync and LibExit and unloads it, beside one that opens the
** database and loads and unloads an empty shared library. The ratio of the two is the figure.
*/
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bde.h"
#include "tavrodb/tavrodb.h"

extern char** environ;

namespace {

const std::string& Database() {
    static const std::string path = [] {
        const std::string p = (std::filesystem::temp_directory_path() / "tavro-bench-host.db").string();
        bde_close(tavrodb::open_demo_database(p));
        return p;
    }();
    return path;
}

void Spawn(benchmark::State& state, const char* mode, const char* library) {
    const std::string db = Database();
    char* argv[] = {const_cast<char*>(TAVRO_BENCH_LOADER), const_cast<char*>(mode), const_cast<char*>(db.c_str()),
                    const_cast<char*>(library), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, TAVRO_BENCH_LOADER, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("posix_spawn failed");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the loader failed");
            return;
        }
    }
}

void BM_ProcessWithEmptyLibrary(benchmark::State& state) { Spawn(state, "empty", TAVRO_BENCH_EMPTY); }
void BM_ProcessWithRatesplug(benchmark::State& state) { Spawn(state, "plugin", TAVRO_RATESPLUG_PATH); }
void BM_ProcessWithFxcorplug(benchmark::State& state) { Spawn(state, "plugin", TAVRO_FXCORPLUG_PATH); }

}  // namespace

BENCHMARK(BM_ProcessWithEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ProcessWithRatesplug)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ProcessWithFxcorplug)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
