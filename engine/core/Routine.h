#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Velmora {

// What a routine may co_await. All waits last at least until the next frame, even Seconds(0) or negative.
namespace Wait {
struct Seconds {
    float seconds; // game time (scaled)
};
struct NextFrame {};
struct EndOfFrame {}; // later in this same frame, after LateUpdate
struct Until {
    std::function<bool()> condition; // polled once per frame
};
} // namespace Wait

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

// A timed sequence written as a C++20 coroutine returning Routine:
//   Routine Blink() { for (;;) { Toggle(); co_await Wait::Seconds(0.5f); } }
// Start it with Component::StartRoutine; the scene resumes it once per frame when its wait is over.
class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        float seconds = 0.0f;
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() { kind = WaitKind::None; }
        void unhandled_exception() {
            error = std::current_exception();
            kind = WaitKind::None;
        }
        std::suspend_always await_transform(Wait::Seconds w) {
            kind = WaitKind::Seconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(Wait::NextFrame) {
            kind = WaitKind::NextFrame;
            return {};
        }
        std::suspend_always await_transform(Wait::EndOfFrame) {
            kind = WaitKind::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(Wait::Until w) {
            kind = WaitKind::Until;
            until = std::move(w.condition);
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept
        : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h)
        : handle_(h) {}
    Handle handle_;
};

namespace detail {
struct RoutineEntry;
}

// Names one started routine; reads as not running once it finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool isRunning() const;
    explicit operator bool() const { return isRunning(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> e)
        : entry_(std::move(e)) {}
    std::weak_ptr<detail::RoutineEntry> entry_;
};

} // namespace Velmora
