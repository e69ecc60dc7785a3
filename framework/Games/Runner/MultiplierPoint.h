#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

namespace Velmora {
class Text;
}

namespace Velmora::Games::Runner {

// A point at the end of a track: the first collision with its collider activates it once; it then rises
// towards raisedPosition and shows its confetti. Its label ("x3") is refreshed at creation and by
// SetMultiplierValue.
class MultiplierPoint : public Component {
public:
    static constexpr int kMinValue = 1;
    static constexpr int kMaxValue = 100;

    Ref<Text> multiplierText;       // set in the scene, else the first Text among its children
    Ref<GameObject> confettiParent; // inactive until the point is activated
    int multiplierValue = 1;        // kMinValue..kMaxValue
    float raiseAmount = 0.5f;       // world units
    float raiseSpeed = 1.0f;        // fraction of the remaining way per second
    glm::vec3 raisedPosition{0.0f}; // fixed at creation
    bool isActivated = false;

    MultiplierPoint();

    void SetMultiplierValue(int value); // clamped to kMinValue..kMaxValue
    void RefreshLabel();

protected:
    void Awake() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void ParentObject(Transform& objectTransform);
};

} // namespace Velmora::Games::Runner
