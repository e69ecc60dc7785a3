#include "app/window/RasterThreads.h"

#include <atomic>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

using CoffeeShop::Window::SpreadRasterThreads;

namespace {

// Stand-ins for a driver's raster workers: named threads that wait until told to end.
class Workers {
public:
    explicit Workers(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            threads_.emplace_back([this, name] {
                pthread_setname_np(pthread_self(), name.c_str());
                ++named_;
                while (!done_)
                    std::this_thread::yield();
            });
        while (named_ < static_cast<int>(names.size()))
            std::this_thread::yield();
    }
    ~Workers() {
        done_ = true;
        for (std::thread& t : threads_)
            t.join();
    }
    // Each worker's allowed cores, in the order given.
    std::vector<cpu_set_t> Affinities() {
        std::vector<cpu_set_t> sets;
        for (std::thread& t : threads_) {
            cpu_set_t set;
            CPU_ZERO(&set);
            pthread_getaffinity_np(t.native_handle(), sizeof set, &set);
            sets.push_back(set);
        }
        return sets;
    }

private:
    std::vector<std::thread> threads_;
    std::atomic<int> named_{0};
    std::atomic<bool> done_{false};
};

cpu_set_t Allowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    return set;
}

TEST(RasterThreadsTest, EachWorkerGetsACoreOfItsOwn) {
    const cpu_set_t allowed = Allowed();
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "needs two cores";
    // A thread with the prefix but no number is not a worker.
    Workers workers({"tstraster-1", "tstraster-0", "tstraster-x"});
    EXPECT_EQ(SpreadRasterThreads("tstraster-"), 2);
    const auto sets = workers.Affinities();
    std::set<int> cores;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(CPU_COUNT(&sets[static_cast<std::size_t>(i)]), 1) << "worker " << i;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &sets[static_cast<std::size_t>(i)])) {
                EXPECT_TRUE(CPU_ISSET(cpu, &allowed)) << "outside the process's cores";
                cores.insert(cpu);
            }
    }
    EXPECT_EQ(cores.size(), 2u);
    EXPECT_TRUE(CPU_EQUAL(&sets[2], &allowed)) << "the unnumbered thread was moved";
}

// More workers than cores: any placement would stack two on a core, so all stay as the scheduler has them.
TEST(RasterThreadsTest, MoreWorkersThanCoresAreLeftAlone) {
    const cpu_set_t allowed = Allowed();
    Workers workers({"tstraster-0", "tstraster-1"});
    std::thread caller([] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        EXPECT_EQ(SpreadRasterThreads("tstraster-"), 0);
    });
    caller.join();
    for (const cpu_set_t& set : workers.Affinities())
        EXPECT_TRUE(CPU_EQUAL(&set, &allowed));
}

} // namespace
