#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora::Managers {
class GameplayManager;
}

namespace Velmora::Games::Runner::Platforms {

// Moves its object along the world's forward axis (+z) while the game runs, whatever its own rotation.
class PlatformMover : public Component {
public:
    float speed = 0.0f;                             // world units per second; negative moves it back
    Ref<Managers::GameplayManager> gameplayManager; // the scene's single one, found at creation

    PlatformMover();

protected:
    void Awake() override;
    void Update() override;
};

} // namespace Velmora::Games::Runner::Platforms
