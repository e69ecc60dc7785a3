/*
 * Controls running tweens from outside, through their handles and through the transform they act
 * on, and checks what is left moving. The tests start tweens, advance some frames, then complete,
 * kill, pause or play them and compare poses, return counts and a log of callbacks. Completing
 * jumps to the end and runs the completion action, while killing leaves the target where it is and
 * runs none. Some calls come from inside tween callbacks, while the manager is still in the middle
 * of its update.
 */
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Velmora;

namespace {

class TweenControlTest : public Testing::SceneFixture {
protected:
    std::vector<std::string> log;
    std::function<void()> Note(std::string s) {
        // Holds the fixture pointer, so the log is filled whenever the tween gets round to calling
        // it.
        return [this, s] { log.push_back(s); };
    }
};

TEST_F(TweenControlTest, CompleteReachesTheEndAndRunsCompletionKillStopsWhereItIs) {
    GameObject& a = Make("a");
    GameObject& b = Make("b");
    Tween ta = Tweens::Move(a.transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(Note("a"));
    Tween tb = Tweens::Move(b.transform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(Note("b"));
    Frames(1, 0.25f);
    ta.Complete();
    tb.Kill();
    EXPECT_EQ(a.transform().position(), glm::vec3(4, 0, 0));
    // A quarter of the way to 4 is 1, and the kill leaves it there.
    EXPECT_EQ(b.transform().position(), glm::vec3(1, 0, 0));
    // One more second, enough for both tweens to have ended by themselves, so a second completion
    // or a late move would be noticed.
    Frames(4, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_EQ(b.transform().position(), glm::vec3(1, 0, 0));
    EXPECT_FALSE(ta.isActive());
    EXPECT_FALSE(tb.isActive());
}

TEST_F(TweenControlTest, CompletingATweenStillInItsDelayStartsItFirst) {
    GameObject& a = Make("a", {1, 0, 0});
    Tweens::Scale(a.transform(), 3.0f, 1.0f).SetDelay(5.0f).OnStart(Note("start")).OnComplete(Note("end"));
    Frames(1, 0.25f);
    // One frame is far short of the five-second delay, so the tween has not started. Completing it
    // must still run the start action before the end action.
    EXPECT_EQ(Tweens::CompleteTweensOf(a.transform()), 1);
    EXPECT_EQ(a.transform().localScale(), glm::vec3(3.0f));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
}

TEST_F(TweenControlTest, ByTargetCoversSequencesAndLeavesOtherTargetsAlone) {
    GameObject& item = Make("item");
    GameObject& other = Make("other");
    // The sequence is found by target through the tweens nested in it, since it is given no
    // transform of its own.
    Sequence seq = Tweens::CreateSequence(scene())
                       .Append(Tweens::PunchScale(item.transform(), glm::vec3(0.5f), 0.5f, 1, 0.5f))
                       .Append(Tweens::Scale(item.transform(), 0.0f, 0.5f))
                       .OnComplete(Note("hidden"));
    Tween move = Tweens::Move(item.transform(), {0, 0, 5}, 1.0f).OnComplete(Note("moved"));
    Tween unrelated = Tweens::Move(other.transform(), {0, 0, 5}, 1.0f).OnComplete(Note("other"));
    EXPECT_TRUE(Tweens::IsTweening(item.transform()));
    // Three tweens act on this transform, but two of them belong to the sequence, which gives one
    // for the sequence and one for the move.
    EXPECT_EQ(Tweens::CompleteTweensOf(item.transform()), 2); // the sequence counts once
    EXPECT_EQ(log, (std::vector<std::string>{"hidden", "moved"}));
    EXPECT_EQ(item.transform().localScale(), glm::vec3(0.0f));
    EXPECT_EQ(item.transform().position(), glm::vec3(0, 0, 5));
    EXPECT_FALSE(Tweens::IsTweening(item.transform()));
    EXPECT_FALSE(seq.isActive());
    EXPECT_FALSE(move.isActive());
    EXPECT_TRUE(unrelated.isActive());
    // All were completed above, so nothing is left to kill.
    EXPECT_EQ(Tweens::KillTweensOf(item.transform()), 0);
}

TEST_F(TweenControlTest, FinishingBeforeANewMotionFromInsideACompletionAction) {
    // The pattern items use: a new jump finishes the running one first, from inside a callback.
    GameObject& item = Make("item");
    Tween second;
    Tweens::LocalMove(item.transform(), {1, 0, 0}, 1.0f).OnComplete(Note("first done")).OnUpdate([&] {
        // An empty handle reads as not active, so the first update goes on to finish the running
        // tweens and start the new one.
        if (second.isActive()) return;
        Tweens::CompleteTweensOf(item.transform()); // completes this very tween
        second = Tweens::LocalMove(item.transform(), {1, 3, 0}, 0.5f).OnComplete(Note("second done"));
    });
    // Acts on the same transform, so the completion call in the update above ends it too, in the
    // first frame instead of after a second.
    Tweens::LocalRotate(item.transform(), glm::vec3(0, 90, 0), 1.0f).OnComplete(Note("turn done"));
    Frames(1, 0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "turn done"}));
    // The new jump has been created in this frame but has not moved yet, so the item stands
    // exactly at the end of the first one.
    EXPECT_EQ(item.transform().localPosition(), glm::vec3(1, 0, 0));
    Frames(2, 0.25f); // the new tween moves from the next frame on
    EXPECT_EQ(item.transform().localPosition(), glm::vec3(1, 3, 0));
    EXPECT_EQ(log.back(), "second done");
}

TEST_F(TweenControlTest, KillingFromACallbackStopsTheRestOfTheSequence) {
    GameObject& item = Make("item");
    Tweens::CreateSequence(scene())
        .AppendCallback([&] { Tweens::KillTweensOf(item.transform()); })
        .Append(Tweens::LocalMove(item.transform(), {1, 0, 0}, 0.5f).OnStart(Note("moved")))
        .OnComplete(Note("done"));
    Frames(4, 0.25f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(item.transform().localPosition(), glm::vec3(0.0f));
}

TEST_F(TweenControlTest, PauseAndPlayByHandleAndByTarget) {
    GameObject& item = Make("item");
    Tween t = Tweens::LocalMoveX(item.transform(), 4.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1, 0.25f);
    t.Pause();
    EXPECT_FALSE(t.isPlaying());
    Frames(4, 0.25f);
    // Time spent paused does not count: after a further second x is still 4 * 0.25 = 1.
    EXPECT_EQ(item.transform().localPosition().x, 1.0f);
    Tweens::PlayTweensOf(item.transform());
    Frames(1, 0.25f);
    EXPECT_EQ(item.transform().localPosition().x, 2.0f);
    EXPECT_EQ(Tweens::PauseTweensOf(item.transform()), 1);
    Frames(2, 0.25f);
    t.Play();
    // 0.5 had been played before the second pause, so two more frames finish the tween.
    Frames(2, 0.25f);
    EXPECT_EQ(item.transform().localPosition().x, 4.0f);
    EXPECT_FALSE(t.isActive());
}

TEST_F(TweenControlTest, CompletingAnEndlessTweenEndsItsForwardPass) {
    GameObject& marker = Make("marker");
    Tween pulse = Tweens::Scale(marker.transform(), 1.2f, 0.5f)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnComplete(Note("pulse done"));
    // Fifteen seconds are 30 passes of 0.5, and none of them may count as completion.
    Frames(60, 0.25f);
    EXPECT_TRUE(pulse.isActive());
    EXPECT_TRUE(log.empty());
    pulse.Complete();
    // An endless tween has no last pass, so completing it goes to the far end, 1.2, and not back
    // to the starting scale.
    EXPECT_EQ(marker.transform().localScale(), glm::vec3(1.2f));
    EXPECT_EQ(log, (std::vector<std::string>{"pulse done"}));
}

TEST_F(TweenControlTest, StorageIsReusedWithoutConfusingOldHandles) {
    GameObject& item = Make("item");
    Tween old = Tweens::LocalMoveX(item.transform(), 1.0f, 0.25f);
    Frames(2, 0.25f); // completed and recycled
    Tween fresh = Tweens::LocalMoveX(item.transform(), 2.0f, 1.0f);
    EXPECT_FALSE(old.isActive());
    // These calls go through a handle whose tween has ended. Even if the new tween took over its
    // storage, they must not touch it.
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.isActive());
    EXPECT_FALSE(old == fresh);
    // Handles outliving their whole scene are harmless too.
    NewScene();
    EXPECT_FALSE(fresh.isActive());
    fresh.Kill();
}

} // namespace
