#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/products/ProductTypeEnum.h"

#include <vector>

namespace Velmora {
class Collider;
class Transform;
} // namespace Velmora

class BaseProduct;
class Worker;

// A counter zone that takes the top item of any worker inside whose stack holds its kind, once per the
// worker's drop cooldown, onto its least-filled slot. No capacity of its own. Consumers (tables, the
// drive-thru) take items from the top.
class ProductDropArea : public Velmora::Component {
public:
    ProductTypeEnum productType = ProductTypeEnum::CoffeeCup; // set in the scene
    Velmora::Ref<Velmora::Transform> positionsHolder;         // set in the scene: each direct child is a slot
    std::vector<Velmora::Ref<BaseProduct>> products;          // in order of arrival; the last is the top

    bool HasProducts() const { return GetCount() > 0; }
    int GetCount() const;
    BaseProduct* GetTopProduct() const; // none when empty
    void AddProduct(BaseProduct& product);
    // Takes the item off the counter to the scene root, keeping its world pose; the caller moves it on.
    void RemoveProduct(BaseProduct& product);
    void AddProducts(Worker& worker);
    void PositionProduct(BaseProduct& product);

protected:
    void OnTriggerStay(Velmora::Collider& other) override;
};
