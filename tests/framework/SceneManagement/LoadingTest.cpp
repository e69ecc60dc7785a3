#include "engine/ui/Image.h"
#include "framework/Managers/LevelManager.h"
#include "framework/SceneManagement/LevelLoader.h"
#include "framework/SceneManagement/LevelLoadingScreen.h"
#include "framework/SceneManagement/LoadingProgress.h"
#include "framework/SceneManagement/SceneLoader.h"
#include "framework/UI/LoadingBar.h"
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Velmora;
using namespace Velmora::SceneManagement;
using Velmora::UI::LoadingBar;

namespace {

struct Loading {
    LoadingBar* bar = nullptr;
    Image* fill = nullptr;
    LevelLoader* loader = nullptr;
    LevelLoadingScreen* screen = nullptr;
};
Loading built; // what the loading scene's builder made, for the test to reach

class Marker : public Component {};

class LoadingTest : public Testing::SceneFixture {
protected:
    LoadingTest() {
        built = {};
        scenes().AddScene("Loading", [](Scene& s) { BuildLoading(s); });
        // The game scene builds in three stages, one per frame.
        std::vector<SceneManager::Builder> stages;
        for (const char* part : {"floor", "staff", "hud"})
            stages.push_back([part](Scene& s) { s.CreateObject(part).AddComponent<Marker>(); });
        scenes().AddStagedScene("Shop", std::move(stages));
    }
    static void BuildLoading(Scene& s) {
        GameObject& go = s.CreateObject("loading");
        built.fill = &go.AddComponent<Image>();
        built.fill->SetFillAmount(0.0f);
        built.bar = &go.AddComponent<LoadingBar>();
        built.bar->fillImage = built.fill;
        built.bar->minWaitingTime = built.bar->maxWaitingTime = 2.0f;
        built.loader = &go.AddComponent<LevelLoader>();
        built.loader->gameSceneIndex = 1;
        built.loader->loadingBar = built.bar;
        LevelLoader* loader = built.loader;
        built.bar->onLoadingDone.AddListener([loader] { loader->LoadLevel(); });
    }
    SceneManager& scenes() { return platform().scenes(); }
    void Run(int frames, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i)
            scenes().Frame(dt);
    }
};

TEST_F(LoadingTest, TheBarReachesItsEndThenTheGameSceneLoadsInTheBackgroundAndBecomesActive) {
    ASSERT_TRUE(scenes().LoadScene("Loading"));
    Testing::EventWatcher<> done(built.bar->onLoadingDone);
    Run(11); // t = 2.75: the bar is full at 1 + 2 = 3 s
    EXPECT_EQ(done.count(), 0u);
    EXPECT_EQ(scenes().backgroundLoadCount(), 0);
    Run(1);
    EXPECT_EQ(done.count(), 1u);
    EXPECT_EQ(built.fill->fillAmount(), 1.0f);
    EXPECT_EQ(scenes().backgroundLoadCount(), 1);
    EXPECT_EQ(scenes().activeSceneName(), "Loading");
    Run(3); // the first of three build stages ran in the frame the load started, the last frame shows it
            // built; the full bar stays full
    EXPECT_EQ(scenes().activeSceneName(), "Loading");
    EXPECT_EQ(built.fill->fillAmount(), 1.0f);
    Run(1);
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
    EXPECT_EQ(scenes().activeScene()->FindObjectsOfType<Marker>().size(), 3u);
}

