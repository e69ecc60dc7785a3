/*
 * Removes a carried item and repairs the stack left behind, working directly on the list and
 * totalHeight of the collector beside it. A drop notes whether the item was on top, removes it,
 * fixes the heights, and only then raises the event and restarts its own cooldown.
 */
#include "game/products/ProductPlacer.h"

#include "engine/core/Scene.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/RequiredReference.h"
#include "game/products/BaseProduct.h"
#include "game/products/CarryCooldown.h"
#include "game/products/ProductCollector.h"

#include <algorithm>

ProductPlacer::ProductPlacer() {
    RequestHooks(Velmora::HookUpdate);
}

void ProductPlacer::Awake() {
    gameplayManager = scene().FindObjectOfType<Velmora::Managers::GameplayManager>();
    productCollector = GetComponent<ProductCollector>();
}

void ProductPlacer::Start() {
    timer = delay;
}

void ProductPlacer::Update() {
    RunCarryCooldown(timer, speed, time().deltaTime, gameplayManager, "ProductPlacer");
}

bool ProductPlacer::CanPlace(const BaseProduct&) const {
    return productCollector && productCollector->IsCarryingProducts() && timer <= 0.0f;
}

void ProductPlacer::PlaceProduct(BaseProduct& product) {
    ProductCollector& collector =
        Velmora::Managers::RequiredReference(productCollector, "ProductPlacer", "productCollector");
    // Must be asked before the removal, after which the item can no longer be the top.
    const bool wasTop = collector.IsTopProduct(product);
    collector.RemoveProduct(product);
    Reorder(wasTop, product);
    onPlaced.Raise(collector.GetCollectedCount() >= collector.capacity);
    collector.SetCarryingAnimation();
    timer = delay;
}

void ProductPlacer::Reorder(bool wasTop, const BaseProduct& product) {
    // Taking the top, or the last item, moves nothing else, so only the height changes: 0.4
    // becomes 0.2 for items of 0.2. A gap lower down needs a full repack.
    if (!productCollector->IsCarryingProducts() || wasTop)
        DecreaseTotalHeight(product);
    else
        MoveTopProductsDown();
}

void ProductPlacer::DecreaseTotalHeight(const BaseProduct& product) {
    // A single item has its base at 0, so removing it would go negative without the clamp.
    productCollector->totalHeight = std::max(productCollector->totalHeight - product.GetHeight(), 0.0f);
}

void ProductPlacer::MoveTopProductsDown() {
    productCollector->Repack();
}
