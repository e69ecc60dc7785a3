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
};

// Stands at 2026-01-01 00:00 UTC until moved.
class ManualClock final : public WallClock {
public:
    static constexpr std::int64_t kStart = 1'767'225'600;

    std::int64_t NowUtcSeconds() const override;
    void Advance(double seconds) { elapsed_ += seconds; }

private:
    double elapsed_ = 0.0;
};

} // namespace Velmora
