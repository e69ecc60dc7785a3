/*
 * Runs a paid unlock spot through its life: hidden, discovered, partly paid, paid, saved and
 * restored. Build wires one spot, the object it guards and a player with a set balance into the
 * fixture's scene. Tests then either call UnlockProcess directly, for exact arithmetic, or start
 * the game and let frames run with the player in the trigger zone. Payment moves money from the
 * player's balance into the spot's remaining price. When that price reaches zero the guarded
 * object appears, its IUnlockable is called, the listeners hear of it and the spot switches itself
 * off. Build has to come before anything that uses the fixture's pointers.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Saving/StateAccess.h"
#include "game/progression/EntityUnlocker.h"
#include "game/progression/UnlockPriceDisplay.h"
#include "game/progression/UnlockableEntity.h"
#include "game/shop/IUnlockable.h"
#include "kit/ShopTestKit.h"
#include "support/SceneFixture.h"

#include <limits>

namespace {

using Velmora::Testing::LogCapture;

// Counts calls instead of just noting one, so that a second Unlock for the same spot would show up
// in the tests.
struct CountingUnlockable : Velmora::Component, IUnlockable {
    int unlocks = 0;
    void Unlock() override { ++unlocks; }
};

class UnlockingTest : public Velmora::Testing::SceneFixture {
protected:
    // A spot at the origin guarding a table-like object at (0, 0, 5); the player stands at `playerAt`.
    void Build(std::int32_t price, float duration, int balance, bool discovered = true,
               const Velmora::Serialization::StateValue* saved = nullptr, glm::vec3 playerAt = {0, 1, 0}) {
        // Held until Build returns, so that the fields set after each AddComponent are in place
        // before the components wake.
        auto build = scene().DeferAwake();
        managers = ShopTestKit::MakeManagers(scene());
        player = ShopTestKit::MakePlayer(scene(), playerAt, balance);

        Velmora::GameObject& guarded = Make("Table", {0.0f, 0.0f, 5.0f});
        entity = &guarded.AddComponent<UnlockableEntity>();
        logic = &guarded.AddComponent<CountingUnlockable>();
        entity->animationRotation = {0.0f, 90.0f, 0.0f};
        hideable = &Make("Chairs", {}, &guarded.transform());
        entity->hideableObjects = {hideable};
        effect = &Make("Sparkles", {}, &guarded.transform()).AddComponent<Velmora::ParticleSystem>();
        // Off, so that isPlaying() in the reveal test can only turn true through the unlock.
        effect->playOnAwake = false;
        entity->unlockEffect = effect;

        spotObject = &Make("UnlockSpot");
        auto& zone = spotObject->AddComponent<Velmora::BoxCollider>();
        zone.SetIsTrigger(true);
        // Reaches 1.5 from its centre along x and z: the default player position is inside, while
        // a start at z = -6 is well outside.
        zone.SetSize({3.0f, 2.0f, 3.0f});
        spot = &spotObject->AddComponent<EntityUnlocker>();
        spot->price = price;
        spot->paymentDuration = duration;
        spot->discovered = discovered;
        spot->unlockableEntity = entity;
        square = &Make("Square", {}, &spotObject->transform()).AddComponent<Velmora::Image>();
        fill = &Make("Fill", {}, &spotObject->transform()).AddComponent<Velmora::Image>();
        spot->squareImage = square;
        spot->fillImage = fill;
        priceDisplay = &Make("Price", {}, &spotObject->transform()).AddComponent<UnlockPriceDisplay>();
        priceText = &priceDisplay->gameObject().AddComponent<Velmora::Text>();
        priceDisplay->priceText = priceText;
        spot->priceDisplay = priceDisplay;
        // Build adds to this counter's listeners but does not reset the counter, so tests that
        // build in a loop set `announced` back to 0 themselves.
        spot->onUnlocked.AddListener([this] { ++announced; });
        // Comes after the wiring because restoring also refreshes the price text, which needs
        // priceDisplay and its Text to be set.
        if (saved) spot->RestoreState(*saved);
    }
    // Makes the state through the same SaveData record the spot uses, so the tests do not depend
    // on how its fields are named or laid out.
    static Velmora::Serialization::StateValue Saved(bool discovered, std::int32_t remaining) {
        return EntityUnlocker::SaveData{discovered, remaining}.ToRecord();
    }
    int Balance() const { return player.currency->GetCurrency(); }

    // These point into the current scene. After NewScene they are stale until the next Build sets
    // them again.
    ShopTestKit::Managers managers;
    ShopTestKit::Player player;
    UnlockableEntity* entity = nullptr;
    CountingUnlockable* logic = nullptr;
    Velmora::GameObject* hideable = nullptr;
    Velmora::ParticleSystem* effect = nullptr;
    Velmora::GameObject* spotObject = nullptr;
    EntityUnlocker* spot = nullptr;
    Velmora::Image* square = nullptr;
    Velmora::Image* fill = nullptr;
    UnlockPriceDisplay* priceDisplay = nullptr;
    Velmora::Text* priceText = nullptr;
    int announced = 0;
};

// Pay-in arithmetic, one UnlockProcess per entry of `steps`; each entry is the balance after that step.
TEST_F(UnlockingTest, PayInSteps) {
    struct Case {
        const char* name;
        std::int32_t price;
        float duration;
        int balance;
        std::vector<int> balances;
        std::int32_t remaining;
        bool unlocked;
    };
    // A step is price / duration rounded up, then cut to what remains and to the balance. For 100
    // over 3 that is 33.3, so 34: the balance goes 1000, 966, 932, and the last step takes only
    // the 32 left, giving 900. In the saturating case the quotient is about twice the int32
    // maximum, yet the step stays positive and takes the whole balance of 100.
    const Case cases[] = {
        {"whole price in one step", 150, 1.0f, 500, {350}, 0, true},
        {"balance below one step: all of it, spot stays open", 150, 1.0f, 100, {0, 0}, 50, false},
        {"three steps, the last takes only what remains", 100, 3.0f, 1000, {966, 932, 900}, 0, true},
        {"small balance, then steps of 34", 100, 3.0f, 20, {0}, 80, false},
        {"a step above the int32 range saturates",
         std::numeric_limits<std::int32_t>::max(),
         0.5f,
         100,
         {0},
         std::numeric_limits<std::int32_t>::max() - 100,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        announced = 0;
        Build(c.price, c.duration, c.balance);
        // The game is not started here, so this frame wakes the spot without paying, and each
        // change in the balance below comes from a direct UnlockProcess call.
        Frames(1);
        for (int expected : c.balances) {
            spot->UnlockProcess(*player.currency);
            EXPECT_EQ(Balance(), expected);
        }
        EXPECT_EQ(spot->GetRemainingPrice(), c.remaining);
        EXPECT_EQ(spot->IsPaid(), c.unlocked);
        // Announced exactly once when paid, and not at all while some of the price remains.
        EXPECT_EQ(announced, c.unlocked ? 1 : 0);
        EXPECT_EQ(spotObject->activeSelf(), !c.unlocked);
        EXPECT_GE(fill->fillAmount(), 0.0f);
        EXPECT_LE(fill->fillAmount(), 1.0f);
    }
}

TEST_F(UnlockingTest, StandingStillInTheZonePaysWalkingThroughDoesNot) {
    Build(300, 3.0f, 1000, true, nullptr, {0.0f, 1.0f, -6.0f});
    Frames(1);
    EXPECT_EQ(priceText->text, "300");
    EXPECT_FALSE(entity->gameObject().activeSelf()); // hidden while locked

    managers.gameplay->StartGame();
    ShopTestKit::Hold(scene(), {0.0f, 1.0f}); // walk north across the spot and on
    Seconds(2.5f);
    // Past z = 2 the player has left the zone, whose edge is at 1.5, so the whole crossing has
    // been tested and cost nothing.
    EXPECT_GT(player.object->transform().position().z, 2.0f);
    EXPECT_EQ(Balance(), 1000);
    EXPECT_EQ(spot->GetRemainingPrice(), 300);

    ShopTestKit::Lift(scene());
    player.object->transform().SetPosition({0.0f, 1.0f, 0.0f});
    Frames(1); // the warp is seen by the next fixed step
    Frames(1);
    // Only "less than" is checked, because the number of payments made by now depends on how fixed
    // steps fall within the two frames.
    EXPECT_LT(spot->GetRemainingPrice(), 300);
    // A short wait is enough although paymentDuration is 3, because it divides the price into
    // steps: 300 / 3 = 100 each, so three payments take the balance from 1000 to 700.
    Seconds(0.2f);
    EXPECT_TRUE(spot->IsPaid());
    EXPECT_EQ(Balance(), 700);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(logic->unlocks, 1);
    EXPECT_FALSE(spotObject->activeSelf());
    EXPECT_TRUE(entity->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_EQ(priceText->text, "0");
    Seconds(1.0f);
    EXPECT_EQ(Balance(), 700); // a paid spot takes no more
}

TEST_F(UnlockingTest, NothingIsPaidBeforeTheGameRuns) {
    Build(150, 1.0f, 500);
    // The player stands in the zone with enough money throughout, so only the game not running can
    // hold the payment back.
    Seconds(1.0f);
    EXPECT_EQ(Balance(), 500);
    managers.gameplay->StartGame();
    Seconds(0.1f);
    EXPECT_EQ(Balance(), 350);
}

TEST_F(UnlockingTest, RevealHopsTwistsAndSettlesThenShowsTheEffect) {
    Build(150, 1.0f, 500);
    managers.gameplay->StartGame();
    Frames(1);
    Velmora::Transform& table = entity->transform();
    Seconds(0.05f);
    ASSERT_TRUE(spot->IsPaid());
    // The hideable objects stay off while the table moves and come back once it has settled.
    EXPECT_FALSE(hideable->activeSelf());
    Seconds(0.2f);
    // Caught in mid-hop. The effect must still be silent here, since it belongs to the end of the
    // reveal.
    EXPECT_GT(table.localPosition().y, 0.3f);
    EXPECT_FALSE(effect->isPlaying());
    Seconds(0.4f);
    // Height and twist must both return to rest, or the table would stay displaced from its place
    // in the layout.
    EXPECT_NEAR(table.localPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(table.localEulerAngles().y, 0.0f, 1e-2f);
    EXPECT_TRUE(hideable->activeSelf());
    EXPECT_TRUE(effect->isPlaying());
}

TEST_F(UnlockingTest, PaidSpotsStartUnlockedWithoutAnimationAndReAnnounce) {
    struct Case {
        const char* name;
        std::int32_t price;
        bool saved;
    };
    // Two ways to be paid from the start: a price of 0, and a save with nothing remaining. The
    // balance is 0 in both, so no payment can be what opens the spot.
    for (const Case& c : {Case{"price 0", 0, false}, Case{"saved with nothing remaining", 150, true}}) {
        SCOPED_TRACE(c.name);
        NewScene();
        announced = 0;
        const auto state = Saved(true, 0);
        Build(c.price, 1.0f, 0, true, c.saved ? &state : nullptr);
        Frames(1);
        EXPECT_TRUE(spot->IsPaid());
        EXPECT_FALSE(spotObject->activeSelf());
        EXPECT_TRUE(entity->gameObject().activeSelf());
        EXPECT_EQ(logic->unlocks, 1);
        // Listeners are told again on each start, so whatever hangs on onUnlocked, such as
        // discovering a next spot, is set up after a restart too.
        EXPECT_EQ(announced, 1);
        EXPECT_TRUE(hideable->activeSelf());
        Frames(5);
        EXPECT_EQ(entity->transform().localPosition().y, 0.0f); // no hop
        // With a price of 0 there is no paid share to divide out, yet the fill must still read
        // full.
        EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
    }
}

TEST_F(UnlockingTest, PartlyPaidSpotKeepsItsPriceTextAndFillAcrossARestart) {
    Build(2'000, 4.0f, 700);
    managers.gameplay->StartGame();
    Seconds(0.2f);
    // Steps are 2000 / 4 = 500. The first takes 500 and the second the last 200 of the balance,
    // which leaves 2000 - 700 = 1300.
    ASSERT_EQ(spot->GetRemainingPrice(), 1'300);
    const Velmora::Serialization::StateValue state = spot->CaptureState();
    EXPECT_EQ(Velmora::Saving::ReadRecord(state, "EntityUnlocker+SaveData").fields.size(), 2u);
    EXPECT_EQ(spot->SaveKey(), "EntityUnlocker");
    // The key is held both to a literal and to the type's name: if either changed, saves already
    // written would no longer match.
    EXPECT_EQ(spot->SaveKey(), Velmora::Saving::FullTypeName(typeid(*spot)));

    NewScene();
    // The second run starts with a balance of 0, so the remaining price can only come from the
    // saved state.
    Build(2'000, 4.0f, 0, true, &state);
    EXPECT_EQ(priceText->text, "1.3K"); // refreshed by the restore itself
    Frames(1);
    EXPECT_EQ(spot->GetRemainingPrice(), 1'300);
    // The paid share: 700 / 2000 = 0.35.
    EXPECT_NEAR(fill->fillAmount(), 0.35f, 1e-6f);
    EXPECT_TRUE(spotObject->activeSelf());
    EXPECT_FALSE(entity->gameObject().activeSelf());
}

TEST_F(UnlockingTest, DamagedRemainingPriceIsClampedAndReportedOnce) {
    struct Case {
        std::int32_t saved;
        std::int32_t applied;
    };
    // The remaining price is held to 0..price: -40 becomes 0, 9999 becomes the price of 150, and
    // the lowest int32 becomes 0.
    for (const Case& c :
         {Case{-40, 0}, Case{9'999, 150}, Case{std::numeric_limits<std::int32_t>::min(), 0}}) {
        SCOPED_TRACE(c.saved);
        NewScene();
        // A new capture for each case, made before Build because the warning may come as early as
        // the restore.
        LogCapture log;
        const auto state = Saved(true, c.saved);
        Build(150, 1.0f, 0, true, &state);
        Frames(1);
        EXPECT_EQ(spot->GetRemainingPrice(), c.applied);
        EXPECT_EQ(log.Count(Velmora::LogLevel::Warning), 1);
    }
    // A bare number where a record is expected is refused by throwing, and the spot keeps the 0
    // that the last case left it with.
    const Velmora::Serialization::StateValue wrong = std::int32_t{5};
    EXPECT_THROW(spot->RestoreState(wrong), Velmora::Saving::StateError);
    EXPECT_EQ(spot->GetRemainingPrice(), 0);
}

TEST_F(UnlockingTest, HiddenSpotsAndDiscover) {
    Build(150, 1.0f, 500, /*discovered=*/false);
    Frames(1);
    EXPECT_FALSE(spotObject->activeSelf()); // active in the scene, yet hidden: never discovered
    managers.gameplay->StartGame();
    // The player is in the zone with money and the game is running, so this shows that a hidden
    // spot takes no payment.
    Seconds(0.1f);
    EXPECT_EQ(Balance(), 500);

    spot->Discover();
    EXPECT_TRUE(spotObject->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(spot->IsPaid());
    spot->Discover(); // paid: nothing
    EXPECT_FALSE(spotObject->activeSelf());
}

