/*
 * Records lifecycle calls as text and compares their exact order with what is expected. Awake and
 * OnEnable run as soon as a component is added to an active object, Start waits for the next
 * frame, and destruction completes at the end of a frame. Probe components write to one shared
 * journal, which tests clear after setup so that only the calls of interest remain.
 */
#include "support/SceneFixture.h"

#include <string>
#include <vector>

using namespace Velmora;

namespace {

// Shared by all probes, so calls from different objects appear in the order they really happened.
std::vector<std::string> journal;

// Writes every lifecycle call to the journal as "<tag>.<hook>".
class Probe : public Component {
public:
    // The mask covers only the three per-frame hooks, which are not called unless requested. A
    // probe made with 0 still records Awake, OnEnable, Start, OnDisable, OnDestroy and pauses.
    explicit Probe(std::string tag, unsigned hooks = HookUpdate | HookLateUpdate | HookFixedUpdate)
        : tag(std::move(tag)) {
        RequestHooks(hooks);
    }
    std::string tag;
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
    void Start() override { journal.push_back(tag + ".Start"); }
    void Update() override { journal.push_back(tag + ".Update"); }
    void LateUpdate() override { journal.push_back(tag + ".LateUpdate"); }
    void FixedUpdate() override { journal.push_back(tag + ".FixedUpdate"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override {
        journal.push_back(tag + ".Pause" + (paused ? "1" : "0"));
    }
};

class LifecycleTest : public Testing::SceneFixture {
protected:
    // The journal outlives a single test, and closing a scene writes to it as well, so each test
    // has to begin with an empty one.
    LifecycleTest() { journal.clear(); }
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeEnableStartThenFixedUpdateLateOnceAFrame) {
    Make("a").AddComponent<Probe>("a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    journal.clear();
    // 0.02 s is exactly one fixed step, so FixedUpdate runs once, after Start and before Update.
    Frames(1, 0.02f);
    EXPECT_EQ(journal, (Journal{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    journal.clear();
    Frames(1, 0.01f); // half a fixed step: no FixedUpdate, and Start never again
    EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeferredBuildAwakesEverythingBeforeAnyOnEnable) {
    {
        // Holds back Awake and OnEnable until the guard leaves its scope. Then all objects get
        // Awake first, so in OnEnable one can rely on the others being awake.
        auto guard = scene().DeferAwake();
        Make("a").AddComponent<Probe>("a", 0);
        Make("b").AddComponent<Probe>("b", 0);
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (Journal{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject& parent = Make("parent");
    parent.SetActive(false);
    GameObject& child = scene().CreateObject("child", &parent.transform());
    child.AddComponent<Probe>("c", HookUpdate);
    Frames(3);
    EXPECT_TRUE(journal.empty());
    // Activating the parent wakes the child within the call itself. Start and Update still wait
    // for a frame.
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
    journal.clear();
    parent.SetActive(false);
    // Going off and on again repeats OnDisable and OnEnable, but neither Awake nor Start.
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrameWithChildren) {
    GameObject& parent = Make("parent");
    parent.AddComponent<Probe>("p", HookUpdate);
    Make("child", {}, &parent.transform()).AddComponent<Probe>("c", 0);
    Ref<GameObject> parentRef(parent);
    Frames(1);
    journal.clear();

    class Killer : public Component {
    public:
        Ref<GameObject> target;
        Killer() { RequestHooks(HookUpdate | HookLateUpdate); }
        // The object was created before the killer, so its own Update is already in the journal
        // when this runs. LateUpdate of the same frame still finds it alive.
        void Update() override { scene().Destroy(*target); }
        void LateUpdate() override { sawTargetAlive = static_cast<bool>(target); }
        bool sawTargetAlive = false;
    };
    auto& killer = Make("killer").AddComponent<Killer>();
    killer.target = parentRef;
    Frames(1); // killer starts this frame and destroys in its Update
    EXPECT_TRUE(killer.sawTargetAlive);
    EXPECT_FALSE(parentRef);
    // Parent and child both get OnDisable before either gets OnDestroy, and the parent comes first
    // each time.
    EXPECT_EQ(journal, (Journal{"p.Update", "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsHooksAndStartsWhenEnabled) {
    auto& probe = Make("a").AddComponent<Probe>("a", HookUpdate);
    // Disabled before its first frame, the component has had Awake but no Start. Start is kept for
    // the first frame after it is enabled.
    probe.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    journal.clear();
    probe.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    public:
        Spawner() { RequestHooks(HookUpdate); }
        void Update() override {
            // The flag keeps this to one probe, although Update runs in both frames.
            if (!done) gameObject().AddComponent<Probe>("late", HookUpdate);
            done = true;
        }
        bool done = false;
    };
    Make("s").AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    Frames(1);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulator) {
    Make("a").AddComponent<Probe>("a", HookFixedUpdate);
    // Uses up one whole fixed step, so the count below begins with nothing left over.
    Frames(1, 0.02f);
    journal.clear();
    Frames(10, 0.005f); // 0.05 s: two fixed steps of 0.02
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), 2);
    journal.clear();
    Frames(1, 5.0f); // a long frame is capped
    // Without a cap, 5 s would mean 250 fixed steps of 0.02 s in a single frame.
    EXPECT_LE(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), 17);
}

TEST_F(LifecycleTest, PauseReachesEnabledComponentsOnly) {
    // A hook mask of 0 does not keep out the pause call; being disabled does, as b shows.
    Make("a").AddComponent<Probe>("a", 0);
    Make("b").AddComponent<Probe>("b", 0).SetEnabled(false);
    journal.clear();
    scene().BroadcastApplicationPause(true);
    scene().BroadcastApplicationPause(false);
    EXPECT_EQ(journal, (Journal{"a.Pause1", "a.Pause0"}));
}

TEST_F(LifecycleTest, ThrowingHookIsReportedAndTheFrameGoesOn) {
    class Thrower : public Component {
    public:
        Thrower() { RequestHooks(HookUpdate); }
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the probe, so the exception comes first and the probe's Update shows that the
    // loop carried on.
    Make("t").AddComponent<Thrower>();
    Make("a").AddComponent<Probe>("a", HookUpdate);
    Testing::LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.Update"), journal.end());
}

TEST_F(LifecycleTest, ClosingTheSceneDestroysEverything) {
    Make("a").AddComponent<Probe>("a", 0);
    journal.clear();
    // No frame is needed: replacing the scene runs both calls at once, even for a component that
    // never reached Start.
    NewScene();
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnDestroy"}));
}

} // namespace
