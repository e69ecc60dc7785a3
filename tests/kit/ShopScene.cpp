/*
 * Builds a whole shop in a test scene from a few options and returns pointers to its pieces.
 * MakeData turns the options into a layout and tuning; Build adds the staff, runs ShopBuilder
 * under the awake guard and looks the results up by type or by layout id. Tables, piles and spots
 * are kept in layout order, so one table index serves all three lists and the position helpers.
 * The pointers are borrowed from the scene and last no longer than its objects.
 */
#include "kit/ShopScene.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/VibrationsManager.h"
#include "framework/Saving/SavingSystem.h"
#include "game/customers/CustomerQueue.h"
#include "game/customers/CustomersManager.h"
#include "game/customers/Table.h"
#include "game/money/MoneyZone.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/progression/EntityUnlocker.h"
#include "game/scene/ShopBuilder.h"
#include "game/shop/Shop.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/workers/WorkerPlayer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ShopScene {

using Velmora::GameObject;
using Velmora::Scene;

namespace {

constexpr float kTableSpacing = 9.0f;
constexpr glm::vec3 kMachine{-25.0f, 0.0f, -10.0f};
// Where the player stands to be in a zone without standing in the solid piece the zone belongs to.
constexpr glm::vec3 kAtMachine{0.0f, 0.0f, 1.2f};
constexpr glm::vec3 kAtCounter{0.0f, 0.0f, 1.0f};

// A missing object and a missing component both throw, so a mismatch between layout and builder
// stops the build with the name instead of leaving a null pointer in the fixture.
template <typename T> T& Named(Scene& scene, const std::string& name) {
    GameObject* go = scene.Find(name);
    T* component = go ? go->GetComponent<T>() : nullptr;
    if (!component) throw std::logic_error("the shop was built without '" + name + "'");
    return *component;
}

template <typename T> T& Single(Scene& scene) {
    T* component = scene.FindObjectOfType<T>(true);
    if (!component) throw std::logic_error("the shop was built without one of its managers");
    return *component;
}

// Adds in 64 bits whatever the reader returns for a pile; with no piles the sum is 0.
template <class Read> std::int64_t SumOverPiles(const std::vector<MoneyZone*>& piles, Read read) {
    std::int64_t n = 0;
    for (const MoneyZone* pile : piles)
        n += read(*pile);
    return n;
}

} // namespace

ShopData MakeData(const Options& o) {
    ShopData data;
    ShopLayout& l = data.layout;
    // Rounds up to rows of five: 5 tables make 1 row, 6 make 2. No tables make 0 rows, and the
    // line alone then sets the floor's depth.
    const int rows = (o.tables + 4) / 5;
    const float line = static_cast<float>(o.lineSpots);
    const glm::vec3 spawn{5.0f, 0.0f, -20.0f - line};
    // The floor is centred on the origin: wide enough for the machine, deep enough for the line and tables.
    const float reach = std::max(22.0f + line, kTableSpacing * float(rows - 1) + 3.0f) + 2.0f;
    // The depth is twice the reach because the floor extends both ways from the origin. With 6
    // line spots and two rows the spawn is at z = -26 and the reach is max(28, 12) + 2 = 30,
    // leaving 4 units behind the spawn.
    l.floorSize = {60.0f, 2.0f * reach};
    l.entrance = spawn;
    l.spawnPoint = spawn;
    l.exit = {20.0f, 0.0f, spawn.z};
    // North towards the front spot at z = -12, west of the tables; the back of the line first.
    for (int i = 0; i < o.lineSpots; ++i)
        l.queue.push_back({-5.0f, 0.0f, -12.0f - float(o.lineSpots - 1 - i)});
    l.playerPosition = kMachine + kAtMachine;
    l.machines.push_back({"Machine", kMachine, 0.0f, 4});
    for (int i = 0; i < o.tables; ++i) {
        const std::string name = "Table" + std::to_string(i);
        // Fills a row of five before starting the next: table 6 is column 1 of row 1, at x = -9
        // and z = 9.
        const glm::vec3 at{-18.0f + kTableSpacing * float(i % 5), 0.0f, kTableSpacing * float(i / 5)};
        // Every table has its spot; the open ones cost nothing and open at start.
        l.tables.push_back({name, name + "Pile", at, 0.0f, o.seatsPerTable, false});
        l.unlockSpots.push_back({name + "Spot", at + glm::vec3(-2.5f, 0.0f, -3.0f), i,
                                 i < o.openTables ? 0 : o.unlockPrice, true});
    }

    ShopTuning& t = data.tuning;
    t.price = o.price;
    t.playerSpeed = 5.0f;
    t.playerCapacity = o.carryCapacity;
    t.pickupDelay = t.dropDelay = 1.0f;
    // Converts a duration to a rate: 0.25 s per carry gives a speed of 4. carrySeconds must
    // therefore be above zero.
    t.pickupSpeed = t.dropSpeed = 1.0f / o.carrySeconds;
    t.machineRate = o.productionRate;
    t.machineLayers = 5;
    t.cupHeight = 0.2f;
    t.customerSpeed = 3.5f;
    t.productUseTime = o.productUseTime;
    t.minSitTime = o.minSitTime;
    t.maxSitTime = o.maxSitTime;
    t.billsPerProduct = 5;
    t.billMaxRotation = 10.0f;
    t.paymentDuration = 1.0f;
    return data;
}

