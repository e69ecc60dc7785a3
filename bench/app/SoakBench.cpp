#include "bench/app/ShopBenchKit.h"
#include "engine/tweens/TweenManager.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <malloc.h>
#include <string>

namespace {

// Bytes the allocator has handed out and not had back: what the game holds, without the allocator's slack.
// This thread's processor time: unlike the wall clock it leaves out the time other programs had the core.
double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double HeapInUseMiB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Ten game hours of the standard shop on autopilot, in one run. At each checkpoint it times the next game
// minute (3,600 frames, processor time) and reads the heap: a cost that creeps up over hours shows as a
// rising row.
void BM_SoakTenHours(benchmark::State& state) {
    constexpr double kCheckpointMinutes[] = {10, 60, 300, 600};
    for (auto _ : state) {
        BenchShop shop;
        double played = 0.0;
        for (double minutes : kCheckpointMinutes) {
            shop.Play(minutes * 60.0 - played);
            const double start = CpuMicros();
            shop.Play(60.0);
            const double us = CpuMicros() - start;
            played = minutes * 60.0 + 60.0;
            const std::string at = "m" + std::to_string(static_cast<int>(minutes));
            state.counters[at + "_frameUs"] = us / 3600.0;
            state.counters[at + "_heapMiB"] = HeapInUseMiB();
            state.counters[at + "_tweens"] =
                static_cast<double>(shop.scene().System<Velmora::TweenManager>().activeCount());
        }
    }
}
BENCHMARK(BM_SoakTenHours)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
