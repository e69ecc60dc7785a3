/*
 * Checks that equal seeds give equal sequences and that ranges keep their bounds.
 */
#include "engine/core/Random.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <set>

using namespace Velmora;

TEST(RandomTest, SameSeedSameRunAndTheRangeRules) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.Range(0.0f, 1.0f);
        EXPECT_EQ(x, b.Range(0.0f, 1.0f));
        // The compound assignment does not short-circuit, so c is drawn in every round and stays
        // in step with a.
        differs |= x != c.Range(0.0f, 1.0f);
    }
    EXPECT_TRUE(differs);

    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5); // upper bound excluded
        ints.insert(v);
    }
    // The values 2, 3 and 4 must each turn up within 2000 draws.
    EXPECT_EQ(ints.size(), 3u);
    EXPECT_EQ(a.Range(7, 7), 7);
    EXPECT_EQ(a.Range(3.0f, 3.0f), 3.0f);
    for (int i = 0; i < 500; ++i)
        EXPECT_LE(glm::length(a.InsideUnitSphere()), 1.0f);
}
