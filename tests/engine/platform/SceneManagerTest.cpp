/*
 * Checks when scenes are built, woken and destroyed, by having components write each lifecycle
 * call into a shared journal and comparing it with the exact order expected. The fixture registers
 * two scenes, and building either puts one journaling component in it. Loads are then requested
 * directly, from Update inside a frame, under a held deferral or from Awake, and the journal shows
 * where the old scene's OnDestroy and the new scene's Awake fall. Several tests clear the journal
 * after their first load, since that load's Awake would otherwise head the list.
 */
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Velmora;

namespace {

// Global rather than part of a scene, so entries written by OnDestroy outlive the scene that wrote
// them. It would also carry over from one test to the next, hence the clear in the fixture's
// constructor.
std::vector<std::string> journal;

class Marker : public Component {
public:
    explicit Marker(std::string tag)
        : tag(std::move(tag)) {
        RequestHooks(HookUpdate);
    }
    std::string tag;
    // Negative means no request. Update sets it back to -1 after one attempt, accepted or refused,
    // so the next frame does not ask again.
    int loadFromUpdate = -1; // a build index to request during Update

protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
    void Update() override {
        if (loadFromUpdate < 0) return;
        SceneManager& scenes = scene().platform().scenes();
        // LoadScene runs while this argument is being built, so the entry is written after the
        // call returns. If the scene were swapped on the spot, Menu.OnDestroy would come before
        // Menu.Load1:ok.
        journal.push_back(tag + ".Load" + std::to_string(loadFromUpdate) + ":" +
                          (scenes.LoadScene(loadFromUpdate) ? "ok" : "refused"));
        // The caller's scene is still the active one until the frame ends.
        journal.push_back(tag + ".AfterLoad:" + scenes.activeSceneName());
        loadFromUpdate = -1;
    }
};

class SceneManagerTest : public Testing::SceneFixture {
protected:
    SceneManagerTest() {
        journal.clear();
        // Registration order gives the build indices: Menu is 0, Shop is 1. The builder runs
        // later, at load, so it captures the name by value; the pointer stays good because it
        // refers to a string literal.
        for (const char* name : {"Menu", "Shop"})
            scenes().AddScene(name, [name](Scene& s) { s.CreateObject(name).AddComponent<Marker>(name); });
    }
    SceneManager& scenes() { return platform().scenes(); }
    // Needs an active scene that holds a Marker, as neither pointer is checked. Fetch it again
    // after a load, because the component belongs to the scene being replaced.
    Marker& ActiveMarker() { return *scenes().activeScene()->FindObjectOfType<Marker>(); }
};

TEST_F(SceneManagerTest, LoadsByIndexAndName) {
    EXPECT_EQ(scenes().sceneCount(), 2);
    // Registering scenes loads none of them: there is no active scene, and its index is -1, until
    // the first load.
    EXPECT_EQ(scenes().activeSceneIndex(), -1);
    EXPECT_EQ(scenes().activeScene(), nullptr);
    ASSERT_TRUE(scenes().LoadScene("Shop"));
    EXPECT_EQ(scenes().activeSceneIndex(), 1);
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
    ASSERT_TRUE(scenes().LoadScene(0));
    EXPECT_EQ(scenes().activeSceneName(), "Menu");
    // Outside a frame a load is complete when LoadScene returns, and the old scene is destroyed
    // before the new one wakes.
    EXPECT_EQ(journal, (std::vector<std::string>{"Shop.Awake", "Shop.OnDestroy", "Menu.Awake"}));
}

TEST_F(SceneManagerTest, AnUnknownIndexOrNameIsAnErrorThatKeepsTheCurrentScene) {
    ASSERT_TRUE(scenes().LoadScene(1));
    // Kept for comparison by address: an index that is still 1 would also fit a Shop that had been
    // rebuilt.
    Scene* active = scenes().activeScene();
    journal.clear();
    Testing::LogCapture log;
    // Two scenes make 0 and 1 the valid indices, so 2 is the first past the end. The four refusals
    // add up to the four errors counted below.
    EXPECT_FALSE(scenes().LoadScene(2));
    EXPECT_FALSE(scenes().LoadScene(-1));
    EXPECT_FALSE(scenes().LoadScene("Kitchen"));
    EXPECT_FALSE(scenes().LoadScene(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_EQ(scenes().activeScene(), active);
    EXPECT_EQ(scenes().activeSceneIndex(), 1);
    EXPECT_TRUE(journal.empty());

    // Inside a frame as well: the refused request leaves nothing pending.
    ActiveMarker().loadFromUpdate = 7;
    scenes().Frame(0.02f);
    EXPECT_EQ(scenes().activeScene(), active);
    EXPECT_EQ(journal, (std::vector<std::string>{"Shop.Load7:refused", "Shop.AfterLoad:Shop"}));
}

TEST_F(SceneManagerTest, ALoadRequestedInsideAFrameHappensAtItsEnd) {
    ASSERT_TRUE(scenes().LoadScene(0));
    journal.clear();
    ActiveMarker().loadFromUpdate = 1;
    scenes().Frame(0.02f);
    // "ok" means accepted, not done: the active name still reads Menu after it, and the swap
    // follows once Update has finished.
    EXPECT_EQ(journal, (std::vector<std::string>{"Menu.Load1:ok", "Menu.AfterLoad:Menu", "Menu.OnDestroy",
                                                 "Shop.Awake"}));
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
}

TEST_F(SceneManagerTest, ALoadAskedForUnderADeferralWaitsForTheNextFrame) {
    ASSERT_TRUE(scenes().LoadScene(0));
    journal.clear();
    {
        auto deferral = scenes().DeferLoads(); // as the window holds while it delivers a click
        ASSERT_TRUE(scenes().LoadScene(1));
        EXPECT_EQ(scenes().activeSceneName(), "Menu");
    }
    // The deferral has ended at the brace above, yet nothing has moved: releasing it does not run
    // the load, the next Frame does.
    EXPECT_TRUE(journal.empty());
    scenes().Frame(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"Menu.OnDestroy", "Shop.Awake"}));
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
}

// A start-up scene that moves on as soon as it wakes (outside any frame).
class LoadOnAwake : public Component {
protected:
    void Awake() override {
        journal.push_back("Boot.Awake");
        // The entry after this call shows that Awake runs to its end with its own scene still in
        // place.
        scene().platform().scenes().LoadScene("Shop");
        journal.push_back("Boot.AfterLoad");
    }
    void OnDestroy() override { journal.push_back("Boot.OnDestroy"); }
};

TEST_F(SceneManagerTest, ALoadRequestedWhileASceneWakesWaitsForItsBuildToEnd) {
    const int boot =
        scenes().AddScene("Boot", [](Scene& s) { s.CreateObject("boot").AddComponent<LoadOnAwake>(); });
    // One call ends with Shop active and no Frame run: Boot is built, then replaced before
    // LoadScene returns.
    ASSERT_TRUE(scenes().LoadScene(boot));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Boot.Awake", "Boot.AfterLoad", "Boot.OnDestroy", "Shop.Awake"}));
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
}

TEST_F(SceneManagerTest, TimeSinceTheSceneLoadedRestarts) {
    ASSERT_TRUE(scenes().LoadScene(0));
    for (int i = 0; i < 10; ++i)
        scenes().Frame(0.1f);
    EXPECT_NEAR(scenes().activeScene()->time.timeSinceLevelLoad(), 1.0f, 1e-5f);
    ActiveMarker().loadFromUpdate = 0; // the same scene again
    scenes().Frame(0.1f);
    // The swap comes at the end of the frame that asked for it, so none of that frame's 0.1 s
    // counts for the new scene and the zero can be compared exactly.
    EXPECT_EQ(scenes().activeScene()->time.timeSinceLevelLoad(), 0.0f);
    EXPECT_EQ(scenes().activeScene()->time.frameCount, 0);
    scenes().Frame(0.25f);
    EXPECT_NEAR(scenes().activeScene()->time.timeSinceLevelLoad(), 0.25f, 1e-6f);
}

} // namespace
