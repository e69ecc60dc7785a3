#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serialization/SaveDocument.h"
#include "framework/Saving/ISaveable.h"
#include "game/progression/Upgrade.h"

#include <cstdint>
#include <optional>
#include <string>

class PlayerMovement;
class Shop;
class WorkerPlayer;

// The upgrade panel: the barista's walking speed, the barista's carry capacity and the worth of one bill,
// bought from the balance and applied at once. Every level counts as available (required unlocks are not
// consulted here). Saved under "OfficeUpgradeUI" as OfficeUpgradeData; Initialize re-applies the levels, so
// at level 0 the tracks' first values replace the scene's own.
//
// The panel's object starts inactive and is shown by OfficeUpgrade while the player stands in the office.
// When created the panel binds its cards' buttons to the purchases itself.
class OfficeUpgradeUI : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    struct OfficeUpgradeData {
        static constexpr const char* kTypeName = "OfficeUpgradeUI+OfficeUpgradeData";
        std::int32_t currentSpeedUpgradeIndex = 0;
        std::int32_t currentCapacityUpgradeIndex = 0;
        std::int32_t currentPriceUpgradeIndex = 0;

        Velmora::Serialization::Record ToRecord() const;
    };

    Upgrade speedUpgrade;    // values: the player's speeds, world units per second
    Upgrade capacityUpgrade; // values: products the player carries
    Upgrade priceUpgrade;    // values: currency units per bill

    Velmora::Ref<Velmora::Currency::CurrencyManager> currencyManager; // found by Initialize
    Velmora::Ref<WorkerPlayer> workerPlayer;                          // found by Initialize
    Velmora::Ref<PlayerMovement> playerMovement;                      // found by Initialize
    Velmora::Ref<Shop> shop;                                          // found by Initialize

    std::int32_t currentSpeedUpgradeIndex = 0;
    std::int32_t currentCapacityUpgradeIndex = 0;
    std::int32_t currentPriceUpgradeIndex = 0;

    // Finds the collaborators, refreshes the cards and applies the current levels.
    void Initialize();
    // Bound to the cards' buttons; a purchase the balance does not cover, or of a maxed track, changes
    // nothing. Capacity and price values are cut toward zero (saturating).
    void UpgradeSpeed();
    void UpgradeCapacity();
    void UpgradePrice();
    void UpdateCards();

    Velmora::Serialization::StateValue CaptureState() override;
    // Stores the three levels (applied by Initialize); a level outside 0..its track's purchases is clamped
    // and reported. A state of another kind throws Saving::StateError and changes nothing.
    void RestoreState(const Velmora::Serialization::StateValue& state) override;
    std::string_view SaveKey() const override { return "OfficeUpgradeUI"; }

    // Why the three tracks cannot be used, or nullopt (see Upgrade::CheckTrack). Scene data is checked
    // with this when it is loaded.
    static std::optional<std::string> CheckTracks(const Upgrade& speed, const Upgrade& capacity,
                                                  const Upgrade& price);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool TryUpgrade(const Upgrade& upgrade, std::int32_t& level);
    void UpdateCardUI(const Upgrade& upgrade, std::int32_t level);
    void RestoreUpgrades();
    void ApplySpeed();
    void ApplyCapacity();
    void ApplyPrice();
    std::int32_t Balance() const;
};
