/*
 * Adds a handful of float areas to a 100-texel map and paints the returned rectangles into a
 * per-texel counter, so gaps and overlaps both show up as wrong counts. Resetting then has to
 * empty the same object again.
 */
#include "app/window/MapPatches.h"

#include <gtest/gtest.h>
#include <vector>

using CoffeeShop::Window::MapPatches;

namespace {

// Every texel of every area is covered exactly once, nothing lies outside the map, and overlapping areas come
// back as few rectangles.
TEST(MapPatchesTest, RectanglesCoverTheAreasOnceWithinTheMap) {
    constexpr int kSize = 100; // not a whole number of cells
    MapPatches patches;
    patches.Reset(kSize);
    EXPECT_TRUE(patches.empty());
    const std::vector<glm::vec4> areas{
        {10.5f, 10.0f, 40.0f, 30.0f},   {20.0f, 20.0f, 45.0f, 60.0f},
        {90.0f, 90.0f, 130.0f, 120.0f},                              // past the edge
        {-5.0f, 50.0f, 3.0f, 52.0f},    {70.0f, 5.0f, 70.0f, 40.0f}, // empty
    };
    for (const glm::vec4& a : areas)
        patches.Add(a);
    std::vector<int> covered(kSize * kSize, 0);
    const std::vector<glm::vec4> rectangles = patches.Rectangles();
    for (const glm::vec4& r : rectangles) {
        ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.z <= kSize && r.w <= kSize && r.x < r.z && r.y < r.w);
        for (int y = int(r.y); y < int(r.w); ++y)
            for (int x = int(r.x); x < int(r.z); ++x)
                ++covered[y * kSize + x];
    }
    // Overlap is checked over the whole map, but only as at most one: rectangles may also cover
    // texels that no area asked for.
    for (int i = 0; i < kSize * kSize; ++i)
        ASSERT_LE(covered[i], 1) << "texel " << i % kSize << ", " << i / kSize;
    // Truncating the start counts a partly touched texel: 10.5 begins at texel 10. Clamping turns
    // -5 to 3 into texels 0 to 2.
    for (const glm::vec4& a : areas)
        for (int y = std::max(0, int(a.y)); y < std::min(kSize, int(a.w)); ++y)
            for (int x = std::max(0, int(a.x)); x < std::min(kSize, int(a.z)); ++x)
                ASSERT_EQ(covered[y * kSize + x], 1) << "texel " << x << ", " << y;
    EXPECT_LE(rectangles.size(), 6u);
    EXPECT_GT(patches.coverage(), 0.0f);
    // The areas touch about 1,500 of 10,000 texels.
    EXPECT_LT(patches.coverage(), 0.5f);

    patches.Reset(kSize);
    EXPECT_TRUE(patches.empty());
    EXPECT_TRUE(patches.Rectangles().empty());
}

} // namespace
