/*
 * Looks up what a track offers at a level and carries out the purchase that raises it. The level
 * belongs to the caller and is passed in, so a track holds no progress of its own. Prices index
 * the step out of a level while values index the level itself, so the last level has a value but
 * no price.
 */
#include "game/progression/Upgrade.h"

#include "framework/Currency/CurrencyManager.h"
#include "game/progression/EntityUnlocker.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t Upgrade::PriceAt(std::int32_t level) const {
    // With prices {50, 120}, level 1 costs 120 and level 2 is maxed, so it gives 0.
    if (level < 0 || IsMaxed(level)) return 0;
    return prices[static_cast<std::size_t>(level)];
}

float Upgrade::ValueAt(std::int32_t level) const {
    if (values.empty()) return 0.0f;
    const auto last = static_cast<std::int32_t>(values.size()) - 1;
    return values[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

bool Upgrade::IsAvailable(std::int32_t level) const {
    if (level < 0 || level >= static_cast<std::int32_t>(requiredUnlocks.size())) return true;
    const EntityUnlocker* spot = requiredUnlocks[static_cast<std::size_t>(level)].Get();
    return !spot || spot->IsPaid();
}

bool Upgrade::TryPurchase(std::int32_t& level, Velmora::Currency::CurrencyManager& currency) const {
    if (IsMaxed(level)) return false;
    const std::int32_t price = PriceAt(level);
    // Both refusals come before balance or level is touched. A balance equal to the price is
    // enough.
    if (currency.GetCurrency() < price) return false;
    currency.AddCurrency(-static_cast<std::int64_t>(price));
    ++level;
    return true;
}

std::optional<std::string> Upgrade::CheckTrack(std::span<const std::int32_t> prices,
                                               std::span<const float> values) {
    // Two prices need three values; even a track without prices needs one, for level 0.
    if (values.size() != prices.size() + 1)
        return "expected " + std::to_string(prices.size() + 1) + " values for " +
               std::to_string(prices.size()) + " prices (one per level, level 0 included), found " +
               std::to_string(values.size());
    for (std::size_t k = 0; k < values.size(); ++k)
        if (!std::isfinite(values[k])) return "values[" + std::to_string(k) + "] is not a finite number";
    for (std::size_t k = 0; k < prices.size(); ++k)
        if (prices[k] < 0)
            return "prices[" + std::to_string(k) + "] is negative (" + std::to_string(prices[k]) + ")";
    return std::nullopt;
}

std::int32_t CutToInt(float value) {
    // NaN compares false with both limits, so without this test it would reach the cast, which is
    // undefined for it.
    if (std::isnan(value)) return 0;
    // Both limits are exact in float: -2^31 is representable, 2^31 is the first value past the top.
    if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
