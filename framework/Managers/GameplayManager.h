#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Velmora::Managers {

class LevelManager;
class UIManager;

// The scene's single holder of the running flag, which gates all play. Every scene load begins with the
// game waiting (not running); the flag is never saved.
class GameplayManager : public Component {
public:
    Ref<UIManager> uiManager;       // set in the scene; the end-of-game panels
    Ref<LevelManager> levelManager; // set in the scene; records a completed level
    Event<> onGameStarted;          // raised by every StartGame, even when already running
    Event<> onGameEnded;            // raised by CompleteGame and FailGame, with the flag already false
    bool IsGameRunning() const { return isGameRunning_; }

    void StartGame();
    // Both do nothing unless the game runs. A missing uiManager or levelManager throws after the flag has
    // been cleared and onGameEnded raised.
    void CompleteGame();
    void FailGame();

private:
    bool isGameRunning_ = false;
};

} // namespace Velmora::Managers
