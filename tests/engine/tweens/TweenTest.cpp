/*
 * Checks tweens by moving game time forward in fixed steps and reading what they wrote. Each test
 * starts a tween or delayed call on the fixture's scene, and nothing moves until Frames runs; then
 * the setter and callbacks write into the fixture's value or into locals, which the test compares
 * with hand-worked numbers. Steps of 0.25 s are exact in binary floating point, so delays and
 * durations run out on a known frame.
 */
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Velmora;

namespace {

class TweenTest : public Testing::SceneFixture {
protected:
    float value = 0.0f;
    // Both lambdas go through the member, so a test can change value between frames and so change
    // what the tween reads as its start.
    Tween FloatTo(float end, float duration) {
        return Tweens::To(
            scene(), [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

TEST_F(TweenTest, LinearValueFollowsGameTimeAndEndsExactly) {
    std::vector<std::string> log;
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnStart([&] { log.push_back("start"); }).OnComplete([&] {
        log.push_back("complete");
    });
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    scene().time.timeScale = 2.0f; // tweens run on scaled game time
    // Half the duration has passed; this 0.25 s frame counts double and adds the other 0.5 s, so
    // the tween ends here.
    Frames(1, 0.25f);
    // Exact comparison on purpose: the end must be the target itself, not a rounded interpolation.
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(scene().System<TweenManager>().activeCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    FloatTo(1.0f, 1.0f);
    // Half way, out-quad gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, StartValueIsCapturedAfterTheDelay) {
    bool started = false;
    FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { started = true; });
    Frames(1, 0.25f);
    value = 6.0f; // changed during the delay: the tween starts from here
    // The delay runs out on this frame with no time left over, so the tween has started but value
    // is still 6.
    Frames(1, 0.25f);
    EXPECT_TRUE(started);
    EXPECT_EQ(value, 6.0f);
    // Half of the 1 s duration: 6 + (10 - 6) * 0.5 = 8. A start captured before the delay would
    // give 5.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(value, 8.0f);
    Frames(2, 0.25f);
    EXPECT_EQ(value, 10.0f);
}

struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> expected; // value after each 0.25 s frame, linear 0 -> 4 over 0.5 s
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LoopsPlayTheirPasses) {
    const LoopCase& c = GetParam();
    int completions = 0;
    Tween t = FloatTo(4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
        ++completions;
    });
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        Frames(1, 0.25f);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(completions, c.loops < 0 ? 0 : 1);
    EXPECT_EQ(t.isActive(), c.loops < 0);
}

// A pass takes two frames. Where the loops are finite, the last expected value is one frame past
// the end and shows that the tween rests there: Yoyo with 2 loops rests at 0, with 3 loops at 4.
INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 2, {2, 4, 2, 4, 4}},
                                           LoopCase{LoopType::Yoyo, 2, {2, 4, 2, 0, 0}},
                                           LoopCase{LoopType::Yoyo, 3, {2, 4, 2, 0, 2, 4, 4}},
                                           // endless: still going after many passes, never completes
                                           LoopCase{LoopType::Yoyo, -1, {2, 4, 2, 0, 2, 4, 2, 0, 2, 4}}));

TEST_F(TweenTest, IntAndVectorValuesEndOnTheirTargets) {
    int n = 3;
    glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<int> seen;
    Tweens::To(
        scene(), [&] { return n; },
        [&](int v) {
            n = v;
            seen.push_back(v);
        },
        7, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To(
        scene(), [&] { return colour; }, [&](const glm::vec4& c) { colour = c; },
        glm::vec4(0.2f, 0.4f, 0.6f, 0.0f), 1.0f);
    Frames(4, 0.25f);
    // From 3 to 7 in four frames is one whole step per frame, and the list also requires exactly
    // one setter call per frame.
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(colour, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    Tweens::DelayedCall(scene(), 0.5f, [&] { ++calls; });
    Frames(1, 0.25f);
    EXPECT_EQ(calls, 0);
    Frames(3, 0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ThrowingCallbackIsReportedAndTheFrameGoesOn) {
    Testing::LogCapture logs;
    bool otherCompleted = false;
    FloatTo(1.0f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    // Due in the same frame as the throwing tween and created after it, so an exception that
    // escaped the update could keep it from running.
    Tweens::DelayedCall(scene(), 0.0f, [&] { otherCompleted = true; });
    Frames(1, 0.25f);
    EXPECT_TRUE(logs.Contains("boom"));
    EXPECT_TRUE(otherCompleted);
    EXPECT_EQ(value, 1.0f);
}

} // namespace
