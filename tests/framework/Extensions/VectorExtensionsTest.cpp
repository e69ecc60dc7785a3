/*
 * Draws random points in boxes and discs and checks their ranges, their fixed axes and the order
 * in which the generator is used. Range tests repeat 200 draws from one seeded generator, so a
 * failure can be reproduced. The order test instead runs generators with equal seeds side by side
 * and compares exactly.
 */
#include "framework/Extensions/VectorExtensions.h"

#include "engine/core/Random.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using Velmora::Bounds;
using Velmora::Random;
using Velmora::Extensions::RandomBetween;
using Velmora::Extensions::RandomInBounds;
using Velmora::Extensions::RandomInRadius;

namespace {

TEST(VectorExtensionsTest, RandomStaysInItsBoxAndPinsDegenerateAxes) {
    Random random(7);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 v = RandomBetween(glm::vec3{-1, 2, 5}, {1, 2, 6}, random);
        EXPECT_GE(v.x, -1.0f);
        EXPECT_LE(v.x, 1.0f);
        EXPECT_EQ(v.y, 2.0f);
        EXPECT_GE(v.z, 5.0f);
        EXPECT_LE(v.z, 6.0f);
        const glm::vec2 w = RandomBetween(glm::vec2{3, -4}, {3, 0}, random);
        EXPECT_EQ(w.x, 3.0f);
        EXPECT_GE(w.y, -4.0f);
        EXPECT_LE(w.y, 0.0f);
    }
}

TEST(VectorExtensionsTest, DrawsXThenYThenZFromTheGivenGenerator) {
    Random a(11), b(11);
    const glm::vec3 v = RandomBetween(glm::vec3{0, 0, 0}, {1, 10, 100}, a);
    // Declarators in one declaration are evaluated left to right, so b yields x, then y, then z.
    // Written as arguments of one constructor call, the three draws would have no fixed order.
    const float x = b.Range(0.0f, 1.0f), y = b.Range(0.0f, 10.0f), z = b.Range(0.0f, 100.0f);
    EXPECT_EQ(v, glm::vec3(x, y, z));
    Random c(11);
    EXPECT_EQ(RandomInBounds(Bounds::FromMinMax({0, 0, 0}, {1, 10, 100}), c), v);
}

TEST(VectorExtensionsTest, RandomInBoundsOfAnEmptyBoxIsItsCentre) {
    Random random(3);
    const Bounds box{{1.5f, -2.0f, 4.0f}, {0, 0, 0}};
    EXPECT_EQ(RandomInBounds(box, random), box.center);
}

TEST(VectorExtensionsTest, RandomInRadiusKeepsTheCentreHeightInsideTheDisc) {
    Random random(5);
    const glm::vec3 centre{2, 1.25f, -3};
    EXPECT_EQ(RandomInRadius(centre, 0.0f, random), centre);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = RandomInRadius(centre, 2.0f, random);
        EXPECT_EQ(p.y, centre.y);
        EXPECT_LE(glm::length(glm::vec2(p.x - centre.x, p.z - centre.z)), 2.0f + 1e-5f);
    }
}

} // namespace
