#pragma once

#include "game/stats/ShopStats.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace CoffeeShop {

// The one-line JSON summary of a run (keys in a fixed order; times never reached are null). offlineEarned:
// what the "Welcome back" offer paid in after a time away (0 without one).
std::string SummaryJson(const ShopStats::Summary& stats, long long frames, double simulatedSeconds,
                        double wallSeconds, std::int64_t offlineEarned = 0);
// time,balance,moneyEarned,cupsMade,cupsServed,customersServed,tablesOpen,staff; false when unwritable.
bool WriteTimeline(const std::filesystem::path& file, const std::vector<ShopStats::Row>& rows);

} // namespace CoffeeShop
