#pragma once

#include "engine/core/Component.h"

namespace Velmora::Games::Runner::Platforms {

// Marks the object that holds a track's platforms; no behaviour of its own.
class PlatformManager : public Component {};

} // namespace Velmora::Games::Runner::Platforms
