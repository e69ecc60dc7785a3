/*
 * Checks the two upgrade offices together with the shop they act on: buying levels, applying them
 * to staff, player and price, locking them, and bringing them back from a save. A test first sets
 * the options, then calls Build, which makes the scene and runs the frame in which the offices
 * initialise. Purchases go through the panels' methods or their card buttons, and results are read
 * from the workers, the player, the shop and the card texts. For a restart, the save is written by
 * an application pause, and Restart and Build follow with the same options.
 */
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AI/AIMovement.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Saving/StateAccess.h"
#include "game/player/PlayerMovement.h"
#include "game/products/ProductCollector.h"
#include "game/progression/EntityUnlocker.h"
#include "game/progression/OfficeHR.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgrade.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/progression/StaffManager.h"
#include "game/progression/UpgradeCardUI.h"
#include "game/shop/Shop.h"
#include "game/staff/WorkerAI.h"
#include "game/workers/WorkerPlayer.h"
#include "kit/ShopScene.h"
#include "kit/StaffKit.h"
#include "support/SceneFixture.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace {

namespace Sv = Velmora::Saving;
using Velmora::Serialization::Record;

class OfficesTest : public Velmora::Testing::SceneFixture {
protected:
    void TearDown() override {
        for (const auto& line : log.lines)
            EXPECT_NE(line.level, Velmora::LogLevel::Error) << line.text;
    }

    // The shop, the offices and one frame (the offices initialise in it); the player stands aside.
    void Build(int balance = 0) {
        // Reads both sets of options now, so changes made to them after Build have no effect on
        // this scene.
        shop = ShopScene::Build(scene(), shopOptions, StaffKit::MakeData(options));
        offices = StaffKit::Find(scene());
        // Has to be set before the frame below, in which things start up.
        shop.player.currency->initialCurrency = balance;
        shop.PutPlayerAt(kAside);
        Frames(1);
    }

    int Balance() const { return shop.player.currency->GetCurrency(); }
    // Checks that the workers found in the scene and the manager's own count agree, then the
    // tuning of each worker. The assertion on the size leaves just this helper, not the calling
    // test.
    void ExpectStaff(std::size_t count, float speed, int capacity) {
        const std::vector<WorkerAI*> workers = offices.Workers();
        ASSERT_EQ(workers.size(), count);
        EXPECT_EQ(offices.staff->staffCount, static_cast<std::int32_t>(count));
        for (const WorkerAI* w : workers) {
            EXPECT_FLOAT_EQ(w->aiMovement->movementSpeed, speed);
            EXPECT_EQ(w->GetProductCollector()->GetCarryingCapacity(), capacity);
        }
    }
    // Finds the spawn point by comparing parents, so it gives the point a worker belongs to even
    // when the worker stands beside it. The result is -1 for a worker under none of them.
    int SpawnPointOf(const WorkerAI& worker) const {
        for (std::size_t k = 0; k < offices.spawnPoints.size(); ++k)
            if (worker.transform().parent() == offices.spawnPoints[k]) return static_cast<int>(k);
        return -1;
    }
    float PlayerSpeed() const { return shop.player.object->GetComponent<PlayerMovement>()->movementSpeed; }
    int PlayerCapacity() const { return shop.worker->GetProductCollector()->GetCarryingCapacity(); }
    // Returns the live text of the card, which changes when the card is refreshed; copy it to keep
    // an older value.
    const std::string& PriceText(const Upgrade& track) const { return track.upgradeCardUI->priceText->text; }

    // A place outside both offices, so no panel opens until a test moves the player.
    static constexpr glm::vec3 kAside{5.0f, 1.0f, 8.0f};
    Velmora::Testing::LogCapture log;
    ShopScene::Options shopOptions;
    StaffKit::Options options;
    // Filled by Build and filled again after a restart. Pointers taken from it or from the offices
    // before Restart must not be used afterwards.
    ShopScene::Fixture shop;
    StaffKit::Offices offices;
};

