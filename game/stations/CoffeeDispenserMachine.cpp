/*
 * Produces cups over time and passes them to workers in the trigger zone. A new cup is first held
 * in growing_ while it scales up; when that finishes, it moves to products and is placed in a
 * slot. Update makes cups only while the game runs and both lists together leave room, and
 * OnTriggerStay takes them from the end of products. Separately, the enter and exit callbacks
 * count the player's colliders to swell and restore the pad.
 */
#include "game/stations/CoffeeDispenserMachine.h"

#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"
#include "framework/Extensions/TransformExtensions.h"
#include "framework/Extensions/VectorExtensions.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/RequiredReference.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductList.h"
#include "game/workers/Worker.h"
#include "game/workers/WorkerPlayer.h"

#include <algorithm>
#include <stdexcept>

using Velmora::Extensions::TransformExtensions;

namespace {
constexpr float kGrowSeconds = 0.5f;
constexpr float kPadSeconds = 0.25f;
constexpr float kPadSwell = 0.25f;
} // namespace

CoffeeDispenserMachine::CoffeeDispenserMachine() {
    RequestHooks(Velmora::HookUpdate);
}

// Timing and capacity are worked out once here: a rate of 2 gives a wait of 0.5 s, and 4 slots of
// 3 layers hold 12. Changing productionRate or maxLayers later has no effect on them. Without a
// holder the capacity is 0, so IsFull stays true and Update makes nothing.
void CoffeeDispenserMachine::Awake() {
    gameplayManager = scene().FindObjectOfType<Velmora::Managers::GameplayManager>();
    machineCollider = GetComponent<Velmora::Collider>();
    waitTime = waitTimer = 1.0f / productionRate;
    const int slots = productPositionsHolder ? static_cast<int>(productPositionsHolder->childCount()) : 0;
    maxOutput = slots * maxLayers;
    // Read before any swell, as every later pad scale is computed from it.
    if (underProduct) padScale_ = underProduct->localScale();
}

bool CoffeeDispenserMachine::IsRunning() const {
    return Velmora::Managers::RequiredReference(gameplayManager, "CoffeeDispenserMachine", "gameplayManager")
        .IsGameRunning();
}

void CoffeeDispenserMachine::Update() {
    // The timer stands still while the output is full or the game is not running, and resumes from
    // where it stopped.
    if (!IsRunning() || IsFull()) return;
    if (IsTimerFinished()) ProduceProduct();
}

bool CoffeeDispenserMachine::IsFull() const {
    // The output holds more than products while cups grow in; counting them keeps every slot at or below
    // maxLayers even when cups are made faster than they grow.
    return static_cast<int>(products.size()) + GetGrowingCount() >= maxOutput;
}

// A cup destroyed while growing will not reach the output, so it must not hold a place.
int CoffeeDispenserMachine::GetGrowingCount() const {
    return static_cast<int>(std::count_if(growing_.begin(), growing_.end(), [](const auto& cup) {
        return cup && !cup->gameObject().isBeingDestroyed();
    }));
}

// Entries can outlive their cups, so a list that is not empty may still have nothing to hand over.
bool CoffeeDispenserMachine::HasProducts() const {
    return std::any_of(products.begin(), products.end(), [](const auto& cup) { return bool(cup); });
}

// Also advances the timer, so it must be called once per frame at most. The call that brings it to
// zero still returns false, and the cup comes on the next.
bool CoffeeDispenserMachine::IsTimerFinished() {
    if (waitTimer > 0.0f) {
        waitTimer -= time().deltaTime;
        return false;
    }
    return true;
}

glm::vec3 CoffeeDispenserMachine::GetRandomPosition() const {
    const Velmora::Collider& zone =
        Velmora::Managers::RequiredReference(machineCollider, "CoffeeDispenserMachine", "machineCollider");
    return Velmora::Extensions::RandomInBounds(zone.bounds(), scene().random);
}

