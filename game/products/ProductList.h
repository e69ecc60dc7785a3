#pragma once

#include "engine/core/Ref.h"
#include "game/products/BaseProduct.h"

#include <algorithm>
#include <vector>

// Holders keep their items as Refs: an item destroyed behind a holder's back (its own holder destroyed,
// say) must not be handed out again. Erases such items, keeping the order; true when any went.
inline bool ForgetDestroyed(std::vector<Velmora::Ref<BaseProduct>>& items) {
    const auto gone = std::remove_if(items.begin(), items.end(), [](const Velmora::Ref<BaseProduct>& item) {
        const BaseProduct* product = item.Get();
        return !product || product->gameObject().isBeingDestroyed();
    });
    if (gone == items.end()) return false;
    items.erase(gone, items.end());
    return true;
}
