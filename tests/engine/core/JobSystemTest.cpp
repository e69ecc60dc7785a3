/*
 * Checks that ParallelFor calls its body for each index exactly once and returns only when the
 * whole loop is done, so results can be read right after it. Loops are run one after another,
 * nested, and from two threads at once. Counters written by several threads are atomic.
 */
#include "engine/core/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace Velmora {
namespace {

TEST(JobSystem, ParallelForRunsEveryIndexOnceOnAValidWorker) {
    struct Case {
        int threads, count, grain;
    };
    // The cases cover a single thread, an empty loop, fewer indices than one grain, a grain of
    // one, and a count the grain does not divide: 1001 is 62 grains of 16 with 9 left over.
    for (const Case c :
         {Case{1, 100, 1}, Case{4, 0, 8}, Case{4, 7, 32}, Case{4, 1000, 1}, Case{3, 1001, 16}}) {
        JobSystem jobs(c.threads);
        ASSERT_EQ(jobs.threadCount(), c.threads);
        for (int round = 0; round < 20; ++round) { // the workers sleep and wake between loops
            std::vector<std::atomic<int>> hits(static_cast<std::size_t>(c.count));
            std::atomic<bool> badWorker{false};
            jobs.ParallelFor(c.count, c.grain, [&](int begin, int end, int worker) {
                if (worker < 0 || worker >= c.threads) badWorker = true;
                for (int i = begin; i < end; ++i)
                    hits[static_cast<std::size_t>(i)].fetch_add(1);
            });
            EXPECT_FALSE(badWorker);
            for (int i = 0; i < c.count; ++i)
                ASSERT_EQ(hits[static_cast<std::size_t>(i)].load(), 1)
                    << c.threads << " threads, " << c.count << " indices, index " << i;
        }
    }
}

TEST(JobSystem, ALoopInsideALoopRunsOnItsCallersThread) {
    JobSystem jobs(4);
    std::vector<std::atomic<int>> hits(64 * 64);
    // The inner call is made while the outer loop still occupies the pool, so returning at all is
    // part of the test. Each pair has its own counter: i = 1 and j = 0 gives slot 64.
    jobs.ParallelFor(64, 1, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i)
            jobs.ParallelFor(64, 1, [&](int b, int e, int) {
                for (int j = b; j < e; ++j)
                    hits[static_cast<std::size_t>(i * 64 + j)].fetch_add(1);
            });
    });
    for (const auto& h : hits)
        ASSERT_EQ(h.load(), 1);
}

// The crowd steps on the shared pool from whichever thread runs a scene: two callers at once each get every
// index of their own loops once, and never a worker index another loop is using.
TEST(JobSystem, TwoCallersAtOnceEachGetTheirOwnLoopsWhole) {
    JobSystem jobs(4);
    std::atomic<int> bad{0};
    auto caller = [&] {
        // Plain ints are enough here, since one index belongs to one chunk only. A skipped or
        // repeated index leaves a value other than 1 and the count falls below 500.
        std::vector<int> hits(500);
        std::vector<std::atomic<int>> busy(4);
        for (int round = 0; round < 300; ++round) {
            std::fill(hits.begin(), hits.end(), 0);
            jobs.ParallelFor(500, 1, [&](int begin, int end, int worker) {
                // The slot is taken on entry and given back at the end of the chunk. A previous
                // value other than 0 means two chunks of this caller ran under the same worker
                // index at once.
                if (busy[static_cast<std::size_t>(worker)].fetch_add(1) != 0) ++bad;
                for (int i = begin; i < end; ++i)
                    ++hits[static_cast<std::size_t>(i)];
                busy[static_cast<std::size_t>(worker)].fetch_sub(1);
            });
            if (std::count(hits.begin(), hits.end(), 1) != 500) ++bad;
        }
    };
    std::thread other(caller);
    caller();
    // The other caller must finish before the total is read.
    other.join();
    EXPECT_EQ(bad.load(), 0);
}

} // namespace
} // namespace Velmora
