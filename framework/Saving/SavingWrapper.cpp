#include "framework/Saving/SavingWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "framework/Saving/SavingSystem.h"

namespace Velmora::Saving {

void SavingWrapper::Save() {
    if (SavingSystem* system = System()) system->Save(defaultSaveFile);
}

void SavingWrapper::Load() {
    if (SavingSystem* system = System()) system->Load(defaultSaveFile);
}

void SavingWrapper::Delete() {
    if (SavingSystem* system = System()) system->Delete(defaultSaveFile);
}

void SavingWrapper::Awake() {
    Load();
}

void SavingWrapper::OnApplicationPause(bool) {
    Save();
}

SavingSystem* SavingWrapper::System() const {
    SavingSystem* system = GetComponent<SavingSystem>();
    if (!system) Log::Error("SavingWrapper on '" + gameObject().name + "': no SavingSystem on its object");
    return system;
}

} // namespace Velmora::Saving
