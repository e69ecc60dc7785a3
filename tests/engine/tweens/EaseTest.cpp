/*
 * Checks the easing curves as plain functions of progress: their end points, the clamping outside
 * 0 to 1 and some values between.
 */
#include "engine/tweens/Ease.h"

#include <gtest/gtest.h>

using namespace Velmora;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
          Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack}) {
        // Compared exactly, so a curve may not miss its end points even by rounding.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f); // out-of-range progress is clamped
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(EaseTest, ShapesAtTheMidpoint) {
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Linear, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 0.5f), 0.25f);
    // Mirrors InQuad: 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    // A quarter of the way is still in the accelerating half: 2 * 0.25^2 = 0.125.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f); // overshoots before settling
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
