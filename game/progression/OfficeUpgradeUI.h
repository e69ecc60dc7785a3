#pragma once

#include "engine/core/Ref.h"
#include "engine/serialization/SaveDocument.h"
#include "game/progression/UpgradePanel.h"

#include <array>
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
class OfficeUpgradeUI : public UpgradePanel {
public:
    struct OfficeUpgradeData {
        static constexpr const char* kTypeName = "OfficeUpgradeUI+OfficeUpgradeData";
        // The saved fields, in track order.
        static constexpr std::array<const char*, 3> kFields{
            "currentSpeedUpgradeIndex", "currentCapacityUpgradeIndex", "currentPriceUpgradeIndex"};
        std::int32_t currentSpeedUpgradeIndex = 0;
        std::int32_t currentCapacityUpgradeIndex = 0;
        std::int32_t currentPriceUpgradeIndex = 0;

        Velmora::Serialization::Record ToRecord() const;
    };

    Upgrade speedUpgrade;    // values: the player's speeds, world units per second
    Upgrade capacityUpgrade; // values: products the player carries
    Upgrade priceUpgrade;    // values: currency units per bill

    Velmora::Ref<WorkerPlayer> workerPlayer;     // found by Initialize
    Velmora::Ref<PlayerMovement> playerMovement; // found by Initialize
    Velmora::Ref<Shop> shop;                     // found by Initialize

    // Levels bought on each track.
    std::int32_t currentSpeedUpgradeIndex() const { return currentSpeedUpgradeIndex_; }
    std::int32_t currentCapacityUpgradeIndex() const { return currentCapacityUpgradeIndex_; }
    std::int32_t currentPriceUpgradeIndex() const { return currentPriceUpgradeIndex_; }

    OfficeUpgradeUI();

    // Bound to the cards' buttons. Capacity and price values are cut toward zero (saturating).
    void UpgradeSpeed() { Purchase(kSpeed); }
    void UpgradeCapacity() { Purchase(kCapacity); }
    void UpgradePrice() { Purchase(kPrice); }

    std::string_view SaveKey() const override { return "OfficeUpgradeUI"; }

    // Why the three tracks cannot be used, or nullopt (see Upgrade::CheckTrack). Scene data is checked
    // with this when it is loaded.
    static std::optional<std::string> CheckTracks(const Upgrade& speed, const Upgrade& capacity,
                                                  const Upgrade& price);

protected:
    enum : std::size_t { kSpeed, kCapacity, kPrice };
    std::vector<Track> Tracks() override;
    void Apply(std::size_t track) override;
    void FindCollaborators() override;

private:
    std::int32_t currentSpeedUpgradeIndex_ = 0;
    std::int32_t currentCapacityUpgradeIndex_ = 0;
    std::int32_t currentPriceUpgradeIndex_ = 0;
};
