/*
 * Turns a run's statistics into a line of JSON and a CSV file. Times are rounded before they are
 * stored, and those that may be absent go through a helper that yields null for them. The CSV
 * writer reports failure through its return value and does not throw by default.
 */
#include "app/RunSummary.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace CoffeeShop {
namespace {
nlohmann::ordered_json Seconds(const std::optional<double>& t) {
    if (!t) return nullptr;
    // Two decimals: 12.3456 becomes 1234.56, rounds to 1235 and is stored as 12.35.
    return std::round(*t * 100.0) / 100.0;
}
} // namespace

std::string SummaryJson(const ShopStats::Summary& s, long long frames, double simulatedSeconds,
                        double wallSeconds, std::int64_t offlineEarned) {
    // ordered_json keeps insertion order, so moving an assignment below moves its key in the
    // output.
    nlohmann::ordered_json j;
    j["startBalance"] = s.startBalance;
    j["balance"] = s.balance;
    j["moneyEarned"] = s.moneyEarned;
    j["moneySpent"] = s.moneySpent;
    j["cupsMade"] = s.cupsMade;
    j["cupsServed"] = s.cupsServed;
    j["customersServed"] = s.customersServed;
    j["unlocks"] = s.unlocks;
    j["tablesOpen"] = s.tablesOpen;
    j["hires"] = s.staff;
    j["upgrades"] = s.upgrades;
    j["packsSold"] = s.packsSold;
    j["tutorialStep"] = s.tutorialStep;
    j["frames"] = frames;
    j["simulatedSeconds"] = std::round(simulatedSeconds * 100.0) / 100.0;
    j["wallSeconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    j["gameStartedAt"] = Seconds(s.gameStartedAt);
    j["firstServedAt"] = Seconds(s.firstServedAt);
    j["firstMoneyAt"] = Seconds(s.firstMoneyAt);
    j["firstUnlockAt"] = Seconds(s.firstUnlockAt);
    j["longestStall"] = std::round(s.longestStall * 100.0) / 100.0;
    j["offlineEarned"] = offlineEarned;
    return j.dump();
}

bool WriteTimeline(const std::filesystem::path& file, const std::vector<ShopStats::Row>& rows) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return false;
    // The columns must stay in the order the loop writes them.
    out << "time,balance,moneyEarned,cupsMade,cupsServed,customersServed,tablesOpen,staff\n";
    for (const auto& r : rows)
        out << r.second << ',' << r.balance << ',' << r.moneyEarned << ',' << r.cupsMade << ','
            << r.cupsServed << ',' << r.customersServed << ',' << r.tablesOpen << ',' << r.staff << '\n';
    // Flushing before the test brings out errors still waiting in the buffer, such as a full disk.
    return static_cast<bool>(out.flush());
}

} // namespace CoffeeShop