TEST_F(OfficesTest, AFreshGameAppliesTheFirstValueOfEveryTrack) {
    // The first value of a track is level 0, which applies without a purchase; the later ones are
    // what buying leads to.
    options.staffCount.values = {2.0f, 3.0f, 4.0f};
    options.shopPrice.values = {7.0f, 8.0f, 9.0f};
    shopOptions.price = 3;
    Build();
    ExpectStaff(2, 3.0f, 2);
    EXPECT_EQ(SpawnPointOf(*offices.Workers()[0]), 0);
    EXPECT_EQ(SpawnPointOf(*offices.Workers()[1]), 1);
    EXPECT_FLOAT_EQ(PlayerSpeed(), 5.0f);
    EXPECT_EQ(PlayerCapacity(), 4);
    EXPECT_EQ(shop.shop->GetPrice(), 7) << "the track's first value replaces the scene's price";
    // The card shows the cost of the next level, not of the one in force.
    EXPECT_EQ(PriceText(offices.hr->countUpgrade), "50");
    EXPECT_FALSE(offices.hr->gameObject().activeSelf()) << "panels wait for the player";
}

// Mend included: hires past the last spawn point belong to the last one, each on a spot of its own.
TEST_F(OfficesTest, BuyingStaffHiresTheDifferenceAtTheNextSpawnPointsWithTheCurrentTuning) {
    options.staffCount.values = {1.0f, 3.0f, 6.0f};
    Build(1000);
    // Tuning is bought before anybody is hired, so the new workers must pick up the current speed
    // of 4 and capacity of 3 and not the starting values.
    offices.hr->UpgradeSpeed();
    offices.hr->UpgradeCapacity();
    ExpectStaff(1, 4.0f, 3);
    // The track goes 1, 3, 6, so this purchase hires two people and the next one three.
    offices.hr->UpgradeCount();
    ExpectStaff(3, 4.0f, 3);
    offices.hr->UpgradeCount();
    ExpectStaff(6, 4.0f, 3);
    const std::vector<WorkerAI*> workers = offices.Workers();
    for (int k = 0; k < 6; ++k) {
        // There are three spawn points: workers 0, 1 and 2 get points 0, 1 and 2, while workers 3,
        // 4 and 5 share point 2.
        EXPECT_EQ(SpawnPointOf(*workers[k]), std::min(k, 2)) << k;
        // Compares each worker with those before it, so each pair is looked at once: 15 pairs for
        // six workers.
        for (int other = 0; other < k; ++other) {
            const glm::vec3 a = workers[k]->transform().position(),
                            b = workers[other]->transform().position();
            // Distance is taken on the floor plane, x and z, so a difference in height cannot hide
            // two workers standing in one spot.
            EXPECT_GE(glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)), WorkerAI::kSpotSpacing)
                << k << " and " << other << " start inside one another";
        }
    }
    // Speed and capacity cost 10 each, the two staff levels 50 and 100: 170 in total, which leaves
    // 830.
    EXPECT_EQ(Balance(), 1000 - 10 - 10 - 50 - 100);

    offices.staff->SetCount(2.0f);
    // NaN is neither above nor below the current count, and it must hire nobody.
    offices.staff->SetCount(std::nanf(""));
    EXPECT_EQ(offices.staff->staffCount, 6) << "nobody is dismissed";
    // Six are there and 6.5 are wanted; the missing half counts as one more person.
    offices.staff->SetCount(6.5f);
    EXPECT_EQ(offices.staff->staffCount, 7) << "a fractional shortfall rounds up";
    // A target far beyond what the 32-bit staff count can hold still ends at the cap.
    offices.staff->SetCount(1e30f);
    EXPECT_EQ(offices.staff->staffCount, StaffManager::kMaxStaff) << "hiring stops at the cap";
}

