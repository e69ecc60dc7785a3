#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace Velmora {
class LineRenderer;
}

namespace Velmora::Gameplay {

// A beam from its object forward to the first collider it hits, drawn by a line renderer between its
// point 0 (start) and point 1 (end). The aim sees the physics poses of the last fixed step.
class Laser : public Component {
public:
    Ref<LineRenderer> lineRenderer; // set in the scene; needs two points
    bool isSelfUpdating = false;    // aims itself every frame
    bool isActive = true;
    float defaultLaserLength = 25.0f; // world units

    Laser();

    void SetLength(float length) { defaultLaserLength = length; }
    // Turns the beam and its drawing on or off.
    void ToggleLaser(bool active);
    // Whether the last aim hit a collider (the development views draw that ray red, a miss green).
    bool IsHitting() const { return hitting_; }

protected:
    void Update() override;

private:
    void SetPoint(const glm::vec3& end);
    bool hitting_ = false;
};

} // namespace Velmora::Gameplay
