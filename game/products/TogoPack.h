#pragma once

#include "engine/core/Ref.h"
#include "game/products/BaseProduct.h"

// A to-go pack: a product that holds cups in slots. Each direct child of `productPositionsHolder` is one
// slot, holding a cup by being its parent. Pops into view with a slight overshoot when created.
class TogoPack : public BaseProduct {
public:
    Velmora::Ref<Velmora::Transform> productPositionsHolder; // set on the template; none counts as no slot

    // True when no slot is empty, which includes a pack without slots.
    bool IsFull() const;
    // Jumps the cup into the first empty slot (it is the slot's child at once, so the slot counts as full
    // from now on); none when the pack is full, leaving the cup alone.
    Velmora::Tween AddProduct(BaseProduct& product);

protected:
    void Awake() override;
};
