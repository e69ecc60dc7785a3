/*
 * Checks the places where workers put products down or pick them up: counters, pickup columns and
 * the bin. Carrier prepares a loaded worker with its cooldowns over; the tests then move it
 * between zones and count items on both sides after set times. Two rules shape the steps: a
 * counter or column deals in one kind of product, and a worker gives or takes one item at a time
 * with a 5 s cooldown between. Items also need a moment to land, so resting heights are read after
 * 0.6 s.
 */
#include "tests/game/products/ShopFloorFixture.h"

namespace ShopFloor {
namespace {

class CountersTest : public Fixture {
protected:
    // A staff worker out of every zone, carrying `count` items of a kind, both cooldowns over.
    StaffWorker& Carrier(int count, ProductTypeEnum type = ProductTypeEnum::CoffeeCup,
                         glm::vec3 at = {20, 0, 0}) {
        StaffWorker& worker = MakeWorker("Staff", at);
        Frames(1);
        for (int i = 0; i < count; ++i) {
            // Clearing the timer before each pick-up lets it succeed at once; otherwise the second
            // item would be refused for the length of a cooldown.
            Stack(worker).timer = 0.0f;
            EXPECT_TRUE(worker.TryCollectProduct(MakeCup(0.2f, type)));
        }
        Seconds(0.6f);
        Ready(worker);
        return worker;
    }
};

TEST_F(CountersTest, ACounterSpreadsItemsOverItsLeastFilledSlotsInLayers) {
    ProductDropArea& counter = MakeCounter({}, 3);
    for (int i = 0; i < 7; ++i)
        counter.AddProduct(MakeCup(0.2f));
    Seconds(0.6f);
    // Item i goes to slot i % 3 at height (i / 3) * 0.2: the seventh, i = 6, starts the third
    // layer of slot 0 at 0.4.
    const int slot[] = {0, 1, 2, 0, 1, 2, 0};
    const float height[] = {0, 0, 0, 0.2f, 0.2f, 0.2f, 0.4f};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(counter.products[i]->transform().parent(),
                  counter.positionsHolder->GetChild(std::size_t(slot[i])));
        EXPECT_NEAR(counter.products[i]->transform().localPosition().y, height[i], 1e-5f);
    }

