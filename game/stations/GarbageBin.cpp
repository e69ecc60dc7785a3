/*
 * Takes items from workers who stand still in the trigger and destroys them. OnTriggerStay filters
 * out moving workers, and DiscardProducts has the worker release its top item before the item
 * jumps.
 */
#include "game/stations/GarbageBin.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/AI/AIMovement.h"
#include "framework/Managers/RequiredReference.h"
#include "game/player/PlayerController.h"
#include "game/products/BaseProduct.h"
#include "game/workers/Worker.h"

bool GarbageBin::IsMoving(const Worker& worker) {
    if (const auto* player = worker.GetComponent<PlayerController>(); player && player->IsJoystickMoving())
        return true;
    if (const auto* mover = worker.GetComponent<Velmora::AI::AIMovement>(); mover && mover->IsMoving())
        return true;
    return false;
}

void GarbageBin::DiscardProducts(Worker& worker) {
    BaseProduct* top = worker.GetTopProduct();
    // If the worker refuses the drop, the item stays with it and a later trigger call tries again.
    if (!top || !worker.TryPlaceProduct(*top)) return;
    Velmora::Transform& target =
        Velmora::Managers::RequiredReference(productHolder, "GarbageBin", "productHolder");
    // Held by Ref because something else may destroy the item before the jump completes.
    const Velmora::Ref<BaseProduct> item(top);
    top->JumpToTransform(target, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, false).OnComplete([item] {
        if (item) item->scene().Destroy(item->gameObject());
    });
}

void GarbageBin::OnTriggerStay(Velmora::Collider& other) {
    Worker* worker = other.GetComponent<Worker>();
    if (worker && !IsMoving(*worker)) DiscardProducts(*worker);
}
