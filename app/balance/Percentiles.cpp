/*
 * Sorts run results and interpolates between neighbouring ranks, leaving unreached runs out of the
 * percentiles.
 */
#include "app/balance/Percentiles.h"

#include <algorithm>
#include <cmath>

namespace CoffeeShop::Balance {

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and q = 0.5, the position is 1.5, giving 20 + 10 * 0.5 = 25.
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    // At q = 1 there is no upper neighbour, so the last value stands in.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

Spread SpreadOf(const std::vector<std::optional<double>>& values) {
    Spread s;
    std::vector<double> reached;
    for (const auto& v : values)
        if (v)
            reached.push_back(*v);
        else
            ++s.never;
    if (reached.empty()) return s;
    s.any = true;
    s.p10 = Percentile(reached, 0.1);
    s.p50 = Percentile(reached, 0.5);
    s.p90 = Percentile(reached, 0.9);
    return s;
}

} // namespace CoffeeShop::Balance
