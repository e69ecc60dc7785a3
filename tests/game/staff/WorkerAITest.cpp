/*
 * Drives staff through their round of fetching cups from a machine and bringing a full stack to a
 * table, and checks which target each worker holds and whether its collider is on. Build makes the
 * shop and collects the workers, GiveCup fills a stack without a walk, and single frames then show
 * the moment a decision falls. A worker with room heads for a machine; a full one looks for a
 * table that nobody serves yet. A test also fails at its end if the log it captured holds an error
 * line.
 */
#include "game/staff/WorkerAI.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/AI/AIMovement.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "game/customers/Table.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductCollector.h"
#include "game/progression/StaffManager.h"
#include "game/shop/Shop.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/workers/WorkerPlayer.h"
#include "kit/ShopScene.h"
#include "kit/StaffKit.h"
#include "support/SceneFixture.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <map>

namespace {

using Velmora::GameObject;

class WorkerAITest : public Velmora::Testing::SceneFixture {
protected:
    void TearDown() override {
        for (const auto& line : log.lines)
            EXPECT_NE(line.level, Velmora::LogLevel::Error) << line.text;
    }

    // A shop whose player stands aside, out of every zone, with `hired` staff of capacity `capacity`.
    void Build(int tables, int openTables, int hired, float capacity) {
        ShopScene::Options shopOptions;
        shopOptions.tables = tables;
        shopOptions.openTables = openTables;
        StaffKit::Options o;
        // The first value of each list is the level the shop opens with, so `hired` and `capacity`
        // hold until a test raises them; the later values are the steps above it.
        o.staffCount.values = {static_cast<float>(hired), 4.0f, 5.0f};
        o.staffCapacity.values = {capacity, capacity + 1.0f, capacity + 2.0f};
        shop = ShopScene::Build(scene(), shopOptions, StaffKit::MakeData(o));
        offices = StaffKit::Find(scene());
        shop.PutPlayerAt({5.0f, 1.0f, 8.0f});
        // The workers are collected after this frame, and by then each may already have picked its
        // first target.
        Frames(1);
        workers = offices.Workers();
    }

    // Fills a worker's stack by hand, one cup per call (the first onto an empty stack needs no cooldown).
    void GiveCup(WorkerAI& worker) {
        GameObject& go = scene().CreateObject("Cup");
        go.AddComponent<BaseProduct>().height = 0.2f;
        // A failed ASSERT here ends only this helper; the calling test runs on, already marked as
        // failed.
        ASSERT_TRUE(worker.TryCollectProduct(*go.GetComponent<BaseProduct>()));
    }

    bool ColliderOn(const WorkerAI& worker) const { return worker.workerCollider->enabled(); }

