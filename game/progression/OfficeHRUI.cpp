/*
 * Connects three upgrade tracks to the StaffManager. Tracks hands the base class each track's
 * upgrade, level and saved field, and Apply pushes one track's current value to the staff.
 * FindCollaborators has to run before Apply, which otherwise finds no manager and logs an error.
 */
#include "game/progression/OfficeHRUI.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/progression/StaffManager.h"

Velmora::Serialization::Record OfficeHRUI::OfficeHRData::ToRecord() const {
    return LevelsRecord(
        kTypeName, kFields,
        std::array{currentSpeedUpgradeIndex, currentCapacityUpgradeIndex, currentCountUpgradeIndex});
}

OfficeHRUI::OfficeHRUI()
    : UpgradePanel(OfficeHRData::kTypeName, true) {}

// Rows follow the enum order, which is also the numbering Apply switches on. The pointers refer to
// this panel's own members, so the rows are valid only as long as the panel lives.
std::vector<UpgradePanel::Track> OfficeHRUI::Tracks() {
    const auto& fields = OfficeHRData::kFields;
    return {{&speedUpgrade, &currentSpeedUpgradeIndex_, fields[kSpeed]},
            {&capacityUpgrade, &currentCapacityUpgradeIndex_, fields[kCapacity]},
            {&countUpgrade, &currentCountUpgradeIndex_, fields[kCount]}};
}

void OfficeHRUI::FindCollaborators() {
    staffManager = scene().FindObjectOfType<StaffManager>(true);
}

void OfficeHRUI::Apply(std::size_t track) {
    StaffManager* staff = staffManager.Get();
    if (!staff) {
        Velmora::Log::Error(Owner() + ": the scene has no StaffManager");
        return;
    }
    switch (track) {
    case kSpeed:
        staff->SetSpeed(speedUpgrade.ValueAt(currentSpeedUpgradeIndex_));
        break;
    case kCapacity:
        staff->SetCapacity(capacityUpgrade.ValueAt(currentCapacityUpgradeIndex_));
        break;
    case kCount:
        // SetCount rounds fractions up, so the value is cut first: 2.9 hires up to 2 staff, not 3.
        staff->SetCount(static_cast<float>(CutToInt(countUpgrade.ValueAt(currentCountUpgradeIndex_))));
        break;
    }
}

std::optional<std::string> OfficeHRUI::CheckTracks(const Upgrade& speed, const Upgrade& capacity,
                                                   const Upgrade& count) {
    if (auto problem = CheckNamedTracks({{"speed", &speed}, {"capacity", &capacity}, {"count", &count}}))
        return problem;
    // Both ends are allowed: 300 passes and 301 fails, which SetCount would otherwise cap to 300
    // without a message.
    for (std::size_t k = 0; k < count.values.size(); ++k)
        if (count.values[k] < 0.0f || count.values[k] > static_cast<float>(StaffManager::kMaxStaff))
            return "count track: values[" + std::to_string(k) + "] is outside 0.." +
                   std::to_string(StaffManager::kMaxStaff);
    return std::nullopt;
}
