/*
** The cost of a routine library to its host, as whole processes: a process that opens the
** database, loads a plug-in, calls DBSync and LibExit and unloads it, beside one that opens the
** database and loads and unloads an empty shared library. The ratio of the two is the figure;
** BM_InterleavedRatios takes it from the medians of runs that alternate the three processes, so
** that a change in the machine's load falls on all three alike.
*/
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bde.h"
#include "support/BenchDatabase.h"
#include "support/BenchShort.h"

extern char** environ;

namespace {

const std::string& Database() { return bench::DemoFile("tavro-bench-host.db"); }

// Runs one loader process; false when it could not be started or did not succeed.
bool RunLoader(const char* mode, const char* library) {
    const std::string db = Database();
    char* argv[] = {const_cast<char*>(TAVRO_BENCH_LOADER), const_cast<char*>(mode), const_cast<char*>(db.c_str()),
                    const_cast<char*>(library), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, TAVRO_BENCH_LOADER, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Spawn(benchmark::State& state, const char* mode, const char* library) {
    for (auto _ : state) {
        if (!RunLoader(mode, library)) {
            state.SkipWithError("the loader failed");
            return;
        }
    }
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration runs the empty library's process, then ratesplug's, then fxcorplug's; the
// counters are the medians (milliseconds) and each plug-in's median over the empty one's.
void BM_InterleavedRatios(benchmark::State& state) {
    struct Case {
        const char* name;
        const char* mode;
        const char* library;
        std::vector<double> ms;
    } cases[] = {{"empty_ms", "empty", TAVRO_BENCH_EMPTY, {}},
                 {"ratesplug_ms", "plugin", TAVRO_RATESPLUG_PATH, {}},
                 {"fxcorplug_ms", "plugin", TAVRO_FXCORPLUG_PATH, {}}};
    for (auto _ : state) {
        for (Case& c : cases) {
            const auto start = std::chrono::steady_clock::now();
            if (!RunLoader(c.mode, c.library)) {
                state.SkipWithError("the loader failed");
                return;
            }
            c.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    const double empty = Median(cases[0].ms);
    for (const Case& c : cases) state.counters[c.name] = Median(c.ms);
    state.counters["ratesplug_ratio"] = Median(cases[1].ms) / empty;
    state.counters["fxcorplug_ratio"] = Median(cases[2].ms) / empty;
}

void BM_ProcessWithEmptyLibrary(benchmark::State& state) { Spawn(state, "empty", TAVRO_BENCH_EMPTY); }
void BM_ProcessWithRatesplug(benchmark::State& state) { Spawn(state, "plugin", TAVRO_RATESPLUG_PATH); }
void BM_ProcessWithFxcorplug(benchmark::State& state) { Spawn(state, "plugin", TAVRO_FXCORPLUG_PATH); }

}  // namespace

BENCHMARK(BM_ProcessWithEmptyLibrary)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));
BENCHMARK(BM_ProcessWithRatesplug)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));
BENCHMARK(BM_ProcessWithFxcorplug)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::MinTime(2.0));
BENCHMARK(BM_InterleavedRatios)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Count(60));
