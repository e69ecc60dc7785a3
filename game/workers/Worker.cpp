/*
 * Passes carry requests on to the collector and placer of the same object, and shows a marker
 * while the stack is full. Awake finds both components and listens to them; either one's event
 * reaches OnProduct, which sets the marker. Queries and requests go through Required, so a missing
 * component is reported with the worker's and the field's name.
 */
#include "game/workers/Worker.h"

#include "engine/core/Transform.h"
#include "framework/Managers/RequiredReference.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductCollector.h"
#include "game/products/ProductPlacer.h"

#include <algorithm>

namespace {
template <class T> T& Required(const Velmora::Ref<T>& ref, const Worker& worker, const char* field) {
    if (T* target = ref.Get()) return *target; // the name is only put together for the error
    return Velmora::Managers::RequiredReference(ref, "Worker on '" + worker.gameObject().name + "'", field);
}
} // namespace

void Worker::Awake() {
    productCollector = GetComponent<ProductCollector>();
    // Calls the virtual OnProduct, so a subclass's override runs for every event as well;
    // WorkerPlayer's adds its tap and then calls the base.
    if (productCollector) Listen(productCollector->onCollected, [this](bool isMaxed) { OnProduct(isMaxed); });
    productPlacer = GetComponent<ProductPlacer>();
    if (productPlacer) Listen(productPlacer->onPlaced, [this](bool isMaxed) { OnProduct(isMaxed); });
}

bool Worker::IsMaxed() const {
    return Required(productCollector, *this, "productCollector").IsMaxed();
}

BaseProduct* Worker::GetTopProduct() const {
    return Required(productCollector, *this, "productCollector").GetTopProduct();
}

bool Worker::IsCarryingType(ProductTypeEnum type) const {
    return Required(productCollector, *this, "productCollector").IsCarryingProductType(type);
}

bool Worker::TryCollectProduct(BaseProduct& product) {
    ProductCollector& collector = Required(productCollector, *this, "productCollector");
    if (!collector.CanCollectProduct(product)) return false;
    collector.CollectProduct(product);
    return true;
}

bool Worker::TryPlaceProduct(BaseProduct& product) {
    ProductPlacer& placer = Required(productPlacer, *this, "productPlacer");
    if (!placer.CanPlace(product)) return false;
    placer.PlaceProduct(product);
    return true;
}

void Worker::RemoveAllProducts() {
    Required(productCollector, *this, "productCollector").RemoveAllProducts();
}

void Worker::SetCapacity(int capacity) {
    Required(productCollector, *this, "productCollector").SetCapacity(capacity);
}

// May return null, unlike the members above that go through Required.
ProductCollector* Worker::GetProductCollector() const {
    return productCollector.Get();
}

void Worker::OnProduct(bool isMaxed) {
    Velmora::GameObject* marker = maxIndicator.Get();
    if (!marker) return;
    // The height is worked out only when the marker is about to show; a hidden one keeps its last
    // position.
    if (isMaxed) LiftMarkerOverStack(*marker);
    marker->SetActive(isMaxed);
}

void Worker::LiftMarkerOverStack(Velmora::GameObject& marker) {
    // A raised capacity stacks past the marker's height, and "MAX" was drawn over the cups.
    Velmora::Transform& t = marker.transform();
    glm::vec3 at = t.localPosition();
    // Remembered before the first lift. Read again later, it could be a lifted height, and the
    // marker would never come back down for a shorter stack.
    if (!markerHeight_) markerHeight_ = at.y;
    const ProductCollector* stack = productCollector.Get();
    const Velmora::Transform* holder = stack ? stack->productHolder.Get() : nullptr;
    float lifted = *markerHeight_;
    // Both hang from the worker in the scenes we build; anything else keeps the scene's height.
    if (holder && holder->parent() == t.parent()) {
        const BaseProduct* top = stack->GetTopProduct();
        const float stackTop =
            holder->localPosition().y + stack->totalHeight + (top ? top->GetHeight() : 0.0f);
        // With the holder at 1.0, totalHeight 1.5 and a top item 0.5 high, the stack ends at 3.0
        // and the marker goes to 3.8; a marker set at 4.0 in the scene stays there.
        lifted = std::max(lifted, stackTop + kMarkerGap);
    }
    // Exact comparison is enough: an unchanged stack gives the same float again, and the transform
    // is not written.
    if (at.y != lifted) {
        at.y = lifted;
        t.SetLocalPosition(at);
    }
}
