#pragma once

#include "engine/core/Ref.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/RequiredReference.h"

#include <algorithm>
#include <string>

// The shared rule of the stack's cooldowns: they run down by frame time × speed, to 0 at the lowest, only
// while the game runs.
inline void RunCarryCooldown(float& timer, float speed, float deltaTime,
                             const Velmora::Ref<Velmora::Managers::GameplayManager>& gameplayManager,
                             const char* owner) {
    if (timer <= 0.0f) return;
    if (!Velmora::Managers::RequiredReference(gameplayManager, owner, "gameplayManager").IsGameRunning())
        return;
    timer = std::max(timer - deltaTime * speed, 0.0f);
}
