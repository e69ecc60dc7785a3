#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velmora {
class SkinnedMeshRenderer;
}

namespace Velmora::Animations {

// Answers whether a character's mesh is on screen.
class Character : public Component {
public:
    Ref<SkinnedMeshRenderer> meshRenderer; // set in the scene

    // Seen by any active camera. Throws when meshRenderer is not set.
    bool IsVisible() const;
};

} // namespace Velmora::Animations
