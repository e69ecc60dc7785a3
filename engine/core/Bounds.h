#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace Velmora {

// An axis-aligned box in world units, kept as centre and half-size (extents, never negative).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, glm::abs(max - min) * 0.5f};
    }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    bool Contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        const glm::vec3 d = glm::abs(o.center - center);
        const glm::vec3 r = extents + o.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }
    // Grows the box to take in a point or another box.
    void Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& o) {
        *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
    }
    glm::vec3 ClosestPoint(const glm::vec3& p) const { return glm::clamp(p, min(), max()); }
};

} // namespace Velmora