void Fixture::PutPlayerAt(const glm::vec3& position) const {
    player.object->transform().SetPosition(position);
}
// The offset is in world axes, so it would not turn with a rotated table.
glm::vec3 Fixture::CounterOf(int table) const {
    return tables[table]->transform().position() + kAtCounter + glm::vec3(0.0f, 1.0f, 0.0f);
}
glm::vec3 Fixture::PileOf(int table) const {
    return piles[table]->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}
// A table index works here because MakeData adds one spot per table, in the same order.
glm::vec3 Fixture::SpotOf(int table) const {
    return spots[table]->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
}
std::int64_t Fixture::BillsAdded() const {
    return SumOverPiles(piles, [](const MoneyZone& pile) { return pile.billsAdded; });
}
std::int64_t Fixture::BillsCollected() const {
    return SumOverPiles(piles, [](const MoneyZone& pile) { return pile.billsCollected; });
}
std::int64_t Fixture::BillsOnPiles() const {
    return SumOverPiles(piles, [](const MoneyZone& pile) { return pile.GetMoneyAmount(); });
}
std::int64_t Fixture::MoneyCollected() const {
    return SumOverPiles(piles, [](const MoneyZone& pile) { return pile.moneyCollected; });
}
// Counts seats not reported empty: a table with 4 seats and 1 empty adds 3. The size is cast first
// so that the subtraction is done in signed numbers.
int Fixture::SeatedCustomers() const {
    int n = 0;
    for (const Table* table : tables)
        n += static_cast<int>(table->seats.size()) - table->EmptySeatsCount();
    return n;
}

Fixture Build(Scene& scene, const Options& o) {
    return Build(scene, o, ShopStaffData{});
}

// MakeData leaves the staff out, so it is set here before the builder reads the data. The overload
// without staff passes a default ShopStaffData.
Fixture Build(Scene& scene, const Options& o, const ShopStaffData& staff) {
    ShopData data = MakeData(o);
    data.staff = staff;
    Fixture shop;
    {
        // Held until the block ends, so the save option and joystick settings below are in place
        // before the guard is released.
        auto build = scene.DeferAwake();
        ShopBuilder(scene, data).Build();
        // Tests save often and throw the folder away.
        Single<Velmora::Saving::SavingSystem>(scene).writeOptions.flushToDisk = false;
        shop.managers.gameplay = &Single<Velmora::Managers::GameplayManager>(scene);
        shop.managers.vibrations = &Single<Velmora::Managers::VibrationsManager>(scene);
        shop.managers.joystick = &Single<FreeJoystick>(scene);
        // The whole screen takes the finger, a full push 100 pixels out (as ShopTestKit::Hold drags).
        shop.managers.joystick->area = {{0.0f, 0.0f}, {1280.0f, 720.0f}};
        shop.managers.joystick->handleRange = 100.0f;
        shop.worker = &Single<WorkerPlayer>(scene);
        GameObject& player = shop.worker->gameObject();
        shop.player = {&player, player.GetComponent<PlayerController>(),
                       player.GetComponent<Velmora::Currency::CurrencyManager>(),
                       player.GetComponent<Velmora::CharacterController>()};
        shop.machine = &Named<CoffeeDispenserMachine>(scene, "Machine");
        shop.shop = &Single<Shop>(scene);
        shop.queue = &Single<CustomerQueue>(scene);
        shop.spawner = &Single<CustomersManager>(scene);
        // Goes through the layout rather than searching the scene by type, which keeps the lists
        // in table order and pairs each table with its own pile.
        for (const auto& t : data.layout.tables) {
            shop.tables.push_back(&Named<Table>(scene, t.id));
            shop.piles.push_back(&Named<MoneyZone>(scene, t.moneyId));
        }
        for (const auto& s : data.layout.unlockSpots)
            shop.spots.push_back(&Named<EntityUnlocker>(scene, s.id));
        shop.machinePosition = kMachine + kAtMachine;
        shop.spawnPosition = data.layout.spawnPoint;
        shop.exitPosition = data.layout.exit;
    }
    // Hands the placed transforms to the physics world, so a test can rely on collider positions
    // before it runs its first frame.
    scene.System<Velmora::PhysicsWorld>().SyncTransforms();
    return shop;
}

} // namespace ShopScene
