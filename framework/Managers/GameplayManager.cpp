/*
 * Takes a game from its start to a single end. Whichever of CompleteGame and FailGame comes first
 * clears the flag, so the other does nothing until the next StartGame.
 */
#include "framework/Managers/GameplayManager.h"

#include "engine/core/GameObject.h"
#include "framework/Managers/LevelManager.h"
#include "framework/Managers/RequiredReference.h"
#include "framework/Managers/UIManager.h"

namespace Velmora::Managers {

void GameplayManager::StartGame() {
    isGameRunning_ = true;
    onGameStarted.Raise();
}

void GameplayManager::CompleteGame() {
    if (!isGameRunning_) return;
    isGameRunning_ = false;
    onGameEnded.Raise();
    const std::string owner = "GameplayManager on '" + gameObject().name + "'";
    // Saved before the panel appears, so a missing levelManager also keeps the completion panel
    // from showing.
    RequiredReference(levelManager, owner, "levelManager").SaveCompletedLevel();
    RequiredReference(uiManager, owner, "uiManager").ShowCompleteUI();
}

void GameplayManager::FailGame() {
    if (!isGameRunning_) return;
    isGameRunning_ = false;
    onGameEnded.Raise();
    RequiredReference(uiManager, "GameplayManager on '" + gameObject().name + "'", "uiManager").ShowFailUI();
}

} // namespace Velmora::Managers
