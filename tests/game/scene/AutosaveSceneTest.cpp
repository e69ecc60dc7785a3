/*
 * Checks that an unlock reaches the save file soon after it happens, with no pause to force a
 * save. The autopilot plays the real shop until the first unlock, then the shop runs on without it
 * for a few seconds. The file is then read back and each paid spot's saved state is compared with
 * its live one.
 */
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/SaveDocumentMapping.h"
#include "framework/Saving/SaveableEntity.h"
#include "game/autopilot/Autopilot.h"
#include "game/progression/EntityUnlocker.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/stats/ShopStats.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

namespace S = Velmora::Serialization;

// A kill -9 moments after an unlock must not lose it: the unlock asks for a save, written within the merge
// gap, with no pause of the app in between.
TEST(AutosaveScene, AnUnlockIsOnDiskSecondsLaterWithoutAPause) {
    Velmora::Testing::TempDir dir;
    auto shop = OpenRealShop(dir.path(), {.seed = 1});
    Velmora::Platform& platform = *shop;
    Autopilot autopilot;
    // With `play` false the shop's time still runs, but the autopilot gives no further input.
    auto frame = [&](bool play) {
        if (play) autopilot.Step(*platform.scenes().activeScene());
        platform.scenes().Frame(1.0f / 60.0f);
    };
    Velmora::Scene* scene = platform.scenes().activeScene();
    double unlockedAt = -1.0;
    for (int i = 0; i < 120 * 60 && unlockedAt < 0.0; ++i) {
        frame(true);
        // Fetched again after each frame, so the pointer follows the active scene if it is
        // replaced.
        scene = platform.scenes().activeScene();
        if (scene->System<ShopStats>().summary().unlocks > 0) unlockedAt = scene->time.time;
    }
    ASSERT_GE(unlockedAt, 0.0) << "no unlock within two minutes";
    ASSERT_LT(unlockedAt, 25.0) << "the 30-second autosave would cover it; pick an earlier unlock";
    // Six simulated seconds, to let the requested save pass its merge gap and be written.
    for (int i = 0; i < 6 * 60; ++i)
        frame(false);

    auto file = S::ReadFileBytes(dir.path() / "save.sav");
    ASSERT_TRUE(file.ok()) << "nothing on disk";
    auto doc = S::ReadSave(*file);
    ASSERT_TRUE(doc.ok());
    int paid = 0;
    // Inactive objects must be included, because a paid spot switches itself off and would
    // otherwise be skipped.
    for (auto* entity : scene->FindObjectsOfType<Velmora::Saving::SaveableEntity>(true)) {
        const auto* spot = entity->GetComponent<EntityUnlocker>();
        if (!spot || !spot->IsPaid()) continue;
        ++paid;
        ASSERT_TRUE(doc->contains(entity->GetUniqueIdentifier()));
        // A paid spot takes no more money, so its live state can still be compared with what was
        // written earlier.
        EXPECT_EQ(doc->at(entity->GetUniqueIdentifier()).at("EntityUnlocker"),
                  entity->CaptureState().at("EntityUnlocker"))
            << entity->GetUniqueIdentifier();
    }
    // Without this the test would pass even if the loop had found no paid spot to compare.
    EXPECT_GE(paid, 1);
}

} // namespace
