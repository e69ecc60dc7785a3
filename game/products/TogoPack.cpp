/*
 * A pack that pops up from zero scale and takes products into the empty child slots of its
 * positions holder.
 */
#include "game/products/TogoPack.h"

#include "engine/core/Transform.h"
#include "engine/tweens/Tweens.h"
#include "framework/Extensions/TransformExtensions.h"

using Velmora::Extensions::TransformExtensions;

void TogoPack::Awake() {
    transform().SetLocalScale(glm::vec3(0.0f));
    Velmora::Tweens::Scale(transform(), 1.0f, 0.5f).SetEase(Velmora::Ease::OutBack);
}

bool TogoPack::IsFull() const {
    Velmora::Transform* slot = nullptr;
    // A pack without a holder counts as full.
    return !productPositionsHolder || !TransformExtensions::TryGetEmptyChild(*productPositionsHolder, slot);
}

Velmora::Tween TogoPack::AddProduct(BaseProduct& product) {
    Velmora::Transform* slot = nullptr;
    if (!productPositionsHolder || !TransformExtensions::TryGetEmptyChild(*productPositionsHolder, slot))
        return {};
    // Jumping makes the product the slot's child at once, before it lands.
    return product.JumpToTransform(*slot, glm::vec3(0.0f), glm::vec3(0.0f), false);
}
