/*
 * Checks loading scenes in the background, one build stage per frame while the current scene keeps
 * running. Registered builders and the probe component write to a shared journal, and the tests
 * drive the manager frame by frame and compare that journal with the progress of the load
 * operation. Objects wake only once their scene replaces the old one, loads run one after another,
 * and a failed or abandoned load ends with an error.
 */
#include "support/SceneFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace Velmora;

namespace {

// Shared by all tests here, so the fixture's constructor empties it before each one.
std::vector<std::string> journal;

class Probe : public Component {
public:
    explicit Probe(std::string tag)
        : tag(std::move(tag)) {
        // Asks for the per-frame hook, so that the journal shows which scene ran in a frame.
        RequestHooks(HookUpdate);
    }
    std::string tag;

protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// The tag is captured by value because the builder runs long after this call returns.
SceneManager::Builder Part(std::string tag) {
    return [tag](Scene& s) {
        journal.push_back("build " + tag);
        s.CreateObject(tag).AddComponent<Probe>(tag);
    };
}

class SceneLoadAsyncTest : public Testing::SceneFixture {
protected:
    SceneLoadAsyncTest() {
        journal.clear();
        // The order of registration gives the indices the tests load by: Loading is 0, Shop 1 and
        // Broken 2.
        scenes().AddScene("Loading", Part("Loading"));
        scenes().AddStagedScene("Shop", {Part("Floor"), Part("Staff"), Part("Ui")});
        // The second stage throws after the first has already created an object, so a half-built
        // scene has to be dropped.
        scenes().AddStagedScene("Broken",
                                {Part("Half"), [](Scene&) { throw std::runtime_error("bad tile"); }});
    }
    SceneManager& scenes() { return platform().scenes(); }
};

// The frame between the last stage and the replacement is the one a loading bar is drawn full in.
TEST_F(SceneLoadAsyncTest, BuildsOneStagePerFrameWhileTheCurrentSceneRunsShowsItBuiltThenReplacesIt) {
    ASSERT_TRUE(scenes().LoadScene("Loading"));
    Scene* loading = scenes().activeScene();
    auto op = scenes().LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    journal.clear();

    std::vector<float> progress;
    // One pass per stage of Shop. Building fills the range up to 0.9, so a stage adds 0.9 / 3 =
    // 0.3.
    for (int frame = 0; frame < 3; ++frame) {
        scenes().Frame(0.02f);
        progress.push_back(op->progress());
        EXPECT_EQ(scenes().activeScene(), loading);
        EXPECT_FALSE(op->isDone());
    }
    EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-6f);
    EXPECT_EQ(progress[2], 0.9f); // exactly: loaders divide by 0.9 and compare with 1

    scenes().Frame(0.02f);
    EXPECT_EQ(scenes().activeScene(), loading) << "its scene's frame sees the load built";
    EXPECT_FALSE(op->isDone());
    // The fifth frame replaces the scene before running it, so Loading gets four updates and not a
    // fifth.
    scenes().Frame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
    EXPECT_EQ(scenes().backgroundLoadCount(), 0);
    // Nothing of the new scene wakes before the old one is gone; then all of it wakes in creation order, and
    // its first frame runs.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "Loading.Update", "build Floor", "Loading.Update", "build Staff", "Loading.Update",
                           "build Ui", "Loading.Update", "Loading.OnDestroy", "Floor.Awake", "Staff.Awake",
                           "Ui.Awake", "Floor.Update", "Staff.Update", "Ui.Update"}));
    // The new scene's first frame runs within the same call that activated it.
    EXPECT_EQ(scenes().activeScene()->time.frameCount, 1);
}

