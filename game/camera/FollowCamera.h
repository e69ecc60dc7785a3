#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

// Keeps its object (the camera) at a fixed isometric-style angle and distance from the target, catching up
// smoothly after the target has moved (in LateUpdate, so it sees this frame's movement).
class FollowCamera : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Transform> target; // set in the scene
    float yaw = 45.0f;                       // degrees around +Y
    float pitch = 45.0f;                     // degrees down from the horizon
    float distance = 20.0f;                  // world units from the target
    float sharpness = 6.0f;                  // per second; higher catches up faster

    FollowCamera();
    // Jumps straight to the resting place behind the target.
    void Snap();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 Goal() const;
};
