#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Games/Runner/DecisionGates/MathOperation.h"

#include <string>

namespace Velmora {
class Image;
class Text;
} // namespace Velmora

namespace Velmora::Games::Runner::DecisionGates {

// A gate that changes the runner's value when passed. Gates of one choice sit in holders under a shared
// group object: group -> holder -> gate. Its label ("x2", "-5") and picture are refreshed at creation and
// by the setters.
class DecisionGate : public Component {
public:
    static constexpr int kMinAmount = 1;
    static constexpr int kMaxAmount = 100;

    Ref<Text> gateText;
    Ref<Image> image;
    std::string gateSprite; // sprite name; empty leaves the image as it is
    int gateAmount = 1;     // kMinAmount..kMaxAmount
    MathOperation mathOperation = MathOperation::Addition;

    float GetNewValue(float currentValue) const;
    // The chosen gate takes its whole group away: every child of its grandparent (its own holder among
    // them), then its own object. A gate without a grandparent takes only itself.
    void Destroy();

    void SetGateAmount(int amount); // clamped to kMinAmount..kMaxAmount
    void SetMathOperation(MathOperation operation);
    void SetGateSprite(std::string sprite);
    void RefreshVisuals();

protected:
    void Awake() override;

private:
    std::string GetMathOperationText() const;
};

} // namespace Velmora::Games::Runner::DecisionGates
