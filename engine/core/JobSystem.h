#pragma once

#include <memory>

namespace Velmora {

// A fixed pool of worker threads for data-parallel loops. ParallelFor splits [0, count) into chunks of at
// least `grain` indices and runs them on the caller and the workers; it returns when every chunk is done.
// Which thread runs which chunk varies from run to run, so a body must write only what belongs to its own
// indices: then the result is the same whatever the thread count.
//
// One loop at a time: a second thread's ParallelFor waits for the first. One called from inside a body runs
// its whole range there, as the same worker.
class JobSystem {
public:
    // threads counts the caller; 0 means one per core this process may use.
    explicit JobSystem(int threads = 0);
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    // The process-wide pool, one thread per usable core, made on first use.
    static JobSystem& Shared();

    // The cores this process may run on (taskset narrows them), else the machine's.
    static int UsableCores();

    int threadCount() const { return threads_; }

    // body(begin, end, worker) with worker in [0, threadCount()): a per-thread scratch index.
    template <class Body> void ParallelFor(int count, int grain, const Body& body) {
        Run(count, grain, &Invoke<Body>, &body);
    }

private:
    using Fn = void (*)(const void* body, int begin, int end, int worker);
    template <class Body> static void Invoke(const void* body, int begin, int end, int worker) {
        (*static_cast<const Body*>(body))(begin, end, worker);
    }
    void Run(int count, int grain, Fn fn, const void* body);

    struct Pool;
    int threads_ = 1;
    std::unique_ptr<Pool> pool_;
};

} // namespace Velmora
