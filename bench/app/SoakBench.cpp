#include "bench/app/ShopBenchKit.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tweens/TweenManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <linux/perf_event.h>
#include <malloc.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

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

// User-space instructions retired by this thread, where the processor's counters can be read (not in most
// virtual machines: there the counter is absent and only times are reported).
class InstructionCounter {
public:
    InstructionCounter() {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter() {
        if (fd_ >= 0) close(fd_);
    }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;
    bool available() const { return fd_ >= 0; }
    std::uint64_t Read() const {
        std::uint64_t n = 0;
        if (fd_ < 0 || read(fd_, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 0;
        return n;
    }

private:
    int fd_ = -1;
};

// Sums of what is alive, read at the end of each sampled minute.
struct Alive {
    double objects = 0.0, colliders = 0.0, triggerPairs = 0.0, walking = 0.0, tweens = 0.0;
    void Add(Velmora::Scene& scene) {
        objects += static_cast<double>(scene.allObjects().size());
        const auto& physics = scene.System<Velmora::PhysicsWorld>();
        colliders += static_cast<double>(physics.colliderCount());
        triggerPairs += static_cast<double>(physics.triggerPairCount());
        for (const Velmora::NavMeshAgent* agent : scene.FindObjectsOfType<Velmora::NavMeshAgent>())
            walking += agent->isActiveAndEnabled() && agent->hasPath() ? 1.0 : 0.0;
        tweens += static_cast<double>(scene.System<Velmora::TweenManager>().activeCount());
    }
};

// Ten game hours of the standard shop on autopilot, in one run. At each checkpoint it times the next ten
// game minutes (processor time, one minute at a time) and reads the heap: a cost that creeps up over hours
// shows as a rising row. frameUs is the mean of the ten minutes, frameUsMedian and frameUsMin the middle and
// the quietest one, which other programs on the machine disturb least; kInstr is thousands of instructions a
// frame over the ten minutes, where the machine has the counter (else app_profile_run under callgrind gives
// them, see ProfileRun.cpp). What is alive then (objects, colliders, trigger overlaps, walking agents,
// tweens; means of the ten minutes' ends) shows whether a slower checkpoint holds more or only does more;
// load1 is the machine's load average, to judge how busy it was.
void BM_SoakTenHours(benchmark::State& state) {
    constexpr double kCheckpointMinutes[] = {10, 60, 300, 600};
    constexpr int kSampleMinutes = 10;
    const InstructionCounter instructions;
    for (auto _ : state) {
        BenchShop shop;
        double played = 0.0;
        for (double minutes : kCheckpointMinutes) {
            shop.Play(minutes * 60.0 - played);
            std::vector<double> samples;
            Alive alive;
            std::uint64_t spent = 0;
            for (int m = 0; m < kSampleMinutes; ++m) {
                const std::uint64_t firstInstruction = instructions.Read();
                const double start = CpuMicros();
                shop.Play(60.0);
                samples.push_back((CpuMicros() - start) / 3600.0);
                spent += instructions.Read() - firstInstruction;
                alive.Add(shop.scene());
            }
            played = minutes * 60.0 + kSampleMinutes * 60.0;
            double total = 0.0;
            for (double us : samples)
                total += us;
            std::sort(samples.begin(), samples.end());
            double load[1] = {0.0};
            getloadavg(load, 1);
            const std::string at = "m" + std::to_string(static_cast<int>(minutes));
            state.counters[at + "_frameUs"] = total / kSampleMinutes;
            state.counters[at + "_frameUsMedian"] =
                (samples[kSampleMinutes / 2 - 1] + samples[kSampleMinutes / 2]) / 2.0;
            state.counters[at + "_frameUsMin"] = samples.front();
            if (instructions.available())
                state.counters[at + "_kInstr"] =
                    static_cast<double>(spent) / (kSampleMinutes * 3600.0) / 1000.0;
            state.counters[at + "_heapMiB"] = HeapInUseMiB();
            state.counters[at + "_objects"] = alive.objects / kSampleMinutes;
            state.counters[at + "_colliders"] = alive.colliders / kSampleMinutes;
            state.counters[at + "_triggerPairs"] = alive.triggerPairs / kSampleMinutes;
            state.counters[at + "_walking"] = alive.walking / kSampleMinutes;
            state.counters[at + "_tweens"] = alive.tweens / kSampleMinutes;
            state.counters[at + "_load1"] = load[0];
        }
    }
}
BENCHMARK(BM_SoakTenHours)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
