/*
 * Times Raise on an event with 1,000 connected handlers; counting iterations times handlers as
 * items makes the reported rate one of handler calls.
 */
#include "engine/core/Event.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace Velmora;

namespace {

void BM_RaiseEvent(benchmark::State& state) {
    Event<int> event;
    // Declared after event, so the connections are destroyed before it.
    std::vector<ScopedConnection> connections;
    long long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        connections.emplace_back(event.Connect([&sum](int v) { sum += v; }));
    for (auto _ : state) {
        event.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaiseEvent)->Arg(1'000);

} // namespace
