/*
 * Plays sequences of tweens frame by frame and checks when their steps run, in what order and with
 * what values. The tests build a sequence, advance the scene by fixed frame times, then compare
 * animated floats and a log of callback names. Frame times are mostly 0.25, which floats hold
 * exactly, so the expected times can be added up by hand. Loops, one overlong frame and refused
 * additions are covered as well.
 */
#include "engine/tweens/Tweens.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Velmora;

namespace {

class SequenceTest : public Testing::SceneFixture {
protected:
    std::vector<std::string> log;
    std::function<void()> Note(std::string s) {
        // Holds the fixture pointer and its own copy of the text, since it runs long after Note
        // has returned.
        return [this, s] { log.push_back(s); };
    }
    // A linear 0 -> 1 tween on `v` that logs its start and completion.
    Tween Step(float& v, float duration, const std::string& name) {
        // The getter and setter hold v by reference, so the float must outlive the tween.
        return Tweens::To(
                   scene(), [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + " start"))
            .OnComplete(Note(name + " end"));
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalsAndCallbacksKeepTheirTimes) {
    float a = 0, b = 0, c = 0, d = 0;
    Sequence s = Tweens::CreateSequence(scene())
                     .Append(Step(a, 1.0f, "a"))        // 0..1
                     .Join(Step(b, 0.5f, "b"))          // 0..0.5
                     .AppendInterval(0.5f)              // gap to 1.5
                     .AppendCallback(Note("callback"))  // at 1.5
                     .Append(Step(c, 0.5f, "c"))        // 1.5..2
                     .Insert(0.25f, Step(d, 0.5f, "d")) // 0.25..0.75
                     .PrependInterval(0.5f)             // everything 0.5 later
                     .OnComplete(Note("sequence end"));
    // The appended steps end at 2.0, and the prepended interval moves that to 2.5. Joined and
    // inserted steps end earlier and add nothing.
    EXPECT_FLOAT_EQ(s.duration(), 2.5f);
    Frames(1, 0.25f); // 0.25: inside the prepended interval
    EXPECT_TRUE(log.empty());
    Frames(3, 0.25f); // 1.0
    // At 1.0 the steps are 0.5 into their own timeline: a is half done, b has just ended, and d,
    // begun at 0.25, is at 0.25 / 0.5.
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    Frames(6, 0.25f); // 2.5
    // At 2.0 the callback and the start of c fall together, and the one added first runs first.
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "d start", "b end", "d end", "a end",
                                             "callback", "c start", "c end", "sequence end"}));
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, OneLongFrameStillRunsEveryStepInOrder) {
    GameObject& item = Make("item");
    Tweens::CreateSequence(scene())
        .Append(Tweens::LocalMove(item.transform(), {1, 0, 0}, 0.5f).OnComplete(Note("move end")))
        .Append(Tweens::LocalMove(item.transform(), {1, 2, 0}, 0.5f).OnStart([&] {
            // the second step starts where the first one ended
            log.push_back("second starts at x=" + std::to_string(int(item.transform().localPosition().x)));
        }))
        .OnComplete(Note("done"));
    // Five seconds cover the whole one-second sequence. The first move must be applied in full
    // before the second starts, or the log would show x=0.
    Frames(1, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"move end", "second starts at x=1", "done"}));
    EXPECT_EQ(item.transform().localPosition(), glm::vec3(1, 2, 0));
}

TEST_F(SequenceTest, RestartLoopsRewindAndReplayCallbacks) {
    float a = 0;
    int callbacks = 0;
    Tweens::CreateSequence(scene())
        .Append(Step(a, 0.5f, "a"))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3, LoopType::Restart)
        .OnComplete(Note("sequence end"));
    // 0.75 is one full pass of 0.5 plus 0.25 of the next, so a is at half again and not at 1.
    Frames(3, 0.25f); // into the second pass: rewound to the start value
    EXPECT_FLOAT_EQ(a, 0.5f);
    Frames(3, 0.25f);
    // Three passes of 0.5 end at 1.5, with one callback in each.
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(log.back(), "sequence end");
}

TEST_F(SequenceTest, YoyoSequencePlaysBackToTheStart) {
    float a = 0;
    Sequence s = Tweens::CreateSequence(scene()).Append(Step(a, 0.5f, "a")).SetLoops(2, LoopType::Yoyo);
    // The forward pass takes 0.5, and the other 0.25 runs halfway back from 1.
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, AddingAStartedOrNestedTweenDoesNothing) {
    float a = 0, b = 0;
    Tween started = Step(a, 1.0f, "a");
    // This frame starts the first tween, which bars it from being added later.
    Frames(1, 0.25f);
    Tween nested = Step(b, 1.0f, "b");
    Sequence first = Tweens::CreateSequence(scene()).Append(nested);
    Sequence second = Tweens::CreateSequence(scene()).Append(started).Append(nested);
    second.Append(second);
    // All three additions were refused, the sequence itself among them, so no time was added. The
    // first sequence keeps its nested tween.
    EXPECT_EQ(second.duration(), 0.0f);
    EXPECT_FLOAT_EQ(first.duration(), 1.0f);
}

} // namespace
