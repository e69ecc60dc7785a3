#pragma once

#include "engine/physics/Collider.h"

namespace Velmora {

// A capsule along a local axis (`direction`: 0 X, 1 Y, 2 Z) of total `height` (caps included; never less than
// two radii) around `center`.
class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        FieldsChanged();
    }
    float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        FieldsChanged();
    }
    int direction() const { return direction_; }
    void SetDirection(int direction) {
        direction_ = direction;
        FieldsChanged();
    }

    Bounds bounds() const override;

protected:
    ShapeData shapeData() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace Velmora
