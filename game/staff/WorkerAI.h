#pragma once

#include "engine/core/Ref.h"
#include "game/workers/Worker.h"

#include <glm/vec3.hpp>

namespace Velmora {
class Collider;
namespace AI {
class AIMovement;
}
} // namespace Velmora

class CoffeeDispenserMachine;
class Shop;
class Table;

// A hired staff member: fills its stack at a random machine, carries it to a table that needs serving, and
// goes back once the counter has taken a cup. No timers of its own: every frame it looks at whether its stack
// is full and what it is bound to (a machine while not full, a table while full). Its collider is on from the
// moment it picks a machine, off on the way to a table and on again within servingThreshold of it, so only
// the chosen counter takes its cups. Created and tuned by the StaffManager.
class WorkerAI : public Worker {
public:
    float servingThreshold = 1.0f; // world units from the table within which the collider is on

    Velmora::Ref<Velmora::AI::AIMovement> aiMovement; // same object, found at creation
    Velmora::Ref<Velmora::Collider> workerCollider;   // same object, found at creation: what zones see
    Velmora::Ref<Shop> shop;                          // the scene's single Shop, found at creation
    Velmora::Ref<Table> currentTable;                 // the table being served, or none
    Velmora::Ref<CoffeeDispenserMachine> currentCoffeeMachine; // the machine fetched from, or none

    WorkerAI();

    // Navigation speed, world units per second.
    void SetSpeed(float speed) override;
    // Uniform over the active machines of the scene, chosen afresh on every call; null when there is none.
    CoffeeDispenserMachine* GetRandomCoffeeMachine();
    // Where to wait at `machine`: a random point of its zone, redrawn (up to kSpotDraws in all) while the
    // place it leads to is within kSpotSpacing of where other staff fetching there stand or are going; the
    // clearest draw when none is clear. Nobody else there: the first draw.
    glm::vec3 GetStandingSpot(const CoffeeDispenserMachine& machine);

    static constexpr int kSpotDraws = 8;
    static constexpr float kSpotSpacing = 1.0f; // world units between two waiting staff: arms clear

protected:
    void Awake() override;
    void Update() override;
    // A worker that goes away frees its table for the others.
    void OnDestroy() override;

private:
    void ServeTable();
    void FetchCups();
    void SetColliderOn(bool on);
};