void CoffeeDispenserMachine::ProduceProduct() {
    // Reset before the checks below, so a failed attempt is also followed by a full wait instead
    // of throwing on every frame.
    waitTimer = waitTime;
    if (!productPrefab)
        throw std::runtime_error("CoffeeDispenserMachine: 'productPrefab' is not set in the scene");
    Velmora::Transform& point =
        Velmora::Managers::RequiredReference(productWaitPoint, "CoffeeDispenserMachine", "productWaitPoint");
    Velmora::GameObject& made = scene().Instantiate(productPrefab, &point);
    BaseProduct* cup = made.GetComponent<BaseProduct>();
    if (!cup) {
        // Removes the object just made, or each failed attempt would leave another one under the
        // wait point.
        scene().Destroy(made);
        throw std::runtime_error("CoffeeDispenserMachine: 'productPrefab' makes no BaseProduct");
    }
    // A cup destroyed before its growth ended may have left its entry behind.
    ForgetDestroyed(growing_);
    growing_.emplace_back(*cup);
    // The callback runs up to half a second later, when the machine or the cup may be gone, so it
    // holds Refs and checks both.
    const Velmora::Ref<CoffeeDispenserMachine> self(this);
    const Velmora::Ref<BaseProduct> ref(cup);
    cup->ScaleUp(kGrowSeconds, false).OnComplete([self, ref] {
        if (!self || !ref) return;
        auto& list = self->growing_;
        // Taken out before PositionProduct adds it to products, or the cup would count twice
        // against maxOutput.
        list.erase(std::remove(list.begin(), list.end(), ref), list.end());
        self->PositionProduct(*ref);
    });
}

void CoffeeDispenserMachine::PositionProduct(BaseProduct& product) {
    Velmora::Transform& holder = Velmora::Managers::RequiredReference(
        productPositionsHolder, "CoffeeDispenserMachine", "productPositionsHolder");
    Velmora::Transform& slot = TransformExtensions::GetLowestChild(holder);
    // The slot's child count sets the stacking height: with two children and a cup height of 0.2,
    // the new cup goes to 0.4.
    const float n = static_cast<float>(slot.childCount());
    product.MoveToTransform(slot, {0.0f, product.GetHeight() * n, 0.0f}, false);
    products.emplace_back(product);
}

void CoffeeDispenserMachine::HandleWorker(Worker& worker) {
    // Must come before back() is dereferenced, since the last entry could refer to a destroyed
    // cup.
    ForgetDestroyed(products);
    if (products.empty()) return;
    BaseProduct& cup = *products.back();
    // The worker may refuse, and then the cup stays listed and is offered again on a later call.
    if (worker.TryCollectProduct(cup)) products.pop_back();
}

void CoffeeDispenserMachine::ScalePad(float by) {
    // Stops a swell or shrink still under way, so two tweens do not pull on the same scale.
    if (!underProduct) return;
    // To absolute targets from the scale with no player inside, so leaving mid-swell restores it exactly.
    Velmora::Tweens::KillTweensOf(*underProduct);
    Velmora::Tweens::Scale(*underProduct, padScale_ + glm::vec3(by), kPadSeconds);
}

void CoffeeDispenserMachine::OnTriggerEnter(Velmora::Collider& other) {
    if (!other.GetComponent<WorkerPlayer>()) return;
    // Only the first collider in swells the pad. With two player colliders the count goes 1, 2,
    // then back 1, 0, and the pad is restored only at 0.
    if (playerColliders_++ == 0) ScalePad(kPadSwell);
}

void CoffeeDispenserMachine::OnTriggerExit(Velmora::Collider& other) {
    // The zero check keeps an exit with no counted enter from driving the count negative, which
    // would stop later swells.
    if (!other.GetComponent<WorkerPlayer>() || playerColliders_ == 0) return;
    if (--playerColliders_ == 0) ScalePad(0.0f);
}

void CoffeeDispenserMachine::OnTriggerStay(Velmora::Collider& other) {
    // Asks HasProducts first, so an empty machine skips the component lookup for each collider
    // inside.
    if (!IsRunning() || !HasProducts()) return;
    if (Worker* worker = other.GetComponent<Worker>()) HandleWorker(*worker);
}
