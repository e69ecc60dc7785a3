#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace Velmora {

class Component;
struct Time;

namespace detail {
struct RoutineEntry {
    Routine::Handle coroutine;
    Ref<Component> owner;
    bool ownerless = false;
    double wakeTime = 0.0;
    std::int64_t suspendFrame = 0;
    bool running = false;
    bool finished = false;
    ~RoutineEntry();
};
} // namespace detail

// Resumes the scene's routines. Owned by the Scene; components reach it through StartRoutine.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time)
        : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // owner may be null: the routine then lives until it ends or the scene closes.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle& handle);
    void StopOwnedBy(const Component* owner);
    void StopAll();

    void ResumeFrame();      // every wait but EndOfFrame
    void ResumeEndOfFrame(); // EndOfFrame waits
    std::size_t runningCount() const;

private:
    void Resume(detail::RoutineEntry& entry);
    void Finish(detail::RoutineEntry& entry);
    void Sweep();

    const Time& time_;
    std::vector<std::shared_ptr<detail::RoutineEntry>> entries_;
    int resuming_ = 0;
    bool dirty_ = false;
};

} // namespace Velmora
