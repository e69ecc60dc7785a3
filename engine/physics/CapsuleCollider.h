#pragma once

#include "engine/physics/Collider.h"

namespace Velmora {

// A capsule along a local axis (`direction`: 0 X, 1 Y, 2 Z) of total `height` (caps included; never less than
// two radii) around `center`.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Bounds bounds() const override;

protected:
    ShapeData shapeData() const override;
};

} // namespace Velmora
