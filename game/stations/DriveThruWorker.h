#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora {
class Animator;
}

// The animated figure at the packing station: "working" while a cup flies into a pack, "idle" otherwise.
// Each trigger is set only when it differs from the one set last, so repeated calls do not queue it again.
class DriveThruWorker : public Velmora::Component {
public:
    static constexpr const char* ANIMATOR_PARAM_WORKING = "working";
    static constexpr const char* ANIMATOR_PARAM_IDLE = "idle";

    Velmora::Ref<Velmora::Animator>
        animator; // on this object or its children, found at creation; may be none
    int workingHash = 0;
    int idleHash = 0;
    int currentHash = 0; // the trigger set last; 0 before the first

    DriveThruWorker();

    void TriggerWorking();
    void TriggerIdle();

protected:
    void Awake() override;

private:
    void Trigger(int hash);
};
