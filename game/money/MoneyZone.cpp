#include "game/money/MoneyZone.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Extensions/TransformExtensions.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/RequiredReference.h"
#include "framework/Managers/VibrationsManager.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"
#include "game/money/Money.h"
#include "game/player/PlayerController.h"
#include "game/shop/Shop.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}

void MoneyZone::Awake() {
    gameplayManager = scene().FindObjectOfType<Velmora::Managers::GameplayManager>();
    vibrationsManager = scene().FindObjectOfType<Velmora::Managers::VibrationsManager>();
    currencyManager = scene().FindObjectOfType<Velmora::Currency::CurrencyManager>();
    shop = scene().FindObjectOfType<Shop>();
}

int MoneyZone::GetMoneyAmount() const {
    const std::int64_t total = static_cast<std::int64_t>(moneyList.size()) + unshownBills_;
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
}

Money& MoneyZone::CreateBill(Velmora::Transform* parent, bool atZone) {
    if (!moneyPrefab) throw std::runtime_error("MoneyZone: 'moneyPrefab' is not set in the scene");
    Velmora::GameObject& object = atZone ? scene().Instantiate(moneyPrefab, transform().position(),
                                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr)
                                         : scene().Instantiate(moneyPrefab, parent);
    Money* money = object.GetComponent<Money>();
    if (!money) {
        scene().Destroy(object);
        throw std::runtime_error("MoneyZone: the money template has no Money at its root");
    }
    return *money;
}

void MoneyZone::AddMoney(Velmora::Transform& origin) {
    for (int i = 0; i < moneyObjectAmount; ++i) {
        ++billsAdded;
        if (StacksFull()) {
            AddUnshown();
            continue;
        }
        Money& money = CreateBill(&origin, false);
        moneyList.emplace_back(money);
        PositionMoney(origin, money);
    }
}

bool MoneyZone::StacksFull() const {
    const Velmora::Transform* holder = moneyPositionsHolder.Get();
    if (!holder || holder->childCount() == 0) return false;
    for (const Velmora::Transform* cell : holder->children())
        if (cell->childCount() < kMaxLayers) return false;
    return true;
}

void MoneyZone::AddUnshown() {
    ++unshownBills_;
    // The turn a shown bill would have drawn: the shop's random sequence, and so its play, is the same
    // whether the bill shows or not.
    (void)random().Range(-maxRotation, maxRotation);
}

float MoneyZone::BillHeight(Money& money) {
    if (billHeight_ < 0.0f) {
        // The template's own height: the bill's world height without its parent's scale.
        const Velmora::Transform* parent = money.transform().parent();
        const float parentScale = parent ? parent->lossyScale().y : 1.0f;
        billHeight_ = parentScale != 0.0f ? money.GetMeshHeight() / parentScale : money.GetMeshHeight();
    }
    return billHeight_;
}

void MoneyZone::PositionMoney(Velmora::Transform& origin, Money& money) {
    Velmora::Transform& holder =
        Velmora::Managers::RequiredReference(moneyPositionsHolder, "MoneyZone", "moneyPositionsHolder");
    Velmora::Transform& cell = Velmora::Extensions::TransformExtensions::GetLowestChild(holder);
    // A bill still parented to the cell (a restore onto the holder itself) is not yet one of its layers.
    const std::size_t layers = cell.childCount() - (money.transform().parent() == &cell ? 1 : 0);
    const float height = BillHeight(money);
    const glm::quat turn = Velmora::Rotation::AngleAxis(random().Range(-maxRotation, maxRotation), kUp);
    const glm::vec3 offset{0.0f, height * static_cast<float>(layers), 0.0f};
    if (&origin == &transform())
        money.SetPositionToParent(cell, offset, turn);
    else
        money.MoveToTransform(cell, offset, turn, true);
}

void MoneyZone::OnTriggerStay(Velmora::Collider& other) {
    if (!gameplayManager || !gameplayManager->IsGameRunning()) return;
    if (!other.GetComponent<PlayerController>()) return; // staff do not collect
    if (isCollecting || GetMoneyAmount() == 0) return;
    CollectMoney();
}

void MoneyZone::CollectMoney() {
    auto& currency = Velmora::Managers::RequiredReference(currencyManager, "MoneyZone", "currencyManager");
    const Shop& current = Velmora::Managers::RequiredReference(shop, "MoneyZone", "shop");
    isCollecting = true;
    // Each bill is worth the price of this moment, shown or not; 64 bits, then the balance saturates.
    const auto bills = static_cast<std::int64_t>(moneyList.size()) + unshownBills_;
    unshownBills_ = 0;
    const std::int64_t amount = static_cast<std::int64_t>(current.GetPrice()) * bills;
    currency.AddCurrency(amount);
    billsCollected += bills;
    moneyCollected += amount;
    // The whole pile leaves the list at once; bills destroyed from outside leave no stale entries.
    std::vector<Velmora::Ref<Money>> pile;
    pile.swap(moneyList);
    for (const auto& money : pile)
        if (money) money->transform().SetParent(nullptr, true);
    // Newest first, two at a time, one haptic request per pair (the manager's delay plays the first only).
    for (std::size_t i = pile.size(); i > 0;) {
        if (vibrationsManager) vibrationsManager->HapticLight();
        for (int k = 0; k < 2 && i > 0; ++k) {
            --i;
            if (Money* money = pile[i].Get()) CollectMoney(*money);
        }
    }
    isCollecting = false;
}

// The bill is already off the list (CollectMoney takes the whole pile first).
void MoneyZone::CollectMoney(Money& money) {
    const glm::vec3 target = currencyManager->transform().position() + kUp;
    const Velmora::Ref<Money> bill(money);
    money.MoveToPosition(target, true).OnComplete([bill] {
        if (bill) bill->scene().Destroy(bill->gameObject());
    });
}

Velmora::Serialization::StateValue MoneyZone::CaptureState() {
    return static_cast<std::int32_t>(GetMoneyAmount());
}

void MoneyZone::RestoreState(const Velmora::Serialization::StateValue& state) {
    const std::int32_t saved = Velmora::Saving::ReadInt32(state);
    Velmora::Saving::StateCheck check("MoneyZone on '" + gameObject().name + "'");
    if (!check.InRange(saved, 0, std::numeric_limits<std::int32_t>::max(), "bill count")) return;
    const std::int32_t shown = std::min(saved, kMaxShownBills);
    unshownBills_ += saved - shown;
    for (std::int32_t i = 0; i < shown; ++i) {
        if (StacksFull()) {
            AddUnshown();
            continue;
        }
        Money& money = CreateBill(nullptr, true);
        moneyList.emplace_back(money);
        PositionMoney(transform(), money);
    }
}
