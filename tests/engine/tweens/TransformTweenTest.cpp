/*
 * Runs the tweens that move, turn and scale a transform, and compares the transform with the
 * expected pose after set frames. The tests create objects in the fixture's scene, start tweens on
 * their transforms and let Frames advance them. Some poses are compared within a tolerance, while
 * end poses and the two paths that must agree frame by frame are compared exactly. The last test
 * follows what becomes of tweens and sequences whose object is destroyed.
 */
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"
#include "support/SceneFixture.h"

#include <glm/gtx/norm.hpp>

using namespace Velmora;

namespace {

using TransformTweenTest = Testing::SceneFixture;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTweenTest, MoveIsInWorldSpaceAndLocalMoveInTheParents) {
    GameObject& parent = Make("parent", {10, 0, 0});
    GameObject& a = Make("a", {0, 0, 0}, &parent.transform());
    GameObject& b = Make("b", {0, 0, 0}, &parent.transform());
    Tweens::Move(a.transform(), {1, 2, 3}, 0.5f);
    Tweens::LocalMove(b.transform(), {1, 2, 3}, 0.5f);
    Frames(2, 0.25f);
    // The parent sits at x = 10, so the world move ends at 1 whatever the parent, while the local
    // move to 1 ends at 10 + 1 = 11 in the world.
    ExpectNear(a.transform().position(), {1, 2, 3});
    ExpectNear(b.transform().position(), {11, 2, 3});
    Tweens::LocalMoveY(b.transform(), 0.0f, 0.25f);
    Frames(1, 0.25f);
    // Moving y alone must leave x and z where the earlier tween put them.
    ExpectNear(b.transform().localPosition(), {1, 0, 3});
}

TEST_F(TransformTweenTest, MoveAndLocalRotateIsTheTwoTweensBuiltTogether) {
    GameObject& parent = Make("parent", {10, 0, 0});
    // With the parent turned as well as shifted, local and world values differ in rotation too, so
    // mixing up the two spaces would show.
    parent.transform().SetEulerAngles({0, 30, 0});
    GameObject& one = Make("one", {1, 2, 3}, &parent.transform());
    GameObject& two = Make("two", {1, 2, 3}, &parent.transform());
    for (GameObject* o : {&one, &two})
        o->transform().SetLocalEulerAngles({10, 70, 0});
    const glm::vec3 end{-4, 1, 6};
    // glm::quat takes w first, so this is the identity rotation.
    const glm::quat upright(1, 0, 0, 0);
    Tweens::LocalRotate(one.transform(), upright, 0.5f);
    bool oneDone = false, twoDone = false;
    Tweens::Move(one.transform(), end, 0.5f).OnComplete([&] { oneDone = true; });
    Tweens::MoveAndLocalRotate(two.transform(), end, upright, 0.5f).OnComplete([&] { twoDone = true; });
    // Two separate tweens on the first object and one on the second: the combined form counts as a
    // single tween.
    EXPECT_EQ(scene().System<TweenManager>().activeCount(), 3u);
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // Exact equality in each frame, not just at the end: the combined tween must do the same
        // arithmetic as the pair.
        ASSERT_EQ(two.transform().position(), one.transform().position()) << "frame " << i;
        ASSERT_EQ(two.transform().localRotation(), one.transform().localRotation()) << "frame " << i;
        ASSERT_EQ(twoDone, oneDone) << "frame " << i;
    }
    EXPECT_TRUE(twoDone);
    EXPECT_EQ(two.transform().localRotation(), upright);
}

