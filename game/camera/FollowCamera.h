#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// Keeps its object (the camera) at a fixed isometric-style angle and distance from the target, catching up
// smoothly after the target has moved (in LateUpdate, so it sees this frame's movement). The point it looks
// at stays inside the focus rectangle (world x and z), so the view stays on the shop near its walls.
class FollowCamera : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Transform> target; // set in the scene
    float yaw = 45.0f;                       // degrees around +Y
    float pitch = 45.0f;                     // degrees down from the horizon
    float distance = 20.0f;                  // world units from the target
    float sharpness = 6.0f;                  // per second; higher catches up faster
    glm::vec2 focusMin{-1e9f}, focusMax{1e9f};

    FollowCamera();
    // Sets the target and jumps to it, so even a frame drawn before the first update shows the shop.
    void SetTarget(Velmora::Transform* newTarget);
    // Jumps straight to the resting place behind the target.
    void Snap();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    glm::vec3 Goal() const;
};
