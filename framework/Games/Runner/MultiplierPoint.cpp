/*
 * Raises a point and shows its confetti after a first collision, and keeps its label on the
 * multiplier. Awake fixes the target position, OnCollisionEnter sets isActivated, and Update does
 * the moving, frame by frame, once that flag is set.
 */
#include "framework/Games/Runner/MultiplierPoint.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <glm/common.hpp>

namespace Velmora::Games::Runner {

MultiplierPoint::MultiplierPoint() {
    RequestHooks(HookUpdate);
}

void MultiplierPoint::Awake() {
    raisedPosition = transform().position() + glm::vec3(0.0f, raiseAmount, 0.0f);
    RefreshLabel();
}

void MultiplierPoint::OnCollisionEnter(const Collision&) {
    if (isActivated) return;
    isActivated = true;
    if (GameObject* confetti = confettiParent.Get()) confetti->SetActive(true);
}

void MultiplierPoint::Update() {
    if (!isActivated) return;
    // The share of the remaining way covered this frame: with raiseSpeed 1 and 0.02 s it is 2%, so
    // the rise slows as it nears the target. The clamp keeps a long frame from overshooting.
    const float t = std::clamp(raiseSpeed * time().deltaTime, 0.0f, 1.0f);
    transform().SetPosition(glm::mix(transform().position(), raisedPosition, t));
}

void MultiplierPoint::SetMultiplierValue(int value) {
    multiplierValue = std::clamp(value, kMinValue, kMaxValue);
    RefreshLabel();
}

void MultiplierPoint::RefreshLabel() {
    if (!multiplierText) {
        // Children only: a Text on the point's own object is not its label.
        for (Transform* child : transform().children())
            if (Text* found = child->gameObject().GetComponentInChildren<Text>(true)) {
                // Kept for later calls, so the search runs only while no label is set.
                multiplierText = found;
                break;
            }
    }
    if (Text* label = multiplierText.Get()) label->SetText("x" + std::to_string(multiplierValue));
}

void MultiplierPoint::ParentObject(Transform& objectTransform) {
    objectTransform.SetParent(&transform());
}

} // namespace Velmora::Games::Runner
