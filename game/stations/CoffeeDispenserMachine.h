#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Velmora {
class Collider;
class Transform;
namespace Managers {
class GameplayManager;
}
} // namespace Velmora

class BaseProduct;
class Worker;

// Makes cups on a timer while the game runs into a small output grid (slots of up to maxLayers cups), and
// hands the newest cup to any worker standing in its trigger zone, once per the worker's pick-up cooldown.
// The player's presence also swells a pad under the output.
class CoffeeDispenserMachine : public Velmora::Component {
public:
    Velmora::Prefab productPrefab;                     // set in the scene: a cup (a BaseProduct at its root)
    Velmora::Ref<Velmora::Transform> underProduct;     // set in the scene, may be none
    Velmora::Ref<Velmora::Transform> productWaitPoint; // set in the scene: where a new cup grows in
    Velmora::Ref<Velmora::Transform> productPositionsHolder; // set in the scene: each direct child is a slot
    float productionRate = 2.0f;                             // cups per second
    int maxLayers = 3;                                       // cups per slot

    Velmora::Ref<Velmora::Managers::GameplayManager> gameplayManager; // found at creation
    Velmora::Ref<Velmora::Collider> machineCollider; // the zone, on this object; found at creation
    std::vector<Velmora::Ref<BaseProduct>> products; // in the output, oldest first
    int maxOutput = 0;                               // slots × maxLayers, computed at creation
    float waitTimer = 0.0f;                          // seconds until the next cup may be made
    float waitTime = 0.0f;                           // 1 / productionRate

    CoffeeDispenserMachine();

    // Cups still growing in count too, so the grid never takes more than maxOutput.
    bool IsFull() const;
    bool HasProducts() const;
    bool IsTimerFinished();
    // A walk target for staff: uniform in the zone's world bounding box.
    glm::vec3 GetRandomPosition() const;
    void ProduceProduct();
    void AddProduct(BaseProduct& product) { PositionProduct(product); }
    void PositionProduct(BaseProduct& product);
    void HandleWorker(Worker& worker);

    int GetGrowingCount() const;

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Velmora::Collider& other) override;
    void OnTriggerStay(Velmora::Collider& other) override;
    void OnTriggerExit(Velmora::Collider& other) override;

private:
    void ScalePad(float by);
    bool IsRunning() const;

    std::vector<Velmora::Ref<BaseProduct>> growing_; // made, still growing in: not in products yet
    glm::vec3 padScale_{1.0f};                       // the pad's scale with no player inside
    int playerColliders_ = 0;                        // the player's colliders now inside the zone
};
