#include "bench/app/ShopBenchKit.h"
#include "engine/tweens/TweenManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <string>

namespace {

// This thread's processor time: unlike the wall clock it leaves out the time other programs had the core.
double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Bytes the allocator has handed out and not had back: what the game holds, without the allocator's slack.
double HeapInUseMiB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Ten game hours of the standard shop on autopilot, in one run. At each checkpoint it times the next five
// game minutes (processor time, one minute at a time) and reads the heap: a cost that creeps up over hours
// shows as a rising row. frameUs is the mean of the five minutes and frameUsMin the quietest one, which other
// programs on the machine disturb least; load1 is the machine's load average then, to judge how busy it was.
// Instructions a frame at the same checkpoints come from app_profile_run under callgrind (see
// ProfileRun.cpp).
void BM_SoakTenHours(benchmark::State& state) {
    constexpr double kCheckpointMinutes[] = {10, 60, 300, 600};
    constexpr int kSampleMinutes = 5;
    for (auto _ : state) {
        BenchShop shop;
        double played = 0.0;
        for (double minutes : kCheckpointMinutes) {
            shop.Play(minutes * 60.0 - played);
            double total = 0.0, quietest = 0.0;
            for (int m = 0; m < kSampleMinutes; ++m) {
                const double start = CpuMicros();
                shop.Play(60.0);
                const double us = (CpuMicros() - start) / 3600.0;
                total += us;
                quietest = m == 0 ? us : std::min(quietest, us);
            }
            played = minutes * 60.0 + kSampleMinutes * 60.0;
            double load[1] = {0.0};
            getloadavg(load, 1);
            const std::string at = "m" + std::to_string(static_cast<int>(minutes));
            state.counters[at + "_frameUs"] = total / kSampleMinutes;
            state.counters[at + "_frameUsMin"] = quietest;
            state.counters[at + "_heapMiB"] = HeapInUseMiB();
            state.counters[at + "_tweens"] =
                static_cast<double>(shop.scene().System<Velmora::TweenManager>().activeCount());
            state.counters[at + "_load1"] = load[0];
        }
    }
}
BENCHMARK(BM_SoakTenHours)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
