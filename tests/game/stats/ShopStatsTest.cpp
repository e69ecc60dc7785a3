#include "game/stats/ShopStats.h"

#include "game/progression/EntityUnlocker.h"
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

} // namespace
