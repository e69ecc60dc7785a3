/*
 * Checks a percentile function on small lists worked out by hand, and a spread that keeps missing
 * values out of its percentiles.
 */
#include "app/balance/Percentiles.h"

#include <gtest/gtest.h>

namespace {

using CoffeeShop::Balance::Percentile;
using CoffeeShop::Balance::SpreadOf;

TEST(LabPercentiles, InterpolateBetweenClosestRanksInAnyOrder) {
    // The rank is q * (n - 1) in the sorted values: for 10 and 0 at 0.1 it is 0.1, a tenth of the
    // way from 0 to 10.
    const struct {
        std::vector<double> values;
        double q, expected;
    } cases[] = {
        {{5.0}, 0.9, 5.0},
        {{3.0, 1.0, 2.0}, 0.5, 2.0},
        {{1.0, 2.0, 3.0, 4.0}, 0.5, 2.5},
        {{10.0, 0.0}, 0.1, 1.0},
        {{0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0}, 0.9, 90.0},
        {{}, 0.5, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Percentile(c.values, c.q), c.expected);
}

TEST(LabPercentiles, RunsThatNeverReachAMilestoneAreCountedApart) {
    const auto s = SpreadOf({std::nullopt, 30.0, 10.0, std::nullopt, 20.0});
    EXPECT_EQ(s.never, 2);
    EXPECT_TRUE(s.any);
    EXPECT_DOUBLE_EQ(s.p50, 20.0);
    const auto none = SpreadOf({std::nullopt});
    EXPECT_FALSE(none.any);
    EXPECT_EQ(none.never, 1);
}

} // namespace
