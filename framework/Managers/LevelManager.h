#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Velmora::Managers {

// Level progression over the build's ordered scene list (indices from 0). Progress lives in the preference
// store: the last completed scene index and a level number that keeps counting up across wraps.
class LevelManager : public Component {
public:
    int firstLevelSceneIndex = 0; // where progression wraps to after the last scene
    std::string completedIndexPref = "completed_level_index";
    std::string completedNumberPref = "completed_level_number";

    int GetCurrentSceneIndex() const; // -1 while no scene of the build is active
    int GetLastSceneIndex() const;    // scene count - 1
    bool IsLastLevel(int sceneIndex) const;
    int GetNextSceneIndex(int sceneIndex) const;
    int GetLastCompletedLevelIndex() const; // 0 when none is stored
    int GetUncompletedLevelIndex() const;
    int GetCurrentLevelNumber() const; // 1 before any completion
    int GetSavedLevelNumber() const { return GetCurrentLevelNumber(); }

    void SaveCompletedLevel();

    // Loads replace the active scene (at the end of the frame when called inside one). Nothing of this
    // component is touched after the request, so it is safe even when its own scene goes at once.
    void ReloadLevel();
    void LoadNextLevel();
    void LoadUncompletedLevel();
};

} // namespace Velmora::Managers
