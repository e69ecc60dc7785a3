#include "game/workers/WorkerPlayer.h"

#include "engine/core/Scene.h"
#include "framework/Managers/VibrationsManager.h"

void WorkerPlayer::Awake() {
    Worker::Awake();
    vibrationsManager = scene().FindObjectOfType<Velmora::Managers::VibrationsManager>();
}

void WorkerPlayer::OnProduct(bool isMaxed) {
    // A scene without a haptics manager still carries; the tap is feedback only.
    if (vibrationsManager) vibrationsManager->HapticLight();
    Worker::OnProduct(isMaxed);
}
