#pragma once

#include "engine/core/Component.h"

namespace Velmora {

// Marks a character (the object with its Animator) whose figure the front end still shows, faintly, where
// something nearer hides it: the barista behind a machine. Plain data.
class SeeThrough final : public Component {};

} // namespace Velmora
