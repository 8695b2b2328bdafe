/*
 * The cost of the SOAP side of a library load: creating the registries, registering the four
 * freight bindings, and the unload that undoes it. The goal is under 5 ms for all of it.
 */
#include <benchmark/benchmark.h>

#include "WebServices.h"
#include "soap/InvokeRegistry.h"

namespace {

// Load and unload with the registrations.
void BM_LoadWithBindings(benchmark::State& State) {
    for (auto _ : State) {
        soap::CreateRegistries();
        WebServices::InitializeBindings();
        benchmark::DoNotOptimize(soap::RemClassRegistry().Entries().size());
        WebServices::FinalizeBindings();
        soap::DestroyRegistries();
    }
}
BENCHMARK(BM_LoadWithBindings)->Unit(benchmark::kMicrosecond);

// The same without them: what the registries alone cost.
void BM_LoadWithoutBindings(benchmark::State& State) {
    for (auto _ : State) {
        soap::CreateRegistries();
        benchmark::DoNotOptimize(soap::RemClassRegistry().Entries().size());
        soap::DestroyRegistries();
    }
}
BENCHMARK(BM_LoadWithoutBindings)->Unit(benchmark::kMicrosecond);

}  // namespace
