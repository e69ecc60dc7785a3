#include "engine/core/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace Velmora {

namespace {

// The pool whose loop this thread is running a chunk of, and as which worker.
thread_local const void* tPool = nullptr;
thread_local int tWorker = 0;

// A woken worker looks for the next loop this many times before it sleeps: the crowd runs several loops a
// frame, microseconds apart.
constexpr int kSpins = 4000;

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

struct JobSystem::Pool {
    struct alignas(64) Worker {
        std::atomic<unsigned> go{0}; // bumped to wake this worker for a loop
        std::thread thread;
    };

    std::vector<std::unique_ptr<Worker>> workers; // worker w + 1 of the loop
    std::mutex running;                           // one loop at a time
    std::atomic<bool> quit{false};

    // The loop being run; written while no worker is inside and the loop is closed.
    Fn fn = nullptr;
    const void* body = nullptr;
    int count = 0, chunk = 1, chunks = 0;
    alignas(64) std::atomic<int> next{0};
    // A worker counts itself in before it looks whether a loop is open, so the caller, once it has closed the
    // loop, waits only for workers that may still be running a chunk: never for one that has not woken yet.
    alignas(64) std::atomic<bool> open{false};
    alignas(64) std::atomic<int> inside{0};

    void Work(int worker) {
        for (int c = next.fetch_add(1, std::memory_order_relaxed); c < chunks;
             c = next.fetch_add(1, std::memory_order_relaxed)) {
            const int begin = c * chunk;
            fn(body, begin, std::min(count, begin + chunk), worker);
        }
    }

    void Loop(int index) {
        Worker& me = *workers[static_cast<std::size_t>(index)];
        tPool = this;
        tWorker = index + 1;
        unsigned seen = 0;
        for (;;) {
            unsigned now = me.go.load(std::memory_order_acquire);
            for (int i = 0; now == seen && i < kSpins; ++i) {
                Relax();
                now = me.go.load(std::memory_order_acquire);
            }
            while (now == seen) {
                me.go.wait(seen, std::memory_order_acquire);
                now = me.go.load(std::memory_order_acquire);
            }
            seen = now;
            if (quit.load(std::memory_order_acquire)) return;
            inside.fetch_add(1);
            if (open.load()) Work(index + 1);
            if (inside.fetch_sub(1) == 1) inside.notify_one();
        }
    }
};

int JobSystem::UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

JobSystem::JobSystem(int threads) {
    if (threads <= 0) threads = UsableCores();
    threads_ = threads;
    pool_ = std::make_unique<Pool>();
    for (int i = 0; i + 1 < threads; ++i)
        pool_->workers.push_back(std::make_unique<Pool::Worker>());
    for (int i = 0; i + 1 < threads; ++i)
        pool_->workers[static_cast<std::size_t>(i)]->thread = std::thread([this, i] { pool_->Loop(i); });
}

JobSystem::~JobSystem() {
    pool_->quit.store(true, std::memory_order_release);
    for (auto& w : pool_->workers) {
        w->go.fetch_add(1, std::memory_order_acq_rel);
        w->go.notify_one();
    }
    for (auto& w : pool_->workers)
        w->thread.join();
}

JobSystem& JobSystem::Shared() {
    static JobSystem shared;
    return shared;
}

void JobSystem::Run(int count, int grain, Fn fn, const void* body) {
    if (count <= 0) return;
    Pool& p = *pool_;
    grain = std::max(1, grain);
    // A few chunks per thread even out uneven agents without making the split depend on timing.
    const int chunk = std::max(grain, (count + threads_ * 4 - 1) / (threads_ * 4));
    const int chunks = (count + chunk - 1) / chunk;
    const int helpers = std::min(static_cast<int>(p.workers.size()), chunks - 1);
    if (tPool == &p) {
        // A loop inside a loop: this thread's share of the outer one, with its scratch.
        fn(body, 0, count, tWorker);
        return;
    }
    std::lock_guard lock(p.running);
    if (helpers <= 0) {
        fn(body, 0, count, 0);
        return;
    }
    p.fn = fn;
    p.body = body;
    p.count = count;
    p.chunk = chunk;
    p.chunks = chunks;
    p.next.store(0, std::memory_order_relaxed);
    p.open.store(true);
    for (int w = 0; w < helpers; ++w) {
        std::atomic<unsigned>& go = p.workers[static_cast<std::size_t>(w)]->go;
        go.fetch_add(1, std::memory_order_acq_rel);
        go.notify_one();
    }
    const void* outerPool = tPool;
    const int outerWorker = tWorker;
    tPool = &p;
    tWorker = 0;
    p.Work(0);
    tPool = outerPool;
    tWorker = outerWorker;
    p.open.store(false);
    for (int left = p.inside.load(), i = 0; left != 0; left = p.inside.load()) {
        if (++i < kSpins)
            Relax();
        else
            p.inside.wait(left);
    }
}

} // namespace Velmora