TEST_F(OfficesTest, UpgradesReachEveryWorkerAndThePlayerAlsoAfterARestartFromTheSave) {
    options.staffCount.values = {2.0f, 3.0f, 4.0f};
    options.playerCapacity.values = {4.0f, 6.9f, 8.0f};
    Build(1000);
    // Two purchases take the staff speed from 3 through 4 to 5, the last of its three levels.
    offices.hr->UpgradeSpeed();
    offices.hr->UpgradeSpeed();
    offices.hr->UpgradeCapacity();
    ExpectStaff(2, 5.0f, 3);
    offices.upgrades->UpgradeSpeed();
    offices.upgrades->UpgradeCapacity();
    offices.upgrades->UpgradePrice();
    EXPECT_FLOAT_EQ(PlayerSpeed(), 6.0f);
    EXPECT_EQ(PlayerCapacity(), 6) << "6.9 is cut toward zero";
    EXPECT_EQ(shop.shop->GetPrice(), 5);
    scene().BroadcastApplicationPause(true); // the app goes to the background: saved

    Restart();
    // Built with the same options and no starting balance, so the higher levels seen below come
    // from the save and not from purchases.
    Build();
    ExpectStaff(2, 5.0f, 3);
    EXPECT_EQ(offices.hr->currentSpeedUpgradeIndex(), 2);
    // Index 2 is the last level of the track, so the card has no further price to show.
    EXPECT_EQ(PriceText(offices.hr->speedUpgrade), "MAX");
    EXPECT_FLOAT_EQ(PlayerSpeed(), 6.0f);
    EXPECT_EQ(PlayerCapacity(), 6);
    EXPECT_EQ(shop.shop->GetPrice(), 5);

    shop.player.currency->AddCurrency(100);
    offices.hr->UpgradeCount();
    ExpectStaff(3, 5.0f, 3);
    // The two restored workers took points 0 and 1, so the next hire goes to point 2; a count that
    // started over would have put it at 0.
    EXPECT_EQ(SpawnPointOf(*offices.Workers()[2]), 2) << "hired after those re-hired at start";
}

// Buying and restoring apply a level through the same step: a fractional head count hires the same staff
// both ways.
TEST_F(OfficesTest, AFractionalHeadCountHiresTheSameStaffWhenBoughtAndAfterARestart) {
    options.staffCount.values = {1.0f, 2.5f, 3.0f};
    Build(1000);
    offices.hr->UpgradeCount();
    // A level value of 2.5 gives two people here, whereas SetCount(6.5) called directly rounds up
    // to seven. The point is that purchase and restore agree.
    ExpectStaff(2, 3.0f, 2);
    scene().BroadcastApplicationPause(true);

    Restart();
    Build();
    // The level is saved, not the number of people, so the head count is worked out again from the
    // track.
    EXPECT_EQ(offices.hr->currentCountUpgradeIndex(), 1);
    ExpectStaff(2, 3.0f, 2);
}

TEST_F(OfficesTest, APurchaseTheBalanceDoesNotCoverChangesNothing) {
    // One short of the 10 that the first staff speed and capacity levels cost.
    Build(9);
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and get the
        // offices as an argument.
        void (*buy)(const StaffKit::Offices&);
    } purchases[] = {
        {"staff speed", [](const StaffKit::Offices& o) { o.hr->UpgradeSpeed(); }},
        {"staff capacity", [](const StaffKit::Offices& o) { o.hr->UpgradeCapacity(); }},
        {"staff count", [](const StaffKit::Offices& o) { o.hr->UpgradeCount(); }},
        {"player speed", [](const StaffKit::Offices& o) { o.upgrades->UpgradeSpeed(); }},
        {"player capacity", [](const StaffKit::Offices& o) { o.upgrades->UpgradeCapacity(); }},
        {"price", [](const StaffKit::Offices& o) { o.upgrades->UpgradePrice(); }},
    };
    for (const auto& p : purchases) {
        SCOPED_TRACE(p.name);
        p.buy(offices);
        EXPECT_EQ(Balance(), 9);
        // A default-made record has all levels at 0, so equality means that no level moved.
        // Comparing captured states covers all three tracks at once.
        EXPECT_EQ(offices.hr->CaptureState(),
                  Velmora::Serialization::StateValue(OfficeHRUI::OfficeHRData{}.ToRecord()));
        EXPECT_EQ(offices.upgrades->CaptureState(),
                  Velmora::Serialization::StateValue(OfficeUpgradeUI::OfficeUpgradeData{}.ToRecord()));
        // Staff, player and shop are checked as well, since a purchase could be refused and still
        // have applied its value.
        ExpectStaff(1, 3.0f, 2);
        EXPECT_FLOAT_EQ(PlayerSpeed(), 5.0f);
        EXPECT_EQ(shop.shop->GetPrice(), 3);
    }
    // The panel has to be shown first, because its cards are refreshed when it opens.
    offices.hr->gameObject().SetActive(true);
    EXPECT_FALSE(offices.hr->speedUpgrade.upgradeCardUI->purchaseButton->interactable);
    EXPECT_FALSE(offices.hr->speedUpgrade.upgradeCardUI->purchaseButton->Click());

    // A maxed track takes nothing either.
    shop.player.currency->AddCurrency(1000);
    offices.hr->UpgradeSpeed();
    offices.hr->UpgradeSpeed();
    // The track is at its end after two purchases. The balance is remembered here to show that a
    // third one charges nothing, though there is money for it.
    const int balance = Balance();
    offices.hr->UpgradeSpeed();
    EXPECT_EQ(Balance(), balance);
    EXPECT_EQ(offices.hr->currentSpeedUpgradeIndex(), 2);
}

