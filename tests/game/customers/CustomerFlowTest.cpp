/*
 * Steps a small shop frame by frame and checks how guests queue, claim seats, consume cups, leave
 * and get replaced. Most tests build the shop through the fixture, then create guests outside the
 * spawner and set their seat, table or queue state by hand, so one stage can be checked without
 * playing the ones before it. The spawning tests instead call StartGame and let the shop's own
 * timers run. Cases looped inside one test start with NewScene, so each gets a shop of its own.
 * The last test needs only a label and an angry bubble in a bare scene.
 */
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Text.h"
#include "framework/AI/AIMovement.h"
#include "framework/AI/Path.h"
#include "framework/Managers/GameplayManager.h"
#include "game/bubbles/CustomerAngryUI.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerQueue.h"
#include "game/customers/CustomersManager.h"
#include "game/customers/Seat.h"
#include "game/customers/Table.h"
#include "game/money/MoneyZone.h"
#include "game/products/BaseProduct.h"
#include "game/shop/Shop.h"
#include "game/stations/ProductDropArea.h"
#include "kit/ShopScene.h"
#include "support/SceneFixture.h"

#include <glm/geometric.hpp>
#include <optional>

namespace {

using Velmora::Testing::EventWatcher;

// Queue, seats, guests and spawning in a small shop. `open` tables are listed from the start.
class CustomerFlowTest : public Velmora::Testing::SceneFixture {
protected:
    // Both ends of the sitting time are 3 s, so the length of a stay is fixed and tests can count
    // cups against it.
    void Build(int tables, int open, int seats = 2, int spots = 3) {
        ShopScene::Options options;
        options.tables = tables;
        options.openTables = open;
        options.seatsPerTable = seats;
        options.lineSpots = spots;
        options.minSitTime = 3.0f;
        options.maxSitTime = 3.0f;
        shop = ShopScene::Build(scene(), options);
        guestPrefab = shop.spawner->customerPrefab;
        Frames(1);
    }
    // A guest made from the shop's template, not yet in line.
    Customer& Guest(glm::vec3 at) {
        // The spawner itself may have been taken out of the scene by the test.
        Velmora::GameObject& go = scene().Instantiate(guestPrefab, at, glm::quat(1, 0, 0, 0));
        Customer& c = *go.GetComponent<Customer>();
        // These guests bypass the spawner, so they get their queue here, before any EnterQueue
        // call, and are not in the spawner's customers list unless a test adds them.
        c.customerQueue = shop.queue;
        return c;
    }
    // Waypoints count from the back of the line: with three spots, 2 is the front and 0 the last
    // place.
    glm::vec3 Spot(int waypoint) const {
        return shop.queue->customerLine->transform().GetChild(waypoint)->position();
    }
    BaseProduct& Cup(int table) {
        Velmora::GameObject& go = scene().CreateObject("Cup");
        auto& cup = go.AddComponent<BaseProduct>();
        cup.height = 0.2f;
        shop.tables[table]->productDropArea->AddProduct(cup);
        return cup;
    }
    // A frame is run before each check, so even a condition that already holds costs one frame.
    // Time is counted in steps of 1/60 s, so 5 seconds allow about 300 tries; on timeout the
    // result is false and the caller must assert it.
    template <class P> bool RunUntil(P done, float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }

