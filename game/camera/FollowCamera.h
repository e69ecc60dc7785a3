#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace Velmora {
class RectTransform;
}
namespace FollowCameraDetail {
struct KeptOrder;
}

// Keeps its object (the camera) at a fixed isometric-style angle and distance from the target, catching up
// smoothly after the target has moved (in LateUpdate, so it sees this frame's movement). The point it looks
// at stays inside the focus rectangle (world x and z), so the view stays on the shop near its walls.
//
// The view also slides, as little as it can, to keep the keepInView points (the machines) on screen, without
// losing the target from the middle of the screen or leaving the focus rectangle. Where that cannot all
// hold, the points are let go of gradually, nearest the target first kept, so the view never jumps.
class FollowCamera : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Transform> target; // set in the scene
    float yaw = 45.0f;                       // degrees around +Y
    float pitch = 45.0f;                     // degrees down from the horizon
    float distance = 20.0f;                  // world units from the target
    float sharpness = 6.0f;                  // per second; higher catches up faster
    glm::vec2 focusMin{-1e9f}, focusMax{1e9f};
    std::vector<glm::vec3> keepInView; // world points; empty: a plain follow

    // Viewport rectangles (0..1, y up): where keepInView points stay (below the HUD's top strip), and where
    // the target stays however far the view slides for them.
    glm::vec2 keepMin{0.03f, 0.03f}, keepMax{0.97f, 0.88f};
    glm::vec2 targetMin{0.15f, 0.12f}, targetMax{0.85f, 0.8f};
    // Screen panels that, while shown, cover the lower part of the view (the offices'): the target is kept
    // clear above the highest one's top, and the view may leave the focus rectangle as far as that takes
    // (what it shows beyond the walls lies mostly under the panel).
    std::vector<Velmora::Ref<Velmora::RectTransform>> panels;

    FollowCamera();
    ~FollowCamera() override;
    // Sets the target and jumps to it, so even a frame drawn before the first update shows the shop.
    void SetTarget(Velmora::Transform* newTarget);
    // Jumps straight to the resting place behind the target.
    void Snap();
    // Adds the corners of a world box to keepInView.
    void KeepInView(const Velmora::Bounds& box);
    // Where the camera rests for the target's current position.
    glm::vec3 Goal() const;
    // How much of the viewport's height (0..1, from the bottom) the shown panels cover.
    float CoveredBelow() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::unique_ptr<FollowCameraDetail::KeptOrder> keptOrder_; // keepInView sorted along the view's edges
};
