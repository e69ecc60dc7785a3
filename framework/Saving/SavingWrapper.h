#pragma once

#include "engine/core/Component.h"

namespace Velmora {
class Scene;
}

namespace Velmora::Saving {

class SavingSystem;

// Drives the SavingSystem on its own scene object with the save name "save": loads when created, saves on
// every change of the app's pause state (either way; going to the background it waits until the save is on
// disk), every `autosaveInterval` seconds of play, and soon after each RequestSave. Without a SavingSystem
// its operations report and do nothing. Build the scene under Scene::DeferAwake so every entity exists when
// the load runs.
class SavingWrapper : public Component {
public:
    static constexpr const char* defaultSaveFile = "save";

    SavingWrapper();

    // Seconds of play (game time) between automatic saves.
    float autosaveInterval = 30.0f;
    // Requested saves are merged: none is written sooner than this many seconds after the previous write.
    float minSaveGap = 5.0f;

    void Save();
    void Load();
    void Delete();
    // Progress worth keeping was made (an unlock, a hire, a purchase): saves now, or as soon as the gap since
    // the last write allows. Several requests in a row make one write.
    void RequestSave() { saveRequested_ = true; }
    bool IsSaveRequested() const { return saveRequested_; }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    SavingSystem* System() const;
    float sinceWrite_ = 0.0f;
    bool saveRequested_ = false;
};

// RequestSave on the scene's wrapper, if it has one (scenes built without saving simply do not save);
// false when there is none.
bool RequestSave(Scene& scene);

} // namespace Velmora::Saving
