/*
 * Checks how a worker picks items up into a carried stack and gives them away again: capacity, one
 * kind at a time, cooldowns, item heights, and items destroyed from outside. Most tests go through
 * the worker's Try methods, which turn to the collector for pick-ups and the placer for drops, and
 * then read the state from the two components. Each component has its own cooldown timer, and
 * these stand still until the game is started. Tests that need a second pick-up or drop therefore
 * set the timer to zero by hand just before it.
 */
#include "engine/render/ParticleSystem.h"
#include "tests/game/products/ShopFloorFixture.h"

#include <glm/geometric.hpp>

namespace ShopFloor {
namespace {

using Velmora::Testing::EventWatcher;

class CarryStackTest : public Fixture {
protected:
    // The worker has to be built first, because the other two references are bound to components
    // found on it. Members are initialised in the order they are declared, not in the order of
    // this list.
    CarryStackTest()
        : worker(MakeWorker())
        , stack(Stack(worker))
        , placer(Placer(worker)) {
        Frames(1); // both cooldowns start at their delay
    }
    // Makes an item and picks it up at once, with the cooldown cleared beforehand. It expects
    // success, so call it only while the stack has room and holds the same kind or nothing. The
    // reference is good until the item is destroyed.
    BaseProduct& Take(ProductTypeEnum type = ProductTypeEnum::CoffeeCup) {
        BaseProduct& cup = MakeCup(0.2f, type);
        stack.timer = 0.0f;
        EXPECT_TRUE(worker.TryCollectProduct(cup));
        return cup;
    }
    // Reads the flag that drives the carrying animation, so tests see what the animator was told
    // and not just the item count.
    bool Carrying() const { return worker.GetComponent<Velmora::Animator>()->GetBool("carry"); }

