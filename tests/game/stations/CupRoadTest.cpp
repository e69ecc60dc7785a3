#include "tests/game/products/ShopFloorFixture.h"

namespace ShopFloor {
namespace {

// One cup's road across the shop floor with the player's own controls: the machine makes it, the player's
// worker carries it, a table's counter takes it; the bin empties the stack only while the player stands.
class CupRoadTest : public Fixture {};

TEST_F(CupRoadTest, MachineToStackToCounterAndTheBin) {
    CoffeeDispenserMachine& machine = MakeMachine({0, 0, 0}, 2, 3);
    ProductDropArea& counter = MakeCounter({10, 0, 0}, 3);
    MakeBin({-30, 0, 0}, {20, 2, 20});
    WorkerPlayer& player = MakePlayer({0, 0, 0});
    ProductCollector& stack = Stack(player);
    stack.SetCapacity(3);

    Seconds(3.0f);
    EXPECT_FALSE(machine.HasProducts()) << "no cups before the first touch";
    EXPECT_EQ(machine.GetGrowingCount(), 0);

    Hold({0.0f, 0.0f}); // the first touch starts the game, the stick still centred
    Lift();
    ASSERT_TRUE(gameplay->IsGameRunning());
    Seconds(1.1f);
    ASSERT_EQ(stack.GetCollectedCount(), 1) << "the first cup jumps onto the empty stack at once";
    EXPECT_EQ(haptics().lightImpacts, 1);
    Seconds(4.8f);
    EXPECT_EQ(stack.GetCollectedCount(), 1);
    Seconds(0.3f);
    EXPECT_EQ(stack.GetCollectedCount(), 2) << "one per pick-up cooldown";
    Seconds(5.0f);
    EXPECT_EQ(stack.GetCollectedCount(), 3);
    EXPECT_TRUE(player.maxIndicator->activeSelf());
    Seconds(6.0f);
    EXPECT_EQ(stack.GetCollectedCount(), 3) << "capacity reached";
    EXPECT_EQ(machine.products.size(), 6u);

    // A to-go pack is refused while cups are carried.
    BaseProduct& pack = MakeCup(0.3f, ProductTypeEnum::CoffeeToGo);
    EXPECT_FALSE(player.TryCollectProduct(pack));

    player.transform().SetPosition({10, 0, 0});
    Seconds(0.1f);
    ASSERT_EQ(counter.GetCount(), 1) << "the drop cooldown ran out long ago";
    EXPECT_FALSE(player.maxIndicator->activeSelf());
    Seconds(4.8f);
    EXPECT_EQ(counter.GetCount(), 1);
    Seconds(0.3f);
    EXPECT_EQ(counter.GetCount(), 2) << "one per drop cooldown";
    Seconds(0.6f);
    EXPECT_EQ(counter.products[1]->transform().parent(), counter.positionsHolder->GetChild(1));

    player.transform().SetPosition({-30, 0, 0});
    Hold({0.3f, 0.0f}); // walks across the wide bin
    Seconds(6.0f);
    EXPECT_EQ(stack.GetCollectedCount(), 1) << "walking through the bin loses nothing";
    EXPECT_LT(player.transform().position().x, -20.0f);
    Lift();
    Seconds(0.1f);
    EXPECT_EQ(stack.GetCollectedCount(), 0) << "standing still throws the top away";
    Seconds(1.0f);
    EXPECT_EQ(counter.GetCount(), 2);
    EXPECT_EQ(scene().FindObjectsOfType<BaseProduct>().size(), 6u + 2u + 1u);
}

} // namespace
} // namespace ShopFloor