TEST_F(LoadingTest, TheLoadersProgressFillsTheBarUntilTheSceneIsReplaced) {
    EXPECT_FLOAT_EQ(LoadingFill(0.45f), 0.5f);
    EXPECT_EQ(LoadingFill(0.9f), 1.0f);
    EXPECT_EQ(LoadingFill(1.0f), 1.0f);
    EXPECT_EQ(LoadingFill(-0.1f), 0.0f);

    ASSERT_TRUE(scenes().LoadScene("Loading"));
    built.bar->isLoading = true; // as after its waiting second
    built.loader->loadOnStart = true;
    std::vector<float> fills;
    Image* fill = built.fill;
    built.bar->onLoadingDone.AddListener([&] { fills.push_back(fill->fillAmount()); });
    for (int i = 0; i < 5; ++i) {
        scenes().Frame(0.02f);
        if (scenes().activeSceneName() == "Loading") fills.push_back(fill->fillAmount());
    }
    // Frame 1 starts the load (progress 0); stages then reach 0.3, 0.6 and 0.9 of the engine's progress; the
    // last fill ends the bar (fills[3], when it is done), and the frame is drawn with it full (fills[4])
    // before the new scene replaces the loading scene.
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_EQ(fills[0], 0.0f);
    EXPECT_NEAR(fills[1], 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(fills[2], 2.0f / 3.0f, 1e-6f);
    EXPECT_EQ(fills[3], 1.0f);
    EXPECT_EQ(fills[4], 1.0f);
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
}

TEST_F(LoadingTest, EachLoadLevelStartsAnotherBackgroundLoad) {
    ASSERT_TRUE(scenes().LoadScene("Loading"));
    built.loader->LoadLevel();
    built.loader->LoadLevel();
    EXPECT_EQ(scenes().backgroundLoadCount(), 2);
    EXPECT_EQ(scenes().activeScene()->routines().runningCount(), 3u); // the bar's wait and two loaders
}

TEST_F(LoadingTest, AnUnknownSceneIndexEndsTheLoaderAtOnceAndTheLoadingSceneStays) {
    ASSERT_TRUE(scenes().LoadScene("Loading"));
    Scene* loading = scenes().activeScene();
    const std::size_t before = loading->routines().runningCount();
    built.loader->gameSceneIndex = 9;
    Testing::LogCapture log;
    built.loader->LoadLevel();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(loading->routines().runningCount(), before);
    Run(3);
    EXPECT_EQ(scenes().activeScene(), loading);
}

class LevelLoadingScreenTest : public LoadingTest {
protected:
    LevelLoadingScreen& MakeScreen(bool withLoader = true) {
        GameObject& go = *scenes().activeScene()->Find("loading");
        auto& levels = go.AddComponent<Managers::LevelManager>();
        auto& sceneLoader = go.AddComponent<SceneLoader>();
        auto& screen = go.AddComponent<LevelLoadingScreen>();
        levels.firstLevelSceneIndex = 1; // progression wraps past the loading scene
        screen.levelManager = &levels;
        if (withLoader) screen.sceneLoader = &sceneLoader;
        screen.loadingBar = built.bar;
        // The screen alone loads: the bar's end, which it brings, must not also start the LevelLoader's load.
        built.bar->onLoadingDone.RemoveAllListeners();
        return screen;
    }
};

TEST_F(LevelLoadingScreenTest, LoadsTheNextUncompletedLevel) {
    scenes().AddScene("Street", [](Scene& s) { s.CreateObject("street"); });
    struct Case {
        int storedCompleted; // -1: fresh install
        std::string expected;
    };
    for (const Case& c : {Case{-1, "Shop"}, Case{1, "Street"}, Case{2, "Shop"}, Case{7, "Shop"}}) {
        platform().preferences().DeleteAll();
        if (c.storedCompleted >= 0)
            platform().preferences().SetInt("completed_level_index", c.storedCompleted);
        ASSERT_TRUE(scenes().LoadScene("Loading"));
        LevelLoadingScreen& screen = MakeScreen();
        screen.LoadLevel();
        Run(5);
        EXPECT_EQ(scenes().activeSceneName(), c.expected) << "completed " << c.storedCompleted;
    }
}

TEST_F(LevelLoadingScreenTest, AMissingSceneLoaderStopsTheRoutineWithAnErrorBeforeAnyLoad) {
    ASSERT_TRUE(scenes().LoadScene("Loading"));
    LevelLoadingScreen& screen = MakeScreen(false);
    Testing::LogCapture log;
    screen.LoadLevel();
    EXPECT_TRUE(log.Contains("sceneLoader"));
    EXPECT_EQ(scenes().backgroundLoadCount(), 0);
}

} // namespace
