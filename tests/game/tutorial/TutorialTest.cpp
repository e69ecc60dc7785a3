/*
 * Lays markers out in a row and checks which part is shown, which camera is main, whether the
 * joystick shows and which step is saved. The fixture's Build assembles saving, managers, player
 * and one trigger part per flag, then runs a frame so that the first part is up. Tests move the
 * player with WalkInto or call the manager directly, and read the result through Shown,
 * ViewIsMain, ViewIsOn and JoystickShown. The stored pointers belong to the current scene, so
 * Build must run again after Restart or NewScene.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Managers/VersionManager.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/Saving/SavingSystem.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/Saving/StateAccess.h"
#include "game/player/FreeJoystick.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPart.h"
#include "kit/ShopTestKit.h"
#include "support/SceneFixture.h"

#include <limits>

namespace {

using Velmora::GameObject;
using Velmora::Testing::LogCapture;

// Markers along the x axis with the player at the origin: the first 2 units away (no cut), the second 20
// (cut), the third 2 units past the second (no cut once the player stands at the second). The scene saves
// through the real saving components, so restarts read the file.
class TutorialTest : public Velmora::Testing::SceneFixture {
protected:
    // Build and WalkInto index this array by part, so a test can pass at most three flags.
    static constexpr float kMarkers[] = {2.0f, 20.0f, 22.0f};

    // restoredIndex: the step as a restore leaves it before the start step (-1: none).
    void Build(std::vector<bool> moveCameraOnStart = {false, false, false}, int restoredIndex = -1) {
        {
            // The guard lives until the inner block closes, so the references, flags and restored
            // index are all set before it is released.
            auto build = scene().DeferAwake();
            GameObject& saving = Make("Saving");
            auto& records = saving.AddComponent<Velmora::Managers::PlayerRecordsManager>();
            saving.AddComponent<Velmora::Managers::VersionManager>().playerRecordsManager = &records;
            saving.AddComponent<Velmora::Saving::SavingSystem>().writeOptions.flushToDisk = false;
            saving.AddComponent<Velmora::Saving::SavingWrapper>();

            managers = ShopTestKit::MakeManagers(scene());
            // Taken before any part's view exists, so this is the scene's own camera, the one
            // ViewIsMain compares with.
            mainCamera = Velmora::Camera::Main(scene());
            player = ShopTestKit::MakePlayer(scene(), {0, 1, 0});

            GameObject& tutorial = Make("Tutorial");
            tutorial.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = "tutorial";
            manager = &tutorial.AddComponent<TutorialManager>();
            // A test may call Build again after Restart; pointers into the previous scene must not
            // stay in the list.
            parts.clear();
            for (std::size_t i = 0; i < moveCameraOnStart.size(); ++i) {
                GameObject& go = Make("Part" + std::to_string(i), {kMarkers[i], 0, 0});
                auto& zone = go.AddComponent<Velmora::BoxCollider>();
                zone.SetIsTrigger(true);
                // The zone reaches 0.75 either side of its marker along x. The third begins at
                // 21.25, so a player standing at 20 clears the second part without touching the
                // third.
                zone.SetSize({1.5f, 2.0f, 1.5f});
                auto& part = go.AddComponent<TutorialPart>();
                part.tutorialPanel = &Make("Panel", {kMarkers[i], 2, 0}, &go.transform()).transform();
                // The view has no parent, so neither hiding nor destroying the part takes it
                // along: the part has to switch it off itself.
                GameObject& view = Make("View", {kMarkers[i], 8, -6});
                view.AddComponent<Velmora::Camera>().priority = 10;
                view.SetActive(false);
                part.tutorialCamera = &view;
                part.moveCameraOnStart = moveCameraOnStart[i];
                go.SetActive(false);
                manager->tutorials.emplace_back(part);
                parts.push_back(&part);
            }
            // A negative value leaves the index alone, so that after a Restart it can come from
            // the save file.
            if (restoredIndex >= 0) manager->currentTutorialIndex = restoredIndex;
        }
        // The colliders were placed through their transforms; the physics world needs those
        // positions before the first frame tests the triggers.
        scene().System<Velmora::PhysicsWorld>().SyncTransforms();
        Frames(1);
    }

    // Which parts are shown, as indices.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i]->gameObject().activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    // Sets the position outright instead of walking there, then runs two frames for the trigger to
    // be noticed and the manager to advance.
    void WalkInto(int part) {
        player.object->transform().SetPosition({kMarkers[part], 1, 0});
        Frames(2);
    }
    bool ViewIsMain() { return Velmora::Camera::Main(scene()) == mainCamera; }
    bool ViewIsOn(int part) {
        return Velmora::Camera::Main(scene()) == parts[part]->tutorialCamera->GetComponent<Velmora::Camera>();
    }
    bool JoystickShown() const { return managers.joystick->gameObject().activeSelf(); }

    ShopTestKit::Managers managers;
    ShopTestKit::Player player;
    Velmora::Camera* mainCamera = nullptr;
    TutorialManager* manager = nullptr;
    std::vector<TutorialPart*> parts;
};

// All moveCameraOnStart flags are off here, so the cut to part 1 comes from its distance alone.
TEST_F(TutorialTest, AdvancesMarkerByMarkerAndCutsTheViewOnlyToFarOnes) {
    Build();
    EXPECT_EQ(Shown(), (std::vector<int>{0}));
    EXPECT_TRUE(ViewIsMain());
    EXPECT_TRUE(JoystickShown());

    WalkInto(0);
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    EXPECT_EQ(manager->currentTutorialIndex, 1);
    EXPECT_TRUE(ViewIsOn(1)) << "18 units away";
    EXPECT_FALSE(JoystickShown());
    // The two waits bracket the hold: the view is still on the part after 0.9 s and back by about
    // 1.05 s.
    Seconds(0.9f);
    EXPECT_TRUE(ViewIsOn(1));
    Seconds(0.15f);
    EXPECT_TRUE(ViewIsMain()) << "back after cameraHoldSeconds";
    EXPECT_TRUE(JoystickShown());

    WalkInto(1);
    EXPECT_EQ(Shown(), (std::vector<int>{2}));
    EXPECT_TRUE(ViewIsMain()) << "2 units away: no cut";
    EXPECT_TRUE(JoystickShown());

    WalkInto(2);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(manager->IsComplete());
    EXPECT_EQ(manager->currentTutorialIndex, 3);
    manager->ShowNextPart();
    EXPECT_EQ(manager->currentTutorialIndex, 3) << "stays complete";
}

TEST_F(TutorialTest, OnlyTheShownPartsPanelBobs) {
    Build();
    auto panelY = [&](int part) { return parts[part]->tutorialPanel->position().y; };
    Seconds(0.25f);
    const float shown = panelY(0);
    Seconds(0.1f);
    EXPECT_NE(panelY(0), shown);

    WalkInto(0);
    // Read after the part was cleared, so any later change would mean that a hidden part still
    // moves its panel.
    const float cleared = panelY(0);
    const float next = panelY(1);
    Seconds(0.3f);
    EXPECT_EQ(panelY(0), cleared) << "a cleared part's panel stands still";
    EXPECT_NE(panelY(1), next);
}

TEST_F(TutorialTest, RestartsAtTheSavedStepAndStaysFinished) {
    Build();
    WalkInto(0);
    Seconds(1.1f);
    scene().BroadcastApplicationPause(true); // saves
    Restart();
    Build();
    // Build was given no index, so the 1 comes from the file.
    EXPECT_EQ(manager->currentTutorialIndex, 1);
    EXPECT_EQ(Shown(), (std::vector<int>{1})) << "only the part at the saved step";
    EXPECT_TRUE(ViewIsMain()) << "moveCameraOnStart is off";
    EXPECT_EQ(std::get<std::int32_t>(manager->CaptureState()), 1);
    // The key follows the type's full name, so renaming the class or moving it to another
    // namespace changes the key its state is saved under.
    EXPECT_EQ(manager->SaveKey(), Velmora::Saving::FullTypeName(typeid(*manager)));

    WalkInto(1);
    WalkInto(2);
    scene().BroadcastApplicationPause(true);
    Restart();
    Build();
    EXPECT_TRUE(manager->IsComplete());
    EXPECT_TRUE(Shown().empty());
}

// The settled choice: the part shown at start cuts the view (when far) only if its moveCameraOnStart is set.
TEST_F(TutorialTest, ThePartShownAtStartHonoursMoveCameraOnStart) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        NewScene();
        // The player starts at the origin, 20 units from part 1, so distance would allow a cut in
        // both passes and the flag alone decides.
        Build({false, flag, false}, /*restoredIndex=*/1);
        EXPECT_EQ(Shown(), (std::vector<int>{1}));
        EXPECT_EQ(ViewIsOn(1), flag);
        EXPECT_EQ(JoystickShown(), !flag);
        Seconds(1.1f);
        EXPECT_TRUE(ViewIsMain());
        EXPECT_TRUE(JoystickShown());
    }
}