TEST_F(UnlockingTest, OnUnlockedDiscoversTheNextSpot) {
    Build(150, 1.0f, 500);
    Velmora::GameObject& nextObject = Make("NextSpot", {20.0f, 0.0f, 0.0f});
    // Added without images, price display or guarded entity, so hiding and discovering it must
    // work with those unset. It stands 20 away, out of the player's reach.
    auto& next = nextObject.AddComponent<EntityUnlocker>();
    spot->onUnlocked.AddListener([&next] { next.Discover(); });
    Frames(1);
    EXPECT_FALSE(nextObject.activeSelf());
    managers.gameplay->StartGame();
    Seconds(0.1f);
    EXPECT_TRUE(nextObject.activeSelf());
    next.Discover(); // already discovered
    EXPECT_TRUE(next.discovered);
}

TEST_F(UnlockingTest, NonPositivePaymentDurationIsReportedAndPaysInOneStep) {
    EXPECT_FALSE(EntityUnlocker::IsValidPaymentDuration(0.0f));
    EXPECT_FALSE(EntityUnlocker::IsValidPaymentDuration(-1.0f));
    // NaN compares false with every number, so a check written as "duration <= 0" would let it
    // through.
    EXPECT_FALSE(EntityUnlocker::IsValidPaymentDuration(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(EntityUnlocker::IsValidPaymentDuration(0.25f));
    // Must exist before Build, or an error logged while the spot wakes would be missed.
    LogCapture log;
    Build(150, 0.0f, 500);
    Frames(1);
    EXPECT_EQ(log.Count(Velmora::LogLevel::Error), 1);
    // With no usable duration to divide by, one step is the whole price.
    EXPECT_EQ(spot->GetStepAmount(), 150);
}

TEST_F(UnlockingTest, MarkerPulsesWhileOpenAndStopsWhenPaid) {
    Build(150, 1.0f, 500);
    // The game has not started, so the spot stays open while its marker swells for half a second
    // and shrinks back over the next.
    Seconds(0.5f);
    EXPECT_NEAR(square->transform().localScale().x, EntityUnlocker::pulseScale, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(square->transform().localScale().x, 1.0f, 1e-3f);
    managers.gameplay->StartGame();
    Seconds(0.1f);
    // The tween has to be stopped along with the spot, not left running on a marker that is no
    // longer shown.
    EXPECT_FALSE(spot->pulseTween.isActive());
}

} // namespace
