/*
 * Checks how the running app's version is compared with the one saved by an earlier run, and when
 * the saved one is replaced. Each test builds an app with a given version, may put an older
 * version into the preferences, and queries the manager before and after the first frame. That
 * frame runs Start, which overwrites the saved version, so code that needs the old value has to
 * ask earlier.
 */
#include "framework/Managers/VersionManager.h"

#include "framework/Managers/PlayerRecordsManager.h"
#include "support/SceneFixture.h"

#include <optional>
#include <stdexcept>

using namespace Velmora;
using Velmora::Managers::PlayerRecordsManager;
using Velmora::Managers::VersionManager;

namespace {

// An app of a chosen version with its records and version managers, preferences in memory.
struct App {
    explicit App(std::string version)
        : platform([&] {
            PlatformOptions o;
            o.version = std::move(version);
            o.persistent = false;
            return o;
        }())
        , scene(&platform) {}

    // Builds the managers like a scene load: Awake of everything before any Start.
    VersionManager& Build() {
        // Held until the function returns, so the records reference is already set when the
        // managers wake.
        auto guard = scene.DeferAwake();
        GameObject& go = scene.CreateObject("managers");
        records = &go.AddComponent<PlayerRecordsManager>();
        VersionManager& v = go.AddComponent<VersionManager>();
        v.playerRecordsManager = records;
        return v;
    }
    // Declared before the scene, which receives its address: members are built in this order and
    // destroyed in reverse, so the platform outlives the scene.
    Platform platform;
    Scene scene;
    PlayerRecordsManager* records = nullptr;
};

TEST(VersionManagerTest, NewerMeansDifferentAndStartStoresTheAppVersion) {
    struct Case {
        // Without a value nothing is written to the preferences, which is a different case from a
        // stored version.
        std::optional<std::string> stored;
        std::string app;
        bool newer;
    };
    // Versions are compared as plain text for equality, without order: going from 1.2 to 1.10
    // counts as newer, and so does going from 1.10 to 1.2. A change of letter case alone counts
    // too.
    for (const Case& c :
         {Case{std::nullopt, "1.2", true}, Case{"1.2", "1.10", true}, Case{"1.2", "1.2", false},
          Case{"1.10", "1.2", true}, Case{"1.0a", "1.0A", true}, Case{"", "", false}}) {
        SCOPED_TRACE("stored " + c.stored.value_or("(none)") + ", app " + c.app);
        App app(c.app);
        if (c.stored) app.platform.preferences().SetString("current_version", *c.stored);
        VersionManager& v = app.Build();
        EXPECT_EQ(v.GetCurrentVersion(), c.app);
        EXPECT_EQ(v.HasSavedVersion(), c.stored.has_value());
        // The junk value shows that the out parameter is filled in even when the answer is false.
        std::string newVersion = "junk";
        EXPECT_EQ(v.IsNewer(newVersion), c.newer);
        EXPECT_EQ(newVersion, c.app);

        app.scene.Frame(0.02f); // Start
        EXPECT_EQ(app.records->GetSavedVersion(), c.app);
        EXPECT_TRUE(v.HasSavedVersion());
        EXPECT_FALSE(v.IsNewer());
    }
}

// Like the save load: decides in Awake, before the VersionManager's Start stores the new version.
class AwakeReader : public Component {
public:
    bool sawSaved = true;
    // Starts as false, so a true value later proves that Awake ran and saw the difference.
    bool sawNewer = false;

protected:
    void Awake() override {
        auto* v = scene().FindObjectOfType<VersionManager>();
        sawSaved = v->HasSavedVersion();
        sawNewer = v->IsNewer();
    }
};

TEST(VersionManagerTest, CreationStepsSeeThePreviousRunsVersion) {
    App app("2.0");
    app.platform.preferences().SetString("current_version", "1.0");
    AwakeReader* reader;
    {
        // The reader is created before the managers it looks up. Holding back Awake until this
        // block ends lets it find a VersionManager that is already linked to its records.
        auto guard = app.scene.DeferAwake();
        reader = &app.scene.CreateObject("saving").AddComponent<AwakeReader>();
        app.Build();
    }
    EXPECT_TRUE(reader->sawSaved);
    EXPECT_TRUE(reader->sawNewer);
    EXPECT_EQ(app.records->GetSavedVersion(), "1.0");
    app.scene.Frame(0.02f);
    EXPECT_EQ(app.records->GetSavedVersion(), "2.0");
}

TEST(VersionManagerTest, WithoutRecordsManagerEveryOperationNeedingItFails) {
    App app("1.2");
    VersionManager& v = app.Build();
    // Removed after the build but before the first frame, so Start meets the missing reference as
    // well.
    v.playerRecordsManager.Reset();
    EXPECT_EQ(v.GetCurrentVersion(), "1.2");
    EXPECT_THROW(v.HasSavedVersion(), std::runtime_error);
    std::string newVersion;
    EXPECT_THROW(v.IsNewer(newVersion), std::runtime_error);
    // The app's version is written out before the records are needed, so it is there despite the
    // error.
    EXPECT_EQ(newVersion, "1.2");
    EXPECT_THROW(v.UpdateVersion(), std::runtime_error);

    Testing::LogCapture log; // the start step's error is reported by the engine, and the scene goes on
    app.scene.Frame(0.02f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("playerRecordsManager"));
    EXPECT_FALSE(app.platform.preferences().HasKey("current_version"));
}

} // namespace
