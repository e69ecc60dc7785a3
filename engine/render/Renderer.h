#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/PrimitiveType.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <utility>

namespace Velmora {

class Camera;

// Plain data the front end draws: one primitive of `size` (local units) at `center` in its object's space,
// in a flat colour. The material is only a name (looks are chosen by name); material and sharedMaterial are
// the same string.
class Renderer : public Component {
public:
    PrimitiveType shape = PrimitiveType::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
    std::string material;

    const std::string& sharedMaterial() const { return material; }
    void SetSharedMaterial(std::string name) { material = std::move(name); }

    Bounds localBounds() const;
    // World-space box around the transformed local bounds.
    Bounds bounds() const;
    // Enabled on an active object and inside the camera's view volume.
    bool IsVisibleFrom(const Camera& camera) const;
    // Seen by any active camera of the scene.
    bool isVisible() const;

protected:
    Renderer() = default;
};

} // namespace Velmora
