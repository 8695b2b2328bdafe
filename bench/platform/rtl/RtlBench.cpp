/*
** RtlBench.cpp: speed of the text routines that grids and reports call per cell.
*/
#include <benchmark/benchmark.h>

#include "rtl/rtl.h"

static void BM_FormatFloatGrouped(benchmark::State& state) {
    double v = 1234567.891;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat("#,##0.00;(#,##0.00);zero", v));
        v += 0.01;
    }
}
BENCHMARK(BM_FormatFloatGrouped);

static void BM_FloatToStr(benchmark::State& state) {
    double v = 3.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStr(v));
        v += 0.25;
    }
}
BENCHMARK(BM_FloatToStr);

static void BM_StrToDate(benchmark::State& state) {
    const TFixedClock clock(EncodeDate(2024, 1, 1));
    for (auto _ : state) benchmark::DoNotOptimize(StrToDate("01/03/2024"));
}
BENCHMARK(BM_StrToDate);

static void BM_CommaTextRoundTrip(benchmark::State& state) {
    TStringList list;
    for (int i = 0; i < 50; ++i) list.Add(i % 3 ? "CAMPO_" + IntToStr(i) : "CAMPO " + IntToStr(i) + " DESC");
    const std::string text = list.CommaText();
    for (auto _ : state) {
        TStringList copy;
        copy.SetCommaText(text);
        benchmark::DoNotOptimize(copy.CommaText());
    }
}
BENCHMARK(BM_CommaTextRoundTrip);

static void BM_VariantEquality(benchmark::State& state) {
    const Variant a(42), b(42.0);
    for (auto _ : state) benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_VariantEquality);
