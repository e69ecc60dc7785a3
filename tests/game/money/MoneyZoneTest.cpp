/*
 * Checks how the money pile beside a table stacks its bills, pays them out and saves itself. A
 * sale adds five bills to the pile, which go to the lowest cells, and a running game with the
 * player standing on the pile turns the count into currency at the current price. Two numbers have
 * to be kept apart: the bills shown, which have an upper limit, and the amount owed, which goes on
 * growing and is what gets saved and paid.
 */
#include "game/money/MoneyZone.h"

#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Saving/StateAccess.h"
#include "game/customers/Table.h"
#include "game/money/Money.h"
#include "game/shop/Shop.h"
#include "kit/ShopScene.h"
#include "support/SceneFixture.h"

#include <limits>

namespace {

using Velmora::Testing::LogCapture;

class MoneyZoneTest : public Velmora::Testing::SceneFixture {
protected:
    // Also called by hand after NewScene, so it has to set each pointer again; those from the
    // previous scene are no longer valid.
    void SetUp() override {
        ShopScene::Options options;
        options.tables = 1;
        shop = ShopScene::Build(scene(), options);
        pile = shop.piles[0];
        origin = &*shop.tables[0]->moneyOrigin;
        Frames(1);
    }
    // The height of each cell in bills, in the holder's child order, which is also the order in
    // which cells of equal height are filled.
    std::vector<std::size_t> Stacks() const {
        std::vector<std::size_t> out;
        for (Velmora::Transform* cell : pile->moneyPositionsHolder->children())
            out.push_back(cell->childCount());
        return out;
    }
    int Balance() const { return shop.player.currency->GetCurrency(); }
    // The shop's bill template, as tall as its mesh.
    float BillHeight() const { return pile->moneyList.front()->meshRenderer->size.y; }

    ShopScene::Fixture shop;
    MoneyZone* pile = nullptr;
    Velmora::Transform* origin = nullptr;
};

TEST_F(MoneyZoneTest, SalesStackOnTheLowestCellsLayerByLayer) {
    pile->AddMoney(*origin);
    // Five bills on four empty cells: one each, and the fifth starts the second layer on the first
    // cell. The next five fill that layer with three and put two on the third, giving 3, 3, 2, 2.
    EXPECT_EQ(Stacks(), (std::vector<std::size_t>{2, 1, 1, 1}));
    pile->AddMoney(*origin);
    EXPECT_EQ(Stacks(), (std::vector<std::size_t>{3, 3, 2, 2}));
    Seconds(0.6f);
    Velmora::Transform& cell = *pile->moneyPositionsHolder->GetChild(0);
    // Child 2 is the third bill of its cell, so two bills lie beneath it. The wait before this
    // lets the slide and the growth finish.
    EXPECT_NEAR(cell.GetChild(2)->localPosition().y, 2 * BillHeight(), 1e-5f) << "third layer of bills";
    EXPECT_NEAR(cell.GetChild(2)->transform().localScale().x, 1.0f, 1e-5f);
}

TEST_F(MoneyZoneTest, CollectingTakesTheWholePileAtThePriceOfTheMoment) {
    struct Case {
        int sales;
        int price;
        std::int64_t expected;
    };
    // Expected is sales times five bills times the price at collection: 2 x 5 x 3 = 30 and 1 x 5 x
    // 7 = 35. A price of zero pays nothing but still empties the pile.
    const Case cases[] = {{2, 3, 30}, {1, 7, 35}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        shop.shop->SetPrice(1);
        for (int i = 0; i < c.sales; ++i)
            pile->AddMoney(*origin);
        shop.shop->SetPrice(c.price); // a price change before the collection counts
        const int before = Balance();
        const int hapticsBefore = haptics().lightImpacts;
        shop.managers.gameplay->StartGame();
        shop.PutPlayerAt(shop.PileOf(0));
        Frames(3);
        EXPECT_EQ(Balance() - before, c.expected);
        EXPECT_EQ(pile->GetMoneyAmount(), 0);
        EXPECT_LE(haptics().lightImpacts - hapticsBefore, 1) << "one pulse plays per collection at most";
        Seconds(0.6f);
        EXPECT_TRUE(scene().FindObjectsOfType<Money>().empty()) << "bills fly to the player and vanish";
        // The player leaves the pile, so the next case again starts with nobody standing on it.
        shop.PutPlayerAt(shop.machinePosition);
        Frames(2);
    }
}

TEST_F(MoneyZoneTest, NothingIsCollectedBeforeTheGameRunsOrByStaff) {
    pile->AddMoney(*origin);
    shop.PutPlayerAt(shop.PileOf(0));
    Seconds(0.5f);
    EXPECT_EQ(pile->GetMoneyAmount(), 5) << "the game is not running";

    Velmora::GameObject& staff = Make("Staff", shop.PileOf(0));
    staff.AddComponent<Velmora::CharacterController>();
    // The player has to be gone before the game starts, or the player and not the staff would be
    // the one tested on the pile.
    shop.PutPlayerAt(shop.machinePosition);
    shop.managers.gameplay->StartGame();
    Seconds(0.5f);
    EXPECT_EQ(pile->GetMoneyAmount(), 5) << "a character without a PlayerController collects nothing";
}

TEST_F(MoneyZoneTest, BillCollectedWhileGrowingFliesAtItsReachedSize) {
    pile->AddMoney(*origin);
    Seconds(0.2f);
    const float reached = pile->moneyList.front()->transform().localScale().x;
    // Makes sure that the bill is caught in the middle of growing; at 0 or 1 the final comparison
    // would prove nothing.
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);
    // A reference of its own, because collecting empties the pile's list while the bill is still
    // in flight.
    const Velmora::Ref<Money> bill = pile->moneyList.front();
    shop.managers.gameplay->StartGame();
    shop.PutPlayerAt(shop.PileOf(0));
    Frames(2);
    ASSERT_EQ(pile->GetMoneyAmount(), 0);
    Seconds(0.2f);
    ASSERT_TRUE(bill);
    EXPECT_NEAR(bill->transform().localScale().x, reached, 0.05f) << "growth stopped when the flight began";
    EXPECT_EQ(bill->transform().parent(), nullptr);
}