TEST_F(TransformTweenTest, JumpArcsAboveTheLineAndLandsOnTheEnd) {
    GameObject& item = Make("item");
    const glm::vec3 end{4, 0, 0};
    // Two jumps of height 1 in one second, so each arc takes 0.5.
    Tweens::LocalJump(item.transform(), end, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    float maxHeight = 0.0f, heightAtHalf = -1.0f;
    for (int i = 1; i <= 8; ++i) {
        // Steps of 0.125 sample the arcs exactly at their tops, at 0.25 and 0.75, and at the
        // landing between them, at 0.5.
        Frames(1, 0.125f);
        const glm::vec3 p = item.transform().localPosition();
        EXPECT_NEAR(p.x, 4.0f * i / 8.0f, 1e-4f); // the straight line, linearly
        maxHeight = std::max(maxHeight, p.y);
        if (i == 4) heightAtHalf = p.y;
    }
    EXPECT_NEAR(maxHeight, 1.0f, 1e-4f);    // each arc peaks at the jump power
    EXPECT_NEAR(heightAtHalf, 0.0f, 1e-4f); // between the two jumps it touches the line
    EXPECT_EQ(item.transform().localPosition(), end);
}

TEST_F(TransformTweenTest, RotateTakesTheShortestWay) {
    GameObject& item = Make("item");
    item.transform().SetEulerAngles({0, 350, 0});
    Tweens::Rotate(item.transform(), glm::vec3{0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    // From 350 to 10 is 20 degrees through north, so half a second turns 10 of them.
    Frames(2, 0.25f);
    // Half way is 0 degrees (through north), not 180 (the long way round).
    EXPECT_LT(Rotation::Angle(item.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    Frames(2, 0.25f);
    EXPECT_LT(Rotation::Angle(item.transform().rotation(), Rotation::Euler({0, 10, 0})), 0.01f);
}

// The turn is set up once when the tween starts; every frame must still be glm::slerp's point exactly.
TEST_F(TransformTweenTest, TurnsFollowSlerpExactly) {
    struct Case {
        const char* name;
        glm::vec3 from, to; // Euler degrees
    } cases[] = {
        {"general", {10, 70, 0}, {0, -40, 20}},
        {"the long way round, taken short", {0, 10, 0}, {0, 300, 0}},
        {"nearly still (blended straight)", {0, 20, 0}, {0, 20.001f, 0}},
        {"still", {5, 5, 5}, {5, 5, 5}},
    };
    for (const Case& c : cases) {
        // A new object per case, so a turn starts from the pose set here and not from where the
        // last case ended.
        GameObject& item = Make(c.name);
        item.transform().SetLocalEulerAngles(c.from);
        // Read back from the transform instead of computed from the Euler angles, so the expected
        // path starts from the very value the tween sees.
        const glm::quat from = item.transform().localRotation(), end = Rotation::Euler(c.to);
        Tweens::LocalRotate(item.transform(), end, 1.0f).SetEase(Ease::Linear);
        const glm::quat to = glm::normalize(end); // as the builder keeps it
        for (int i = 1; i <= 8; ++i) {
            Frames(1, 0.125f);
            // Eighths are exact in floating point, so linear progress adds up to the same fraction
            // as i / 8 and the results can be compared bit for bit.
            const glm::quat expected = glm::normalize(glm::slerp(from, to, i / 8.0f));
            ASSERT_EQ(item.transform().localRotation(), expected) << c.name << ", frame " << i;
        }
    }
}

TEST_F(TransformTweenTest, PunchScaleSwingsOutAndReturnsToTheStart) {
    GameObject& item = Make("item");
    item.transform().SetLocalScale(glm::vec3(2.0f));
    Tweens::PunchScale(item.transform(), glm::vec3(0.5f), 0.5f, 1, 0.5f).SetEase(Ease::Linear);
    float peak = 0.0f;
    // Twenty frames of 0.025 span the 0.5 duration, close enough together to catch the peak within
    // the tolerance.
    for (int i = 0; i < 20; ++i) {
        Frames(1, 0.025f);
        peak = std::max(peak, item.transform().localScale().x);
    }
    // The punch is added to the starting scale: 2 + 0.5 = 2.5.
    EXPECT_NEAR(peak, 2.5f, 1e-3f);
    EXPECT_EQ(item.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(TransformTweenTest, ScaleWithOutBackOvershootsThenSettles) {
    GameObject& item = Make("item");
    item.transform().SetLocalScale(glm::vec3(0.0f));
    Tweens::Scale(item.transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
    float peak = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Frames(1, 0.05f);
        peak = std::max(peak, item.transform().localScale().y);
    }
    // Sampled along the way, because the overshoot is gone by the end, where the scale must be
    // exactly 1.
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(item.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TransformTweenTest, DeadTargetStopsSilently) {
    GameObject& item = Make("item");
    int callbacks = 0;
    Tween t = Tweens::Move(item.transform(), {5, 0, 0}, 1.0f).OnUpdate([&] { ++callbacks; }).OnComplete([&] {
        ++callbacks;
    });
    Sequence s =
        Tweens::CreateSequence(scene()).Append(Tweens::Scale(item.transform(), 2.0f, 1.0f)).OnComplete([&] {
            ++callbacks;
        });
    // Paused ones too: nothing would ever play them again.
    Tween paused = Tweens::Move(item.transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; });
    paused.Pause();
    Sequence pausedSeq = Tweens::CreateSequence(scene()).Append(Tweens::Scale(item.transform(), 3.0f, 1.0f));
    pausedSeq.Pause();
    scene().Destroy(item);
    Frames(1, 0.25f); // the object dies at the end of this frame
    // Counted after the object is gone, since the update callback may still have run in that last
    // frame. From here on the number must not change.
    const int before = callbacks;
    // Two seconds, longer than any tween here, so a completion that was still pending would show
    // up.
    Frames(8, 0.25f);
    EXPECT_EQ(callbacks, before);
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(paused.isActive());
    EXPECT_FALSE(pausedSeq.isActive());
    // Paused tweens count as active too, so zero means they were removed and not just left
    // standing.
    EXPECT_EQ(scene().System<TweenManager>().activeCount(), 0u);
    t.Complete(); // a handle that outlived its tween is harmless
    t.Kill();
    EXPECT_EQ(callbacks, before);
}

} // namespace
