/*
 * Measures how frame time grows with the number of hired staff while tables and guests grow along
 * with them. For each size the shop and its staff are set up, extra machines are added and every
 * seat is given a guest directly, without the queue. Physics is synced before StartGame, and 20
 * simulated seconds pass before timing begins. The counters read at the end show how busy the shop
 * really was.
 */
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "framework/Managers/GameplayManager.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomersManager.h"
#include "game/customers/Seat.h"
#include "game/customers/Table.h"
#include "game/products/BaseProduct.h"
#include "game/progression/StaffManager.h"
#include "game/staff/WorkerAI.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "kit/ShopScene.h"
#include "kit/StaffKit.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

// The platform is declared first so that it outlives the scene, which is built with a raw pointer
// to it.
struct World {
    World() {
        Velmora::PlatformOptions options;
        options.dataPath = std::filesystem::temp_directory_path() / "coffee-shop-staff-bench";
        options.persistent = false;
        platform = std::make_unique<Velmora::Platform>(std::move(options));
        scene = std::make_unique<Velmora::Scene>(platform.get(), "Bench", 11);
    }
    std::unique_ptr<Velmora::Platform> platform;
    std::unique_ptr<Velmora::Scene> scene;
};

// One more machine per ten staff, west of the tables, like the shop's own.
void AddMachines(Velmora::Scene& scene, int count, float depth) {
    auto build = scene.DeferAwake();
    for (int k = 0; k < count; ++k) {
        Velmora::GameObject& go = scene.CreateObject("Machine");
        // Spreads the machines evenly along z, the last one a step short of the full depth. For 50
        // staff, 5 machines over a depth of 90 stand at z = 0, 18, 36, 54 and 72.
        go.transform().SetPosition({-26.0f, 0.0f, depth * float(k) / float(std::max(count, 1))});
        auto& box = go.AddComponent<Velmora::BoxCollider>();
        box.SetSize({2.0f, 2.0f, 2.0f});
        box.SetIsTrigger(true);
        auto& m = go.AddComponent<CoffeeDispenserMachine>();
        m.productPrefab = [](Velmora::Scene& s) -> Velmora::GameObject& {
            Velmora::GameObject& cup = s.CreateObject("Cup");
            cup.AddComponent<BaseProduct>().height = 0.2f;
            return cup;
        };
        m.productionRate = 4.0f;
        m.productWaitPoint = &scene.CreateObject("Wait", &go.transform()).transform();
        Velmora::Transform& slots = scene.CreateObject("Slots", &go.transform()).transform();
        for (int s = 0; s < 4; ++s)
            scene.CreateObject("Slot", &slots).transform().SetLocalPosition({0.3f * float(s), 1.0f, 0.0f});
        m.productPositionsHolder = &slots;
    }
}

// Every seat of every table taken: the guests walk up to their seat and sit down by themselves.
void SeatEveryone(Velmora::Scene& scene, const ShopScene::Fixture& shop) {
    for (Table* table : shop.tables)
        for (const auto& ref : table->seats) {
            // Each seat reference must be live and the prefab must carry a Customer, since neither
            // pointer is checked before use.
            Seat* seat = ref.Get();
            Velmora::GameObject& go =
                scene.Instantiate(shop.spawner->customerPrefab, seat->transform().position(),
                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            Customer* customer = go.GetComponent<Customer>();
            customer->currentTable = table;
            customer->currentSeat = seat;
            // Links the seat to its guest once the guest knows its table and seat, so both sides
            // agree before the scene's next frame.
            seat->SetOccupied(*customer);
        }
}

// `staff` hired workers and 10 × staff seated guests at staff tables of ten seats, after 20 s of play.
void BM_StaffAndCustomersFrame(benchmark::State& state) {
    const int staff = static_cast<int>(state.range(0));
    World world;
    ShopScene::Options o;
    o.tables = staff;
    o.openTables = staff;
    o.seatsPerTable = 10;
    // Far longer than the run, so guests who sit down are not due to leave.
    o.minSitTime = o.maxSitTime = 1.0e6f;
    StaffKit::Options s;
    s.staffCount.values = {static_cast<float>(staff), 0.0f, 0.0f};
    s.spawnPoints.clear();
    for (int k = 0; k < 20; ++k)
        s.spawnPoints.push_back({-22.0f, 0.0f, 2.0f * float(k)});
    ShopScene::Fixture shop = ShopScene::Build(*world.scene, o, StaffKit::MakeData(s));
    StaffKit::Offices offices = StaffKit::Find(*world.scene);
    // The integer division rounds the staff count up to whole groups of five: 50 gives 54 / 5 =
    // 10, a depth of 90.
    AddMachines(*world.scene, staff / 10, 9.0f * float((staff + 4) / 5));
    SeatEveryone(*world.scene, shop);
    world.scene->System<Velmora::PhysicsWorld>().SyncTransforms();
    shop.managers.gameplay->StartGame();
    for (int i = 0; i < 30 * 20; ++i)
        world.scene->Frame(1.0f / 30.0f);

    for (auto _ : state)
        world.scene->Frame(1.0f / 60.0f);
    int seated = 0, serving = 0;
    for (Customer* c : world.scene->FindObjectsOfType<Customer>())
        seated += c->isSitting ? 1 : 0;
    // A worker reference may be empty, so it is tested before its table is read.
    for (const auto& ref : offices.staff->workers)
        serving += ref && ref->currentTable ? 1 : 0;
    state.counters["staff"] = static_cast<double>(offices.staff->staffCount);
    state.counters["seated"] = seated;
    state.counters["serving"] = serving;
    state.counters["bills"] = static_cast<double>(shop.BillsAdded());
    state.counters["objects"] = static_cast<double>(world.scene->allObjects().size());
}
BENCHMARK(BM_StaffAndCustomersFrame)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