TEST_F(MoneyZoneTest, SavedPileIsRebuiltAtOnceAndDamagedCountsAreChecked) {
    struct Case {
        std::int32_t saved;
        int bills;
        int warnings;
    };
    const Case cases[] = {
        {7, 7, 0}, {0, 0, 0}, {-3, 0, 1}, {MoneyZone::kMaxShownBills + 5, MoneyZone::kMaxShownBills + 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // A new shop for each count, so that no bills or warnings carry over. The log capture
        // starts after the build and therefore sees only what the restore writes.
        NewScene();
        SetUp();
        LogCapture log;
        pile->RestoreState(Velmora::Serialization::StateValue{c.saved});
        EXPECT_EQ(pile->GetMoneyAmount(), c.bills);
        EXPECT_EQ(log.Count(Velmora::LogLevel::Warning), c.warnings);
        EXPECT_EQ(std::get<std::int32_t>(pile->CaptureState()), c.bills);
        if (c.saved == 7) {
            // Seven bills on four cells: four in the first layer and three in the second. The last
            // bill is thus the second one on the third cell, one bill height up.
            EXPECT_EQ(Stacks(), (std::vector<std::size_t>{2, 2, 2, 1}));
            Velmora::Transform& bill = pile->moneyList.back()->transform();
            EXPECT_NEAR(bill.localPosition().y, BillHeight(), 1e-6f)
                << "placed at once on its layer, no slide";
            Frames(1);
            EXPECT_LT(bill.localScale().x, 0.2f) << "each rebuilt bill grows in from zero";
        }
    }
    // A state of the wrong kind is refused with an exception, unlike a negative count, which is
    // read as zero with a warning.
    EXPECT_THROW(pile->RestoreState(Velmora::Serialization::Record{"EntityUnlocker+SaveData", {}}),
                 Velmora::Saving::StateError);
    EXPECT_EQ(pile->SaveKey(), Velmora::Saving::FullTypeName(typeid(*pile)));
}

TEST_F(MoneyZoneTest, APileAboveWhatIsShownKeepsSavesAndPaysItsFullCount) {
    const std::int32_t saved = MoneyZone::kMaxShownBills + 5;
    pile->RestoreState(Velmora::Serialization::StateValue{saved});
    // Stacks as high as they go, however many bills the save holds; play piling on top shows no more.
    const std::size_t full = pile->moneyPositionsHolder->childCount() * MoneyZone::kMaxLayers;
    // The list holds just the bills that are shown, while GetMoneyAmount holds the whole count.
    // Deriving the balance from the list would lose the surplus.
    EXPECT_EQ(pile->moneyList.size(), full);
    pile->AddMoney(*origin);
    EXPECT_EQ(pile->moneyList.size(), full);
    EXPECT_EQ(pile->GetMoneyAmount(), saved + 5);
    EXPECT_EQ(std::get<std::int32_t>(pile->CaptureState()), saved + 5);
    shop.shop->SetPrice(3);
    const int before = Balance();
    shop.managers.gameplay->StartGame();
    shop.PutPlayerAt(shop.PileOf(0));
    Frames(3);
    EXPECT_EQ(Balance() - before, 3 * (saved + 5));
    EXPECT_EQ(pile->GetMoneyAmount(), 0);
    EXPECT_EQ(std::get<std::int32_t>(pile->CaptureState()), 0);
}

TEST_F(MoneyZoneTest, PriceTimesBillsSaturatesTheBalance) {
    for (int i = 0; i < 4; ++i)
        pile->AddMoney(*origin);
    // Four sales make 20 bills, and 20 x 536870911 is about five times what 32 bits can hold. The
    // balance has to stop at its maximum rather than wrap, while moneyCollected keeps the full
    // product in 64 bits.
    shop.shop->SetPrice(std::numeric_limits<int>::max() / 4);
    shop.managers.gameplay->StartGame();
    shop.PutPlayerAt(shop.PileOf(0));
    Frames(3);
    EXPECT_EQ(Balance(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(pile->moneyCollected, static_cast<std::int64_t>(std::numeric_limits<int>::max() / 4) * 20);
}

TEST_F(MoneyZoneTest, WithoutMaxRotationBillsLieStraight) {
    pile->maxRotation = 0.0f;
    pile->AddMoney(*origin);
    Seconds(0.6f);
    // Measured against the identity rotation (glm takes w first), so a turn about any axis would
    // show.
    for (const auto& bill : pile->moneyList)
        EXPECT_NEAR(Velmora::Rotation::Angle(bill->transform().rotation(), glm::quat(1, 0, 0, 0)), 0.0f,
                    1e-3f);
}

} // namespace
