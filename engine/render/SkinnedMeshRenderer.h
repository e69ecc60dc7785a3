#pragma once

#include "engine/render/Renderer.h"

namespace Velmora {

// The stand-in for an animated character mesh: drawn as its primitive (a capsule unless told otherwise),
// posed by the front end from the object's Animator.
class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer() { shape = PrimitiveType::Capsule; }
};

} // namespace Velmora