TEST_F(TutorialTest, ACutCutShortStillBringsBackTheJoystickAndTheMainCamera) {
    Build();
    WalkInto(0);
    ASSERT_TRUE(ViewIsOn(1));
    Seconds(0.3f);
    parts[1]->gameObject().SetActive(false); // hidden during the hold
    EXPECT_TRUE(ViewIsMain());
    EXPECT_TRUE(JoystickShown());
    // Runs past the moment the hold would have ended, to show that nothing left over from it
    // changes the view or joystick again.
    Seconds(1.0f);
    EXPECT_TRUE(ViewIsMain());
    EXPECT_TRUE(JoystickShown());

    parts[1]->Show(true);
    ASSERT_TRUE(ViewIsOn(1));
    scene().Destroy(parts[1]->gameObject()); // gone during the hold
    Frames(1);
    EXPECT_TRUE(ViewIsMain());
    EXPECT_TRUE(JoystickShown());
}

// With three parts the valid steps are 0 to 3, where 3 means complete. Values outside are clamped
// with one warning: -1 becomes 0 and 99 becomes 3.
TEST_F(TutorialTest, SavedStepsOutOfRangeAreReportedAndKeptInBounds) {
    Build();
    struct Case {
        std::int32_t saved;
        std::int32_t applied;
    };
    for (const Case& c : {Case{2, 2}, Case{3, 3}, Case{-1, 0}, Case{99, 3},
                          Case{std::numeric_limits<std::int32_t>::min(), 0}}) {
        SCOPED_TRACE(c.saved);
        manager->currentTutorialIndex = 0;
        LogCapture log;
        manager->RestoreState(c.saved);
        EXPECT_EQ(manager->currentTutorialIndex, c.applied);
        EXPECT_EQ(log.Count(Velmora::LogLevel::Warning), c.saved == c.applied ? 0 : 1);
    }
    // Starts from 1, which neither bound would produce, so finding 1 afterwards shows that the
    // refused state left the index alone.
    manager->currentTutorialIndex = 1;
    const Velmora::Serialization::StateValue wrong = Velmora::Serialization::StringList{};
    EXPECT_THROW(manager->RestoreState(wrong), Velmora::Saving::StateError);
    EXPECT_EQ(manager->currentTutorialIndex, 1);
}

// Index 0 already equals the part count of 0, which is the complete state, so a further step must
// not move it.
TEST_F(TutorialTest, ATutorialWithoutPartsIsCompleteFromTheStart) {
    Build({});
    EXPECT_TRUE(manager->IsComplete());
    EXPECT_EQ(manager->GetCurrentPart(), nullptr);
    manager->ShowNextPart();
    EXPECT_EQ(manager->currentTutorialIndex, 0);
}

} // namespace
