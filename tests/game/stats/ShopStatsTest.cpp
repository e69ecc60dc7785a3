#include "game/stats/ShopStats.h"

#include "game/products/BaseProduct.h"
#include "game/progression/EntityUnlocker.h"
#include "game/stations/ProductDropArea.h"
#include "support/SceneFixture.h"

namespace {

class ShopStatsTest : public Velmora::Testing::SceneFixture {};

// The builder registers spots before the first frame; one removed before counting begins is skipped, and
// the ones left are still counted.
TEST_F(ShopStatsTest, ASpotDestroyedBeforeCountingBeginsIsSkipped) {
    ShopStats& stats = scene().System<ShopStats>();
    Velmora::GameObject& gone = scene().CreateObject("Gone", nullptr, false);
    Velmora::GameObject& kept = scene().CreateObject("Kept", nullptr, false);
    stats.Watch(gone.AddComponent<EntityUnlocker>());
    EntityUnlocker& spot = kept.AddComponent<EntityUnlocker>();
    stats.Watch(spot);
    scene().Destroy(gone);
    Frames(2);
    spot.onUnlocked.Raise();
    EXPECT_EQ(stats.summary().unlocks, 1);
}

// A counter's scan picks up where it ended; a cup taken from below the top must not hide the next new one,
// and no cup counts twice.
TEST_F(ShopStatsTest, EachCupReachingACounterCountsOnceHoweverThePileChanges) {
    ShopStats& stats = scene().System<ShopStats>();
    ProductDropArea& counter = scene().CreateObject("Counter").AddComponent<ProductDropArea>();
    stats.Watch(counter);
    Frames(1);
    auto cup = [&] {
        return Velmora::Ref<BaseProduct>(&scene().CreateObject("Cup").AddComponent<BaseProduct>());
    };
    for (int i = 0; i < 3; ++i)
        counter.products.push_back(cup());
    Frames(2);
    EXPECT_EQ(stats.cupsServed(), 3);
    counter.products.erase(counter.products.begin() + 1);
    counter.products.push_back(cup());
    Frames(2);
    EXPECT_EQ(stats.cupsServed(), 4);
    counter.products.erase(counter.products.begin());
    counter.products.insert(counter.products.begin() + 1, cup());
    Frames(2);
    EXPECT_EQ(stats.cupsServed(), 5);
}

} // namespace
