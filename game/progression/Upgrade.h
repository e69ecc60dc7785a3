#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Velmora::Currency {
class CurrencyManager;
}

class EntityUnlocker;
class UpgradeCardUI;

// One upgrade track, filled in the scene: prices[k] buys the step from level k to k + 1, values[k] is in
// effect at level k (values[0] before any purchase), so values holds one entry more than prices. The owning
// panel keeps the level; the track is maxed once the level reaches the number of prices.
struct Upgrade {
    Velmora::Ref<UpgradeCardUI> upgradeCardUI;
    std::vector<std::int32_t> prices; // currency units
    std::vector<float> values;
    // requiredUnlocks[k] must be paid before the purchase from level k is offered; a short list or an
    // empty entry means no requirement. Only the HR office consults it.
    std::vector<Velmora::Ref<EntityUnlocker>> requiredUnlocks;

    int PurchaseCount() const { return static_cast<int>(prices.size()); }
    bool IsMaxed(std::int32_t level) const { return level >= PurchaseCount(); }
    // The price of the next purchase, 0 when maxed.
    std::int32_t PriceAt(std::int32_t level) const;
    // values[level], held at the ends for a level outside the list (checked scene data never needs it);
    // 0 for an empty list.
    float ValueAt(std::int32_t level) const;
    // Whether the level's required unlock spot (if any) is paid.
    bool IsAvailable(std::int32_t level) const;

    // The purchase: fails on a maxed track or a balance below the price; otherwise takes the price and
    // raises `level` by one.
    bool TryPurchase(std::int32_t& level, Velmora::Currency::CurrencyManager& currency) const;

    // Why a track cannot be used, or nullopt: values must hold exactly one entry more than prices, every
    // value must be finite and no price negative. Scene data is checked with this when it is loaded.
    static std::optional<std::string> CheckTrack(std::span<const std::int32_t> prices,
                                                 std::span<const float> values);
    std::optional<std::string> Check() const { return CheckTrack(prices, values); }
};

// A speed, capacity, price or count cut to a whole number toward zero, held at the int32 limits instead of
// overflowing; NaN gives 0.
std::int32_t CutToInt(float value);
