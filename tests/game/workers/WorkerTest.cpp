/*
 * Checks what workers do when their stack changes: haptic taps, the full marker's visibility and
 * height, and refusals during a cooldown. Collect and Drop wait, clear the matching cooldown timer
 * and then make the request, so a test controls exactly when a change is allowed. The player's
 * worker and the staff worker go through the same helpers, which shows where they differ.
 */
#include "tests/game/products/ShopFloorFixture.h"

namespace ShopFloor {
namespace {

class WorkerTest : public Fixture {
protected:
    // Pick-ups and drops 0.2 s apart, past the haptics' rate limit.
    void Collect(Worker& worker) {
        // The wait satisfies the haptics, while zeroing the timer lifts the pick-up cooldown,
        // which may last longer than 0.2 s.
        Seconds(0.2f);
        Stack(worker).timer = 0.0f;
        ASSERT_TRUE(worker.TryCollectProduct(MakeCup()));
    }
    void Drop(Worker& worker) {
        Seconds(0.2f);
        Placer(worker).timer = 0.0f;
        ASSERT_TRUE(worker.TryPlaceProduct(*worker.GetTopProduct()));
    }
};

TEST_F(WorkerTest, ThePlayersWorkerTapsOnEveryChangeAndShowsTheMarkerWhileFull) {
    WorkerPlayer& player = MakeWorker<WorkerPlayer>("Player");
    player.SetCapacity(2);
    Collect(player);
    EXPECT_EQ(haptics().lightImpacts, 1);
    EXPECT_FALSE(player.maxIndicator->activeSelf());
    Collect(player);
    EXPECT_EQ(haptics().lightImpacts, 2);
    EXPECT_TRUE(player.maxIndicator->activeSelf());
    EXPECT_TRUE(player.IsMaxed());
    Drop(player);
    EXPECT_EQ(haptics().lightImpacts, 3);
    EXPECT_FALSE(player.maxIndicator->activeSelf());
    Seconds(0.2f);
    // Emptying the stack counts as one change, so it adds a single tap.
    player.RemoveAllProducts();
    EXPECT_EQ(haptics().lightImpacts, 4);
}

TEST_F(WorkerTest, AStaffWorkerOnlyTogglesItsMarker) {
    StaffWorker& staff = MakeWorker("Staff");
    staff.SetCapacity(1);
    Collect(staff);
    EXPECT_TRUE(staff.maxIndicator->activeSelf());
    Drop(staff);
    EXPECT_FALSE(staff.maxIndicator->activeSelf());
    EXPECT_EQ(haptics().lightImpacts, 0);
    staff.SetSpeed(3.5f);
    EXPECT_EQ(staff.speed, 3.5f);
}

// The marker floats over a full stack taller than its own height, and stays where the scene put it over a
// shorter one.
TEST_F(WorkerTest, TheFullMarkerShowsAboveTheStack) {
    struct Case {
        int capacity;
        float markerHeight, expected; // local, above the worker; the holder is 1 up, cups 0.3 tall
    };
    // Six cups reach 1 + 5 * 0.3 + 0.3 = 2.8, above the marker's 2.0, so it is lifted to 2.8 plus
    // the gap. Two cups reach 1.6, so a marker at 3.0 stays put.
    for (const Case c : {Case{6, 2.0f, 1.0f + 5 * 0.3f + 0.3f + Worker::kMarkerGap}, Case{2, 3.0f, 3.0f}}) {
        StaffWorker& staff = MakeWorker("Staff");
        staff.maxIndicator->transform().SetLocalPosition({0.0f, c.markerHeight, 0.0f});
        staff.SetCapacity(c.capacity);
        for (int k = 0; k < c.capacity; ++k) {
            Seconds(0.2f);
            Stack(staff).timer = 0.0f;
            ASSERT_TRUE(staff.TryCollectProduct(MakeCup(0.3f)));
        }
        ASSERT_TRUE(staff.maxIndicator->activeSelf());
        EXPECT_NEAR(staff.maxIndicator->transform().localPosition().y, c.expected, 1e-4f) << c.capacity;
        Drop(staff);
        EXPECT_FALSE(staff.maxIndicator->activeSelf());
    }
}

TEST_F(WorkerTest, ARefusedRequestChangesNothing) {
    WorkerPlayer& player = MakeWorker<WorkerPlayer>("Player");
    Collect(player);
    // Long enough for the haptics to accept another tap, so a wrong one would be counted, yet
    // short enough that both cooldowns still run.
    Seconds(0.2f);
    const int taps = haptics().lightImpacts;
    BaseProduct& second = MakeCup();
    EXPECT_FALSE(player.TryCollectProduct(second)) << "the pick-up cooldown runs";
    EXPECT_FALSE(player.TryPlaceProduct(*player.GetTopProduct())) << "the drop cooldown runs";
    EXPECT_EQ(Stack(player).GetCollectedCount(), 1);
    EXPECT_EQ(second.transform().parent(), nullptr);
    EXPECT_EQ(haptics().lightImpacts, taps);

    player.maxIndicator = nullptr; // an absent marker is skipped
    Drop(player);
    EXPECT_EQ(player.GetTopProduct(), nullptr);
}

} // namespace
} // namespace ShopFloor
