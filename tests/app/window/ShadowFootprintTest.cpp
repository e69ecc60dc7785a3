#include "app/window/ShadowFootprint.h"

#include <gtest/gtest.h>

using CoffeeShop::Window::ShadowFootprint;

namespace {

// A post 2 units tall on the floor under the game's key light: its shadow reaches about 0.9 units towards -x
// and 0.6 towards -z.
TEST(ShadowFootprintTest, MarksWhereAShadowCanFallAndNothingElse) {
    ShadowFootprint footprint;
    footprint.Reset({-0.45f, -1.0f, -0.3f}, -0.05f, 0.0f);
    footprint.AddCaster({-0.3f, 0.0f, -0.3f}, {0.3f, 2.0f, 0.3f});
    footprint.AddCaster({5.0f, -1.0f, 5.0f}, {6.0f, -0.5f, 6.0f}); // under the floor: shades nothing
    footprint.Finish();
    struct Case {
        glm::vec2 min, max;
        bool shaded;
    };
    const Case cases[] = {
        {{-0.1f, -0.1f}, {0.1f, 0.1f}, true},        // under the post
        {{-1.2f, -0.9f}, {-1.1f, -0.8f}, true},      // the shadow's tip
        {{-5.0f, -0.1f}, {5.0f, 0.1f}, true},        // a strip across it
        {{0.6f, -0.2f}, {1.5f, 0.2f}, false},        // the lit side
        {{-0.2f, 0.6f}, {0.2f, 1.5f}, false},        // behind it, towards the light
        {{5.2f, 5.2f}, {5.8f, 5.8f}, false},         // over the buried box
        {{-20.0f, -20.0f}, {-10.0f, -10.0f}, false}, // far away
    };
    for (const Case& c : cases)
        EXPECT_EQ(footprint.MayShade(c.min, c.max), c.shaded) << c.min.x << ", " << c.min.y;
}

TEST(ShadowFootprintTest, NoCastersShadeNothing) {
    ShadowFootprint footprint;
    footprint.Reset({0.0f, -1.0f, 0.0f}, 0.0f, 0.0f);
    footprint.Finish();
    EXPECT_GT(footprint.min().x, footprint.max().x);
    EXPECT_FALSE(footprint.MayShade({-1e6f, -1e6f}, {1e6f, 1e6f}));
}

} // namespace
