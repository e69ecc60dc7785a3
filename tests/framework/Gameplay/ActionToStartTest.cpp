/*
 * Starts a game from the start screen and checks what is shown before, during and after. Build
 * puts the screen, its two extra objects and, if asked, a gameplay manager into the scene;
 * StartGame must then start the manager first and hide the objects afterwards. Without a manager
 * it throws and hides nothing.
 */
#include "framework/Gameplay/ActionToStart.h"

#include "framework/Managers/GameplayManager.h"
#include "support/SceneFixture.h"

#include <stdexcept>

using namespace Velmora;
using Velmora::Gameplay::ActionToStart;
using Velmora::Managers::GameplayManager;

namespace {

class ActionToStartTest : public Testing::SceneFixture {
protected:
    // The start screen comes before the manager in the scene: both wake together, so it is still found.
    void Build(bool withManager = true) {
        // The guard lives until Build returns, so hideOnStart and the manager are in place before
        // anything wakes.
        auto guard = scene().DeferAwake();
        screen = &Make("start screen");
        action = &screen->AddComponent<ActionToStart>();
        title = &Make("title");
        hint = &Make("hint");
        action->hideOnStart = {title, hint};
        if (withManager) gm = &Make("gameplay").AddComponent<GameplayManager>();
    }
    GameObject* screen = nullptr;
    GameObject* title = nullptr;
    GameObject* hint = nullptr;
    ActionToStart* action = nullptr;
    GameplayManager* gm = nullptr;
};

TEST_F(ActionToStartTest, StartsTheGameThenHidesTheStartScreen) {
    Build();
    ASSERT_EQ(action->gameplayManager.Get(), gm);
    int starts = 0;
    // The checks inside the handler pin the order: the game already runs, yet nothing is hidden
    // while listeners are told.
    auto c = gm->onGameStarted.Connect([&] {
        ++starts;
        EXPECT_TRUE(gm->IsGameRunning());
        EXPECT_TRUE(screen->activeSelf());
        EXPECT_TRUE(title->activeSelf());
        EXPECT_TRUE(hint->activeSelf());
    });
    action->StartGame();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(gm->IsGameRunning());
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_FALSE(title->activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    // A second touch looking for the start screen cannot find it any more.
    EXPECT_EQ(scene().FindObjectOfType<ActionToStart>(), nullptr);
    c.Disconnect();
}

TEST_F(ActionToStartTest, WithoutAGameplayManagerItFailsAndTheStartScreenStays) {
    Build(false);
    EXPECT_THROW(action->StartGame(), std::runtime_error);
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(title->activeSelf());
    EXPECT_TRUE(hint->activeSelf());
}

} // namespace
