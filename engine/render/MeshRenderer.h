#pragma once

#include "engine/render/Renderer.h"

namespace Velmora {

// A rigid primitive mesh (see Renderer).
class MeshRenderer final : public Renderer {};

} // namespace Velmora
