#include "game/stations/DriveThruWorker.h"

#include "engine/animation/Animator.h"

// The hashes are fixed names, so they are ready from construction: the station may call in before this
// component's first frame.
DriveThruWorker::DriveThruWorker()
    : workingHash(Velmora::Animator::StringToHash(ANIMATOR_PARAM_WORKING))
    , idleHash(Velmora::Animator::StringToHash(ANIMATOR_PARAM_IDLE)) {}

void DriveThruWorker::Awake() {
    animator = GetComponentInChildren<Velmora::Animator>(true);
}

void DriveThruWorker::TriggerWorking() {
    Trigger(workingHash);
}

void DriveThruWorker::TriggerIdle() {
    Trigger(idleHash);
}

void DriveThruWorker::Trigger(int hash) {
    if (hash == currentHash) return;
    if (animator) animator->SetTrigger(hash);
    currentHash = hash;
}
