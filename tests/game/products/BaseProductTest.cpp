/*
 * Puts a cup through its jump, move, grow, vanish and local placement motions on a stepped clock
 * and checks pose, parent and completion counts on the way. A typical test makes holders and a
 * cup, starts a motion, counts its OnComplete calls in a local variable, then advances time with
 * Seconds. What is checked before the first Seconds call happens at once; what is checked later is
 * the course or the end of the motion. The bool passed to a motion decides what becomes of one
 * already running: a jump finishes it, while a move or a local placement stops it without its
 * completion.
 */
#include "engine/tweens/TweenManager.h"
#include "tests/game/products/ShopFloorFixture.h"

#include <glm/geometric.hpp>

namespace ShopFloor {
namespace {

class BaseProductTest : public Fixture {
protected:
    // Compares by the length of the difference, so eps bounds the distance between the two points
    // and not each axis by itself. Both vectors are printed on failure, because the length alone
    // would not tell which axis is off.
    static void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
        EXPECT_LT(glm::length(a - b), eps) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                           << ", " << b.y << ", " << b.z << ")";
    }
};

TEST_F(BaseProductTest, JumpReparentsAtOnceThenArcsOntoTheOffsetAndTurnsUpright) {
    Transform& holder = Make("Holder", {4.0f, 0.0f, 0.0f}).transform();
    BaseProduct& cup = MakeCup();
    // Starts the cup turned by 90 degrees, so the upright check at the end has a rotation to undo.
    cup.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    int completed = 0;
    cup.JumpToTransform(holder, {0.0f, 0.4f, 0.0f}, {0.0f, 0.0f, 0.0f}, false).OnComplete([&] {
        ++completed;
    });

    EXPECT_EQ(cup.transform().parent(), &holder);
    // The cup stands at the world origin and its new parent at x = 4, so keeping the world pose
    // means a local x of -4 right after the reparenting.
    ExpectNear(cup.transform().position(), {0.0f, 0.0f, 0.0f}); // world pose kept
    EXPECT_TRUE(cup.IsJumping());
    // Stops in mid-jump. The target height is 0.4 and the start height 0, so a straight path could
    // not yet be above 0.4; a greater y comes from the arc.
    Seconds(0.25f);
    EXPECT_GT(cup.transform().localPosition().y, 0.4f) << "the arc lifts it over the straight line";
    Seconds(0.3f);
    ExpectNear(cup.transform().localPosition(), {0.0f, 0.4f, 0.0f});
    // The local rotation is compared with the identity quaternion, whose w comes first in the glm
    // constructor.
    EXPECT_LT(Velmora::Rotation::Angle(cup.transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(cup.IsJumping());
}

TEST_F(BaseProductTest, KillFlagOfAJumpFinishesTheRunningMotionFirst) {
    Transform& first = Make("First", {2.0f, 0.0f, 0.0f}).transform();
    Transform& second = Make("Second", {-2.0f, 0.0f, 0.0f}).transform();
    BaseProduct& cup = MakeCup();
    int firstDone = 0;
    cup.JumpToTransform(first, {0.0f, 1.0f, 0.0f}, {}, false).OnComplete([&] { ++firstDone; });
    // Leaves the first jump unfinished, so the second one finds a running motion to deal with.
    Seconds(0.1f);

    cup.JumpToTransform(second, {}, {}, true);
    EXPECT_EQ(firstDone, 1) << "its holder's completion ran";
    // The first holder at x = 2 plus the offset of 1 in y gives (2, 1, 0). Reparenting keeps that
    // world position, so under the second holder at x = -2 the new jump starts from the local
    // position (4, 1, 0).
    ExpectNear(cup.transform().position(), {2.0f, 1.0f, 0.0f}); // snapped to the first jump's end
    EXPECT_EQ(cup.transform().parent(), &second);
    Seconds(0.6f);
    ExpectNear(cup.transform().position(), {-2.0f, 0.0f, 0.0f});
}

TEST_F(BaseProductTest, WithoutTheKillFlagAnEarlierMotionKeepsRunning) {
    Transform& first = Make("First", {2.0f, 0.0f, 0.0f}).transform();
    Transform& second = Make("Second", {-2.0f, 0.0f, 0.0f}).transform();
    BaseProduct& cup = MakeCup();
    int firstDone = 0;
    cup.MoveToTransform(first, {}, false).OnComplete([&] { ++firstDone; });
    Seconds(0.1f);
    // Starts a jump while the move is still under way. The parent changes at once, but the move
    // keeps its tween and reaches its completion later.
    cup.JumpToTransform(second, {}, {}, false);
    EXPECT_EQ(firstDone, 0);
    Seconds(0.6f);
    EXPECT_EQ(firstDone, 1);
    // The earlier move finishing last does not hand the cup back to its first holder. The end
    // position is not checked, since two motions were writing it.
    EXPECT_EQ(cup.transform().parent(), &second);
}

TEST_F(BaseProductTest, MoveStandsTheItemUprightAndItsKillFlagStopsWithoutCompleting) {
    Transform& slot = Make("Slot", {1.0f, 0.0f, 0.0f}).transform();
    slot.SetEulerAngles({0.0f, 45.0f, 0.0f});
    BaseProduct& cup = MakeCup();
    cup.transform().SetEulerAngles({10.0f, 20.0f, 30.0f});
    int grown = 0;
    // Growing sets the scale to zero first. The move below stops it before a frame has passed, so
    // the cup stays at zero scale.
    cup.ScaleUp(0.5f, false).OnComplete([&] { ++grown; });
    cup.MoveToTransform(slot, {0.0f, 0.2f, 0.0f}, true);
    EXPECT_EQ(grown, 0) << "stopped, not finished";
    EXPECT_EQ(cup.transform().localScale(), glm::vec3(0.0f));
    // World rotation is tested here, not local: the slot is turned by 45 degrees, and the cup has
    // to stand upright in the world instead of taking over the slot's turn.
    EXPECT_LT(Velmora::Rotation::Angle(cup.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    // Longer than the 0.5 s of the growth, so a growth that was still running would have raised
    // the counter by now.
    Seconds(0.6f);
    ExpectNear(cup.transform().localPosition(), {0.0f, 0.2f, 0.0f});
    EXPECT_EQ(grown, 0);
}

TEST_F(BaseProductTest, ScaleUpAlwaysStartsFromNothing) {
    BaseProduct& cup = MakeCup();
    // A scale other than 0 or 1 shows that the growth neither starts from the current scale nor
    // returns to it: 3 becomes 0 at once and ends at 1.
    cup.transform().SetLocalScale(glm::vec3(3.0f));
    cup.ScaleUp(0.5f, false);
    EXPECT_EQ(cup.transform().localScale(), glm::vec3(0.0f));
    Seconds(0.25f);
    EXPECT_GT(cup.transform().localScale().x, 0.0f);
    EXPECT_LT(cup.transform().localScale().x, 1.0f);
    Seconds(0.3f);
    ExpectNear(cup.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(BaseProductTest, PunchScaleHideSwellsThenVanishesInOneSecondAndStaysWithItsHolder) {
    Transform& counter = Make("Counter").transform();
    BaseProduct& cup = MakeCup();
    cup.transform().SetParent(&counter);
    int done = 0;
    cup.PunchScaleHide(true).OnComplete([&] { ++done; });
    Seconds(0.2f);
    EXPECT_GT(cup.transform().localScale().x, 1.0f);
    // Now 0.9 s in, just short of the full second, so the completion must not have run yet. The
    // next step takes it to 1.05 s.
    Seconds(0.7f);
    EXPECT_EQ(done, 0);
    Seconds(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(cup.transform().localScale(), glm::vec3(0.0f));
    EXPECT_EQ(cup.transform().parent(), &counter);
}

TEST_F(BaseProductTest, LocalMovePlacesAtOnceAndStopsRunningMotionsOnlyWhenAsked) {
    Transform& holder = Make("Holder", {3.0f, 0.0f, 0.0f}).transform();
    BaseProduct& cup = MakeCup();
    // Two rounds with the same pair of calls. With the flag off, the running move overwrites the
    // placed position in later frames; with it on, nothing writes the position again, which is why
    // the last check can ask for exact equality.
    cup.MoveToTransform(holder, {}, false);
    cup.LocalMove({0.0f, 5.0f, 0.0f}, false);
    EXPECT_EQ(cup.transform().localPosition(), glm::vec3(0.0f, 5.0f, 0.0f));
    Seconds(0.6f);
    ExpectNear(cup.transform().localPosition(), {}); // the move went on and won

    cup.MoveToTransform(holder, {0.0f, 1.0f, 0.0f}, false);
    cup.LocalMove({0.0f, 5.0f, 0.0f}, true);
    Seconds(0.6f);
    EXPECT_EQ(cup.transform().localPosition(), glm::vec3(0.0f, 5.0f, 0.0f));
}

TEST_F(BaseProductTest, AnItemOrItsHolderDestroyedMidJumpEndsTheMotionQuietly) {
    Transform& holder = Make("Holder", {2.0f, 0.0f, 0.0f}).transform();
    BaseProduct& cup = MakeCup();
    BaseProduct& other = MakeCup();
    int completions = 0;
    cup.JumpToTransform(holder, {}, {}, false).OnComplete([&] { ++completions; });
    Seconds(0.1f);
    // Destroys the item itself while its tween still has it as a target; the callback must not run
    // afterwards.
    scene().Destroy(cup.gameObject());
    Frames(1);

    Transform& doomed = Make("Doomed").transform();
    other.JumpToTransform(doomed, {}, {}, false).OnComplete([&] { ++completions; });
    Seconds(0.1f);
    // The cup became a child of the doomed holder when the jump began, so it is destroyed along
    // with it. The search for "Cup" at the end confirms that neither cup is left.
    scene().Destroy(doomed.gameObject());
    Seconds(1.0f);
    EXPECT_EQ(completions, 0);
    // A tween that outlived its target would still be counted here, even if its callback never
    // ran.
    EXPECT_EQ(scene().System<Velmora::TweenManager>().activeCount(), 0u);
    EXPECT_EQ(scene().Find("Cup"), nullptr);
}

} // namespace
} // namespace ShopFloor
