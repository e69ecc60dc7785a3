/*
 * Works out which scene to play next and stores progress. The index queries build on each other
 * down to the platform's scene list and preferences, and the load methods pass their result to
 * LoadScene.
 */
#include "framework/Managers/LevelManager.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

#include <limits>

namespace Velmora::Managers {

int LevelManager::GetCurrentSceneIndex() const {
    return scene().platform().scenes().activeSceneIndex();
}

int LevelManager::GetLastSceneIndex() const {
    return scene().platform().scenes().sceneCount() - 1;
}

bool LevelManager::IsLastLevel(int sceneIndex) const {
    return sceneIndex >= GetLastSceneIndex();
}

int LevelManager::GetNextSceneIndex(int sceneIndex) const {
    // With five scenes and firstLevelSceneIndex 1, 3 leads to 4, and 4 or anything above it leads
    // to 1.
    return sceneIndex < GetLastSceneIndex() ? sceneIndex + 1 : firstLevelSceneIndex;
}

int LevelManager::GetLastCompletedLevelIndex() const {
    return scene().platform().preferences().GetInt(completedIndexPref, 0);
}

int LevelManager::GetUncompletedLevelIndex() const {
    // With nothing stored the last completed index reads as 0, so the result is scene 1 if the
    // build has at least two scenes.
    return GetNextSceneIndex(GetLastCompletedLevelIndex());
}

int LevelManager::GetCurrentLevelNumber() const {
    return scene().platform().preferences().GetInt(completedNumberPref, 1);
}

void LevelManager::SaveCompletedLevel() {
    Preferences& prefs = scene().platform().preferences();
    const int number = GetCurrentLevelNumber();
    // Saturates: the number never wraps to negative.
    prefs.SetInt(completedNumberPref, number < std::numeric_limits<int>::max() ? number + 1 : number);
    // Takes the active scene as the completed one, so save before loading another.
    prefs.SetInt(completedIndexPref, GetCurrentSceneIndex());
}

void LevelManager::ReloadLevel() {
    scene().platform().scenes().LoadScene(GetCurrentSceneIndex());
}

void LevelManager::LoadNextLevel() {
    scene().platform().scenes().LoadScene(GetNextSceneIndex(GetCurrentSceneIndex()));
}

void LevelManager::LoadUncompletedLevel() {
    scene().platform().scenes().LoadScene(GetUncompletedLevelIndex());
}

} // namespace Velmora::Managers
