/*
 * Measures an absence as the difference between two minute stamps. RestoreState or a pause sets
 * the start, AwayMinutes compares it with the clock, and EndAway clears it. CaptureState saves the
 * current minute unless a held absence must keep its older start.
 */
#include "game/away/ShopClock.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/Saving/StateAccess.h"

#include <limits>

std::int32_t ShopClock::MinutesSinceEpoch(std::int64_t utcSeconds) {
    if (utcSeconds < kEpochUtcSeconds) return kNone;
    const std::int64_t minutes = (utcSeconds - kEpochUtcSeconds) / 60;
    // Checked while still 64 bits wide, so a far-off time becomes kNone instead of wrapping.
    if (minutes > std::numeric_limits<std::int32_t>::max()) return kNone;
    return static_cast<std::int32_t>(minutes);
}

std::int32_t ShopClock::NowMinutes() const {
    return MinutesSinceEpoch(scene().platform().clock().NowUtcSeconds());
}

std::int32_t ShopClock::AwayMinutes() const {
    const std::int32_t now = NowMinutes();
    if (awaySince == kNone || now == kNone || now < awaySince) return 0;
    return now - awaySince;
}

void ShopClock::EndAway() {
    awaySince = kNone;
    // Dropping the hold too lets the next pause stamp a new start.
    holdAway = false;
}

Velmora::Serialization::StateValue ShopClock::CaptureState() {
    if (holdAway && awaySince != kNone) return awaySince;
    return NowMinutes();
}

void ShopClock::RestoreState(const Velmora::Serialization::StateValue& state) {
    const std::int32_t saved = Velmora::Saving::ReadInt32(state);
    // Folds every negative into kNone, the one value the equality tests look for.
    awaySince = saved < 0 ? kNone : saved;
}

void ShopClock::OnApplicationPause(bool paused) {
    // Coming back from the background, the time away runs from when the app left, unless an older one is
    // still waiting to be collected.
    if (paused && !holdAway) awaySince = NowMinutes();
}
