/*
 * Runs coroutines in step with the scene's frames. Start runs a routine at once up to its first
 * wait; after that the two per-frame passes check what its promise waits for and resume it when
 * due. Finishing only marks an entry and frees its coroutine; Sweep drops marked entries later,
 * when no routine is being resumed.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Velmora {

namespace detail {
RoutineEntry::~RoutineEntry() {
    if (coroutine) coroutine.destroy();
}
} // namespace detail

bool RoutineHandle::isRunning() const {
    auto e = entry_.lock();
    return e && !e->finished;
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    auto entry = std::make_shared<detail::RoutineEntry>();
    entry->coroutine = routine.Release();
    entry->owner = owner;
    entry->ownerless = owner == nullptr;
    // Listed before its first run, so a StopAll made from inside the routine reaches it too.
    entries_.push_back(entry);
    RoutineHandle handle(entry);
    Resume(*entry);
    return handle;
}

void RoutineScheduler::Resume(detail::RoutineEntry& entry) {
    if (entry.finished || !entry.coroutine) return;
    // While this is set, Finish leaves the coroutine frame alone, since a routine that stops
    // itself is still executing in it. The second Finish below, after control is back, destroys
    // it.
    entry.running = true;
    ++resuming_;
    entry.coroutine.resume();
    --resuming_;
    entry.running = false;
    auto& promise = entry.coroutine.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error(std::string("routine stopped by an error: ") + e.what());
        } catch (...) {
            Log::Error("routine stopped by an unknown error");
        }
        promise.error = nullptr;
    }
    if (entry.finished || entry.coroutine.done()) {
        Finish(entry);
        return;
    }
    entry.suspendFrame = time_.frameCount;
    // Counted in scaled time: a 0.5 s wait begun at 10.0 is due in the first later frame whose
    // time is at least 10.5.
    if (promise.kind == WaitKind::Seconds) entry.wakeTime = time_.time + promise.seconds;
}

void RoutineScheduler::Finish(detail::RoutineEntry& entry) {
    entry.finished = true;
    dirty_ = true;
    if (!entry.running && entry.coroutine) {
        entry.coroutine.destroy();
        entry.coroutine = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle& handle) {
    if (auto e = handle.entry_.lock()) Finish(*e);
    handle = RoutineHandle();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& e : entries_)
        if (!e->finished && !e->ownerless && e->owner.Get() == owner) Finish(*e);
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_)
        if (!e->finished) Finish(*e);
    Sweep();
}

void RoutineScheduler::ResumeFrame() {
    // Routines started during the pass lie beyond count and have already had their first run. The
    // loop goes by index and copies the shared_ptr because Start may reallocate entries_.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::RoutineEntry> e = entries_[i];
        // A routine that suspended in this frame waits for the next one, even if its condition
        // already holds.
        if (e->finished || e->suspendFrame >= time_.frameCount) continue;
        if (!e->ownerless && !e->owner) {
            Finish(*e);
            continue;
        }
        auto& promise = e->coroutine.promise();
        bool ready = false;
        switch (promise.kind) {
        case WaitKind::Seconds:
            ready = time_.time >= e->wakeTime;
            break;
        case WaitKind::NextFrame:
            ready = true;
            break;
        case WaitKind::Until:
            // An empty condition counts as met, so such a wait lasts one frame.
            ready = !promise.until || promise.until();
            break;
        case WaitKind::EndOfFrame:
        case WaitKind::None:
            break;
        }
        if (ready) Resume(*e);
    }
    Sweep();
}

// There is no suspendFrame test here, so a wait begun earlier in this frame ends in this frame. A
// routine that waits for EndOfFrame again is not revisited until the next call.
void RoutineScheduler::ResumeEndOfFrame() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::RoutineEntry> e = entries_[i];
        if (e->finished || e->coroutine.promise().kind != WaitKind::EndOfFrame) continue;
        if (!e->ownerless && !e->owner) {
            Finish(*e);
            continue;
        }
        Resume(*e);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A nested call must not erase entries while a pass further up the stack is indexing them;
    // dirty_ stays set for a later sweep.
    if (!dirty_ || resuming_ > 0) return;
    std::erase_if(entries_, [](const std::shared_ptr<detail::RoutineEntry>& e) { return e->finished; });
    dirty_ = false;
}

std::size_t RoutineScheduler::runningCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

} // namespace Velmora
