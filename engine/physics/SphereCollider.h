#pragma once

#include "engine/physics/Collider.h"

namespace Velmora {

// A sphere of `radius` (local units, scaled by the largest axis of the lossy scale) around `center`.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    Bounds bounds() const override;

protected:
    ShapeData shapeData() const override;
};

} // namespace Velmora
