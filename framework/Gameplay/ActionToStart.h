#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Velmora::Managers {
class GameplayManager;
}

namespace Velmora::Gameplay {

// The start screen's single starter: starts the game, then takes the start screen away.
class ActionToStart : public Component {
public:
    std::vector<Ref<GameObject>> hideOnStart;       // set in the scene; hidden after the start, in order
    Ref<Managers::GameplayManager> gameplayManager; // found at creation

    // Every onGameStarted subscriber runs before anything is hidden. Without a GameplayManager it throws and
    // the start screen stays.
    void StartGame();

protected:
    void Awake() override;
};

} // namespace Velmora::Gameplay