TEST_F(OfficesTest, ALevelBehindAnUnpaidUnlockSpotShowsLockedUntilTheSpotIsPaid) {
    shopOptions.tables = 2;
    // One of the two tables is left to be unlocked, so its spot is unpaid at the start.
    shopOptions.openTables = 1;
    shopOptions.unlockPrice = 100;
    Build(500);
    // The spots exist only now; required spots are scene references, set before the panel is first shown.
    offices.hr->countUpgrade.requiredUnlocks = {{}, shop.spots[1]};
    // The same spot is set for the first level of the player's speed, yet that card goes on
    // showing its price.
    offices.upgrades->speedUpgrade.requiredUnlocks = {shop.spots[1]};
    offices.hr->UpgradeCount(); // level 0 has no requirement
    offices.hr->gameObject().SetActive(true);
    offices.upgrades->gameObject().SetActive(true);
    const UpgradeCardUI& card = *offices.hr->countUpgrade.upgradeCardUI;
    EXPECT_EQ(card.priceText->text, "LOCKED");
    EXPECT_FALSE(card.purchaseButton->interactable);
    EXPECT_EQ(PriceText(offices.upgrades->speedUpgrade), "10") << "the upgrade office has no locks";

    // Pays for the spot from the player's balance. Of the 500, 50 went on the first hire and 100
    // go here, so the 350 left cover the next level.
    shop.spots[1]->UnlockProcess(*shop.player.currency);
    ASSERT_TRUE(shop.spots[1]->IsPaid());
    EXPECT_EQ(card.priceText->text, "LOCKED") << "cards change only when refreshed";
    // Closing and opening the panel is what makes its cards read the locks again.
    offices.hr->gameObject().SetActive(false);
    offices.hr->gameObject().SetActive(true);
    EXPECT_EQ(card.priceText->text, "100");
    EXPECT_TRUE(card.purchaseButton->Click());
    EXPECT_EQ(offices.staff->staffCount, 3);
}

