#pragma once

#include "engine/physics/Collider.h"

namespace Velmora {

// A box of `size` (local units, full edge lengths) centred on `center`. A static solid box is an obstacle or
// a floor for the navigation bake.
class BoxCollider final : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size) {
        size_ = size;
        FieldsChanged();
    }

    Bounds bounds() const override;

protected:
    ShapeData shapeData() const override;

private:
    glm::vec3 size_{1.0f};
};

} // namespace Velmora
