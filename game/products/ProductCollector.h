#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/products/ProductTypeEnum.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {
class ParticleSystem;
class Transform;
namespace Animations {
class AnimationControllerCarrier;
}
namespace Managers {
class GameplayManager;
}
} // namespace Velmora

class BaseProduct;

// A worker's carry stack: an ordered column of items of one kind on `productHolder`, bottom first, with a
// capacity and a pick-up cooldown that runs only while the game runs. Machines, counters and pickup areas
// reach it through the worker (check with CanCollectProduct, then CollectProduct).
//
// An item destroyed while carried is forgotten at the next call and the items above it close the gap.
class ProductCollector : public Velmora::Component {
public:
    Velmora::Ref<Velmora::Transform> productHolder; // set in the scene; items stack along its local up axis
    Velmora::Ref<Velmora::ParticleSystem> effect;   // set in the scene, may be none: played where items land
    int capacity = 10;
    float delay = 1.0f; // the cooldown restarts from this after each pick-up
    float speed = 0.2f; // cooldown units per second of running game: delay / speed seconds per pick-up
    Velmora::Event<bool> onCollected; // the maxed flag after each pick-up; false after RemoveAllProducts

    Velmora::Ref<Velmora::Managers::GameplayManager> gameplayManager; // found at creation
    Velmora::Ref<Velmora::Animations::AnimationControllerCarrier> animationControllerCarrier; // same object
    std::vector<Velmora::Ref<BaseProduct>> collectedProducts; // bottom first; the last is the top
    float timer = 1.0f;       // the pick-up cooldown; set to delay before the first frame
    float totalHeight = 0.0f; // local height of the top item's base above productHolder

    ProductCollector();

    bool IsCarryingProduct(const BaseProduct& product) const;
    int GetProductIndex(const BaseProduct& product) const; // from the bottom, or -1
    bool TryGetProductByIndex(int index, BaseProduct*& product) const;
    BaseProduct* GetProductByIndex(int index) const; // none outside 0..count-1
    bool IsCarryingProducts() const;
    bool IsMaxed() const; // count at or above capacity
    int GetCarryingCapacity() const { return capacity; }
    int GetCollectedCount() const;
    bool IsTopProduct(const BaseProduct& product) const;
    BaseProduct* GetTopProduct() const; // none when empty
    // An empty stack takes anything at once; otherwise the kind must match the bottom item's, the count be
    // below capacity and the cooldown be over.
    bool CanCollectProduct(const BaseProduct& product) const;
    bool IsCarryingProductType(ProductTypeEnum type) const; // non-empty and the bottom item has that kind
    float GetTotalHeight() const { return totalHeight; }
    void SetTotalHeight(float value) { totalHeight = value; }
    void SetCapacity(int value) { capacity = value; }

    // Takes the item out of the list only: its transform, totalHeight and the cooldown stay.
    void RemoveProduct(const BaseProduct& product);
    // Destroys every carried item.
    void RemoveAllProducts();
    void CollectProduct(BaseProduct& product);
    // Re-positions an item already in the list.
    void StackProduct(BaseProduct& product);
    void PositionProduct(BaseProduct& product);
    void SetCarryingAnimation();
    void PlayCollectEffect(const glm::vec3& worldPosition);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    friend class ProductPlacer;
    // Drops items destroyed behind the stack's back and packs the rest down.
    void ForgetDestroyed() const;
    void Repack();
};
