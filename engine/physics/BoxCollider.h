#pragma once

#include "engine/physics/Collider.h"

namespace Velmora {

// A box of `size` (local units, full edge lengths) centred on `center`. A static solid box is an obstacle or
// a floor for the navigation bake.
class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};

    Bounds bounds() const override;

protected:
    ShapeData shapeData() const override;
};

} // namespace Velmora
