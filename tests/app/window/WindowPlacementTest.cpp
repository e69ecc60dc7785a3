/*
 * Checks how a stored window rectangle is fitted to the displays present, and how it survives a
 * round trip through the preferences. Fitting keeps a usable placement, resizes one that is too
 * small or too large, and moves one that is out of reach.
 */
#include "app/window/WindowPlacement.h"

#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

namespace {

using CoffeeShop::Window::Placement;

TEST(WindowPlacement, AStoredPlacementIsFittedToTheDisplaysThereAreNow) {
    // The second display starts at x 1920, right where the first ends, so x 2000 is 80 units into
    // it.
    const std::vector<Placement::Rect> twoDisplays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        const char* name;
        Placement stored;
        std::vector<Placement::Rect> displays;
        // Two different moves: the unplugged case is centred, (1920 - 1280) / 2 = 320, while the
        // half-off one is pushed back just far enough, 1920 - 1280 = 640.
        Placement expected;
    } cases[] = {
        {"as it was", {100, 80, 1280, 720}, twoDisplays, {100, 80, 1280, 720}},
        {"on the second display", {2000, 100, 1000, 700}, twoDisplays, {2000, 100, 1000, 700}},
        {"below the minimum", {100, 80, 300, 200}, twoDisplays, {100, 80, 800, 450}},
        {"larger than its display", {1920, 0, 3000, 2000}, twoDisplays, {1920, 0, 1280, 1024}},
        {"its display unplugged", {5000, 3000, 1280, 720}, twoDisplays, {320, 180, 1280, 720}},
        {"half off the edge", {1500, 900, 1280, 720}, {{0, 0, 1920, 1080}}, {640, 360, 1280, 720}},
        {"a display smaller than the minimum", {0, 0, 1280, 720}, {{0, 0, 640, 400}}, {0, 0, 640, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fitted = c.stored.FitTo(c.displays);
        ASSERT_TRUE(fitted.has_value());
        EXPECT_EQ(fitted->x, c.expected.x);
        EXPECT_EQ(fitted->y, c.expected.y);
        EXPECT_EQ(fitted->width, c.expected.width);
        EXPECT_EQ(fitted->height, c.expected.height);
    }
    // With no display there is nothing to fit to, so the result is empty.
    EXPECT_FALSE(Placement{}.FitTo({}).has_value());
}

TEST(WindowPlacement, IsKeptInThePreferencesAndADamagedOneIsIgnored) {
    Velmora::Preferences prefs;
    EXPECT_FALSE(Placement::Load(prefs).has_value()) << "a first start";
    Placement{40, 50, 1000, 600}.Save(prefs);
    const auto back = Placement::Load(prefs);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->x, 40);
    EXPECT_EQ(back->height, 600);
    // One bad value rejects the whole placement, though the other three are still valid.
    prefs.SetInt("window_width", -7);
    EXPECT_FALSE(Placement::Load(prefs).has_value());
}

} // namespace
