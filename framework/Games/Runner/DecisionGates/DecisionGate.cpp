/*
 * Applies a gate's arithmetic to a running value and keeps the gate's label and picture in step
 * with its settings. Awake and the setters all end in RefreshVisuals, which builds the label from
 * the same operation and amount that GetNewValue uses. Code that writes the public fields directly
 * bypasses the clamp in SetGateAmount and has to call RefreshVisuals itself.
 */
#include "framework/Games/Runner/DecisionGates/DecisionGate.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace Velmora::Games::Runner::DecisionGates {

void DecisionGate::Awake() {
    RefreshVisuals();
}

// With an amount of 5, a value of 3 becomes 8, -2 or 15; the result is not clamped, so a
// subtraction can go below zero.
float DecisionGate::GetNewValue(float currentValue) const {
    const auto amount = static_cast<float>(gateAmount);
    switch (mathOperation) {
    case MathOperation::Addition:
        return amount + currentValue;
    case MathOperation::Subtraction:
        return currentValue - amount;
    case MathOperation::Multiplication:
        return amount * currentValue;
    }
    return 0.0f;
}

void DecisionGate::Destroy() {
    Transform* parent = transform().parent();
    if (Transform* grandparent = parent ? parent->parent() : nullptr) {
        // The walk goes over a copy of the child list, so it stays valid if destroying a child
        // changes that list.
        for (Transform* child : std::vector<Transform*>(grandparent->children()))
            if (child != &transform()) scene().Destroy(child->gameObject());
    }
    scene().Destroy(gameObject());
}

void DecisionGate::SetGateAmount(int amount) {
    gateAmount = std::clamp(amount, kMinAmount, kMaxAmount);
    RefreshVisuals();
}

void DecisionGate::SetMathOperation(MathOperation operation) {
    mathOperation = operation;
    RefreshVisuals();
}

void DecisionGate::SetGateSprite(std::string sprite) {
    gateSprite = std::move(sprite);
    RefreshVisuals();
}

void DecisionGate::RefreshVisuals() {
    if (Image* picture = image.Get(); picture && !gateSprite.empty() && picture->sprite != gateSprite)
        picture->sprite = gateSprite;
    if (Text* label = gateText.Get()) label->SetText(GetMathOperationText() + std::to_string(gateAmount));
}

std::string DecisionGate::GetMathOperationText() const {
    switch (mathOperation) {
    case MathOperation::Addition:
        return "+";
    case MathOperation::Subtraction:
        return "-";
    case MathOperation::Multiplication:
        return "x";
    }
    return "";
}

} // namespace Velmora::Games::Runner::DecisionGates
