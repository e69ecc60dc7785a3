/*
 * Checks how a round starts and ends by running the gameplay manager together with real UI and
 * level managers. The fixture builds and links them, the tests call StartGame, CompleteGame and
 * FailGame, and the results are read from the running flag, the count of end events, the active
 * state of the panels and the stored level number. An ending first clears the flag, then raises
 * the event, and after that records the level or shows its panel. The parameterized suite at the
 * end unsets one reference per case and expects an error at the step that needs it.
 */
#include "framework/Managers/GameplayManager.h"

#include "framework/Managers/LevelManager.h"
#include "framework/Managers/UIManager.h"
#include "support/SceneFixture.h"

#include <stdexcept>

using namespace Velmora;
using Velmora::Managers::GameplayManager;
using Velmora::Managers::LevelManager;
using Velmora::Managers::UIManager;

namespace {

// A manager wired to its panels and level manager the way a scene sets them; panels start hidden.
class GameplayManagerTest : public Testing::SceneFixture {
protected:
    GameplayManagerTest() {
        GameObject& root = Make("managers");
        ui = &root.AddComponent<UIManager>();
        levels = &root.AddComponent<LevelManager>();
        gm = &root.AddComponent<GameplayManager>();
        complete = &Make("complete");
        fail = &Make("fail");
        complete->SetActive(false);
        fail->SetActive(false);
        // The hud is left active, unlike the two panels, so a later inactive hud proves that an
        // ending hid it.
        hud = &Make("hud");
        ui->completeUI = complete;
        ui->failUI = fail;
        ui->objectsToHideOnEnd = {hud};
        gm->uiManager = ui;
        gm->levelManager = levels;
    }
    // Asks for the key itself because the level number reads 1 even when nothing is stored, which
    // would not show whether a completion was written.
    bool LevelRecorded() { return platform().preferences().HasKey(levels->completedNumberPref); }

    GameplayManager* gm;
    UIManager* ui;
    LevelManager* levels;
    GameObject* complete;
    GameObject* fail;
    GameObject* hud;
};

TEST_F(GameplayManagerTest, StartGameRaisesEveryTimeWithoutCheckingTheState) {
    Testing::EventWatcher started(gm->onGameStarted);
    EXPECT_FALSE(gm->IsGameRunning());
    gm->StartGame();
    gm->StartGame();
    EXPECT_TRUE(gm->IsGameRunning());
    EXPECT_EQ(started.count(), 2u);
}

TEST_F(GameplayManagerTest, EndingsDoNothingUnlessRunning) {
    Testing::EventWatcher ended(gm->onGameEnded);
    // Calls both endings while no game runs and compares with a snapshot taken just before. The
    // snapshot is needed because the panels differ by state: after a completion the complete panel
    // is already showing and must stay so. The watcher is never reset, so the caller passes the
    // running total of ends.
    auto expectNothingMoreHappens = [&](std::size_t endsSoFar, const char* state) {
        SCOPED_TRACE(state);
        const bool completeShown = complete->activeSelf();
        const bool failShown = fail->activeSelf();
        const int number = levels->GetCurrentLevelNumber();
        gm->CompleteGame();
        gm->FailGame();
        EXPECT_FALSE(gm->IsGameRunning());
        EXPECT_EQ(ended.count(), endsSoFar);
        EXPECT_EQ(complete->activeSelf(), completeShown);
        EXPECT_EQ(fail->activeSelf(), failShown);
        EXPECT_EQ(levels->GetCurrentLevelNumber(), number);
    };
    expectNothingMoreHappens(0, "waiting");
    EXPECT_FALSE(LevelRecorded());
    gm->StartGame();
    gm->CompleteGame();
    expectNothingMoreHappens(1, "completed");
    gm->StartGame();
    gm->FailGame();
    expectNothingMoreHappens(2, "failed");
}

TEST_F(GameplayManagerTest, CompletionRaisesEndBeforeRecordingAndShowingThePanel) {
    gm->StartGame();
    // The handler's checks run inside CompleteGame, between clearing the flag and the later steps.
    // If the event were never raised they would be skipped silently, so the count is checked
    // afterwards.
    int ends = 0;
    auto c = gm->onGameEnded.Connect([&] {
        ++ends;
        EXPECT_FALSE(gm->IsGameRunning());
        EXPECT_FALSE(complete->activeSelf());
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_FALSE(LevelRecorded());
    });
    gm->CompleteGame();
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(complete->activeSelf());
    EXPECT_FALSE(fail->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    // A fresh install reads level 1, so one completion gives 2.
    EXPECT_EQ(levels->GetCurrentLevelNumber(), 2);
    // The handler refers to the local counter, while the manager lives on in the fixture; the
    // connection is cut before the counter goes away.
    c.Disconnect();
}

TEST_F(GameplayManagerTest, FailureShowsTheFailPanelAndRecordsNoLevel) {
    gm->StartGame();
    Testing::EventWatcher ended(gm->onGameEnded);
    gm->FailGame();
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_TRUE(fail->activeSelf());
    EXPECT_FALSE(complete->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(LevelRecorded());
}

struct MissingCase {
    const char* name;
    bool complete; // CompleteGame, else FailGame
    // Takes both managers because the panel references belong to the UI manager and the others to
    // the gameplay manager. A plain function pointer is enough as the lambdas capture nothing.
    void (*unset)(GameplayManager&, UIManager&);
    const char* field; // named in the error
};
// GoogleTest picks this overload up to print the parameter; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class GameplayManagerMissingTest : public GameplayManagerTest,
                                   public ::testing::WithParamInterface<MissingCase> {};

TEST_P(GameplayManagerMissingTest, StopsWithAnErrorAfterClearingTheFlagAndRaisingTheEnd) {
    const MissingCase& c = GetParam();
    // Unset before the start, which shows that StartGame runs without the reference and that the
    // error comes from the ending.
    c.unset(*gm, *ui);
    gm->StartGame();
    Testing::EventWatcher ended(gm->onGameEnded);
    try {
        c.complete ? gm->CompleteGame() : gm->FailGame();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
    EXPECT_FALSE(gm->IsGameRunning());
    EXPECT_EQ(ended.count(), 1u);
    EXPECT_TRUE(hud->activeSelf()); // the operation stopped before hiding anything
}

// Failing has no case for the level manager because it records no level. The last lambda turns
// each name into part of the test's name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameplayManagerMissingTest,
    ::testing::Values(MissingCase{"CompleteWithoutLevelManager", true,
                                  [](GameplayManager& g, UIManager&) { g.levelManager.Reset(); },
                                  "levelManager"},
                      MissingCase{"CompleteWithoutUIManager", true,
                                  [](GameplayManager& g, UIManager&) { g.uiManager.Reset(); }, "uiManager"},
                      MissingCase{"CompleteWithoutPanel", true,
                                  [](GameplayManager&, UIManager& u) { u.completeUI.Reset(); }, "completeUI"},
                      MissingCase{"FailWithoutUIManager", false,
                                  [](GameplayManager& g, UIManager&) { g.uiManager.Reset(); }, "uiManager"},
                      MissingCase{"FailWithoutPanel", false,
                                  [](GameplayManager&, UIManager& u) { u.failUI.Reset(); }, "failUI"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
