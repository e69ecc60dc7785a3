/*
 * Holds finished items in one column and offers the top one to the player's worker. AddProduct
 * lists an item and sends it to the column, and OnTriggerStay leads to GiveProduct, which takes an
 * item off the list only after the worker has accepted it.
 */
#include "game/stations/ProductPickupArea.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/Managers/RequiredReference.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductList.h"
#include "game/workers/WorkerPlayer.h"

#include <algorithm>

bool ProductPickupArea::HasProducts() const {
    // Queries stay const for callers; the area itself is never a const object.
    ForgetDestroyed(const_cast<std::vector<Velmora::Ref<BaseProduct>>&>(products));
    return !products.empty();
}

BaseProduct* ProductPickupArea::GetTopProduct() const {
    // HasProducts has just dropped destroyed items, so back() is live.
    return HasProducts() ? products.back().Get() : nullptr;
}

void ProductPickupArea::AddProduct(BaseProduct& product) {
    products.emplace_back(product);
    PositionProduct(product);
}

void ProductPickupArea::PositionProduct(BaseProduct& product) {
    Velmora::Transform& holder =
        Velmora::Managers::RequiredReference(productHolder, "ProductPickupArea", "productHolder");
    const std::size_t n = holder.childCount(); // before the item joins
    // With three children and a height of 0.3 the item goes to 0.9, so even spacing needs items of
    // equal height.
    product.JumpToTransform(holder, {0.0f, product.GetHeight() * static_cast<float>(n), 0.0f},
                            {0.0f, 0.0f, 0.0f}, false);
}

void ProductPickupArea::RemoveProduct(BaseProduct& product) {
    const auto it = std::find(products.begin(), products.end(), &product);
    if (it != products.end()) products.erase(it);
}

void ProductPickupArea::GiveProduct(Worker& worker) {
    BaseProduct* top = GetTopProduct();
    // A refused item stays listed and is offered again on a later trigger call.
    if (top && worker.TryCollectProduct(*top)) RemoveProduct(*top);
}

void ProductPickupArea::OnTriggerStay(Velmora::Collider& other) {
    WorkerPlayer* player = other.GetComponent<WorkerPlayer>();
    if (player && HasProducts()) GiveProduct(*player);
}
