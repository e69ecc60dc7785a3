#pragma once

#include "engine/core/Component.h"

namespace Velmora::Saving {

class SavingSystem;

// Drives the SavingSystem on its own scene object with the save name "save": loads when created, saves on
// every change of the app's pause state (either way). Without a SavingSystem its operations report and do
// nothing. Build the scene under Scene::DeferAwake so every entity exists when the load runs.
class SavingWrapper : public Component {
public:
    static constexpr const char* defaultSaveFile = "save";

    void Save();
    void Load();
    void Delete();

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    SavingSystem* System() const;
};

} // namespace Velmora::Saving
