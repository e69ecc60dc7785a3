#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serialization/SaveDocument.h"
#include "framework/Saving/ISaveable.h"
#include "game/progression/Upgrade.h"

#include <cstdint>
#include <optional>
#include <string>

class StaffManager;

// The staff panel: three tracks (staff speed, carry capacity, head count) shown on their cards and bought
// from the balance; each purchase hands the new value to the StaffManager at once. Saved under
// "OfficeHRUI" as OfficeHRData (the three levels); Initialize re-applies them, which re-hires the staff.
//
// The panel's object starts inactive and is shown by OfficeHR while the player stands in the office. When
// created the panel binds its cards' buttons to the purchases itself.
class OfficeHRUI : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    struct OfficeHRData {
        static constexpr const char* kTypeName = "OfficeHRUI+OfficeHRData";
        std::int32_t currentSpeedUpgradeIndex = 0;
        std::int32_t currentCapacityUpgradeIndex = 0;
        std::int32_t currentCountUpgradeIndex = 0;

        Velmora::Serialization::Record ToRecord() const;
    };

    Upgrade speedUpgrade;    // values: staff speeds, world units per second
    Upgrade capacityUpgrade; // values: products per worker
    Upgrade countUpgrade;    // values: numbers of staff

    Velmora::Ref<Velmora::Currency::CurrencyManager> currencyManager; // found by Initialize
    Velmora::Ref<StaffManager> staffManager;                          // found by Initialize

    std::int32_t currentSpeedUpgradeIndex = 0;
    std::int32_t currentCapacityUpgradeIndex = 0;
    std::int32_t currentCountUpgradeIndex = 0;

    // Finds the balance and the staff manager, refreshes the cards and applies the current levels
    // (speed and capacity before the count, so re-hired staff get both).
    void Initialize();
    // Bound to the cards' buttons. A purchase the balance does not cover, or of a maxed track, changes
    // nothing. Locked levels are kept out by their card's button, not here.
    void UpgradeSpeed();
    void UpgradeCapacity();
    void UpgradeCount();
    void UpdateCards();

    Velmora::Serialization::StateValue CaptureState() override;
    // Stores the three levels (applied by Initialize); a level outside 0..its track's purchases is clamped
    // and reported. A state of another kind throws Saving::StateError and changes nothing.
    void RestoreState(const Velmora::Serialization::StateValue& state) override;
    std::string_view SaveKey() const override { return "OfficeHRUI"; }

    // Why the three tracks cannot be used, or nullopt (see Upgrade::CheckTrack; counts must also be
    // 0..StaffManager::kMaxStaff). Scene data is checked with this when it is loaded.
    static std::optional<std::string> CheckTracks(const Upgrade& speed, const Upgrade& capacity,
                                                  const Upgrade& count);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool TryUpgrade(const Upgrade& upgrade, std::int32_t& level);
    void UpdateCardUI(const Upgrade& upgrade, std::int32_t level);
    void RestoreUpgrades();
    std::int32_t Balance() const;
    StaffManager* Staff() const;
};
