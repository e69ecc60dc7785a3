/*
 * Decides when the scene's save is read and written: Awake loads it, while Update and pause
 * changes save it through the SavingSystem on the same object. The timer and the request flag are
 * shared by all triggers, and each Save resets both.
 */
#include "framework/Saving/SavingWrapper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "framework/Saving/SavingSystem.h"

namespace Velmora::Saving {

void SavingWrapper::Save() {
    // Reset before the attempt, so a save that fails waits for the next interval or request
    // instead of being retried every frame.
    sinceWrite_ = 0.0f;
    saveRequested_ = false;
    if (SavingSystem* system = System()) system->Save(defaultSaveFile);
}

void SavingWrapper::Load() {
    if (SavingSystem* system = System()) system->Load(defaultSaveFile);
}

void SavingWrapper::Delete() {
    if (SavingSystem* system = System()) system->Delete(defaultSaveFile);
}

SavingWrapper::SavingWrapper() {
    RequestHooks(HookUpdate);
}

void SavingWrapper::Awake() {
    Load();
}

void SavingWrapper::Update() {
    sinceWrite_ += time().deltaTime;
    // With the defaults, a request 2 seconds after the last write is saved at 5 seconds, and one
    // at 12 seconds on the next Update.
    if (sinceWrite_ >= autosaveInterval || (saveRequested_ && sinceWrite_ >= minSaveGap)) Save();
}

void SavingWrapper::OnApplicationPause(bool paused) {
    Save();
    // An app in the background may be ended at any moment: that save is on disk before the pause returns.
    if (paused)
        if (auto* system = GetComponent<SavingSystem>()) system->WaitForWrites();
}

bool RequestSave(Scene& scene) {
    auto* wrapper = scene.FindObjectOfType<SavingWrapper>(true);
    if (wrapper) wrapper->RequestSave();
    return wrapper != nullptr;
}

SavingSystem* SavingWrapper::System() const {
    SavingSystem* system = GetComponent<SavingSystem>();
    if (!system) Log::Error("SavingWrapper on '" + gameObject().name + "': no SavingSystem on its object");
    return system;
}

} // namespace Velmora::Saving
