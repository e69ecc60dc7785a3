/*
 * Puts an Animator on a scene object and checks which state, clip and parameter values result from
 * setter calls, frames and controller swaps. Setters only store values: the state machine reads
 * them when the scene runs a frame, so most tests set parameters, call Frames and then read the
 * state name. Play and SetController are the exceptions, since both change the current state at
 * once. A disabled animator, or one on an inactive object, keeps its state but still accepts new
 * values, which count once it runs again.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorOverrideController.h"
#include "engine/animation/AnimatorPresets.h"
#include "support/SceneFixture.h"

#include <cmath>

namespace Velmora {
namespace {

class AnimatorTest : public Testing::SceneFixture {
protected:
    // Each call makes a new object, so a test can hold several animators side by side. The scene
    // owns the component and the caller gets only a reference. A null controller is allowed and
    // gives an animator without states.
    Animator& MakeAnimator(AnimatorControllerPtr controller = AnimatorPresets::Character()) {
        Animator& a = Make("Character").AddComponent<Animator>();
        a.SetController(std::move(controller));
        return a;
    }
};

TEST(AnimatorHash, IsCrc32OfTheNameAndDistinguishesNames) {
    // 0xCBF43926 is the standard CRC-32 check value for the digits 1 to 9. It does not fit in a
    // positive int, hence the cast to the signed type that the hash is compared as.
    EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
    EXPECT_EQ(Animator::StringToHash("forward"), Animator::StringToHash(std::string("forward")));
    EXPECT_NE(Animator::StringToHash("carry"), Animator::StringToHash("sitting"));
}

TEST_F(AnimatorTest, DampedFloatSettlesOnTargetWithoutOvershoot) {
    Animator& a = MakeAnimator();
    const int h = Animator::StringToHash("forward");
    float previous = 0.0f;
    // No scene frame runs in this loop: damping advances inside SetFloat by the step passed in.
    // 180 steps of 1/60 s make 3 s, six times the damping time of 0.5 s, which is enough to come
    // within 0.001 of the target.
    for (int frame = 0; frame < 180; ++frame) {
        a.SetFloat(h, 0.5f, 0.5f, 1.0f / 60.0f);
        ASSERT_GE(a.GetFloat(h), previous);
        ASSERT_LE(a.GetFloat(h), 0.5f);
        previous = a.GetFloat(h);
        if (frame == 0) {
            EXPECT_LT(previous, 0.05f) << "a damped set moves only part of the way";
        }
    }
    EXPECT_NEAR(a.GetFloat(h), 0.5f, 1e-3f);

    a.SetFloat(h, 0.0f, 0.0f, 1.0f / 60.0f);
    EXPECT_EQ(a.GetFloat(h), 0.0f) << "no damping time sets the value at once";
    // The value is 0 from the call above, so any move towards the target of 1 would show here.
    a.SetFloat(h, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(a.GetFloat(h), 0.0f) << "a zero step changes nothing";
}

TEST_F(AnimatorTest, CharacterMachineFollowsParametersOncePerFrame) {
    Animator& a = MakeAnimator();
    EXPECT_EQ(a.currentStateName(), "Idle");
    struct Step {
        float forward;
        bool carry, sitting;
        const char* state;
    };
    // The rows form one path, Idle, Walk, CarryWalk, CarryIdle, Sit, Idle, and each starts from
    // the state the row before it left. Two neighbouring rows must not name the same state, or the
    // check made before the frame would fail.
    for (const Step& s : {Step{1.0f, false, false, "Walk"}, Step{1.0f, true, false, "CarryWalk"},
                          Step{0.0f, true, false, "CarryIdle"}, Step{0.0f, false, true, "Sit"},
                          Step{0.0f, false, false, "Idle"}}) {
        a.SetFloat("forward", s.forward);
        a.SetBool("carry", s.carry);
        a.SetBool("sitting", s.sitting);
        EXPECT_NE(a.currentStateName(), s.state) << "the machine waits for the frame";
        Frames(1);
        EXPECT_EQ(a.currentStateName(), s.state);
    }

    a.SetEnabled(false);
    // The value is stored while the animator is off. Idle holds for three frames, and the first
    // frame after enabling acts on the stored 1.0.
    a.SetFloat("forward", 1.0f);
    Frames(3);
    EXPECT_EQ(a.currentStateName(), "Idle") << "a disabled animator holds its pose";
    a.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Walk");

    // The same through the object, and with a neighbour destroyed under it (its list entry must go too).
    Animator& other = MakeAnimator();
    a.gameObject().SetActive(false);
    a.SetFloat("forward", 0.0f);
    Frames(2);
    EXPECT_EQ(a.currentStateName(), "Walk") << "an animator on an inactive object holds its pose";
    // The neighbour goes while this animator is inactive, and the frame below completes the
    // removal before the object is activated again.
    scene().Destroy(other.gameObject());
    Frames(1);
    a.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Idle");
}

// A machine that found nothing to do skips its checks until something changes: a damped value that creeps
// over a threshold after many quiet frames, or a new controller, must still move it.
TEST_F(AnimatorTest, QuietMachineStillSeesSlowChangesAndANewController) {
    Animator& a = MakeAnimator();
    Frames(30);
    ASSERT_EQ(a.currentStateName(), "Idle");
    int frames = 0;
    // The limit of 120 frames ends the loop if the value never crosses, and the check after the
    // loop then fails instead of the test hanging.
    while (a.currentStateName() == "Idle" && frames < 120) {
        a.SetFloat(Animator::StringToHash("forward"), 0.3f, 0.5f, 1.0f / 60.0f);
        // Read before the frame runs, because this is the value the machine will see in it.
        // Reading it afterwards would not change the value but would hide which input the frame
        // had.
        const bool over = a.GetFloat("forward") > 0.1f;
        Frames(1);
        ++frames;
        ASSERT_EQ(a.currentStateName(), over ? "Walk" : "Idle") << "in the frame it crosses, not later";
    }
    EXPECT_EQ(a.currentStateName(), "Walk");
    EXPECT_GT(frames, 1) << "it crossed the threshold over several frames";

    // A bool set through the float setter is read as a flag: any change counts, with no threshold to cross.
    a.SetFloat("forward", 0.0f);
    Frames(1);
    ASSERT_EQ(a.currentStateName(), "Idle");
    a.SetFloat("sitting", 1.0f);
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Sit");

    // Lets the machine go quiet again, so that the swap and the trigger have to wake it.
    Frames(30);
    a.SetController(AnimatorPresets::Worker());
    a.SetTrigger("working");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Working");
}

TEST_F(AnimatorTest, TriggerIsConsumedByItsTransitionOrReset) {
    Animator& a = MakeAnimator(AnimatorPresets::Worker());
    const int working = Animator::StringToHash("working");
    a.SetTrigger(working);
    // Setting a trigger does not fire it. It stays set until a frame takes the transition that
    // uses it, and that same frame clears it.
    EXPECT_TRUE(a.IsTriggerSet(working));
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Working");
    EXPECT_FALSE(a.IsTriggerSet(working));

    a.SetTrigger("idle");
    // No frame runs between set and reset, so the machine never sees this trigger.
    a.ResetTrigger("idle");
    Frames(2);
    EXPECT_EQ(a.currentStateName(), "Working") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, ExitTimeHoldsTheStateUntilItHasPlayed) {
    auto c = std::make_shared<RuntimeAnimatorController>();
    c->states = {{"Wave", ""}, {"Idle", ""}};
    // No conditions are listed, so only the exit time of 0.5 holds the transition back. The first
    // state in the list is the one the animator starts in.
    c->transitions = {{"Wave", "Idle", {}, 0.5f}};
    Animator& a = MakeAnimator(c);
    // 0.45 is still short of the exit time and the next 0.1 brings the total to 0.55, which leaves
    // a margin of 0.05 on both sides for the length of a frame.
    Seconds(0.45f);
    EXPECT_EQ(a.currentStateName(), "Wave");
    Seconds(0.1f);
    EXPECT_EQ(a.currentStateName(), "Idle");
    // Play needs no frame: it switches at once and restarts the state time from zero. An unknown
    // name leaves the current state alone.
    a.Play("Wave");
    EXPECT_EQ(a.currentStateName(), "Wave");
    EXPECT_EQ(a.stateTime(), 0.0f);
    a.Play("NoSuchState");
    EXPECT_EQ(a.currentStateName(), "Wave");
}

TEST_F(AnimatorTest, OverrideControllerRunsTheBaseMachineWithOtherClips) {
    Animator& a = MakeAnimator();
    a.SetFloat("forward", 1.0f);
    Frames(1);
    ASSERT_EQ(a.currentClipName(), "Walk");

    auto skin = std::make_shared<AnimatorOverrideController>(AnimatorPresets::Character(), "Apron");
    // The key is the clip name used by the base controller. The state keeps its own name, so after
    // the swap state Walk plays clip ApronWalk.
    skin->overrides["Walk"] = "ApronWalk";
    a.SetController(skin);
    EXPECT_EQ(a.runtimeAnimatorController()->name, "Apron");
    EXPECT_EQ(a.currentStateName(), "Idle") << "a new controller starts in its default state";
    EXPECT_EQ(a.GetFloat("forward"), 1.0f) << "parameter values survive the swap";
    // The kept value of 1.0 is enough to leave the default state again, without another SetFloat.
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Walk");
    EXPECT_EQ(a.currentClipName(), "ApronWalk");
}

TEST_F(AnimatorTest, UnknownParametersReadAsZeroAndBodyFollowsTheCharacter) {
    Animator& a = MakeAnimator(nullptr);
    EXPECT_EQ(a.GetFloat("missing"), 0.0f);
    EXPECT_FALSE(a.GetBool("missing"));
    EXPECT_FALSE(a.HasParameter(Animator::StringToHash("missing")));
    EXPECT_EQ(a.currentStateName(), "");
    // A frame must also pass without trouble when there is no controller to step.
    Frames(1);

    a.transform().SetPosition({2.0f, 0.0f, 3.0f});
    // The body point lies one unit above the object's position, so a y of 0 reads as 1. It follows
    // the transform even without a controller.
    const glm::vec3 body = a.bodyPosition();
    EXPECT_FLOAT_EQ(body.x, 2.0f);
    EXPECT_FLOAT_EQ(body.y, 1.0f);
    EXPECT_FLOAT_EQ(body.z, 3.0f);
}

} // namespace
} // namespace Velmora
