#pragma once

#include <optional>
#include <vector>

namespace CoffeeShop::Balance {

// p10, p50 and p90 of one summary key over the runs that reached it; `never` counts the runs that did not
// (a milestone, such as the first unlock, that stayed null).
struct Spread {
    double p10 = 0.0, p50 = 0.0, p90 = 0.0;
    int never = 0;
    bool any = false; // false when no run reached it
};

// Linear interpolation between closest ranks; `q` in [0, 1]. The values need not be sorted.
double Percentile(std::vector<double> values, double q);
Spread SpreadOf(const std::vector<std::optional<double>>& values);

} // namespace CoffeeShop::Balance
