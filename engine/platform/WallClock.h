#pragma once

#include <cstdint>

namespace Velmora {

// UTC wall time in whole seconds since 1970. Only the player's window reads the system clock; every other
// run (tests, headless, screenshots) gets a ManualClock, so its result never depends on when it runs.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::int64_t NowUtcSeconds() const = 0;
};

class SystemClock final : public WallClock {
public:
    std::int64_t NowUtcSeconds() const override;
    // The system clock's time now, back to its whole minute.
    static std::int64_t StartOfThisMinute();
};

// Stands at its start (2026-01-01 00:00 UTC unless given) until moved. A run that writes a save the player
// may open starts it at SystemClock::StartOfThisMinute(): the saved time is then one the player's clock
// agrees with, and whole minutes counted from it are the same whenever the run is made.
class ManualClock final : public WallClock {
public:
    static constexpr std::int64_t kStart = 1'767'225'600;

    explicit ManualClock(std::int64_t startUtcSeconds = kStart)
        : start_(startUtcSeconds) {}
    std::int64_t NowUtcSeconds() const override;
    void Advance(double seconds) { elapsed_ += seconds; }

private:
    std::int64_t start_;
    double elapsed_ = 0.0;
};

} // namespace Velmora
