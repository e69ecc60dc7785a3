#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/products/ProductTypeEnum.h"

#include <optional>

class BaseProduct;
class ProductCollector;
class ProductPlacer;

// Anything that carries products: the one face that machines, counters, pickup areas and the bin talk to.
// Requests go to the carry stack on the same object (check, then act: a refused request changes nothing).
// Trigger zones recognise a worker by this component on the colliding object.
class Worker : public Velmora::Component {
public:
    // Set in the scene, may be none: shown while maxed, at its height or, over a taller stack, kMarkerGap
    // above the top item.
    Velmora::Ref<Velmora::GameObject> maxIndicator;
    // World units: half the label, and the stack held in front of the worker shows higher from the camera.
    static constexpr float kMarkerGap = 0.8f;

    bool IsMaxed() const;
    BaseProduct* GetTopProduct() const; // none when the stack is empty
    bool IsCarryingType(ProductTypeEnum type) const;
    bool TryCollectProduct(BaseProduct& product);
    bool TryPlaceProduct(BaseProduct& product);
    void RemoveAllProducts(); // destroys every carried item
    void SetCapacity(int capacity);

    // After every pick-up, drop and remove-all of the stack.
    virtual void OnProduct(bool isMaxed);
    virtual void SetSpeed(float speed) = 0; // world units per second

    ProductCollector* GetProductCollector() const;

protected:
    // Subclasses extend it and call this first.
    void Awake() override;

    Velmora::Ref<ProductCollector> productCollector; // same object, found at creation
    Velmora::Ref<ProductPlacer> productPlacer;       // same object, found at creation

private:
    void LiftMarkerOverStack(Velmora::GameObject& marker);
    std::optional<float> markerHeight_; // the marker's local height as the scene set it, once seen
};
