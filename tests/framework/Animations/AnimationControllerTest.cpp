/*
 * Drives animation controllers on small scene objects and reads the outcome from the animator and
 * from the controller's own record of its last change. The controller finds its animator on its
 * own object or on a child, and addresses parameters by hashed names. The tests cover repeated
 * bools and triggers that must be dropped, the damped forward value, swapping the animator's
 * controller, and calls made where there is no animator.
 */
#include "engine/animation/AnimatorPresets.h"
#include "framework/Animations/AnimationControllerCarrier.h"
#include "framework/Animations/AnimationControllerCustomer.h"
#include "support/SceneFixture.h"

#include <stdexcept>

namespace Velmora::Animations {
namespace {

class AnimationControllerTest : public Testing::SceneFixture {
protected:
    // A character whose animator sits on a child model, as imported characters have it.
    template <class C> C& MakeCharacter() {
        GameObject& root = Make("Character");
        animator = &Make("Model", {}, &root.transform()).AddComponent<Velmora::Animator>();
        animator->SetController(AnimatorPresets::Character());
        return root.AddComponent<C>();
    }
    Velmora::Animator* animator = nullptr;
};

TEST_F(AnimationControllerTest, CreationFindsTheAnimatorAndHashesEveryParameterName) {
    auto& carrier = MakeCharacter<AnimationControllerCarrier>();
    EXPECT_EQ(carrier.forwardHash, Velmora::Animator::StringToHash("forward"));
    EXPECT_EQ(carrier.carryHash, Velmora::Animator::StringToHash("carry"));
    carrier.ToggleCarrying(true);
    EXPECT_TRUE(animator->GetBool("carry")) << "the child's animator is the one driven";

    GameObject& customer = Make("Customer");
    auto& own = customer.AddComponent<Velmora::Animator>();
    auto& sitter = customer.AddComponent<AnimationControllerCustomer>();
    EXPECT_EQ(sitter.sittingHash, Velmora::Animator::StringToHash("sitting"));
    sitter.ToggleSitting(true);
    EXPECT_TRUE(own.GetBool("sitting"));
    EXPECT_FALSE(animator->GetBool("sitting"));
}

TEST_F(AnimationControllerTest, SetBoolOnlyRecordsRealChanges) {
    auto& c = MakeCharacter<AnimationControllerCarrier>();
    // lastBool starts at -1 and moves only when the animator's value really differs, so writing
    // false over false leaves it alone.
    c.SetBool(c.carryHash, false);
    EXPECT_EQ(c.lastBool, -1) << "the animator already held false";
    c.ToggleCarrying(true);
    EXPECT_EQ(c.lastBool, c.carryHash);

    const int sitting = Velmora::Animator::StringToHash("sitting");
    animator->SetBool(sitting, true); // set behind the controller's back
    c.SetBool(sitting, true);
    EXPECT_EQ(c.lastBool, c.carryHash) << "no change, so lastBool stays";
}

TEST_F(AnimationControllerTest, SameTriggerTwiceFiresOnceUntilAnotherRearmsIt) {
    auto& c = MakeCharacter<AnimationController>();
    // The Worker preset takes the place of the one MakeCharacter installed, before any trigger is
    // set.
    animator->SetController(AnimatorPresets::Worker());
    const int working = Velmora::Animator::StringToHash("working");
    const int idle = Velmora::Animator::StringToHash("idle");

    c.SetTrigger(working);
    // The frame lets the animator consume the trigger and change state. If the flag were set again
    // below, only the second SetTrigger could have done it.
    Frames(1);
    ASSERT_EQ(animator->currentStateName(), "Working");
    c.SetTrigger(working);
    EXPECT_FALSE(animator->IsTriggerSet(working)) << "the repeat is swallowed";
    EXPECT_EQ(c.lastTrigger, working);

    // A different trigger replaces the remembered one, so "working" may fire again afterwards.
    c.SetTrigger(idle);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    c.SetTrigger(working);
    EXPECT_TRUE(animator->IsTriggerSet(working));
}

TEST_F(AnimationControllerTest, LocomotionIsTheInputLengthCappedAtOneAndDamped) {
    struct Case {
        glm::vec3 input;
        float expected;
    };
    // Input lengths are 1, 0.5, 5 and 0. The third, from 3 and 4, is capped at 1, while 0.3 and
    // 0.4 stay at 0.5.
    for (const Case& k : {Case{{0.6f, 0.8f, 0.0f}, 1.0f}, Case{{0.3f, 0.4f, 0.0f}, 0.5f},
                          Case{{3.0f, 4.0f, 0.0f}, 1.0f}, Case{{0.0f, 0.0f, 0.0f}, 0.0f}}) {
        // A new character per case starts the damped value from zero, and MakeCharacter points
        // `animator` at the newest model.
        auto& c = MakeCharacter<AnimationController>();
        Frames(1);
        c.UpdateLocomotion(k.input);
        if (k.expected > 0.0f) {
            EXPECT_GT(animator->GetFloat(c.forwardHash), 0.0f);
            // One update must cover less than a fifth of the way: for a target of 0.5 the value
            // stays below 0.1.
            EXPECT_LT(animator->GetFloat(c.forwardHash), k.expected * 0.2f) << "damped, not set";
        }
        for (int i = 0; i < 240; ++i) {
            Frames(1);
            c.UpdateLocomotion(k.input);
            // Damping may approach the target but not overshoot it; 1e-6 only allows for rounding.
            ASSERT_LE(animator->GetFloat(c.forwardHash), k.expected + 1e-6f);
        }
        EXPECT_NEAR(animator->GetFloat(c.forwardHash), k.expected, 1e-3f);
    }
}

TEST_F(AnimationControllerTest, OverrideControllerReplacesTheAnimatorsController) {
    auto& c = MakeCharacter<AnimationController>();
    auto skin = std::make_shared<AnimatorOverrideController>(AnimatorPresets::Character(), "Festive");
    c.OverrideController(skin);
    EXPECT_EQ(animator->runtimeAnimatorController(), skin);
}

TEST_F(AnimationControllerTest, WithoutAnAnimatorEveryCallFails) {
    auto& c = Make("Statue").AddComponent<AnimationControllerCarrier>();
    // Hashing needs no animator, so the hashes are filled in even here.
    EXPECT_EQ(c.carryHash, Velmora::Animator::StringToHash("carry"));
    EXPECT_THROW(c.UpdateLocomotion({1.0f, 0.0f, 0.0f}), std::runtime_error);
    EXPECT_THROW(c.ToggleCarrying(true), std::runtime_error);
    // The failed toggle must leave no trace: the error comes before lastBool is recorded.
    EXPECT_EQ(c.lastBool, -1);
}

} // namespace
} // namespace Velmora::Animations
