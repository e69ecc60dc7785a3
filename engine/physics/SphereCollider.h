#pragma once

#include "engine/physics/Collider.h"

namespace Velmora {

// A sphere of `radius` (local units, scaled by the largest axis of the lossy scale) around `center`.
class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        FieldsChanged();
    }

    Bounds bounds() const override;

protected:
    ShapeData shapeData() const override;

private:
    float radius_ = 0.5f;
};

} // namespace Velmora