TEST_F(SceneLoadAsyncTest, AnUnknownSceneEndsTheLoadAtOnceWithAnErrorAndKeepsTheCurrentScene) {
    ASSERT_TRUE(scenes().LoadScene(0));
    Scene* loading = scenes().activeScene();
    Testing::LogCapture log;
    // Index 3 is one past the last scene, -1 is below the first, and the name is not registered.
    for (const auto& op :
         {scenes().LoadSceneAsync(3), scenes().LoadSceneAsync(-1), scenes().LoadSceneAsync("Kitchen")}) {
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_FALSE(op->error().empty());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(scenes().backgroundLoadCount(), 0);
    scenes().Frame(0.02f);
    EXPECT_EQ(scenes().activeScene(), loading);
}

TEST_F(SceneLoadAsyncTest, AStageThatThrowsEndsTheLoadWithoutWakingItsSceneAndTheNextLoadStillRuns) {
    ASSERT_TRUE(scenes().LoadScene(0));
    Scene* loading = scenes().activeScene();
    auto broken = scenes().LoadSceneAsync("Broken");
    auto shop = scenes().LoadSceneAsync("Shop");
    EXPECT_EQ(scenes().backgroundLoadCount(), 2);
    journal.clear();
    Testing::LogCapture log;
    // The first frame builds the good stage, the second meets the exception. The journal then
    // holds neither an Awake nor an OnDestroy of that object.
    scenes().Frame(0.02f);
    scenes().Frame(0.02f);
    EXPECT_TRUE(broken->isDone());
    EXPECT_TRUE(broken->failed());
    EXPECT_NE(broken->error().find("bad tile"), std::string::npos);
    EXPECT_TRUE(log.Contains("bad tile"));
    EXPECT_EQ(scenes().activeScene(), loading);
    EXPECT_EQ(journal, (std::vector<std::string>{"Loading.Update", "build Half", "Loading.Update"}));

    // Five frames are exactly enough: three stages, one frame shown as built and one for the
    // replacement.
    for (int i = 0; i < 5 && !shop->isDone(); ++i)
        scenes().Frame(0.02f);
    EXPECT_TRUE(shop->isDone());
    EXPECT_FALSE(shop->failed());
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
}

TEST_F(SceneLoadAsyncTest, LoadsRunInTurnAndAlsoWithoutAnActiveScene) {
    auto first = scenes().LoadSceneAsync(0);
    auto second = scenes().LoadSceneAsync(1);
    scenes().Frame(0.02f); // builds Loading
    scenes().Frame(0.02f); // built
    // The same frame also runs the first stage of the second load, so there is no idle frame
    // between loads.
    scenes().Frame(0.02f); // Loading becomes active
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "Loading");
    EXPECT_NEAR(second->progress(), 0.3f, 1e-6f) << "its first stage, in the first frame after";
    // Two stages are left, then the built frame and the replacement.
    for (int i = 0; i < 4; ++i)
        scenes().Frame(0.02f);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(scenes().activeSceneName(), "Shop");
}

TEST_F(SceneLoadAsyncTest, AManagerThatClosesEndsItsUnfinishedLoadsWithAnError) {
    // Declared outside the block because the operation must stay readable after its manager is
    // gone.
    std::shared_ptr<const SceneLoadOperation> op;
    {
        Platform own(PlatformOptions{.version = "1.0", .dataPath = {}, .persistent = false});
        own.scenes().AddStagedScene("Shop", {Part("Floor"), Part("Staff")});
        op = own.scenes().LoadSceneAsync(0);
        // Builds one of the two stages, so the load is unfinished when the platform closes.
        own.scenes().Frame(0.02f);
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(journal, (std::vector<std::string>{"build Floor"})); // dropped without waking
}

TEST_F(SceneLoadAsyncTest, ADirectLoadOfAStagedSceneRunsEveryStage) {
    // Runs without any frame: all stages finish before the first Awake, and no Update appears in
    // the journal.
    ASSERT_TRUE(scenes().LoadScene("Shop"));
    EXPECT_EQ(journal, (std::vector<std::string>{"build Floor", "build Staff", "build Ui", "Floor.Awake",
                                                 "Staff.Awake", "Ui.Awake"}));
}

} // namespace
