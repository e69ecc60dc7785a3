#pragma once

#include "engine/core/Component.h"
#include "framework/Saving/ISaveable.h"

#include <cstdint>

// When the player last left the shop, kept in the save under "ShopClock" as an int32: minutes since
// 2020-01-01 00:00 UTC. A time away starts at the restored value when the scene starts, or at the moment the
// app went to the background, and ends now. While an offer for it is open the save keeps its start, so an
// offer the player never collected is made again next time.
class ShopClock : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    static constexpr std::int64_t kEpochUtcSeconds = 1'577'836'800; // 2020-01-01 00:00 UTC
    static constexpr std::int32_t kNone = -1;

    // Minutes since the epoch of a UTC time; kNone before the epoch or past the int32 range.
    static std::int32_t MinutesSinceEpoch(std::int64_t utcSeconds);
    std::int32_t NowMinutes() const;

    // Whole minutes from the start of the current time away to now; 0 when there is none, or when the clock
    // reads earlier than its start (a clock set back, or a saved time in the future).
    std::int32_t AwayMinutes() const;
    // The player took what the time away earned: it ends here.
    void EndAway();

    Velmora::Serialization::StateValue CaptureState() override;
    // Takes an int32 (anything else throws StateError); a negative value is no time.
    void RestoreState(const Velmora::Serialization::StateValue& state) override;
    std::string_view SaveKey() const override { return "ShopClock"; }

    // The start of the current time away, in epoch minutes, or kNone.
    std::int32_t awaySince = kNone;
    bool holdAway = false; // set while an offer is open

protected:
    void OnApplicationPause(bool paused) override;
};
