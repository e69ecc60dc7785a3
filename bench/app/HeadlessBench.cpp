#include "bench/app/ShopBenchKit.h"

#include <benchmark/benchmark.h>

namespace {

// One headless frame of the standard shop (autopilot included), after the shop has grown for a while.
void BM_HeadlessFrame(benchmark::State& state) {
    BenchShop shop;
    shop.Play(static_cast<double>(state.range(0)));
    for (auto _ : state)
        shop.Frame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["xRealTime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

// Reading the data, building the shop and its first frame.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BenchShop shop;
        shop.Frame();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

// Memory after an hour of play (one run; the counters are the figures).
void BM_ResidentAfterOneHour(benchmark::State& state) {
    for (auto _ : state) {
        const double before = ResidentMiB();
        BenchShop shop;
        shop.Play(60.0 * 60.0);
        state.counters["rssMiB"] = ResidentMiB();
        state.counters["rssGrowthMiB"] = ResidentMiB() - before;
        state.counters["objects"] = static_cast<double>(shop.scene().allObjects().size());
    }
}
BENCHMARK(BM_ResidentAfterOneHour)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