    ShopScene::Fixture shop;
    Velmora::Prefab guestPrefab;
};

TEST_F(CustomerFlowTest, LineGivesSpotsBackToFrontAndRefusesWhenFull) {
    // With no open table nobody can move on to a seat, so the line changes only through the calls
    // below.
    Build(1, 0, 2, 3);
    scene().Destroy(*shop.spawner); // no replacements in this test
    Frames(1);
    Customer& a = Guest(shop.spawnPosition);
    Customer& b = Guest(shop.spawnPosition);
    Customer& c = Guest(shop.spawnPosition);
    Customer& d = Guest(shop.spawnPosition);
    glm::vec3 spot{1.0f};
    const std::pair<Customer*, int> entries[] = {{&a, 2}, {&b, 1}, {&c, 0}};
    for (auto [customer, waypoint] : entries) {
        ASSERT_TRUE(shop.queue->TryEnterQueue(*customer, spot));
        EXPECT_EQ(spot, Spot(waypoint));
    }
    EXPECT_FALSE(shop.queue->TryEnterQueue(d, spot));
    // A refused call still writes its output: the spot held the third guest's place and is now
    // reset to the origin, so callers must go by the return value.
    EXPECT_EQ(spot, glm::vec3(0.0f));
    EXPECT_FALSE(shop.queue->TryEnterQueue(a, spot)) << "already in line";
    EXPECT_EQ(shop.queue->customerQueue.size(), 3u);

    EventWatcher<> left(shop.queue->onLeftQueue);
    shop.queue->LeaveQueue(a);
    EXPECT_TRUE(shop.queue->IsFirst(b));
    // Leaving shifts the rest by one: b goes from waypoint 1 to 2 and c from 0 to 1, each by a new
    // walking destination.
    EXPECT_EQ(*b.aiMovement->currentDestination, Spot(2));
    EXPECT_EQ(*c.aiMovement->currentDestination, Spot(1));
    EXPECT_EQ(left.count(), 1u);
    shop.queue->LeaveQueue(a); // not in line: still announced, everyone re-sent
    EXPECT_EQ(left.count(), 2u);
    EXPECT_EQ(shop.queue->customerQueue.size(), 2u);
}

TEST_F(CustomerFlowTest, DestroyedCustomerInLineIsDroppedAndTheLineMovesUp) {
    Build(1, 0, 2, 3);
    scene().Destroy(*shop.spawner);
    Frames(1);
    Customer& a = Guest(shop.spawnPosition);
    Customer& b = Guest(shop.spawnPosition);
    a.EnterQueue();
    b.EnterQueue();
    EventWatcher<> left(shop.queue->onLeftQueue);
    // Nothing calls LeaveQueue here; the queue has to notice the dead entry itself, and announces
    // it once.
    scene().Destroy(a.gameObject());
    Frames(2);
    EXPECT_EQ(shop.queue->GetFirstCustomer(), &b) << "a dead first entry never blocks the line";
    EXPECT_EQ(shop.queue->customerQueue.size(), 1u);
    EXPECT_EQ(left.count(), 1u);
    EXPECT_EQ(*b.currentQueuePosition, Spot(2)) << "sent up to the front spot";
}

TEST_F(CustomerFlowTest, ShopTablesAreChosenAndSeatsFound) {
    Build(3, 3, 2, 3);
    Shop& registry = *shop.shop;
    Table& a = *shop.tables[0];
    Table& b = *shop.tables[1];
    Table& c = *shop.tables[2];
    // A: no customers, 3 products; B: a customer, 10 products; C: a customer, none.
    for (int i = 0; i < 3; ++i)
        Cup(0);
    for (int i = 0; i < 10; ++i)
        Cup(1);
    Customer& guestB = Guest(shop.spawnPosition);
    Customer& guestC = Guest(shop.spawnPosition);
    // Claiming a seat is enough for a table to count as having customers; the guests are still
    // standing at the spawn position.
    b.seats[0]->SetOccupied(guestB);
    c.seats[0]->SetOccupied(guestC);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(PickTableToServe(registry), &c);
    // C won before because it has a customer and no cups, while B is passed over with ten. With C
    // being served, A is picked despite having no customers, since B is still full.
    c.SetBeingServed(true);
    EXPECT_EQ(PickTableToServe(registry), &a) << "with no table with customers left, one without";
    // Nine cups bring B back under the limit, and its customer then puts it ahead of A, which has
    // only 3 cups but nobody seated.
    b.productDropArea->RemoveProduct(*b.productDropArea->GetTopProduct());
    EXPECT_EQ(PickTableToServe(registry), &b) << "9 products may still be chosen";
    a.SetBeingServed(true);
    b.SetBeingServed(true);
    EXPECT_EQ(PickTableToServe(registry), nullptr);

    // Seats fill table by table; a seat whose customer was destroyed is free again.
    a.seats[0]->SetOccupied(guestB);
    // Claiming a second seat does not release the first: guestB still holds b.seats[0], so with A
    // full the first free seat is b.seats[1].
    a.seats[1]->SetOccupied(guestC);
    Table* table = nullptr;
    Seat* seat = nullptr;
    ASSERT_TRUE(FindEmptySeat(registry, table, seat));
    EXPECT_EQ(table, &b);
    EXPECT_EQ(seat, b.seats[1].Get());
    // guestC also held c.seats[0], so its death frees seats at two tables; the search returns A
    // because it comes first in the registry.
    scene().Destroy(guestC.gameObject());
    Frames(1);
    EXPECT_FALSE(a.seats[1]->IsOccupied());
    ASSERT_TRUE(FindEmptySeat(registry, table, seat));
    EXPECT_EQ(table, &a);

    EventWatcher<> added(registry.onTableAdded);
    // The registry does not filter duplicates: adding a listed table again raises the count from 3
    // to 4 and announces it once more.
    registry.AddTable(a);
    EXPECT_EQ(registry.GetTablesCount(), 4);
    EXPECT_EQ(added.count(), 1u);
}

TEST_F(CustomerFlowTest, UseProductTakesTheTopCupAtOnceAndPutsFiveBills) {
    Build(1, 1);
    for (int i = 0; i < 3; ++i)
        Cup(0);
    // The reference is taken before UseProduct, because afterwards the top of the counter is a
    // different cup. It turns false once the cup is destroyed.
    const Velmora::Ref<BaseProduct> top = shop.tables[0]->productDropArea->GetTopProduct();
    shop.tables[0]->UseProduct();
    EXPECT_EQ(shop.tables[0]->GetProductsCount(), 2);
    EXPECT_EQ(shop.piles[0]->GetMoneyAmount(), 5);
    Seconds(1.1f);
    EXPECT_FALSE(top) << "the cup is destroyed when its punch and shrink end";
}

TEST_F(CustomerFlowTest, SittingDistanceConsumingAngerAndLeaving) {
    struct Case {
        float offset;
        bool sits;
    };
    // The two offsets pin the limit as strict: a guest 0.49 from its seat sits, one at exactly 0.5
    // does not.
    for (const Case& k : {Case{0.49f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(k.offset);
        NewScene();
        Build(1, 1);
        Seat& seat = *shop.tables[0]->seats[0];
        Customer& guest = Guest(seat.transform().position() + glm::vec3(k.offset, 0.0f, 0.0f));
        guest.aiMovement->SetEnabled(false); // stands where it was put
        seat.SetOccupied(guest);
        guest.currentSeat = &seat;
        guest.currentTable = shop.tables[0];
        Frames(2);
        EXPECT_EQ(guest.isSitting, k.sits);
        if (!k.sits) continue;

        // Counter empty: the bubble shows; a cup arrives: it hides in the next frame and gets consumed.
        Frames(1);
        EXPECT_TRUE(guest.angryUI->gameObject().activeSelf());
        Cup(0);
        Cup(0);
        Frames(1);
        EXPECT_FALSE(guest.angryUI->gameObject().activeSelf());
        // Two cups lie on the counter, but 1.1 s is time for only one, hence five bills and not
        // ten.
        Seconds(1.1f);
        EXPECT_EQ(shop.piles[0]->GetMoneyAmount(), 5) << "one cup per second of products on the counter";
        // Sitting time (3 s) runs out with a cup left: it leaves anyway.
        for (int i = 0; i < 3; ++i)
            Cup(0);
        // One cup was left, so there are now four. Under 2 s of sitting time remain at one cup per
        // second, so the guest cannot finish them before it leaves.
        int left = 0;
        Velmora::ScopedConnection leaving = shop.shop->onCustomerLeft.Connect([&](Customer&) { ++left; });
        ASSERT_TRUE(RunUntil([&] { return guest.IsLeaving(); }, 3.0f));
        EXPECT_EQ(left, 1);
        EXPECT_GT(shop.tables[0]->GetProductsCount(), 0);
        EXPECT_FALSE(seat.IsOccupied());
        EXPECT_FALSE(guest.angryUI->gameObject().activeSelf());
        // The test switched walking off above; leaving has to switch it on again, or the guest
        // could never reach the exit.
        EXPECT_TRUE(guest.aiMovement->enabled());
    }
}

TEST_F(CustomerFlowTest, GuestWhoseWalkEndedShortOfItsSeatWalksOnAndSits) {
    // A crowd round the seat ends the walk early: the arrival is announced two units away. The seat stays
    // claimed, so a guest that stood there would keep its table from ever consuming.
    Build(1, 1);
    Seat& seat = *shop.tables[0]->seats[0];
    // The offset puts the guest about 2.24 from the seat, well outside the 0.5 within which it
    // sits, so it can only sit after walking.
    Customer& guest = Guest(seat.transform().position() + glm::vec3(2.0f, 0.0f, -1.0f));
    seat.SetOccupied(guest);
    guest.currentSeat = &seat;
    guest.currentTable = shop.tables[0];
    ASSERT_FALSE(guest.aiMovement->currentDestination) << "no walk under way";
    EXPECT_TRUE(RunUntil([&] { return guest.isSitting; }, 5.0f));
}

TEST_F(CustomerFlowTest, ExitRemovesOnlyLeavingCustomers) {
    Build(1, 0);
    Customer& passer = Guest(shop.exitPosition + glm::vec3(-6, 0, 0));
    passer.aiMovement->MoveTo(shop.exitPosition + glm::vec3(6, 0, 0), 0.0f, 1.0f);
    Customer& leaver = Guest(shop.exitPosition + glm::vec3(-6, 0, 1));
    // This flag is what tells the two guests apart at the exit; both walk into it.
    leaver.isLeaving = true;
    leaver.aiMovement->MoveTo(shop.exitPosition, 0.0f, 1.0f);
    // Checked through a Ref because the plain reference dangles once the exit has destroyed the
    // guest.
    const Velmora::Ref<Customer> leaving(leaver);
    Seconds(4.0f);
    EXPECT_FALSE(leaving);
    EXPECT_GT(passer.transform().position().x, shop.exitPosition.x + 2.0f) << "walked through unharmed";
}

TEST_F(CustomerFlowTest, DestroyedCustomersLeaveNoSubscriptionsBehind) {
    Build(1, 1);
    // Other objects may subscribe as well, so the counts are compared with those taken before the
    // guest existed, not with zero.
    const std::size_t tableSubs = shop.shop->onTableAdded.subscriberCount();
    const std::size_t leftSubs = shop.shop->onCustomerLeft.subscriberCount();
    Customer& guest = Guest(shop.spawnPosition);
    EXPECT_EQ(shop.shop->onTableAdded.subscriberCount(), tableSubs + 1);
    scene().Destroy(guest.gameObject());
    Frames(1);
    EXPECT_EQ(shop.shop->onTableAdded.subscriberCount(), tableSubs);
    EXPECT_EQ(shop.shop->onCustomerLeft.subscriberCount(), leftSubs);
    shop.shop->AddTable(*shop.tables[0]); // raising after its death touches nothing of it
}

TEST_F(CustomerFlowTest, SpawningFillsTheLineThenReplacesEachDeparture) {
    struct Case {
        int openTables;
        std::size_t created;
        int seated;
    };
    // Four spots: four guests at 1..4 s whatever the tables; with one table of two seats, two walk on to a
    // seat and each is replaced at once: six in all, the line full again.
    for (const Case& k : {Case{0, 4, 0}, Case{1, 6, 2}}) {
        SCOPED_TRACE(k.openTables);
        NewScene();
        ShopScene::Options options;
        options.tables = 1;
        options.openTables = k.openTables;
        options.lineSpots = 4;
        // A stay far longer than the roughly 25 s simulated keeps seated guests from leaving, so
        // replacements come only from guests moving from the line to a seat.
        options.minSitTime = 100.0f;
        options.maxSitTime = 100.0f;
        shop = ShopScene::Build(scene(), options);
        guestPrefab = shop.spawner->customerPrefab;
        Seconds(0.5f);
        shop.managers.gameplay->StartGame();
        for (std::size_t second = 1; second <= 4; ++second) {
            Seconds(1.0f);
            EXPECT_GE(scene().FindObjectsOfType<Customer>().size() + 0, std::min<std::size_t>(second, 4));
        }
        Seconds(20.0f);
        // The list counts everyone created, not those in line: with one open table, 4 in line plus
        // 2 seated make 6.
        EXPECT_EQ(shop.spawner->customers.size(), k.created);
        EXPECT_EQ(shop.SeatedCustomers(), k.seated);
        EXPECT_EQ(shop.queue->customerQueue.size(), 4u);
    }
}

TEST_F(CustomerFlowTest, NewcomerToAFullLineIsDestroyedAndStaysNamed) {
    Build(1, 0, 2, 1);
    shop.managers.gameplay->StartGame();
    // The first guest comes after one second and takes the only spot; with no open table it stays
    // there, so the line is full for the next.
    Seconds(1.1f);
    ASSERT_EQ(shop.queue->customerQueue.size(), 1u);
    Customer& late = Guest(shop.spawnPosition);
    shop.spawner->customers.emplace_back(late);
    const Velmora::Ref<Customer> ref(late);
    late.EnterQueue();
    Frames(1);
    EXPECT_FALSE(ref) << "destroyed in the same frame";
    // The destroyed newcomer keeps its entry in the list, so the size stays 2 although one guest
    // is alive.
    EXPECT_EQ(shop.spawner->customers.size(), 2u);
}

// A shown bubble always has letters: from its first frame, between two curses, after a hide, and when a
// guest's counter empties and fills again every few frames.
TEST(AngryBubble, NeverShowsEmptyWhileShown) {
    Velmora::Scene scene;
    // Held in an optional so that the deferral can be ended by hand at the reset below, once the
    // bubble has been given its label.
    auto build = std::make_optional(scene.DeferAwake());
    Velmora::GameObject& bubble = scene.CreateObject("Bubble");
    auto& label = bubble.AddComponent<Velmora::Text>();
    auto& angry = bubble.AddComponent<CustomerAngryUI>();
    angry.text = &label;
    build.reset();
    std::size_t longest = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            scene.StepFrames(1, 1.0f / 60.0f);
            if (!bubble.activeSelf()) continue;
            // A fatal assertion returns only from this lambda, so after a failure the test body
            // goes on with its next step.
            ASSERT_FALSE(label.text.empty()) << "frame " << scene.time.frameCount;
            longest = std::max(longest, label.text.size());
        }
    };
    frames(60 * 3 + 7);
    EXPECT_EQ(longest, static_cast<std::size_t>(CustomerAngryUI::symbolCount)) << "the whole curse shows";
    angry.Hide();
    frames(10);
    bubble.SetActive(true);
    // Checked with no frame in between, so the letters must be there as soon as the bubble is
    // activated.
    EXPECT_FALSE(label.text.empty());
    for (int i = 0; i < 30; ++i) {
        // Hidden for one frame and shown for two: off at i = 0, 3, 6 and so on, which restarts the
        // bubble ten times in 30 frames.
        bubble.SetActive(i % 3 != 0);
        frames(1);
    }
}

} // namespace
