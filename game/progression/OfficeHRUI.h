#pragma once

#include "engine/core/Ref.h"
#include "engine/serialization/SaveDocument.h"
#include "game/progression/UpgradePanel.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class StaffManager;

// The staff panel: three tracks (staff speed, carry capacity, head count) shown on their cards and bought
// from the balance; each new level goes to the StaffManager at once. Saved under "OfficeHRUI" as
// OfficeHRData (the three levels); Initialize re-applies them, which re-hires the staff. A head count is cut
// toward zero, bought or restored.
//
// The panel's object starts inactive and is shown by OfficeHR while the player stands in the office.
class OfficeHRUI : public UpgradePanel {
public:
    struct OfficeHRData {
        static constexpr const char* kTypeName = "OfficeHRUI+OfficeHRData";
        // The saved fields, in track order.
        static constexpr std::array<const char*, 3> kFields{
            "currentSpeedUpgradeIndex", "currentCapacityUpgradeIndex", "currentCountUpgradeIndex"};
        std::int32_t currentSpeedUpgradeIndex = 0;
        std::int32_t currentCapacityUpgradeIndex = 0;
        std::int32_t currentCountUpgradeIndex = 0;

        Velmora::Serialization::Record ToRecord() const;
    };

    Upgrade speedUpgrade;    // values: staff speeds, world units per second
    Upgrade capacityUpgrade; // values: products per worker
    Upgrade countUpgrade;    // values: numbers of staff

    Velmora::Ref<StaffManager> staffManager; // found by Initialize

    // Levels bought on each track.
    std::int32_t currentSpeedUpgradeIndex() const { return currentSpeedUpgradeIndex_; }
    std::int32_t currentCapacityUpgradeIndex() const { return currentCapacityUpgradeIndex_; }
    std::int32_t currentCountUpgradeIndex() const { return currentCountUpgradeIndex_; }

    OfficeHRUI();

    // Bound to the cards' buttons. Locked levels are kept out by their card's button, not here.
    void UpgradeSpeed() { Purchase(kSpeed); }
    void UpgradeCapacity() { Purchase(kCapacity); }
    void UpgradeCount() { Purchase(kCount); }

    std::string_view SaveKey() const override { return "OfficeHRUI"; }

    // Why the three tracks cannot be used, or nullopt (see Upgrade::CheckTrack; counts must also be
    // 0..StaffManager::kMaxStaff). Scene data is checked with this when it is loaded.
    static std::optional<std::string> CheckTracks(const Upgrade& speed, const Upgrade& capacity,
                                                  const Upgrade& count);

protected:
    // Speed and capacity before the count, so re-hired staff get both.
    enum : std::size_t { kSpeed, kCapacity, kCount };
    std::vector<Track> Tracks() override;
    void Apply(std::size_t track) override;
    void FindCollaborators() override;

private:
    std::int32_t currentSpeedUpgradeIndex_ = 0;
    std::int32_t currentCapacityUpgradeIndex_ = 0;
    std::int32_t currentCountUpgradeIndex_ = 0;
};
