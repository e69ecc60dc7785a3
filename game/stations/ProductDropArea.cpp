/*
 * Keeps the products of a counter in a list and spreads them as stacks over the slots. Items enter
 * through OnTriggerStay, AddProducts and AddProduct, and leave through RemoveProduct. The list
 * holds the order of arrival while the slots' children give the stack heights, so both have to
 * change together.
 */
#include "game/stations/ProductDropArea.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/Extensions/TransformExtensions.h"
#include "framework/Managers/RequiredReference.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductList.h"
#include "game/workers/Worker.h"

#include <algorithm>

using Velmora::Extensions::TransformExtensions;

int ProductDropArea::GetCount() const {
    // Queries stay const for callers; the counter itself is never a const object.
    ForgetDestroyed(const_cast<std::vector<Velmora::Ref<BaseProduct>>&>(products));
    return static_cast<int>(products.size());
}

BaseProduct* ProductDropArea::GetTopProduct() const {
    // GetCount drops destroyed items first, so back() is reached only with a live item at the end.
    return GetCount() > 0 ? products.back().Get() : nullptr;
}

void ProductDropArea::AddProduct(BaseProduct& product) {
    products.emplace_back(product);
    PositionProduct(product);
}

void ProductDropArea::RemoveProduct(BaseProduct& product) {
    const auto it = std::find(products.begin(), products.end(), &product);
    if (it != products.end()) products.erase(it);
    product.transform().SetParent(nullptr, true);
}

void ProductDropArea::AddProducts(Worker& worker) {
    BaseProduct* top = worker.GetTopProduct();
    if (!top || !worker.IsCarryingType(productType)) return;
    if (worker.TryPlaceProduct(*top)) AddProduct(*top);
}

void ProductDropArea::PositionProduct(BaseProduct& product) {
    Velmora::Transform& holder =
        Velmora::Managers::RequiredReference(positionsHolder, "ProductDropArea", "positionsHolder");
    Velmora::Transform& slot = TransformExtensions::GetLowestChild(holder);
    // Read before the new item joins the slot: with two cups there and a height of 0.2, the third
    // goes to 0.4.
    const float n = static_cast<float>(slot.childCount());
    product.JumpToTransform(slot, {0.0f, product.GetHeight() * n, 0.0f}, {0.0f, 0.0f, 0.0f}, false);
}

void ProductDropArea::OnTriggerStay(Velmora::Collider& other) {
    if (Worker* worker = other.GetComponent<Worker>()) AddProducts(*worker);
}