TEST_F(OfficesTest, PanelsOpenWhileThePlayerStandsInTheirOfficeAndTheButtonsBuy) {
    Build(100);
    shop.PutPlayerAt(options.hrOffice + glm::vec3(0.0f, 1.0f, 0.0f));
    // Gives the offices a few frames to notice where the player is and to open or close their
    // panels.
    Frames(3);
    EXPECT_TRUE(offices.hr->gameObject().activeSelf());
    EXPECT_FALSE(offices.upgrades->gameObject().activeSelf());
    EXPECT_EQ(PriceText(offices.hr->countUpgrade), "50");

    Velmora::Button& buy = *offices.hr->countUpgrade.upgradeCardUI->purchaseButton;
    ASSERT_TRUE(buy.interactable);
    EXPECT_TRUE(buy.Click());
    // The button has to do the same as calling the purchase method: one more worker and 50 less in
    // the balance.
    EXPECT_EQ(offices.staff->staffCount, 2);
    EXPECT_EQ(Balance(), 50);
    const UpgradeCardUI& card = *offices.hr->countUpgrade.upgradeCardUI;
    // One level has been bought, so the first dot has the indicator colour and the second does not
    // yet.
    EXPECT_EQ(card.dots[0]->color, card.indicatorColor);
    EXPECT_NE(card.dots[1]->color, card.indicatorColor);
    EXPECT_FALSE(buy.interactable) << "$100 is more than the 50 left";

    shop.PutPlayerAt(options.upgradeOffice + glm::vec3(0.0f, 1.0f, 0.0f));
    Frames(3);
    // Moving straight from one office to the other closes the first panel and opens the second
    // within the same few frames.
    EXPECT_FALSE(offices.hr->gameObject().activeSelf());
    EXPECT_TRUE(offices.upgrades->gameObject().activeSelf());
    EXPECT_TRUE(offices.upgrades->priceUpgrade.upgradeCardUI->purchaseButton->Click());
    EXPECT_EQ(shop.shop->GetPrice(), 5);
    shop.PutPlayerAt(kAside);
    Frames(3);
    EXPECT_FALSE(offices.upgrades->gameObject().activeSelf());
}

TEST_F(OfficesTest, RestoringRejectsAnotherKindAndClampsLevelsOutsideTheTrack) {
    Build();
    OfficeHRUI& hr = *offices.hr;
    // Sets a level other than 0 first, so a rejected state that reset the levels would be caught.
    hr.RestoreState(OfficeHRUI::OfficeHRData{1, 0, 0}.ToRecord());
    // Three ways to be rejected: a bare number instead of a record, the record type of the other
    // office, and the right type with just one of its three fields.
    EXPECT_THROW(hr.RestoreState(Velmora::Serialization::StateValue(std::int32_t{2})), Sv::StateError);
    EXPECT_THROW(hr.RestoreState(OfficeUpgradeUI::OfficeUpgradeData{}.ToRecord()), Sv::StateError);
    Record missing{OfficeHRUI::OfficeHRData::kTypeName, {{"currentSpeedUpgradeIndex", std::int32_t{0}}}};
    EXPECT_THROW(hr.RestoreState(missing), Sv::StateError);
    EXPECT_EQ(hr.currentSpeedUpgradeIndex(), 1) << "a rejected state changes nothing";

    // The order is speed, capacity, count. -3 is raised to 0, 99 is lowered to 2, and the 2 is
    // already in range.
    hr.RestoreState(OfficeHRUI::OfficeHRData{-3, 99, 2}.ToRecord());
    EXPECT_EQ(hr.currentSpeedUpgradeIndex(), 0);
    EXPECT_EQ(hr.currentCapacityUpgradeIndex(), 2);
    EXPECT_EQ(hr.currentCountUpgradeIndex(), 2);
    // One warning for each of the two clamped levels. The count runs from the start of the test,
    // so the rejected states above logged none.
    EXPECT_EQ(log.Count(Velmora::LogLevel::Warning), 2);

    OfficeUpgradeUI& upgrades = *offices.upgrades;
    EXPECT_THROW(upgrades.RestoreState(OfficeHRUI::OfficeHRData{}.ToRecord()), Sv::StateError);
    upgrades.RestoreState(OfficeUpgradeUI::OfficeUpgradeData{1, 2, 7}.ToRecord());
    EXPECT_EQ(upgrades.currentPriceUpgradeIndex(), 2);
    // The captured state holds the clamped level, 2 in place of 7, so an out-of-range level does
    // not find its way back into the next save.
    EXPECT_EQ(upgrades.CaptureState(),
              Velmora::Serialization::StateValue(OfficeUpgradeUI::OfficeUpgradeData{1, 2, 2}.ToRecord()));
    // The key comes from the type's full name, so renaming or moving either class to another
    // namespace changes the key its state is saved under.
    EXPECT_EQ(hr.SaveKey(), Sv::FullTypeName(typeid(hr)));
    EXPECT_EQ(upgrades.SaveKey(), Sv::FullTypeName(typeid(upgrades)));
}

} // namespace
