#include "game/progression/OfficeHRUI.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"
#include "game/progression/StaffManager.h"
#include "game/progression/UpgradeCardUI.h"

#include <cmath>

Velmora::Serialization::Record OfficeHRUI::OfficeHRData::ToRecord() const {
    return {kTypeName,
            {{"currentSpeedUpgradeIndex", currentSpeedUpgradeIndex},
             {"currentCapacityUpgradeIndex", currentCapacityUpgradeIndex},
             {"currentCountUpgradeIndex", currentCountUpgradeIndex}}};
}

void OfficeHRUI::Awake() {
    const auto bind = [this](const Upgrade& upgrade, void (OfficeHRUI::*purchase)()) {
        UpgradeCardUI* card = upgrade.upgradeCardUI.Get();
        if (Velmora::Button* button = card ? card->purchaseButton.Get() : nullptr)
            Listen(button->onClick, [this, purchase] { (this->*purchase)(); });
    };
    bind(speedUpgrade, &OfficeHRUI::UpgradeSpeed);
    bind(capacityUpgrade, &OfficeHRUI::UpgradeCapacity);
    bind(countUpgrade, &OfficeHRUI::UpgradeCount);
}

void OfficeHRUI::OnEnable() {
    // The cards show the balance of the moment the panel opens.
    UpdateCards();
}

void OfficeHRUI::Initialize() {
    currencyManager = scene().FindObjectOfType<Velmora::Currency::CurrencyManager>();
    staffManager = scene().FindObjectOfType<StaffManager>(true);
    RestoreUpgrades();
}

void OfficeHRUI::UpgradeSpeed() {
    if (TryUpgrade(speedUpgrade, currentSpeedUpgradeIndex))
        if (StaffManager* staff = Staff()) staff->SetSpeed(speedUpgrade.ValueAt(currentSpeedUpgradeIndex));
}

void OfficeHRUI::UpgradeCapacity() {
    if (TryUpgrade(capacityUpgrade, currentCapacityUpgradeIndex))
        if (StaffManager* staff = Staff())
            staff->SetCapacity(capacityUpgrade.ValueAt(currentCapacityUpgradeIndex));
}

void OfficeHRUI::UpgradeCount() {
    if (TryUpgrade(countUpgrade, currentCountUpgradeIndex))
        if (StaffManager* staff = Staff())
            staff->SetCount(static_cast<float>(CutToInt(countUpgrade.ValueAt(currentCountUpgradeIndex))));
}

bool OfficeHRUI::TryUpgrade(const Upgrade& upgrade, std::int32_t& level) {
    Velmora::Currency::CurrencyManager* currency = currencyManager.Get();
    if (!currency || !upgrade.TryPurchase(level, *currency)) return false;
    UpdateCards();
    Velmora::Saving::RequestSave(scene());
    return true;
}

void OfficeHRUI::UpdateCards() {
    UpdateCardUI(speedUpgrade, currentSpeedUpgradeIndex);
    UpdateCardUI(capacityUpgrade, currentCapacityUpgradeIndex);
    UpdateCardUI(countUpgrade, currentCountUpgradeIndex);
}

void OfficeHRUI::UpdateCardUI(const Upgrade& upgrade, std::int32_t level) {
    UpgradeCardUI* card = upgrade.upgradeCardUI.Get();
    if (!card) return;
    const std::int32_t price = upgrade.PriceAt(level);
    card->UpdateUI(price, level, upgrade.IsAvailable(level), Balance() >= price, upgrade.IsMaxed(level));
}

void OfficeHRUI::RestoreUpgrades() {
    UpdateCards();
    StaffManager* staff = Staff();
    if (!staff) return;
    staff->SetSpeed(speedUpgrade.ValueAt(currentSpeedUpgradeIndex));
    staff->SetCapacity(capacityUpgrade.ValueAt(currentCapacityUpgradeIndex));
    staff->SetCount(countUpgrade.ValueAt(currentCountUpgradeIndex));
}

std::int32_t OfficeHRUI::Balance() const {
    const Velmora::Currency::CurrencyManager* currency = currencyManager.Get();
    return currency ? currency->GetCurrency() : 0;
}

StaffManager* OfficeHRUI::Staff() const {
    StaffManager* staff = staffManager.Get();
    if (!staff)
        Velmora::Log::Error("OfficeHRUI on '" + gameObject().name + "': the scene has no StaffManager");
    return staff;
}

Velmora::Serialization::StateValue OfficeHRUI::CaptureState() {
    return OfficeHRData{currentSpeedUpgradeIndex, currentCapacityUpgradeIndex, currentCountUpgradeIndex}
        .ToRecord();
}

void OfficeHRUI::RestoreState(const Velmora::Serialization::StateValue& state) {
    namespace Sv = Velmora::Saving;
    const Velmora::Serialization::Record& data = Sv::ReadRecord(state, OfficeHRData::kTypeName);
    const std::int32_t speed = Sv::GetField<std::int32_t>(data, "currentSpeedUpgradeIndex");
    const std::int32_t capacity = Sv::GetField<std::int32_t>(data, "currentCapacityUpgradeIndex");
    const std::int32_t count = Sv::GetField<std::int32_t>(data, "currentCountUpgradeIndex");
    Sv::StateCheck check("OfficeHRUI on '" + gameObject().name + "'");
    currentSpeedUpgradeIndex =
        check.Clamp(speed, 0, speedUpgrade.PurchaseCount(), "currentSpeedUpgradeIndex");
    currentCapacityUpgradeIndex =
        check.Clamp(capacity, 0, capacityUpgrade.PurchaseCount(), "currentCapacityUpgradeIndex");
    currentCountUpgradeIndex =
        check.Clamp(count, 0, countUpgrade.PurchaseCount(), "currentCountUpgradeIndex");
}

std::optional<std::string> OfficeHRUI::CheckTracks(const Upgrade& speed, const Upgrade& capacity,
                                                   const Upgrade& count) {
    const std::pair<const char*, const Upgrade*> tracks[] = {
        {"speed", &speed}, {"capacity", &capacity}, {"count", &count}};
    for (const auto& [name, track] : tracks)
        if (auto problem = track->Check()) return std::string(name) + " track: " + *problem;
    for (std::size_t k = 0; k < count.values.size(); ++k)
        if (count.values[k] < 0.0f || count.values[k] > static_cast<float>(StaffManager::kMaxStaff))
            return "count track: values[" + std::to_string(k) + "] is outside 0.." +
                   std::to_string(StaffManager::kMaxStaff);
    return std::nullopt;
}
