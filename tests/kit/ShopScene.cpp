#include "kit/ShopScene.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AI/AIMovement.h"
#include "framework/AI/Path.h"
#include "framework/Animations/AnimationControllerCustomer.h"
#include "game/bubbles/CustomerAngryUI.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerQueue.h"
#include "game/customers/CustomersManager.h"
#include "game/customers/ExitPosition.h"
#include "game/customers/Seat.h"
#include "game/customers/Table.h"
#include "game/money/Money.h"
#include "game/money/MoneyZone.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductCollector.h"
#include "game/products/ProductPlacer.h"
#include "game/progression/EntityUnlocker.h"
#include "game/progression/UnlockPriceDisplay.h"
#include "game/progression/UnlockableEntity.h"
#include "game/shop/Shop.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/stations/ProductDropArea.h"
#include "game/workers/WorkerPlayer.h"

#include <string>

namespace ShopScene {

using Velmora::GameObject;
using Velmora::Scene;
using Velmora::Transform;

namespace {

constexpr glm::vec3 kCounterZone{2.0f, 2.0f, 2.0f};
constexpr float kTableSpacing = 9.0f;

GameObject& Child(Scene& scene, const std::string& name, Transform& parent, glm::vec3 local = {}) {
    GameObject& go = scene.CreateObject(name, &parent);
    go.transform().SetLocalPosition(local);
    return go;
}

void Zone(GameObject& go, glm::vec3 size) {
    auto& box = go.AddComponent<Velmora::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
}

Transform& Slots(Scene& scene, Transform& parent, int count, const std::string& name) {
    Transform& holder = Child(scene, name, parent).transform();
    for (int i = 0; i < count; ++i)
        Child(scene, name + std::to_string(i), holder, {0.3f * float(i % 2), 0.0f, 0.3f * float(i / 2)});
    return holder;
}

Velmora::Prefab Cup() {
    return [](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("Cup");
        go.AddComponent<BaseProduct>().height = 0.2f;
        return go;
    };
}

Velmora::Prefab Bill() {
    return [](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("Bill");
        auto& mesh = go.AddComponent<Velmora::MeshRenderer>();
        mesh.size = {0.5f, 0.05f, 0.25f};
        go.AddComponent<Money>().meshRenderer = &mesh;
        return go;
    };
}

Velmora::Prefab Guest(const Options& o) {
    return [o](Scene& scene) -> GameObject& {
        auto build = scene.DeferAwake();
        GameObject& go = scene.CreateObject("Customer");
        auto& agent = go.AddComponent<Velmora::NavMeshAgent>();
        agent.radius = 0.3f;
        agent.speed = 3.5f;
        go.AddComponent<Velmora::Animator>().SetController(Velmora::AnimatorPresets::Character());
        go.AddComponent<Velmora::Animations::AnimationControllerCustomer>();
        auto& mover = go.AddComponent<Velmora::AI::AIMovement>();
        auto& body = go.AddComponent<Velmora::SphereCollider>();
        body.radius = 0.3f;
        body.isTrigger = true;
        auto& customer = go.AddComponent<Customer>();
        customer.aiMovement = &mover;
        customer.minSitTime = o.minSitTime;
        customer.maxSitTime = o.maxSitTime;
        customer.productUseTime = o.productUseTime;
        GameObject& bubble = Child(scene, "AngryBubble", go.transform(), {0.0f, 2.2f, 0.0f});
        auto& text = bubble.AddComponent<Velmora::Text>();
        auto& angry = bubble.AddComponent<CustomerAngryUI>();
        angry.text = &text;
        customer.angryUI = &angry;
        bubble.SetActive(false);
        return go;
    };
}

} // namespace

void Fixture::PutPlayerAt(const glm::vec3& position) const {
    player.object->transform().SetPosition(position);
}
glm::vec3 Fixture::CounterOf(int table) const {
    return tables[table]->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Fixture::PileOf(int table) const {
    return piles[table]->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Fixture::SpotOf(int table) const {
    return spots[table]->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}
std::int64_t Fixture::BillsAdded() const {
    std::int64_t n = 0;
    for (const MoneyZone* pile : piles)
        n += pile->billsAdded;
    return n;
}
std::int64_t Fixture::BillsCollected() const {
    std::int64_t n = 0;
    for (const MoneyZone* pile : piles)
        n += pile->billsCollected;
    return n;
}
std::int64_t Fixture::BillsOnPiles() const {
    std::int64_t n = 0;
    for (const MoneyZone* pile : piles)
        n += pile->GetMoneyAmount();
    return n;
}
std::int64_t Fixture::MoneyCollected() const {
    std::int64_t n = 0;
    for (const MoneyZone* pile : piles)
        n += pile->moneyCollected;
    return n;
}
int Fixture::SeatedCustomers() const {
    int n = 0;
    for (const Table* table : tables)
        n += static_cast<int>(table->seats.size()) - table->EmptySeatsCount();
    return n;
}

Fixture Build(Scene& scene, const Options& o) {
    Fixture shop;
    {
        auto build = scene.DeferAwake();
        const int rows = (o.tables + 4) / 5;
        const float depth = 40.0f + rows * kTableSpacing + o.lineSpots * 1.0f;
        auto& floor = scene.CreateObject("Floor").AddComponent<Velmora::NavMeshSource>();
        floor.kind = Velmora::NavMeshSourceKind::Walkable;
        floor.transform().SetPosition({0.0f, -0.05f, depth / 2.0f - 40.0f - o.lineSpots * 1.0f});
        floor.size = {60.0f, 0.1f, depth + 10.0f};

        shop.managers = ShopTestKit::MakeManagers(scene);
        shop.machinePosition = {-25.0f, 0.0f, -10.0f};
        shop.player = ShopTestKit::MakePlayer(scene, shop.machinePosition + glm::vec3(0.0f, 1.0f, 0.0f));
        GameObject& player = *shop.player.object;
        auto& collector = player.AddComponent<ProductCollector>();
        collector.productHolder = &Child(scene, "Holder", player.transform(), {0.0f, 1.0f, 0.5f}).transform();
        collector.capacity = o.carryCapacity;
        collector.speed = collector.delay / o.carrySeconds;
        auto& placer = player.AddComponent<ProductPlacer>();
        placer.speed = placer.delay / o.carrySeconds;
        shop.worker = &player.AddComponent<WorkerPlayer>();
        shop.worker->maxIndicator = &Child(scene, "Max", player.transform());
        shop.worker->maxIndicator->SetActive(false);

        GameObject& machine = scene.CreateObject("Machine");
        machine.transform().SetPosition(shop.machinePosition);
        Zone(machine, kCounterZone);
        shop.machine = &machine.AddComponent<CoffeeDispenserMachine>();
        shop.machine->productPrefab = Cup();
        shop.machine->productionRate = o.productionRate;
        shop.machine->maxLayers = 5;
        shop.machine->productWaitPoint =
            &Child(scene, "WaitPoint", machine.transform(), {0, 1, 0}).transform();
        shop.machine->productPositionsHolder = &Slots(scene, machine.transform(), 4, "Output");

        shop.shop = &scene.CreateObject("Shop").AddComponent<Shop>();
        shop.shop->currentPrice = o.price;

        for (int i = 0; i < o.tables; ++i) {
            const glm::vec3 at{-18.0f + kTableSpacing * float(i % 5), 0.0f, kTableSpacing * float(i / 5)};
            const std::string name = "Table" + std::to_string(i);
            GameObject& tableObject = scene.CreateObject(name);
            tableObject.transform().SetPosition(at);
            Zone(tableObject, kCounterZone);
            auto& counter = tableObject.AddComponent<ProductDropArea>();
            counter.positionsHolder = &Slots(scene, tableObject.transform(), 4, "CounterSlots");
            Table& table = tableObject.AddComponent<Table>();
            for (int s = 0; s < o.seatsPerTable; ++s) {
                const float side = s % 2 == 0 ? -1.0f : 1.0f;
                GameObject& seat = Child(scene, "Seat" + std::to_string(s), tableObject.transform(),
                                         {side * 1.6f, 0.0f, 0.8f * float(s / 2)});
                seat.AddComponent<Seat>().seatPosition =
                    &Child(scene, "Anchor", seat.transform(), {side * -0.3f, 0.5f, 0.0f}).transform();
            }
            table.moneyOrigin =
                &Child(scene, "MoneyOrigin", tableObject.transform(), {0.0f, 1.0f, 0.0f}).transform();

            GameObject& pileObject = scene.CreateObject(name + "Pile");
            pileObject.transform().SetPosition(at + glm::vec3(2.5f, 0.0f, -3.0f));
            Zone(pileObject, {1.5f, 2.0f, 1.5f});
            MoneyZone& pile = pileObject.AddComponent<MoneyZone>();
            pile.moneyPrefab = Bill();
            pile.moneyPositionsHolder = &Slots(scene, pileObject.transform(), 4, "Cells");
            pile.maxRotation = 10.0f;
            table.moneyZone = &pile;

            auto& entity = tableObject.AddComponent<UnlockableEntity>();
            entity.animationRotation = {0.0f, 180.0f, 0.0f};
            GameObject& spotObject = scene.CreateObject(name + "Spot");
            spotObject.transform().SetPosition(at + glm::vec3(-2.5f, 0.0f, -3.0f));
            Zone(spotObject, {1.5f, 2.0f, 1.5f});
            auto& spot = spotObject.AddComponent<EntityUnlocker>();
            spot.price = i < o.openTables ? 0 : o.unlockPrice;
            spot.discovered = true;
            spot.unlockableEntity = &entity;
            spot.squareImage = &Child(scene, "Square", spotObject.transform()).AddComponent<Velmora::Image>();
            spot.fillImage = &Child(scene, "Fill", spotObject.transform()).AddComponent<Velmora::Image>();
            GameObject& priceObject = Child(scene, "Price", spotObject.transform());
            auto& display = priceObject.AddComponent<UnlockPriceDisplay>();
            display.priceText = &priceObject.AddComponent<Velmora::Text>();
            spot.priceDisplay = &display;

            shop.tables.push_back(&table);
            shop.piles.push_back(&pile);
            shop.spots.push_back(&spot);
        }

        // The line runs north towards the front spot at z = -12, west of the tables.
        GameObject& line = scene.CreateObject("Line");
        auto& path = line.AddComponent<Velmora::AI::Path>();
        for (int i = 0; i < o.lineSpots; ++i)
            Child(scene, "Spot" + std::to_string(i), line.transform(),
                  {-5.0f, 0.0f, -12.0f - 1.0f * float(o.lineSpots - 1 - i)});
        shop.queue = &line.AddComponent<CustomerQueue>();
        shop.queue->customerLine = &path;

        shop.spawnPosition = {5.0f, 0.0f, -20.0f - 1.0f * float(o.lineSpots)};
        shop.exitPosition = {20.0f, 0.0f, -20.0f - 1.0f * float(o.lineSpots)};
        GameObject& spawner = scene.CreateObject("Customers");
        shop.spawner = &spawner.AddComponent<CustomersManager>();
        shop.spawner->spawnPoint =
            &Child(scene, "Entrance", spawner.transform(), shop.spawnPosition).transform();
        shop.spawner->customerPrefab = Guest(o);
        shop.spawner->customerQueue = shop.queue;
        shop.spawner->shop = shop.shop;

        GameObject& exit = scene.CreateObject("Exit");
        exit.transform().SetPosition(shop.exitPosition);
        Zone(exit, {3.0f, 3.0f, 3.0f});
        exit.AddComponent<ExitPosition>();
    }
    scene.System<Velmora::PhysicsWorld>().SyncTransforms();
    return shop;
}

} // namespace ShopScene