    Velmora::Testing::LogCapture log;
    ShopScene::Fixture shop;
    StaffKit::Offices offices;
    std::vector<WorkerAI*> workers;
};

TEST_F(WorkerAITest, StaffServeATableWithCustomersOnTheirOwnWhileThePlayerStandsStill) {
    Build(1, 1, 2, 3.0f);
    ASSERT_EQ(workers.size(), 2u);
    shop.managers.gameplay->StartGame();
    const glm::vec3 playerAt = shop.player.object->transform().position();

    // The bills are counted once a second, so the loop may end above 40; the limit of 120 s keeps
    // a stalled shop from hanging the test.
    for (int second = 0; second < 120 && shop.BillsAdded() < 40; ++second)
        Seconds(1.0f);
    EXPECT_GE(shop.BillsAdded(), 40) << "seated guests consumed cups that only the staff brought";
    EXPECT_EQ(shop.BillsOnPiles(), shop.BillsAdded()) << "the money piles up: nobody collects it";
    EXPECT_EQ(shop.player.currency->GetCurrency(), 0);
    EXPECT_EQ(shop.worker->GetProductCollector()->GetCollectedCount(), 0);
    EXPECT_LT(glm::distance(shop.player.object->transform().position(), playerAt), 0.01f);
}

TEST_F(WorkerAITest, WithNoTablesTheWorkerStandsStillEvenWithAFullStack) {
    // The one table is built but not open, so it doesn't count, and a capacity of 1 makes a single
    // cup a full stack.
    Build(1, 0, 1, 1.0f);
    WorkerAI& worker = *workers[0];
    ASSERT_EQ(shop.shop->GetTablesCount(), 0);
    GiveCup(worker);
    ASSERT_TRUE(worker.IsMaxed());
    const glm::vec3 start = worker.transform().position();
    Seconds(2.0f);
    EXPECT_FALSE(worker.currentTable);
    EXPECT_FALSE(worker.currentCoffeeMachine);
    EXPECT_LT(glm::distance(worker.transform().position(), start), 0.01f);
}

TEST_F(WorkerAITest, FetchesFromAMachineThenTakesATableInTheFrameItsStackFills) {
    Build(1, 1, 1, 2.0f);
    WorkerAI& worker = *workers[0];
    EXPECT_EQ(worker.currentCoffeeMachine.Get(), shop.machine) << "a new worker heads for a machine at once";
    EXPECT_TRUE(ColliderOn(worker)) << "so the machine hands it cups on arrival";
    EXPECT_FALSE(worker.currentTable);

    shop.managers.gameplay->StartGame();
    bool sawMaxed = false;
    // One frame at a time, because the checks below hold for the very frame in which the second
    // cup fills the stack; a larger step would run past it.
    for (int frame = 0; frame < 60 * 30 && !sawMaxed; ++frame) {
        Frames(1);
        sawMaxed = worker.IsMaxed();
    }
    ASSERT_TRUE(sawMaxed);
    EXPECT_FALSE(worker.currentCoffeeMachine) << "forgotten in the frame the stack filled";
    EXPECT_EQ(worker.currentTable.Get(), shop.tables[0]);
    EXPECT_TRUE(shop.tables[0]->IsBeingServed());
    EXPECT_TRUE(ColliderOn(worker)) << "unchanged in the frame the table is chosen";
    Frames(1);
    EXPECT_FALSE(ColliderOn(worker))
        << "off on the way from the next frame, so no other counter takes the cups";
}

TEST_F(WorkerAITest, ColliderIsOnWithinTheServingThresholdOfItsTableOnly) {
    Build(1, 1, 1, 1.0f);
    WorkerAI& worker = *workers[0];
    GiveCup(worker);
    Frames(1);
    ASSERT_EQ(worker.currentTable.Get(), shop.tables[0]);
    // With the agent on, its walk to the table could move the worker away from the distances set
    // below.
    worker.aiMovement->ToggleNavMeshAgent(false); // placed by hand from here on
    const glm::vec3 table = shop.tables[0]->transform().position();
    const struct {
        // The limit itself counts as near: 1.0 is on and 1.01 is off. The cases alternate, so the
        // collider has to switch both ways and can't pass by keeping its last state.
        float distance;
        bool on;
    } cases[] = {{1.0f, true}, {1.01f, false}, {0.2f, true}, {5.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        worker.transform().SetPosition(table + glm::vec3(c.distance, 0.0f, 0.0f));
        Frames(1);
        EXPECT_EQ(ColliderOn(worker), c.on);
        EXPECT_EQ(worker.currentTable.Get(), shop.tables[0]);
    }
}

TEST_F(WorkerAITest, TwoFullWorkersNeverGetTheSameTable) {
    Build(2, 2, 3, 1.0f);
    for (WorkerAI* w : workers)
        GiveCup(*w);
    Frames(1);
    // Both have to hold a table before they are compared, and the test expects the first two
    // workers in the list to be the ones that get them.
    ASSERT_TRUE(workers[0]->currentTable && workers[1]->currentTable);
    EXPECT_NE(workers[0]->currentTable.Get(), workers[1]->currentTable.Get());
    EXPECT_FALSE(workers[2]->currentTable) << "every table is taken: the third waits, asking every frame";
    Seconds(5.0f); // it ends the walk it was on when its stack filled, then stays
    const glm::vec3 waiting = workers[2]->transform().position();
    Seconds(2.0f);
    EXPECT_FALSE(workers[2]->currentTable);
    EXPECT_LT(glm::distance(workers[2]->transform().position(), waiting), 0.05f);
}

TEST_F(WorkerAITest, RaisingTheCapacityWhileServingReleasesTheTableInTheNextFrame) {
    Build(1, 1, 1, 1.0f);
    WorkerAI& worker = *workers[0];
    GiveCup(worker);
    Frames(1);
    ASSERT_TRUE(shop.tables[0]->IsBeingServed());
    // One cup filled a capacity of 1 but is only a quarter of 4, so the worker has room again and
    // must go back to fetching. If it kept the table, no other worker could serve it.
    offices.staff->SetCapacity(4.0f);
    Frames(1);
    EXPECT_FALSE(shop.tables[0]->IsBeingServed());
    EXPECT_FALSE(worker.currentTable);
    EXPECT_EQ(worker.currentCoffeeMachine.Get(), shop.machine);
    EXPECT_TRUE(ColliderOn(worker));
}

TEST_F(WorkerAITest, WithoutAnActiveMachineTheWorkerWaitsAndTakesOneOnceItIsBack) {
    Build(1, 1, 1, 2.0f);
    WorkerAI& worker = *workers[0];
    // Build has already given the worker this machine, so it is forgotten by hand; otherwise the
    // frames below would show only a target kept, not one newly sought.
    worker.currentCoffeeMachine = nullptr;
    shop.machine->gameObject().SetActive(false);
    Seconds(1.0f);
    EXPECT_FALSE(worker.currentCoffeeMachine);
    EXPECT_EQ(worker.GetRandomCoffeeMachine(), nullptr);
    shop.machine->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(worker.currentCoffeeMachine.Get(), shop.machine);
}

TEST_F(WorkerAITest, ARandomMachineIsAnyActiveOneAndNeverAnInactiveOne) {
    Build(1, 1, 1, 2.0f);
    std::vector<CoffeeDispenserMachine*> extra;
    for (int k = 0; k < 3; ++k) {
        GameObject& go = scene().CreateObject("Machine" + std::to_string(k));
        go.transform().SetPosition({-25.0f, 0.0f, -4.0f + 3.0f * float(k)});
        go.AddComponent<Velmora::BoxCollider>().SetIsTrigger(true);
        extra.push_back(&go.AddComponent<CoffeeDispenserMachine>());
    }
    // Three active machines remain: the shop's own and the first two extras.
    extra[2]->gameObject().SetActive(false);
    std::map<CoffeeDispenserMachine*, int> picks;
    // A null pick would become a key of its own and raise the size above 3. Chance alone moves a
    // count by about 12 around 200, so 120 is far out of its reach.
    for (int k = 0; k < 600; ++k)
        ++picks[workers[0]->GetRandomCoffeeMachine()];
    EXPECT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks.count(extra[2]), 0u);
    for (const auto& [machine, n] : picks)
        EXPECT_GT(n, 120) << "about 200 each";
}

// Staff fetching from one machine each wait at a spot of their own: drawn at random over the zone, two would
// often stand within arm's reach (the crowd only keeps their bodies apart).
TEST_F(WorkerAITest, StaffAtOneMachineWaitAtSpotsOfTheirOwn) {
    Build(1, 1, 3, 2.0f);
    for (int round = 0; round < 20; ++round) {
        for (WorkerAI* w : workers)
            w->currentCoffeeMachine = nullptr;
        Frames(1); // each takes the machine again, one after another
        for (std::size_t i = 0; i < workers.size(); ++i) {
            ASSERT_EQ(workers[i]->currentCoffeeMachine.Get(), shop.machine);
            for (std::size_t j = i + 1; j < workers.size(); ++j) {
                const glm::vec3 a = workers[i]->aiMovement->GetDestination();
                const glm::vec3 b = workers[j]->aiMovement->GetDestination();
                // Measured on the floor plane, x and z only, with each pair compared once: 3
                // workers give 3 distances a round.
                EXPECT_GE(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)),
                          WorkerAI::kSpotSpacing - 0.01f)
                    << "round " << round << ", staff " << i << " and " << j;
            }
        }
    }
}

} // namespace
