/*
 * Moves the platform in each frame in which the GameplayManager found at creation reports a
 * running game.
 */
#include "framework/Games/Runner/Platforms/PlatformMover.h"

#include "engine/core/Scene.h"
#include "framework/Managers/GameplayManager.h"

namespace Velmora::Games::Runner::Platforms {

PlatformMover::PlatformMover() {
    RequestHooks(HookUpdate);
}

void PlatformMover::Awake() {
    gameplayManager = scene().FindObjectOfType<Managers::GameplayManager>(true);
}

void PlatformMover::Update() {
    // No manager means no game running: the platform stays.
    const Managers::GameplayManager* manager = gameplayManager.Get();
    if (!manager || !manager->IsGameRunning()) return;
    // Scaling by the frame time makes the pace independent of the frame rate: speed 5 over 0.02 s
    // moves 0.1 units.
    transform().Translate(glm::vec3(0.0f, 0.0f, speed * time().deltaTime));
}

} // namespace Velmora::Games::Runner::Platforms
