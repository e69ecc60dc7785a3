/*
 * Checks how a machine fills its slots over time and hands cups to workers standing in its zone.
 * Cups start once the game runs, grow for a while and only then join the output, so the tests
 * place their time steps on either side of those moments. Workers are moved in and out by hand,
 * which keeps walking out of the timing. Where a hand-over is tested, the machine runs first and
 * the worker comes later.
 */
#include "tests/game/products/ShopFloorFixture.h"

#include <glm/geometric.hpp>

namespace ShopFloor {
namespace {

class CoffeeDispenserMachineTest : public Fixture {};

TEST_F(CoffeeDispenserMachineTest, MakesNothingUntilTheGameRuns) {
    CoffeeDispenserMachine& machine = MakeMachine({});
    StaffWorker& worker = MakeWorker("Staff", {20.0f, 0.0f, 0.0f});
    // The worker stands in the zone with an empty stack, so it would take a cup as soon as there
    // was one.
    MoveTo(worker, {});
    Seconds(3.0f);
    EXPECT_FALSE(machine.HasProducts());
    EXPECT_EQ(machine.GetGrowingCount(), 0);
    EXPECT_EQ(Stack(worker).GetCollectedCount(), 0);
    EXPECT_EQ(machine.maxOutput, 6);
    EXPECT_FLOAT_EQ(machine.waitTime, 0.5f);
}

TEST_F(CoffeeDispenserMachineTest, FillsItsSlotsInTurnLayerByLayerThenStops) {
    CoffeeDispenserMachine& machine = MakeMachine({}, 2, 3, 0.2f);
    StartGame();
    Seconds(0.45f);
    EXPECT_EQ(machine.GetGrowingCount(), 0) << "the first cup comes one wait time after the start";
    Seconds(0.1f);
    EXPECT_EQ(machine.GetGrowingCount(), 1);
    EXPECT_FALSE(machine.HasProducts()) << "a growing cup is not in the output yet";
    Seconds(5.0f);
    ASSERT_EQ(machine.products.size(), 6u);
    const int slot[] = {0, 1, 0, 1, 0, 1};
    // Cup i goes to slot i % 2 at height (i / 2) * 0.2, so cup 5 is in slot 1 on the third layer
    // at 0.4.
    const float height[] = {0.0f, 0.0f, 0.2f, 0.2f, 0.4f, 0.4f};
    for (std::size_t i = 0; i < 6; ++i) {
        Transform& cup = machine.products[i]->transform();
        EXPECT_EQ(cup.parent(), machine.productPositionsHolder->GetChild(std::size_t(slot[i]))) << i;
        EXPECT_NEAR(cup.localPosition().y, height[i], 1e-5f) << i;
        EXPECT_EQ(cup.localScale(), glm::vec3(1.0f));
    }
    EXPECT_TRUE(machine.IsFull());
    Seconds(3.0f);
    EXPECT_EQ(machine.products.size(), 6u);
    EXPECT_EQ(machine.GetGrowingCount(), 0);
}

TEST_F(CoffeeDispenserMachineTest, CupsMadeFasterThanTheyGrowNeverOverfillASlot) {
    // Two slots of two layers hold 4 cups. At this speed several grow at once, and they have to
    // count against the 4 places or the slots would end up too high.
    CoffeeDispenserMachine& fast = MakeMachine({}, 2, 2, 0.2f, 20.0f);
    StartGame();
    Seconds(3.0f);
    EXPECT_EQ(fast.products.size(), 4u);
    for (Transform* slot : fast.productPositionsHolder->children())
        EXPECT_EQ(slot->childCount(), 2u);
}

TEST_F(CoffeeDispenserMachineTest, AMachineWithoutSlotsNeverProduces) {
    CoffeeDispenserMachine& machine = MakeMachine({}, 0);
    StartGame();
    Seconds(2.0f);
    EXPECT_TRUE(machine.IsFull());
    EXPECT_EQ(machine.GetGrowingCount(), 0);
    EXPECT_EQ(scene().Find("Cup"), nullptr);
}

TEST_F(CoffeeDispenserMachineTest, AWorkerInTheZoneTakesTheNewestCupOncePerCooldown) {
    CoffeeDispenserMachine& machine = MakeMachine({});
    StartGame();
    Seconds(4.0f);
    ASSERT_EQ(machine.products.size(), 6u);
    BaseProduct* newest = machine.products.back().Get();

    StaffWorker& worker = MakeWorker("Staff", {20.0f, 0.0f, 0.0f});
    Frames(1);
    // The cooldown is still running, which makes the pick-up below a test of the empty-stack
    // exception and not of a timer that had run out.
    EXPECT_GT(Stack(worker).timer, 0.0f);
    MoveTo(worker, {0.5f, 0.0f, 0.0f});
    Seconds(0.1f);
    ASSERT_EQ(Stack(worker).GetCollectedCount(), 1) << "the first cup at once, cooldown or not";
    EXPECT_EQ(worker.GetTopProduct(), newest);
    EXPECT_EQ(newest->transform().parent(), Stack(worker).productHolder.Get());

    // The first cup came within 0.1 s, so this stops at most 4.9 s after it, short of the 5 s
    // cooldown; the next 0.3 s crosses it.
    Seconds(4.8f);
    EXPECT_EQ(Stack(worker).GetCollectedCount(), 1);
    Seconds(0.3f);
    EXPECT_EQ(Stack(worker).GetCollectedCount(), 2) << "then one per 5 s of running game";
}

TEST_F(CoffeeDispenserMachineTest, AWorkerCarryingPacksTakesNothing) {
    CoffeeDispenserMachine& machine = MakeMachine({});
    StartGame();
    Seconds(2.0f);
    StaffWorker& worker = MakeWorker("Staff", {10.0f, 0.0f, 0.0f});
    Frames(1);
    ASSERT_TRUE(worker.TryCollectProduct(MakeCup(0.3f, ProductTypeEnum::CoffeeToGo)));
    // With the cooldown over and only one pack carried, the kind of product is the reason left for
    // refusing a cup.
    Ready(worker);
    const std::size_t before = machine.products.size();
    MoveTo(worker, {});
    Seconds(1.0f);
    EXPECT_EQ(Stack(worker).GetCollectedCount(), 1);
    EXPECT_GE(machine.products.size(), before);
}

TEST_F(CoffeeDispenserMachineTest, OnlyThePlayerSwellsThePadAndLeavingRestoresItEvenMidSwell) {
    CoffeeDispenserMachine& machine = MakeMachine({});
    Transform& pad = *machine.underProduct;
    StaffWorker& staff = MakeWorker("Staff", {10.0f, 0.0f, 0.0f});
    WorkerPlayer& player = MakeWorker<WorkerPlayer>("Player", {-10.0f, 0.0f, 0.0f});
    // The staff worker stays in the zone through both visits of the player, so the pad has to
    // shrink when the player leaves although somebody is still there.
    MoveTo(staff, {});
    Seconds(0.5f);
    EXPECT_EQ(pad.localScale(), glm::vec3(1.0f));

    MoveTo(player, {});
    Seconds(0.5f);
    EXPECT_NEAR(pad.localScale().x, 1.25f, 1e-5f);
    MoveTo(player, {-10.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_NEAR(pad.localScale().x, 1.0f, 1e-5f);

    MoveTo(player, {});
    Seconds(0.1f); // leaves while the pad still swells
    MoveTo(player, {-10.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_NEAR(pad.localScale().x, 1.0f, 1e-5f);
    MoveTo(staff, {10.0f, 0.0f, 0.0f});
    Seconds(0.5f);
    EXPECT_NEAR(pad.localScale().x, 1.0f, 1e-5f);
}

TEST_F(CoffeeDispenserMachineTest, RandomPositionsLieInTheZone) {
    CoffeeDispenserMachine& machine = MakeMachine({3.0f, 0.0f, -2.0f});
    Frames(1);
    const Velmora::Bounds zone = machine.machineCollider->bounds();
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(zone.Contains(machine.GetRandomPosition()));
}

TEST_F(CoffeeDispenserMachineTest, AMachineDestroyedWithCupsInFlightLeavesNothingRunning) {
    CoffeeDispenserMachine& machine = MakeMachine({});
    StaffWorker& worker = MakeWorker("Staff", {10.0f, 0.0f, 0.0f});
    StartGame();
    Seconds(1.2f); // one cup sliding, one growing
    MoveTo(worker, {});
    Seconds(0.05f);
    scene().Destroy(machine.gameObject());
    Seconds(1.0f);
    EXPECT_EQ(Stack(worker).GetCollectedCount(), 1) << "the cup it took lives on the stack";
    // The cup on the stack is no longer a child of the machine and survives; the one still growing
    // in a slot goes with the machine.
    EXPECT_EQ(scene().FindObjectsOfType<BaseProduct>().size(), 1u);
}

} // namespace
} // namespace ShopFloor
