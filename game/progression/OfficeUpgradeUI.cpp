#include "game/progression/OfficeUpgradeUI.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"
#include "game/player/PlayerMovement.h"
#include "game/progression/UpgradeCardUI.h"
#include "game/shop/Shop.h"
#include "game/workers/WorkerPlayer.h"

Velmora::Serialization::Record OfficeUpgradeUI::OfficeUpgradeData::ToRecord() const {
    return {kTypeName,
            {{"currentSpeedUpgradeIndex", currentSpeedUpgradeIndex},
             {"currentCapacityUpgradeIndex", currentCapacityUpgradeIndex},
             {"currentPriceUpgradeIndex", currentPriceUpgradeIndex}}};
}

void OfficeUpgradeUI::Awake() {
    const auto bind = [this](const Upgrade& upgrade, void (OfficeUpgradeUI::*purchase)()) {
        UpgradeCardUI* card = upgrade.upgradeCardUI.Get();
        if (Velmora::Button* button = card ? card->purchaseButton.Get() : nullptr)
            Listen(button->onClick, [this, purchase] { (this->*purchase)(); });
    };
    bind(speedUpgrade, &OfficeUpgradeUI::UpgradeSpeed);
    bind(capacityUpgrade, &OfficeUpgradeUI::UpgradeCapacity);
    bind(priceUpgrade, &OfficeUpgradeUI::UpgradePrice);
}

void OfficeUpgradeUI::OnEnable() {
    UpdateCards();
}

void OfficeUpgradeUI::Initialize() {
    currencyManager = scene().FindObjectOfType<Velmora::Currency::CurrencyManager>();
    workerPlayer = scene().FindObjectOfType<WorkerPlayer>();
    playerMovement = scene().FindObjectOfType<PlayerMovement>();
    shop = scene().FindObjectOfType<Shop>();
    RestoreUpgrades();
}

void OfficeUpgradeUI::UpgradeSpeed() {
    if (TryUpgrade(speedUpgrade, currentSpeedUpgradeIndex)) ApplySpeed();
}

void OfficeUpgradeUI::UpgradeCapacity() {
    if (TryUpgrade(capacityUpgrade, currentCapacityUpgradeIndex)) ApplyCapacity();
}

void OfficeUpgradeUI::UpgradePrice() {
    if (TryUpgrade(priceUpgrade, currentPriceUpgradeIndex)) ApplyPrice();
}

void OfficeUpgradeUI::ApplySpeed() {
    if (PlayerMovement* movement = playerMovement.Get())
        movement->SetSpeed(speedUpgrade.ValueAt(currentSpeedUpgradeIndex));
    else
        Velmora::Log::Error("OfficeUpgradeUI on '" + gameObject().name +
                            "': the scene has no PlayerMovement");
}

void OfficeUpgradeUI::ApplyCapacity() {
    if (WorkerPlayer* worker = workerPlayer.Get())
        worker->SetCapacity(CutToInt(capacityUpgrade.ValueAt(currentCapacityUpgradeIndex)));
    else
        Velmora::Log::Error("OfficeUpgradeUI on '" + gameObject().name + "': the scene has no WorkerPlayer");
}

void OfficeUpgradeUI::ApplyPrice() {
    if (Shop* current = shop.Get())
        current->SetPrice(CutToInt(priceUpgrade.ValueAt(currentPriceUpgradeIndex)));
    else
        Velmora::Log::Error("OfficeUpgradeUI on '" + gameObject().name + "': the scene has no Shop");
}

bool OfficeUpgradeUI::TryUpgrade(const Upgrade& upgrade, std::int32_t& level) {
    Velmora::Currency::CurrencyManager* currency = currencyManager.Get();
    if (!currency || !upgrade.TryPurchase(level, *currency)) return false;
    UpdateCards();
    Velmora::Saving::RequestSave(scene());
    return true;
}

void OfficeUpgradeUI::UpdateCards() {
    UpdateCardUI(speedUpgrade, currentSpeedUpgradeIndex);
    UpdateCardUI(capacityUpgrade, currentCapacityUpgradeIndex);
    UpdateCardUI(priceUpgrade, currentPriceUpgradeIndex);
}

void OfficeUpgradeUI::UpdateCardUI(const Upgrade& upgrade, std::int32_t level) {
    UpgradeCardUI* card = upgrade.upgradeCardUI.Get();
    if (!card) return;
    if (upgrade.IsMaxed(level)) {
        card->UpdateUI(0, level, true, true, true);
        return;
    }
    const std::int32_t price = upgrade.PriceAt(level);
    card->UpdateUI(price, level, true, Balance() >= price, false);
}

void OfficeUpgradeUI::RestoreUpgrades() {
    UpdateCards();
    ApplySpeed();
    ApplyCapacity();
    ApplyPrice();
}

std::int32_t OfficeUpgradeUI::Balance() const {
    const Velmora::Currency::CurrencyManager* currency = currencyManager.Get();
    return currency ? currency->GetCurrency() : 0;
}

Velmora::Serialization::StateValue OfficeUpgradeUI::CaptureState() {
    return OfficeUpgradeData{currentSpeedUpgradeIndex, currentCapacityUpgradeIndex, currentPriceUpgradeIndex}
        .ToRecord();
}

void OfficeUpgradeUI::RestoreState(const Velmora::Serialization::StateValue& state) {
    namespace Sv = Velmora::Saving;
    const Velmora::Serialization::Record& data = Sv::ReadRecord(state, OfficeUpgradeData::kTypeName);
    const std::int32_t speed = Sv::GetField<std::int32_t>(data, "currentSpeedUpgradeIndex");
    const std::int32_t capacity = Sv::GetField<std::int32_t>(data, "currentCapacityUpgradeIndex");
    const std::int32_t price = Sv::GetField<std::int32_t>(data, "currentPriceUpgradeIndex");
    Sv::StateCheck check("OfficeUpgradeUI on '" + gameObject().name + "'");
    currentSpeedUpgradeIndex =
        check.Clamp(speed, 0, speedUpgrade.PurchaseCount(), "currentSpeedUpgradeIndex");
    currentCapacityUpgradeIndex =
        check.Clamp(capacity, 0, capacityUpgrade.PurchaseCount(), "currentCapacityUpgradeIndex");
    currentPriceUpgradeIndex =
        check.Clamp(price, 0, priceUpgrade.PurchaseCount(), "currentPriceUpgradeIndex");
}

std::optional<std::string> OfficeUpgradeUI::CheckTracks(const Upgrade& speed, const Upgrade& capacity,
                                                        const Upgrade& price) {
    const std::pair<const char*, const Upgrade*> tracks[] = {
        {"speed", &speed}, {"capacity", &capacity}, {"price", &price}};
    for (const auto& [name, track] : tracks)
        if (auto problem = track->Check()) return std::string(name) + " track: " + *problem;
    return std::nullopt;
}
