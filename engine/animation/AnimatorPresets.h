#pragma once

#include "engine/animation/RuntimeAnimatorController.h"

namespace Velmora::AnimatorPresets {

// A walking character: float "forward" (locomotion, 0..1), bools "carry" and "sitting"; states "Idle",
// "Walk", "CarryIdle", "CarryWalk" and "Sit". Walking means forward above 0.1.
AnimatorControllerPtr Character();

// A worker at a station: triggers "working" and "idle"; states "Idle" and "Working".
AnimatorControllerPtr Worker();

} // namespace Velmora::AnimatorPresets
