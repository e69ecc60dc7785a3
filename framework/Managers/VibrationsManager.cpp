/*
 * Plays a light haptic on request; requests within `delay` of the last one are dropped, not
 * queued.
 */
#include "framework/Managers/VibrationsManager.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace Velmora::Managers {

void VibrationsManager::HapticLight() {
    if (time().time - lastVibrationTime < delay) return;
    scene().platform().haptics().PlayLightImpact();
    lastVibrationTime = time().time;
}

} // namespace Velmora::Managers
