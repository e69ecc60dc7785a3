#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/serialization/SaveDocument.h"
#include "framework/Saving/ISaveable.h"

#include <cstdint>
#include <vector>

namespace Velmora {
class Collider;
class Transform;
namespace Currency {
class CurrencyManager;
}
namespace Managers {
class GameplayManager;
class VibrationsManager;
} // namespace Managers
} // namespace Velmora

class Money;
class Shop;

// A money pile: a trigger zone with a grid of stacks (the children of moneyPositionsHolder). Each sale puts
// moneyObjectAmount bills on the lowest stacks; the player standing in the zone while the game runs
// collects the whole pile at once, at the shop's price per bill at that moment. Saved under "MoneyZone" as
// the number of bills.
class MoneyZone : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    // A restored pile shows at most this many bill objects; the rest are counted, saved and paid all the
    // same.
    static constexpr std::int32_t kMaxShownBills = 2'000;
    // Bills a stack shows at most: more on the pile are counted, saved and paid all the same, so an
    // uncollected pile stays a pile and never towers over the shop.
    static constexpr std::size_t kMaxLayers = 20;

    Velmora::Prefab moneyPrefab;                           // set in the scene: a bill (Money at its root)
    Velmora::Ref<Velmora::Transform> moneyPositionsHolder; // set in the scene: each direct child is a stack
    int moneyObjectAmount = 5;                             // bills per AddMoney
    float maxRotation = 0.0f;                              // degrees of random turn about the vertical
    std::vector<Velmora::Ref<Money>> moneyList;            // on the pile, oldest first

    Velmora::Ref<Velmora::Managers::GameplayManager> gameplayManager;     // found at creation
    Velmora::Ref<Velmora::Managers::VibrationsManager> vibrationsManager; // found at creation
    Velmora::Ref<Velmora::Currency::CurrencyManager> currencyManager;     // found at creation
    Velmora::Ref<Shop> shop;                                              // found at creation
    bool isCollecting = false;

    // Running totals of this pile (not saved): bills put on it, bills collected, money they brought.
    std::int64_t billsAdded = 0;
    std::int64_t billsCollected = 0;
    std::int64_t moneyCollected = 0;

    // moneyObjectAmount new bills, created under `origin` and sliding onto the pile.
    void AddMoney(Velmora::Transform& origin);
    // Every bill on the pile, shown or not.
    int GetMoneyAmount() const;

    Velmora::Serialization::StateValue CaptureState() override;
    // Rebuilds the saved number of bills at once, on top of any already there: up to kMaxShownBills as
    // objects, the rest counted only. A negative count is reported and ignored.
    void RestoreState(const Velmora::Serialization::StateValue& state) override;
    std::string_view SaveKey() const override { return "MoneyZone"; }

protected:
    void Awake() override;
    void OnTriggerStay(Velmora::Collider& other) override;

private:
    Money& CreateBill(Velmora::Transform* parent, bool atZone);
    void PositionMoney(Velmora::Transform& origin, Money& money);
    // Whether every stack shows kMaxLayers bills already.
    bool StacksFull() const;
    // A bill on the pile without an object.
    void AddUnshown();
    void CollectMoney();
    void CollectMoney(Money& money);
    float BillHeight(Money& money);

    float billHeight_ = -1.0f;      // the template's height, measured on the first bill
    std::int64_t unshownBills_ = 0; // beyond kMaxShownBills or kMaxLayers: on the pile without an object
};
