/*
 * Drops balls on a multiplier point and follows it from first contact to its raised position. A
 * collision activates it, shows the confetti and starts a rise that slows as the goal comes near.
 * The value is shown on the first text found below the object and is limited to 100.
 */
#include "framework/Games/Runner/MultiplierPoint.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "support/SceneFixture.h"

#include <cmath>

using namespace Velmora;
using Velmora::Games::Runner::MultiplierPoint;

namespace {

class MultiplierPointTest : public Testing::SceneFixture {
protected:
    MultiplierPointTest() {
        auto guard = scene().DeferAwake();
        GameObject& go = Make("point", {0, 0, 0});
        go.AddComponent<BoxCollider>().SetSize({2, 0.5f, 2});
        point = &go.AddComponent<MultiplierPoint>();
        point->multiplierValue = 3;
        // The text sits two levels down, under sign, so a search of direct children alone would
        // miss it.
        label = &Make("label", {}, &Make("sign", {}, &go.transform()).transform()).AddComponent<Text>();
        confetti = &Make("confetti", {}, &go.transform());
        confetti->SetActive(false);
        point->confettiParent = confetti;
    }
    void Drop(glm::vec3 at) {
        GameObject& ball = Make("ball", at);
        ball.AddComponent<SphereCollider>().SetRadius(0.25f);
        ball.AddComponent<Rigidbody>();
    }
    MultiplierPoint* point;
    Text* label;
    GameObject* confetti;
};

TEST_F(MultiplierPointTest, TheLabelIsTheFirstTextAmongItsChildren) {
    EXPECT_EQ(point->multiplierText.Get(), label);
    EXPECT_EQ(label->text, "x3");
    point->SetMultiplierValue(250);
    EXPECT_EQ(label->text, "x100");
}

TEST_F(MultiplierPointTest, TheFirstCollisionActivatesItOnceAndItRisesTowardsItsRaisedPosition) {
    EXPECT_EQ(point->raisedPosition, glm::vec3(0, 0.5f, 0));
    Seconds(0.5f);
    EXPECT_FALSE(point->isActivated);
    // The ball's lower edge starts at 0.75 and the box top is at 0.25, so under gravity contact
    // comes well within the next second.
    Drop({0, 1.0f, 0});
    Seconds(1.0f);
    ASSERT_TRUE(point->isActivated);
    EXPECT_TRUE(confetti->activeSelf());

    confetti->SetActive(false);
    Drop({0.5f, 2.0f, 0.5f});
    Seconds(1.0f);
    EXPECT_FALSE(confetti->activeSelf()); // later collisions change nothing
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        ASSERT_LE(point->transform().position().y, 0.5f + 1e-5f);
    }
    EXPECT_NEAR(point->transform().position().y, 0.5f, 1e-3f);
}

TEST_F(MultiplierPointTest, TheRiseCoversAboutOneMinusEToTheMinusTOfTheWay) {
    // Activated by hand here: only the approach is measured.
    point->isActivated = true;
    // If each step covers dt of the remaining way, 600 steps leave (1 - 1/600)^600, about 0.368,
    // so 0.632 is covered. Coarse steps would drift from that limit.
    Seconds(1.0f, 1.0f / 600.0f);
    const float covered = point->transform().position().y / 0.5f;
    EXPECT_NEAR(covered, 1.0f - std::exp(-1.0f), 0.01f);
}

} // namespace
