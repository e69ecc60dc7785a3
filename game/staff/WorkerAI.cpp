#include "game/staff/WorkerAI.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "framework/AI/AIMovement.h"
#include "game/customers/Table.h"
#include "game/shop/Shop.h"
#include "game/stations/CoffeeDispenserMachine.h"

#include <glm/geometric.hpp>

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
    aiMovement->MoveTo(machine->GetRandomPosition(), 0.0f, 1.0f);
}

void WorkerAI::SetColliderOn(bool on) {
    if (Velmora::Collider* collider = workerCollider.Get(); collider && collider->enabled() != on)
        collider->SetEnabled(on);
}

void WorkerAI::OnDestroy() {
    if (Table* table = currentTable.Get()) table->SetBeingServed(false);
}
