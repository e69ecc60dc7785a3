/*
 * Keeps the list of carried items and the height at which the next one lands. A pick-up appends
 * the item, sends it jumping to its place, raises the event and restarts the cooldown, which
 * Update runs down. Queries first drop destroyed items and repack the rest, so even a const call
 * can move items and change totalHeight. The list, totalHeight and the carrying pose have to stay
 * in step, and ProductPlacer shares them when it takes items off.
 */
#include "game/products/ProductCollector.h"

#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Animations/AnimationControllerCarrier.h"
#include "framework/Managers/GameplayManager.h"
#include "game/products/BaseProduct.h"
#include "game/products/CarryCooldown.h"
#include "game/products/ProductList.h"

#include <algorithm>

ProductCollector::ProductCollector() {
    RequestHooks(Velmora::HookUpdate);
}

void ProductCollector::Awake() {
    gameplayManager = scene().FindObjectOfType<Velmora::Managers::GameplayManager>();
    animationControllerCarrier = GetComponent<Velmora::Animations::AnimationControllerCarrier>();
}

void ProductCollector::Start() {
    // With the defaults, 1.0 runs down at 0.2 per second, so the wait is 5 seconds of running
    // game.
    timer = delay;
}

void ProductCollector::Update() {
    RunCarryCooldown(timer, speed, time().deltaTime, gameplayManager, "ProductCollector");
}

void ProductCollector::ForgetDestroyed() const {
    // Queries stay const for callers; the stack itself is never a const object.
    auto& self = const_cast<ProductCollector&>(*this);
    // The leading :: picks the free function, which this method's own name would otherwise hide.
    // Positions are touched only when something was erased.
    if (::ForgetDestroyed(self.collectedProducts)) self.Repack();
}

void ProductCollector::Repack() {
    float sum = 0.0f;
    for (std::size_t i = 0; i < collectedProducts.size(); ++i) {
        BaseProduct& item = *collectedProducts[i];
        item.LocalMove({0.0f, sum, 0.0f}, false);
        // The top item's height is left out, so the sum ends at its base. Three items of height
        // 0.2 go to 0, 0.2 and 0.4, and totalHeight becomes 0.4; an empty list gives 0.
        if (i + 1 < collectedProducts.size()) sum += item.GetHeight();
    }
    totalHeight = sum;
    SetCarryingAnimation();
}

bool ProductCollector::IsCarryingProduct(const BaseProduct& product) const {
    return GetProductIndex(product) >= 0;
}

int ProductCollector::GetProductIndex(const BaseProduct& product) const {
    // Pruning comes first so that the index counts living items only; it holds until an item below
    // is removed or destroyed.
    ForgetDestroyed();
    for (std::size_t i = 0; i < collectedProducts.size(); ++i)
        if (collectedProducts[i] == &product) return static_cast<int>(i);
    return -1;
}

bool ProductCollector::TryGetProductByIndex(int index, BaseProduct*& product) const {
    // The output is written in both cases and is null when the index is out of range.
    product = GetProductByIndex(index);
    return product != nullptr;
}

BaseProduct* ProductCollector::GetProductByIndex(int index) const {
    ForgetDestroyed();
    if (index < 0 || index >= static_cast<int>(collectedProducts.size())) return nullptr;
    return collectedProducts[static_cast<std::size_t>(index)].Get();
}

bool ProductCollector::IsCarryingProducts() const {
    return GetCollectedCount() > 0;
}

bool ProductCollector::IsMaxed() const {
    return GetCollectedCount() >= capacity;
}

int ProductCollector::GetCollectedCount() const {
    ForgetDestroyed();
    return static_cast<int>(collectedProducts.size());
}

bool ProductCollector::IsTopProduct(const BaseProduct& product) const {
    // On an empty stack the top is null, which equals no item's address, so the answer is false.
    return GetTopProduct() == &product;
}

BaseProduct* ProductCollector::GetTopProduct() const {
    ForgetDestroyed();
    return collectedProducts.empty() ? nullptr : collectedProducts.back().Get();
}

bool ProductCollector::CanCollectProduct(const BaseProduct& product) const {
    if (!IsCarryingProducts()) return true;
    return IsCarryingProductType(product.GetProductType()) && GetCollectedCount() < capacity && timer <= 0.0f;
}

bool ProductCollector::IsCarryingProductType(ProductTypeEnum type) const {
    ForgetDestroyed();
    // The bottom item stands for the whole stack, since CanCollectProduct admits only its kind.
    // Pruning beforehand makes the dereference of front() valid.
    return !collectedProducts.empty() && collectedProducts.front()->GetProductType() == type;
}

void ProductCollector::RemoveProduct(const BaseProduct& product) {
    ForgetDestroyed();
    const auto it = std::find(collectedProducts.begin(), collectedProducts.end(), &product);
    // An item that is not in the list is ignored. ProductPlacer corrects totalHeight after this
    // call.
    if (it != collectedProducts.end()) collectedProducts.erase(it);
    SetCarryingAnimation();
}

void ProductCollector::RemoveAllProducts() {
    for (const auto& item : collectedProducts)
        if (item) scene().Destroy(item->gameObject());
    // Cleared before the event, so a listener that counts the items finds none.
    collectedProducts.clear();
    onCollected.Raise(false);
    SetCarryingAnimation();
    totalHeight = 0.0f;
}

void ProductCollector::CollectProduct(BaseProduct& product) {
    ForgetDestroyed();
    // Capacity, kind, cooldown and duplicates are not checked here. The item must be in the list
    // before PositionProduct, which tells a first item from a later one by the list's size.
    collectedProducts.emplace_back(product);
    SetCarryingAnimation();
    PositionProduct(product);
    onCollected.Raise(GetCollectedCount() >= capacity);
    timer = delay;
}

void ProductCollector::StackProduct(BaseProduct& product) {
    SetCarryingAnimation();
    PositionProduct(product);
}

void ProductCollector::PositionProduct(BaseProduct& product) {
    float y = totalHeight;
    // The first item lands at the current totalHeight, and each later one raises it by its own
    // height. With items of 0.2 the landing heights are 0, 0.2 and 0.4.
    if (collectedProducts.size() > 1) {
        totalHeight += product.GetHeight();
        y = totalHeight;
    }
    Velmora::Transform& holder = productHolder ? *productHolder : transform();
    // The jump lasts half a second, in which the stack or the item may be destroyed, so the
    // completion action holds Refs and tests both before use.
    const Velmora::Ref<ProductCollector> self(this);
    const Velmora::Ref<BaseProduct> item(product);
    product.JumpToTransform(holder, {0.0f, y, 0.0f}, {0.0f, 0.0f, 0.0f}, true).OnComplete([self, item] {
        if (self && item && self->effect) self->PlayCollectEffect(item->transform().position());
    });
}

void ProductCollector::SetCarryingAnimation() {
    // The pose is a look only: a worker without a carrier animator still carries.
    if (animationControllerCarrier) animationControllerCarrier->ToggleCarrying(!collectedProducts.empty());
}

void ProductCollector::PlayCollectEffect(const glm::vec3& worldPosition) {
    if (!effect) return;
    effect->transform().SetPosition(worldPosition);
    effect->Play();
}
