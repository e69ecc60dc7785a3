#include "game/staff/WorkerAI.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/physics/Collider.h"
#include "framework/AI/AIMovement.h"
#include "game/customers/Table.h"
#include "game/shop/Shop.h"
#include "game/stations/CoffeeDispenserMachine.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <limits>
#include <vector>

WorkerAI::WorkerAI() {
    RequestHooks(Velmora::HookUpdate);
}

void WorkerAI::Awake() {
    Worker::Awake();
    aiMovement = GetComponent<Velmora::AI::AIMovement>();
    workerCollider = GetComponent<Velmora::Collider>();
    shop = scene().FindObjectOfType<Shop>();
}

void WorkerAI::SetSpeed(float speed) {
    if (aiMovement) aiMovement->SetSpeed(speed);
}

CoffeeDispenserMachine* WorkerAI::GetRandomCoffeeMachine() {
    const std::vector<CoffeeDispenserMachine*> machines = scene().FindObjectsOfType<CoffeeDispenserMachine>();
    if (machines.empty()) return nullptr;
    return machines[static_cast<std::size_t>(random().Range(0, static_cast<int>(machines.size())))];
}

void WorkerAI::Update() {
    // Before the first touch too: staff walk to their machine while the shop is still closed.
    if (!shop || shop->GetTablesCount() == 0 || !GetProductCollector()) return;
    if (IsMaxed())
        ServeTable();
    else
        FetchCups();
}

void WorkerAI::ServeTable() {
    currentCoffeeMachine = nullptr;
    if (Table* table = currentTable.Get()) {
        const float distance = glm::distance(transform().position(), table->transform().position());
        SetColliderOn(distance <= servingThreshold);
        return;
    }
    Table* table = PickTableToServe(*shop);
    if (!table || !aiMovement) return;
    const glm::vec3 target = table->transform().position();
    if (!aiMovement->CanMoveTo(target)) return;
    currentTable = table;
    table->SetBeingServed(true);
    aiMovement->MoveTo(target, 0.0f, 1.0f);
}

void WorkerAI::FetchCups() {
    if (Table* table = currentTable.Get()) table->SetBeingServed(false);
    currentTable = nullptr;
    if (currentCoffeeMachine) return;
    // With no machine in the scene the worker simply waits this frame and asks again in the next.
    CoffeeDispenserMachine* machine = GetRandomCoffeeMachine();
    if (!machine || !aiMovement || !aiMovement->CanMoveTo(machine->transform().position())) return;
    currentCoffeeMachine = machine;
    SetColliderOn(true);
    aiMovement->MoveTo(GetStandingSpot(*machine), 0.0f, 1.0f);
}

glm::vec3 WorkerAI::GetStandingSpot(const CoffeeDispenserMachine& machine) {
    // Two drawn near each other would both be walked to: the crowd keeps the walkers a body apart, but
    // their arms and stacks stand inside one another.
    std::vector<glm::vec3> taken;
    for (const WorkerAI* other : scene().FindObjectsOfType<WorkerAI>())
        if (other != this && other->currentCoffeeMachine.Get() == &machine && other->aiMovement)
            taken.push_back(other->aiMovement->GetDestination());
    Velmora::NavMesh& navMesh = scene().System<Velmora::NavMesh>();
    glm::vec3 best{0.0f};
    float bestClearance = -1.0f;
    for (int draw = 0; draw < kSpotDraws; ++draw) {
        const glm::vec3 point = machine.GetRandomPosition();
        if (taken.empty()) return point;
        // Where the walk ends: a point inside the machine leads to the mesh's edge in front of it.
        Velmora::NavMeshHit hit;
        const glm::vec3 stand =
            navMesh.SamplePosition(point, kSpotSpacing * 2.0f, Velmora::NavMesh::AllAreas, hit) ? hit.position
                                                                                                : point;
        float clearance = std::numeric_limits<float>::max();
        for (const glm::vec3& t : taken)
            clearance = std::min(clearance, glm::distance(glm::vec2(stand.x, stand.z), glm::vec2(t.x, t.z)));
        if (clearance >= kSpotSpacing) return point;
        if (clearance > bestClearance) {
            bestClearance = clearance;
            best = point;
        }
    }
    return best;
}

void WorkerAI::SetColliderOn(bool on) {
    if (Velmora::Collider* collider = workerCollider.Get(); collider && collider->enabled() != on)
        collider->SetEnabled(on);
}

void WorkerAI::OnDestroy() {
    if (Table* table = currentTable.Get()) table->SetBeingServed(false);
}
