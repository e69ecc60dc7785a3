/*
 * Turns the system clock or a manually advanced counter into whole UTC seconds.
 */
#include "engine/platform/WallClock.h"

#include <chrono>
#include <cmath>

namespace Velmora {

std::int64_t SystemClock::NowUtcSeconds() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

std::int64_t SystemClock::StartOfThisMinute() {
    const std::int64_t now = SystemClock().NowUtcSeconds();
    // The double modulo keeps the remainder in 0..59 even before 1970: -1 gives 59, hence -60.
    return now - (now % 60 + 60) % 60;
}

std::int64_t ManualClock::NowUtcSeconds() const {
    return start_ + static_cast<std::int64_t>(std::floor(elapsed_));
}

} // namespace Velmora
