/*
 * Hands file writes from the caller to one worker thread through a queue guarded by a mutex. Write
 * queues a job and wakes the worker, Loop writes it with the mutex released and records an
 * outcome, and TakeOutcomes collects the results. Outcomes not taken before destruction are lost.
 */
#include "framework/Saving/SaveWriter.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace Velmora::Saving {

namespace S = Serialization;

struct SaveWriter::Shared {
    struct Job {
        std::filesystem::path path;
        std::vector<std::uint8_t> bytes;
        S::AtomicWriteOptions options;
    };

    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<Job> waiting;
    bool writing = false, stopping = false;
    std::vector<Outcome> outcomes;
    std::atomic<bool> hasOutcomes{false};
    std::thread thread; // started by the first write: most scenes never save

    void Loop() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty()) return; // stopping, and nothing left to write
            Job job = std::move(waiting.front());
            waiting.pop_front();
            // Set before the lock is released; otherwise Wait would find the queue empty and
            // return while the file is still being written.
            writing = true;
            lock.unlock();
            S::Status written = S::WriteFileAtomically(job.path, job.bytes, job.options);
            lock.lock();
            writing = false;
            outcomes.push_back({std::move(job.path), written ? std::string() : written.error().message});
            // Mirrors `outcomes` in an atomic, so polling it each frame never waits for the mutex.
            hasOutcomes.store(true, std::memory_order_release);
            idle.notify_all();
        }
    }
};

SaveWriter::SaveWriter()
    : shared_(std::make_unique<Shared>()) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(shared_->mutex);
        // Set under the mutex so the worker can't miss it between testing its condition and going
        // to sleep.
        shared_->stopping = true;
    }
    shared_->wake.notify_one();
    if (shared_->thread.joinable()) shared_->thread.join();
}

void SaveWriter::Write(std::filesystem::path path, std::vector<std::uint8_t> bytes,
                       S::AtomicWriteOptions options) {
    {
        std::lock_guard lock(shared_->mutex);
        auto& waiting = shared_->waiting;
        auto same =
            std::find_if(waiting.begin(), waiting.end(), [&](const auto& j) { return j.path == path; });
        // A replaced job keeps its place in the queue. A job already being written has left the
        // queue, so a new write of that path is added at the end.
        if (same != waiting.end())
            *same = {std::move(path), std::move(bytes), options};
        else
            waiting.push_back({std::move(path), std::move(bytes), options});
        if (!shared_->thread.joinable()) shared_->thread = std::thread([s = shared_.get()] { s->Loop(); });
    }
    shared_->wake.notify_one();
}

void SaveWriter::Wait() {
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [this] { return shared_->waiting.empty() && !shared_->writing; });
}

bool SaveWriter::hasOutcomes() const {
    return shared_->hasOutcomes.load(std::memory_order_acquire);
}

std::vector<SaveWriter::Outcome> SaveWriter::TakeOutcomes() {
    std::lock_guard lock(shared_->mutex);
    // Cleared under the same mutex that guards setting it, so a newly finished write can't lose
    // its flag.
    shared_->hasOutcomes.store(false, std::memory_order_relaxed);
    return std::exchange(shared_->outcomes, {});
}

} // namespace Velmora::Saving
