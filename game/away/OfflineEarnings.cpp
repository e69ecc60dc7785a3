/*
 * Turns minutes away into money in one calculation: inputs that cannot earn return 0 first, then
 * the capped minutes, the slower of serving and drinking, and whole cups give the pay.
 */
#include "game/away/OfflineEarnings.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t EstimateOfflineEarnings(std::int64_t minutesAway, const OfflineShop& shop,
                                     const OfflineTuning& tuning) {
    if (minutesAway < tuning.minMinutes || shop.staff <= 0 || shop.openSeats <= 0 || shop.price <= 0 ||
        shop.billsPerProduct <= 0)
        return 0;
    const double minutes = static_cast<double>(std::min<std::int64_t>(minutesAway, tuning.capMinutes));
    const double cupsPerMinute = std::min(shop.staff * static_cast<double>(tuning.cupsPerStaffMinute),
                                          shop.openSeats * static_cast<double>(tuning.cupsPerSeatMinute));
    // With the default tuning, 2 staff and 3 seats give min(6, 18) = 6 cups a minute, so 10
    // minutes make 60 cups and, at 5 bills of 1, pay 300.
    const double cups = std::floor(cupsPerMinute * minutes);
    const double money = cups * shop.billsPerProduct * shop.price;
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    // The clamp runs in double because casting a value beyond int32 would be undefined.
    return static_cast<std::int32_t>(std::clamp(money, 0.0, kMax));
}
