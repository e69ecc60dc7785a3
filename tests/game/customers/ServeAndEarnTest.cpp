#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerQueue.h"
#include "game/customers/CustomersManager.h"
#include "game/customers/Seat.h"
#include "game/customers/Table.h"
#include "game/money/MoneyZone.h"
#include "game/products/ProductCollector.h"
#include "game/progression/EntityUnlocker.h"
#include "game/shop/Shop.h"
#include "game/stations/ProductDropArea.h"
#include "game/workers/WorkerPlayer.h"
#include "kit/ShopScene.h"
#include "support/SceneFixture.h"

namespace {

class ServeAndEarnTest : public Velmora::Testing::SceneFixture {
protected:
    template <class P> bool RunUntil(P done, float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }
    int Carried() const { return shop.worker->GetComponent<ProductCollector>()->GetCollectedCount(); }
    int Balance() const { return shop.player.currency->GetCurrency(); }

    ShopScene::Fixture shop;
};

// The road of one cup, end to end, with the player's own first touch and the shop's own timers.
TEST_F(ServeAndEarnTest, CustomersArriveSitConsumePayAndTheShopGrows) {
    ShopScene::Options options;
    options.tables = 2;
    options.openTables = 1;
    options.seatsPerTable = 2;
    options.lineSpots = 3;
    options.price = 3;
    options.unlockPrice = 60;
    options.minSitTime = 8.0f;
    options.maxSitTime = 10.0f;
    shop = ShopScene::Build(scene(), options);
    Velmora::Testing::EventWatcher<> tableAdded(shop.shop->onTableAdded);

    Seconds(2.0f);
    EXPECT_EQ(tableAdded.count(), 1u);
    EXPECT_TRUE(shop.spawner->customers.empty()) << "nobody comes before the game starts";
    EXPECT_EQ(shop.shop->GetTablesCount(), 1) << "the free spot opened the first table at start";
    EXPECT_FALSE(shop.tables[1]->gameObject().activeSelf());

    ShopTestKit::Hold(scene(), {0.0f, 0.0f}); // the first touch starts the game
    ShopTestKit::Lift(scene());
    ASSERT_TRUE(shop.managers.gameplay->IsGameRunning());

    // Guests arrive one per second and queue; the first two walk on to the open table's seats.
    Seconds(3.1f);
    EXPECT_GE(shop.spawner->customers.size(), 3u);
    ASSERT_TRUE(RunUntil([&] { return shop.SeatedCustomers() == 2; }, 20.0f));
    ASSERT_TRUE(RunUntil(
        [&] {
            int sitting = 0;
            for (Customer* c : scene().FindObjectsOfType<Customer>())
                sitting += c->isSitting ? 1 : 0;
            return sitting == 2;
        },
        20.0f))
        << "both reach their chairs and sit";
    EXPECT_EQ(shop.queue->customerQueue.size(), 3u) << "each guest leaving the line was replaced";
    EXPECT_EQ(shop.spawner->customers.size(), 5u);

    // The player fills up at the machine, then drops cups on the table's counter.
    ASSERT_TRUE(RunUntil([&] { return Carried() >= 6; }, 10.0f));
    shop.PutPlayerAt(shop.CounterOf(0));
    ProductDropArea& counter = *shop.tables[0]->productDropArea;
    ASSERT_TRUE(RunUntil([&] { return counter.GetCount() > 0; }, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return shop.BillsAdded() >= 10; }, 10.0f)) << "seated guests consume the cups";
    EXPECT_EQ(shop.BillsAdded() % 5, 0) << "five bills per cup";
    EXPECT_EQ(Balance(), 0) << "bills lie on the pile until collected";

    // Collect the pile at the price of the moment.
    shop.PutPlayerAt(shop.PileOf(0));
    ASSERT_TRUE(RunUntil([&] { return shop.BillsCollected() > 0; }, 1.0f));
    EXPECT_EQ(Balance(), 3 * shop.BillsCollected());
    EXPECT_EQ(shop.piles[0]->GetMoneyAmount(), 0);

    // Earn until the second table can be paid for.
    while (Balance() < options.unlockPrice) {
        shop.PutPlayerAt(shop.machinePosition + glm::vec3(0, 1, 0));
        ASSERT_TRUE(RunUntil([&] { return Carried() >= 6; }, 10.0f));
        shop.PutPlayerAt(shop.CounterOf(0));
        ASSERT_TRUE(RunUntil([&] { return Carried() == 0; }, 5.0f));
        shop.PutPlayerAt(shop.PileOf(0));
        Seconds(3.0f);
    }

    // Pay it off standing still on its spot: the table opens and the first in line takes a seat there.
    const int before = Balance();
    shop.PutPlayerAt(shop.SpotOf(1));
    ASSERT_TRUE(RunUntil([&] { return shop.spots[1]->IsPaid(); }, 1.0f));
    EXPECT_EQ(Balance(), before - options.unlockPrice);
    EXPECT_EQ(shop.shop->GetTablesCount(), 2);
    EXPECT_EQ(tableAdded.count(), 2u);
    EXPECT_TRUE(shop.tables[1]->gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return shop.tables[1]->HasCustomers(); }, 1.0f))
        << "the first customer in line claims a seat of the new table at once";
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Customer* c : scene().FindObjectsOfType<Customer>())
                if (c->isSitting && c->currentTable == shop.tables[1]) return true;
            return false;
        },
        20.0f));

    // Guests leave after their sitting time and walk out, where the exit removes them; replacements come.
    std::vector<Velmora::Ref<Customer>> leavers;
    Velmora::ScopedConnection leaving =
        shop.shop->onCustomerLeft.Connect([&](Customer& c) { leavers.emplace_back(c); });
    shop.PutPlayerAt(shop.machinePosition + glm::vec3(0, 1, 0));
    ASSERT_TRUE(RunUntil([&] { return leavers.size() >= 3; }, 40.0f));
    const std::vector<Velmora::Ref<Customer>> firstLeavers(leavers.begin(), leavers.begin() + 3);
    for (const auto& c : firstLeavers)
        EXPECT_TRUE(c && c->IsLeaving());
    Seconds(20.0f);
    for (const auto& c : firstLeavers)
        EXPECT_FALSE(c) << "a leaver reaches the exit and is removed";
    EXPECT_EQ(shop.queue->customerQueue.size(), 3u) << "the line is topped up again";
    EXPECT_EQ(shop.SeatedCustomers(), 4) << "freed seats of both tables are taken by the next in line";

    // Money is conserved: what the piles received is what was collected plus what still lies on them.
    EXPECT_EQ(shop.BillsAdded(), shop.BillsCollected() + shop.BillsOnPiles());
    EXPECT_EQ(Balance(), shop.MoneyCollected() - options.unlockPrice);
}

} // namespace