    BaseProduct& top = *counter.GetTopProduct();
    counter.RemoveProduct(top);
    EXPECT_EQ(top.transform().parent(), nullptr);
    EXPECT_EQ(counter.GetCount(), 6);
    counter.RemoveProduct(*counter.GetTopProduct()); // slot 3's second layer
    // The slots now hold 2, 2 and 1 items, so the next one belongs in child 2.
    BaseProduct& next = MakeCup(0.2f);
    counter.AddProduct(next);
    EXPECT_EQ(next.transform().parent(), counter.positionsHolder->GetChild(2))
        << "least filled, not the last freed";
}

TEST_F(CountersTest, AnEmptyCounterHasNoTop) {
    ProductDropArea& counter = MakeCounter({});
    EXPECT_FALSE(counter.HasProducts());
    EXPECT_EQ(counter.GetTopProduct(), nullptr);
}

TEST_F(CountersTest, ACounterTakesItsKindOncePerDropCooldownAndNothingElse) {
    ProductDropArea& cups = MakeCounter({}, 3, ProductTypeEnum::CoffeeCup);
    ProductDropArea& window = MakeCounter({10, 0, 0}, 1, ProductTypeEnum::CoffeeToGo);
    StaffWorker& cupCarrier = Carrier(3);
    StaffWorker& packCarrier = Carrier(2, ProductTypeEnum::CoffeeToGo, {30, 0, 0});
    StartGame();

    // Each carrier visits the wrong place first, with its cooldown over, so the kind alone keeps
    // its stack intact.
    MoveTo(cupCarrier, {10, 0, 0});
    MoveTo(packCarrier, {});
    Seconds(1.0f);
    EXPECT_EQ(Stack(cupCarrier).GetCollectedCount(), 3) << "cups stay out of the to-go window";
    EXPECT_EQ(Stack(packCarrier).GetCollectedCount(), 2) << "packs stay off the table's counter";
    EXPECT_EQ(cups.GetCount() + window.GetCount(), 0);

    MoveTo(cupCarrier, {});
    MoveTo(packCarrier, {20, 0, 0});
    Seconds(0.1f);
    EXPECT_EQ(cups.GetCount(), 1);
    BaseProduct* dropped = cups.GetTopProduct();
    // The first drop fell within 0.1 s. After 4.8 s more the 5 s cooldown still runs; another 0.2
    // s brings the total to 5.1 s and the second drop.
    Seconds(4.8f);
    EXPECT_EQ(cups.GetCount(), 1);
    Seconds(0.2f);
    EXPECT_EQ(cups.GetCount(), 2);
    EXPECT_EQ(cups.products[0], dropped);
    Seconds(0.6f);
    EXPECT_EQ(dropped->transform().parent(), cups.positionsHolder->GetChild(0));
}

TEST_F(CountersTest, LeavingAZoneMidCooldownKeepsTheCooldownRunning) {
    ProductDropArea& counter = MakeCounter({});
    StaffWorker& worker = Carrier(3);
    StartGame();
    MoveTo(worker, {});
    Seconds(0.1f);
    ASSERT_EQ(counter.GetCount(), 1);
    MoveTo(worker, {20, 0, 0});
    Seconds(3.0f);
    MoveTo(worker, {});
    Seconds(1.0f);
    EXPECT_EQ(counter.GetCount(), 1) << "4.1 s of the 5 s cooldown";
    Seconds(1.0f);
    EXPECT_EQ(counter.GetCount(), 2);
    MoveTo(worker, {20, 0, 0});
    // The second drop came about 5 s after the first, and 6 s outside are enough for the new
    // cooldown to end.
    Seconds(6.0f);
    EXPECT_EQ(counter.GetCount(), 2) << "the cooldown ran out outside; nothing happens there";
    MoveTo(worker, {});
    Seconds(0.1f);
    EXPECT_EQ(counter.GetCount(), 3) << "and the next drop comes at once on return";
}

TEST_F(CountersTest, APickupAreaStacksOneColumnAndServesOnlyThePlayer) {
    ProductPickupArea& area = MakePickup({});
    for (int i = 0; i < 3; ++i)
        area.AddProduct(MakeCup(0.3f, ProductTypeEnum::CoffeeToGo));
    Seconds(0.6f);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(area.products[i]->transform().localPosition().y, 0.3f * float(i), 1e-5f);

    StaffWorker& staff = MakeWorker("Staff", {20, 0, 0});
    // The staff worker's stack is empty, and an empty stack needs no cooldown, so being staff is
    // what keeps it from taking a pack.
    MoveTo(staff, {});
    StartGame();
    Seconds(1.0f);
    EXPECT_EQ(Stack(staff).GetCollectedCount(), 0);
    MoveTo(staff, {20, 0, 0});

    WorkerPlayer& player = MakeWorker<WorkerPlayer>("Player", {20, 0, 0});
    MoveTo(player, {});
    BaseProduct* top = area.GetTopProduct();
    Seconds(0.1f);
    EXPECT_EQ(player.GetTopProduct(), top);
    EXPECT_EQ(area.products.size(), 2u);
    Seconds(5.0f);
    EXPECT_EQ(Stack(player).GetCollectedCount(), 2);
    EXPECT_EQ(area.products.size(), 1u);
}

TEST_F(CountersTest, APickupAreaGivesNothingOfAnotherKind) {
    ProductPickupArea& area = MakePickup({});
    area.AddProduct(MakeCup(0.3f, ProductTypeEnum::CoffeeToGo));
    WorkerPlayer& player = MakeWorker<WorkerPlayer>("Player", {20, 0, 0});
    Frames(1);
    ASSERT_TRUE(player.TryCollectProduct(MakeCup()));
    // The cooldown is ended so that only the cup already carried can stop the player from taking a
    // pack.
    Ready(player);
    StartGame();
    MoveTo(player, {});
    Seconds(1.0f);
    EXPECT_EQ(area.products.size(), 1u);
    EXPECT_TRUE(player.IsCarryingType(ProductTypeEnum::CoffeeCup));
}

TEST_F(CountersTest, TheBinEmptiesAStillWorkerOnePerDropCooldownAndDestroysOnLanding) {
    GarbageBin& bin = MakeBin({});
    StaffWorker& worker = Carrier(2);
    StartGame();
    MoveTo(worker, {});
    Seconds(0.1f);
    ASSERT_EQ(Stack(worker).GetCollectedCount(), 1);
    ASSERT_EQ(bin.productHolder->childCount(), 1u);
    Seconds(0.5f);
    EXPECT_EQ(bin.productHolder->childCount(), 0u) << "destroyed when its jump into the bin ends";
    EXPECT_EQ(scene().FindObjectsOfType<BaseProduct>().size(), 1u);
    // By the end of this step 5.1 s have passed since the worker arrived, so the second item is
    // off the stack; it is counted as gone only after another second, when its jump has ended too.
    Seconds(4.5f);
    EXPECT_EQ(Stack(worker).GetCollectedCount(), 0);
    Seconds(1.0f);
    EXPECT_EQ(scene().FindObjectsOfType<BaseProduct>().size(), 0u);
}

TEST_F(CountersTest, ABinDestroyedWhileItemsFlyIntoItTakesThemAlong) {
    GarbageBin& bin = MakeBin({});
    StaffWorker& worker = Carrier(1);
    StartGame();
    MoveTo(worker, {});
    Seconds(0.1f);
    ASSERT_EQ(bin.productHolder->childCount(), 1u);
    // The item became a child of the bin's holder when the worker let go, so it is destroyed with
    // the bin in mid-jump.
    scene().Destroy(bin.gameObject());
    Seconds(1.0f);
    EXPECT_EQ(scene().FindObjectsOfType<BaseProduct>().size(), 0u);
    EXPECT_EQ(worker.GetTopProduct(), nullptr);
}

TEST_F(CountersTest, StaffWalkingThroughTheBinLoseNothingUntilTheyStop) {
    Box({0, -0.05f, 0}, {40, 0.1f, 10}, Velmora::NavMeshSourceKind::Walkable);
    MakeBin({0, 0, 0}, {4, 2, 4});
    StaffWorker& worker = Carrier(2, ProductTypeEnum::CoffeeCup, {-10, 0, 0});
    auto& mover = WalkerOf(worker);
    StartGame();
    mover.MoveTo({10, 0, 0}, 0.0f, 1.0f);
    // At x = 5 the worker is past the zone, which is 4 wide around the origin, so the whole
    // crossing lies behind it.
    ASSERT_TRUE(RunUntil([&] { return worker.transform().position().x > 5.0f; }, 10.0f));
    EXPECT_EQ(Stack(worker).GetCollectedCount(), 2) << "walked through";

    mover.MoveTo({0, 0, 0}, 0.0f, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return !mover.IsMoving(); }, 10.0f));
    Seconds(0.1f);
    EXPECT_EQ(Stack(worker).GetCollectedCount(), 1) << "stopped inside";
}

} // namespace
} // namespace ShopFloor
