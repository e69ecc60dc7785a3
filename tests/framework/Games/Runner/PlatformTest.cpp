/*
 * Runs two parts of a runner level: a platform that moves while the game is on, and a spawner that
 * lays objects out in a row. The platform is driven by the gameplay manager's state, so the test
 * starts and ends the game and measures z in between. The spawner works once, places its objects
 * under a holder and then announces the z it reached through an event.
 */
#include "framework/Games/Runner/Platforms/PlatformManager.h"
#include "framework/Games/Runner/Platforms/PlatformMover.h"
#include "framework/Games/Runner/Platforms/ProceduralObjectSpawner.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/LevelManager.h"
#include "framework/Managers/UIManager.h"
#include "support/SceneFixture.h"

#include <vector>

using namespace Velmora;
using namespace Velmora::Games::Runner::Platforms;

namespace {

class PlatformTest : public Testing::SceneFixture {
protected:
    PlatformTest() {
        auto guard = scene().DeferAwake();
        GameObject& managers = Make("managers");
        gameplay = &managers.AddComponent<Managers::GameplayManager>();
        auto& ui = managers.AddComponent<Managers::UIManager>();
        ui.completeUI = &Make("complete");
        ui.failUI = &Make("fail");
        gameplay->uiManager = &ui;
        gameplay->levelManager = &managers.AddComponent<Managers::LevelManager>();
        GameObject& track = Make("track");
        track.AddComponent<PlatformManager>();
        mover = &Make("platform", {0, 0, 0}, &track.transform()).AddComponent<PlatformMover>();
        mover->speed = 2.0f;
        mover->transform().SetEulerAngles({0, 90, 0}); // its own rotation does not matter
    }
    float Z() const { return mover->transform().position().z; }
    Managers::GameplayManager* gameplay;
    PlatformMover* mover;
};

TEST_F(PlatformTest, APlatformMovesForwardOnlyWhileTheGameRuns) {
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Z(), 0.0f);
    gameplay->StartGame();
    Seconds(1.0f, 0.1f);
    EXPECT_NEAR(Z(), 2.0f, 1e-4f);
    // Movement along the platform's own forward axis, turned by 90 degrees, would show up here in
    // x.
    EXPECT_FLOAT_EQ(mover->transform().position().x, 0.0f);
    // Both ways of ending the game must stop the platform, and a restart goes on from where it
    // stood: 0.5 s at speed 2 adds 1.
    for (bool complete : {true, false}) {
        const float before = Z();
        complete ? gameplay->CompleteGame() : gameplay->FailGame();
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(Z(), before);
        gameplay->StartGame();
        Seconds(0.5f, 0.1f);
        EXPECT_NEAR(Z(), before + 1.0f, 1e-4f);
    }
}

class SpawnerTest : public Testing::SceneFixture {
protected:
    ProceduralObjectSpawner& MakeSpawner(bool withTemplate) {
        auto guard = scene().DeferAwake();
        holder = &Make("holder", {0, 0, 100});
        auto& spawner = Make("spawner").AddComponent<ProceduralObjectSpawner>();
        if (withTemplate)
            spawner.objectToSpawn = [](Scene& s) -> GameObject& { return s.CreateObject("crate"); };
        spawner.objectsHolder = &holder->transform();
        // The watcher is connected while waking is still put off, so an announcement in the first
        // frame is caught. A second call replaces holder and watcher, and the checks then concern
        // the newest spawner.
        announced = std::make_unique<Testing::EventWatcher<float>>(spawner.onSpawnComplete);
        return spawner;
    }
    std::vector<float> SpawnedZ() const {
        std::vector<float> out;
        for (Transform* t : holder->transform().children())
            out.push_back(t->position().z);
        return out;
    }
    GameObject* holder;
    std::unique_ptr<Testing::EventWatcher<float>> announced;
};

TEST_F(SpawnerTest, ObjectsFollowOneAnotherAtTheGapFromTheInitialZ) {
    auto& spawner = MakeSpawner(true);
    spawner.spawnAmount = 3;
    // Equal limits take the chance out of the gap, so the positions can be compared exactly.
    spawner.minDistance = spawner.maxDistance = 2.0f;
    spawner.horizontalConstraint = 1.5f;
    Frames(1);
    ASSERT_EQ(SpawnedZ(), (std::vector<float>{1.0f, 3.0f, 5.0f})); // world z, whatever the holder's place
    for (Transform* t : holder->transform().children())
        EXPECT_LE(std::abs(t->position().x), 1.5f);
    ASSERT_EQ(announced->count(), 1u);
    EXPECT_FLOAT_EQ(std::get<0>(announced->calls[0]), 5.0f);
    Frames(5);
    EXPECT_EQ(announced->count(), 1u); // spawns once
}

TEST_F(SpawnerTest, NothingToSpawnAnnouncesTheLastZUnchangedAndNoTemplateAnnouncesNothing) {
    auto& none = MakeSpawner(true);
    none.spawnAmount = 0;
    Frames(1);
    ASSERT_EQ(announced->count(), 1u);
    EXPECT_FLOAT_EQ(std::get<0>(announced->calls[0]), 0.0f);

    MakeSpawner(false).spawnAmount = 3;
    Frames(1);
    // Zero objects still counts as a finished run and is announced; a missing template is not,
    // even with 3 asked for.
    EXPECT_EQ(announced->count(), 0u);
    EXPECT_TRUE(SpawnedZ().empty());
}

} // namespace
