#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Velmora {
class Collider;
class Transform;
} // namespace Velmora

class BaseProduct;
class Worker;

// A single column of finished items that only the player's worker collects, once per its pick-up cooldown
// (the first onto an empty stack at once). Staff standing inside are ignored.
class ProductPickupArea : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Transform> productHolder;  // set in the scene: the column's base
    std::vector<Velmora::Ref<BaseProduct>> products; // in order of arrival; the last is the top

    bool HasProducts() const;
    BaseProduct* GetTopProduct() const; // none when empty
    void AddProduct(BaseProduct& product);
    void PositionProduct(BaseProduct& product);
    // Out of the list only: the worker's stack takes over the item's transform.
    void RemoveProduct(BaseProduct& product);
    void GiveProduct(Worker& worker);

protected:
    void OnTriggerStay(Velmora::Collider& other) override;
};
