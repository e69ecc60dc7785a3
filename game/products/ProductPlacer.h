#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Velmora::Managers {
class GameplayManager;
}

class BaseProduct;
class ProductCollector;

// Takes items off the carry stack on the same object, with its own drop cooldown that runs only while the
// game runs, and keeps the remaining items packed. It never moves the removed item: the caller does.
class ProductPlacer : public Velmora::Component {
public:
    float delay = 1.0f;            // the cooldown restarts from this after each drop
    float speed = 0.2f;            // cooldown units per second of running game
    Velmora::Event<bool> onPlaced; // the maxed flag (counted after the removal) after each drop

    Velmora::Ref<Velmora::Managers::GameplayManager> gameplayManager; // found at creation
    Velmora::Ref<ProductCollector> productCollector;                  // same object, found at creation
    float timer = 1.0f; // the drop cooldown; set to delay before the first frame

    ProductPlacer();

    // The item is not looked at: the stack must hold something and the cooldown be over.
    bool CanPlace(const BaseProduct& product) const;
    void PlaceProduct(BaseProduct& product);
    void Reorder(bool wasTop, const BaseProduct& product);
    void DecreaseTotalHeight(const BaseProduct& product);
    void MoveTopProductsDown();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
