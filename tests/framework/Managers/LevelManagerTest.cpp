/*
 * Checks how level progress is stored in the preferences and turned into the scene to load. The
 * tests set progress by writing the index key or by calling SaveCompletedLevel with a scene
 * active, then read back the level number and scene indices or trigger a load. The level number
 * and the scene index are separate values: the number keeps rising while the index wraps to the
 * first level scene.
 */
#include "framework/Managers/LevelManager.h"

#include "support/SceneFixture.h"

#include <limits>

using namespace Velmora;
using Velmora::Managers::LevelManager;

namespace {

// A build of three scenes (indices 0 to 2); the manager lives in the fixture's scene and reads the build
// through the platform.
class LevelManagerTest : public Testing::SceneFixture {
protected:
    LevelManagerTest() {
        // The order of adding gives the indices, Menu 0 to Level2 2. The callback counts scene
        // builds, which lets a test tell a real reload from a call that did nothing.
        for (const char* name : {"Menu", "Level1", "Level2"})
            platform().scenes().AddScene(name, [this](Scene&) { ++builds; });
        levels = &Make("levels").AddComponent<LevelManager>();
    }
    // Writes the default key directly, so it reaches the manager only while completedIndexPref is
    // unchanged.
    void StoreCompletedIndex(int index) { platform().preferences().SetInt("completed_level_index", index); }

    LevelManager* levels;
    int builds = 0;
};

TEST_F(LevelManagerTest, FreshInstallStartsAtLevelOneAndTheSecondScene) {
    EXPECT_EQ(levels->GetCurrentLevelNumber(), 1);
    EXPECT_EQ(levels->GetSavedLevelNumber(), 1);
    EXPECT_EQ(levels->GetLastCompletedLevelIndex(), 0);
    EXPECT_EQ(levels->GetUncompletedLevelIndex(), 1);
    EXPECT_EQ(levels->GetLastSceneIndex(), 2);
    EXPECT_EQ(levels->GetCurrentSceneIndex(), -1); // no scene of the build loaded yet
}

TEST_F(LevelManagerTest, ProgressionWrapsToTheFirstLevelScene) {
    levels->firstLevelSceneIndex = 1;
    struct Case {
        int index, next;
        bool last;
    };
    // Index 2 is the last of the build and wraps to firstLevelSceneIndex, 1; index 5 lies past the
    // end and is treated the same way. Stored as the completed index, each value must lead to the
    // same next scene.
    for (const Case& c : {Case{0, 1, false}, Case{1, 2, false}, Case{2, 1, true}, Case{5, 1, true}}) {
        EXPECT_EQ(levels->GetNextSceneIndex(c.index), c.next) << c.index;
        EXPECT_EQ(levels->IsLastLevel(c.index), c.last) << c.index;
        StoreCompletedIndex(c.index);
        EXPECT_EQ(levels->GetUncompletedLevelIndex(), c.next) << "completed " << c.index;
    }
}

TEST_F(LevelManagerTest, SavingACompletionCountsTheNumberUpAndStoresTheActiveIndex) {
    // The saved index is that of the active scene, so a scene of the build has to be loaded first.
    platform().scenes().LoadScene(2);
    levels->SaveCompletedLevel();
    EXPECT_EQ(levels->GetCurrentLevelNumber(), 2);
    EXPECT_EQ(levels->GetLastCompletedLevelIndex(), 2);
    levels->SaveCompletedLevel();
    EXPECT_EQ(levels->GetCurrentLevelNumber(), 3); // keeps counting across wraps

    Restart();
    // A new component has no values of its own from before the restart, so 3 and 2 must come from
    // the preferences.
    LevelManager& again = Make("levels").AddComponent<LevelManager>();
    EXPECT_EQ(again.GetCurrentLevelNumber(), 3);
    EXPECT_EQ(again.GetLastCompletedLevelIndex(), 2);
}

TEST_F(LevelManagerTest, TheLevelNumberSaturatesAtTheTop) {
    // One more than this would overflow an int; the number has to stay at the maximum instead of
    // turning negative.
    platform().preferences().SetInt("completed_level_number", std::numeric_limits<int>::max());
    levels->SaveCompletedLevel();
    EXPECT_EQ(levels->GetCurrentLevelNumber(), std::numeric_limits<int>::max());
}

TEST_F(LevelManagerTest, SceneSetKeysAreTheOnesUsed) {
    // The keys change after the component was created, so they must be read at the time of the
    // call.
    levels->completedIndexPref = "idx";
    levels->completedNumberPref = "num";
    platform().scenes().LoadScene(1);
    levels->SaveCompletedLevel();
    EXPECT_EQ(platform().preferences().GetInt("idx", -1), 1);
    // The number counts up from its default of 1 to 2. The fallback of -1 makes a missing key fail
    // the check.
    EXPECT_EQ(platform().preferences().GetInt("num", -1), 2);
    EXPECT_FALSE(platform().preferences().HasKey("completed_level_index"));
}

TEST_F(LevelManagerTest, LoadsPickTheSceneByTheirRule) {
    levels->firstLevelSceneIndex = 1;
    struct Case {
        const char* name;
        void (*load)(LevelManager&);
        int active, completed, expected;
    };
    // The next level follows the active scene, the uncompleted one follows the stored index: with
    // scene 0 active and 1 completed, the latter loads 2.
    const Case cases[] = {
        {"reload", [](LevelManager& m) { m.ReloadLevel(); }, 2, 0, 2},
        {"next", [](LevelManager& m) { m.LoadNextLevel(); }, 0, 0, 1},
        {"next after the last", [](LevelManager& m) { m.LoadNextLevel(); }, 2, 0, 1},
        {"uncompleted", [](LevelManager& m) { m.LoadUncompletedLevel(); }, 0, 1, 2},
        {"uncompleted after the last", [](LevelManager& m) { m.LoadUncompletedLevel(); }, 0, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform().scenes().LoadScene(c.active);
        StoreCompletedIndex(c.completed);
        // Taken after the setup load, which raises the counter too.
        const int before = builds;
        c.load(*levels);
        EXPECT_EQ(builds, before + 1); // a fresh load even when it is the same index
        EXPECT_EQ(platform().scenes().activeSceneIndex(), c.expected);
    }
}

} // namespace
