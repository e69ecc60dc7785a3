#pragma once

#include "engine/core/Ref.h"
#include "game/workers/Worker.h"

namespace Velmora::Managers {
class VibrationsManager;
}

// The player's barista as a carrier: every change of its stack also taps the device lightly. Its walking
// speed belongs to PlayerMovement, so SetSpeed does nothing here.
class WorkerPlayer : public Worker {
public:
    Velmora::Ref<Velmora::Managers::VibrationsManager> vibrationsManager; // found at creation

    void OnProduct(bool isMaxed) override;
    void SetSpeed(float) override {}

protected:
    void Awake() override;
};