    StaffWorker& worker;
    ProductCollector& stack;
    ProductPlacer& placer;
};

TEST_F(CarryStackTest, AnEmptyStackTakesAnythingAtOnceEvenAtZeroCapacity) {
    for (int capacity : {0, -1}) {
        stack.SetCapacity(capacity);
        // A full cooldown is set on purpose: an empty stack has to ignore it.
        stack.timer = stack.delay;
        EventWatcher<bool> collected(stack.onCollected);
        BaseProduct& first = MakeCup();
        EXPECT_TRUE(worker.TryCollectProduct(first)) << capacity;
        EXPECT_TRUE(stack.IsMaxed());
        // The event passes on whether the stack is maxed after the pick-up. One item is already at
        // or above a capacity of 0 or -1.
        EXPECT_EQ(std::get<0>(collected.calls.at(0)), true);
        // With the cooldown out of the way, the refusal below can only come from the capacity.
        stack.timer = 0.0f;
        EXPECT_FALSE(worker.TryCollectProduct(MakeCup()));
        EXPECT_EQ(stack.GetCollectedCount(), 1);
        // Empties the stack for the next capacity. This happens after the event checks, because
        // removal raises the same event again.
        stack.RemoveAllProducts();
    }
}

TEST_F(CarryStackTest, OneKindAtATimeUntilTheStackIsEmptyAgain) {
    BaseProduct& cup = Take();
    // Cleared so that the refusal of the other kind is not simply the cooldown at work.
    stack.timer = 0.0f;
    BaseProduct& pack = MakeCup(0.3f, ProductTypeEnum::CoffeeToGo);
    EXPECT_FALSE(stack.CanCollectProduct(pack));
    EXPECT_FALSE(worker.TryCollectProduct(pack));
    EXPECT_TRUE(worker.IsCarryingType(ProductTypeEnum::CoffeeCup));
    EXPECT_FALSE(worker.IsCarryingType(ProductTypeEnum::CoffeeToGo));

    placer.timer = 0.0f;
    EXPECT_TRUE(worker.TryPlaceProduct(cup));
    // The last cup is gone, so the stack has no kind any more and accepts the pack it refused
    // before.
    EXPECT_TRUE(worker.TryCollectProduct(pack));
    stack.timer = 0.0f;
    EXPECT_FALSE(worker.TryCollectProduct(MakeCup()));
    EXPECT_TRUE(worker.IsCarryingType(ProductTypeEnum::CoffeeToGo));
}

TEST_F(CarryStackTest, TheTenthPickUpMaxesTheStackAndTheEleventhIsRefused) {
    EventWatcher<bool> collected(stack.onCollected);
    for (int i = 0; i < 10; ++i)
        Take();
    // An assertion that ends the test, since the entries at 8 and 9 are read next. Index 8 is the
    // ninth pick-up, not yet maxed; index 9 is the tenth and fills the default capacity.
    ASSERT_EQ(collected.count(), 10u);
    EXPECT_FALSE(std::get<0>(collected.calls[8]));
    EXPECT_TRUE(std::get<0>(collected.calls[9]));
    stack.timer = 0.0f;
    EXPECT_FALSE(worker.TryCollectProduct(MakeCup()));
    EXPECT_EQ(stack.GetCollectedCount(), 10);
}

TEST_F(CarryStackTest, CooldownsRunOnlyWhileTheGameRunsAndIndependently) {
    BaseProduct& first = MakeCup();
    EXPECT_TRUE(worker.TryCollectProduct(first)) << "the first item never waits";
    EXPECT_FLOAT_EQ(stack.timer, 1.0f);
    BaseProduct& second = MakeCup();
    Seconds(10.0f);
    EXPECT_FALSE(worker.TryCollectProduct(second)) << "not running: the cooldown stands still";
    EXPECT_FLOAT_EQ(stack.timer, 1.0f);
    EXPECT_FLOAT_EQ(placer.timer, 1.0f);

    StartGame();
    // With a delay of 1 and 5 s to wait, the timer falls by 0.2 per second: 0.02 is left after 4.9
    // s, and the next 0.15 s takes it past zero.
    Seconds(4.9f);
    EXPECT_FALSE(worker.TryCollectProduct(second));
    Seconds(0.15f);
    EXPECT_TRUE(worker.TryCollectProduct(second)) << "delay / speed = 5 s of running game";
    EXPECT_FLOAT_EQ(stack.timer, 1.0f);
    EXPECT_TRUE(worker.TryPlaceProduct(second)) << "the drop cooldown ran on its own";
    EXPECT_FLOAT_EQ(placer.timer, 1.0f);
    // The drop just before restarted the placer's cooldown, so a second one in the same frame is
    // refused although an item is still carried.
    EXPECT_FALSE(worker.TryPlaceProduct(first));
    EXPECT_EQ(stack.timer, 1.0f) << "a drop leaves the pick-up cooldown alone";
}

TEST_F(CarryStackTest, ItemsLandOneHeightAboveAnotherAndDropsLowerTheTop) {
    BaseProduct* cups[3] = {&Take(), &Take(), &Take()};
    Seconds(0.6f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(cups[i]->transform().localPosition().y, 0.2f * float(i), 1e-5f);
    EXPECT_EQ(cups[0]->transform().parent(), stack.productHolder.Get());
    // The total height is where the top item stands, not the sum of the heights: three cups of 0.2
    // stand at 0, 0.2 and 0.4.
    EXPECT_NEAR(stack.GetTotalHeight(), 0.4f, 1e-6f);
    EXPECT_TRUE(Carrying());

    // Heights after each drop: two cups left give 0.2, one gives 0, and none gives 0 as well.
    const float expected[] = {0.2f, 0.0f, 0.0f};
    for (int i = 2; i >= 0; --i) {
        placer.timer = 0.0f;
        ASSERT_EQ(worker.GetTopProduct(), cups[i]);
        EXPECT_TRUE(worker.TryPlaceProduct(*cups[i]));
        EXPECT_NEAR(stack.GetTotalHeight(), expected[2 - i], 1e-6f);
    }
    EXPECT_FALSE(Carrying());
    EXPECT_FALSE(worker.TryPlaceProduct(*cups[0])) << "an empty stack gives nothing";
}

TEST_F(CarryStackTest, TakingTheMiddleItemPullsTheTopDownAtOnce) {
    BaseProduct& bottom = Take();
    BaseProduct& middle = Take();
    BaseProduct& top = Take();
    Seconds(0.6f);
    // Calls the placer directly. Its cooldown has not been cleared, so this path does not wait for
    // it as the worker's Try method does.
    placer.PlaceProduct(middle);
    // No time passes after the removal, so the top item must have been set from 0.4 to 0.2
    // directly and not by a motion.
    EXPECT_NEAR(top.transform().localPosition().y, 0.2f, 1e-6f);
    EXPECT_NEAR(bottom.transform().localPosition().y, 0.0f, 1e-6f);
    EXPECT_NEAR(stack.GetTotalHeight(), 0.2f, 1e-6f);
    EXPECT_EQ(stack.GetProductIndex(top), 1);
    EXPECT_EQ(stack.GetProductIndex(middle), -1);
}

TEST_F(CarryStackTest, LookUpsOutsideTheStackReturnNone) {
    BaseProduct& a = Take();
    BaseProduct& b = Take();
    // Starts out pointing at a real item, so the test can see that a failed look-up clears the
    // pointer. Index 2 is the first one past the end of a stack of two.
    BaseProduct* found = &a;
    for (int index : {-1, 2, 100}) {
        EXPECT_EQ(stack.GetProductByIndex(index), nullptr) << index;
        EXPECT_FALSE(stack.TryGetProductByIndex(index, found));
        EXPECT_EQ(found, nullptr);
    }
    EXPECT_TRUE(stack.TryGetProductByIndex(1, found));
    EXPECT_EQ(found, &b);
    EXPECT_EQ(stack.GetProductByIndex(0), &a);
    EXPECT_TRUE(stack.IsTopProduct(b));
    EXPECT_TRUE(stack.IsCarryingProduct(a));
}

TEST_F(CarryStackTest, RemoveAllDestroysEveryItemAndResetsTheStack) {
    Take();
    Take();
    // A value that is neither zero nor the full delay, so a reset in either direction would show.
    stack.timer = 0.3f;
    // Watches from here on, after both pick-ups, so the one call counted below belongs to the
    // removal.
    EventWatcher<bool> collected(stack.onCollected);
    worker.RemoveAllProducts();
    EXPECT_EQ(stack.GetCollectedCount(), 0);
    ASSERT_EQ(collected.count(), 1u);
    EXPECT_FALSE(std::get<0>(collected.calls[0]));
    EXPECT_FALSE(Carrying());
    EXPECT_EQ(stack.GetTotalHeight(), 0.0f);
    EXPECT_EQ(stack.timer, 0.3f) << "the cooldown is left as it was";
    Frames(1);
    EXPECT_EQ(scene().Find("Cup"), nullptr);
}

TEST_F(CarryStackTest, LoweringTheCapacityDropsNothingButStopsPickUps) {
    for (int i = 0; i < 4; ++i)
        Take();
    worker.SetCapacity(2);
    EXPECT_EQ(stack.GetCollectedCount(), 4);
    EXPECT_TRUE(worker.IsMaxed());
    EXPECT_FALSE(worker.TryCollectProduct(MakeCup()));
    EventWatcher<bool> placed(placer.onPlaced);
    placer.timer = 0.0f;
    worker.TryPlaceProduct(*worker.GetTopProduct());
    EXPECT_TRUE(std::get<0>(placed.calls.at(0))) << "3 left, still at or above 2";
}

TEST_F(CarryStackTest, AnItemDestroyedOnTheStackIsForgottenAndTheRestCloseUp) {
    BaseProduct& bottom = Take();
    BaseProduct& middle = Take();
    BaseProduct& top = Take();
    Seconds(0.2f); // mid-jump
    // Destroys the item without telling the collector, which has to notice by itself and close the
    // gap.
    scene().Destroy(middle.gameObject());
    Frames(1);
    EXPECT_EQ(stack.GetCollectedCount(), 2);
    EXPECT_EQ(worker.GetTopProduct(), &top);
    EXPECT_EQ(stack.GetProductByIndex(0), &bottom);
    EXPECT_NEAR(stack.GetTotalHeight(), 0.2f, 1e-6f);
    // Losing the remaining items the same way must also clear the carried kind and the animator
    // flag, just as an ordinary last drop does.
    scene().Destroy(bottom.gameObject());
    scene().Destroy(top.gameObject());
    Seconds(1.0f);
    EXPECT_EQ(worker.GetTopProduct(), nullptr);
    EXPECT_FALSE(worker.IsCarryingType(ProductTypeEnum::CoffeeCup));
    EXPECT_FALSE(Carrying());
}

TEST_F(CarryStackTest, ThePickUpEffectPlaysWhereTheItemLands) {
    auto& effect = Make("Sparkle").AddComponent<Velmora::ParticleSystem>();
    // Keeps the effect silent at first, so that playing later can only be the work of the landing
    // item.
    effect.playOnAwake = false;
    effect.Stop();
    stack.effect = &effect;
    BaseProduct& cup = Take();
    EXPECT_FALSE(effect.isPlaying());
    Seconds(0.6f);
    EXPECT_TRUE(effect.isPlaying());
    // Compares world positions: the effect object was made at the origin and has to be moved to
    // the cup before it plays.
    EXPECT_LT(glm::length(effect.transform().position() - cup.transform().position()), 1e-4f);
}

} // namespace
} // namespace ShopFloor
