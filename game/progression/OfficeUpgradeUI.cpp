/*
 * Sends bought levels to three separate receivers: speed to PlayerMovement, capacity to
 * WorkerPlayer and price to Shop. FindCollaborators fills their references and has to run before
 * Apply, which reads a track's value at its current level and passes it on. Tracks ties each level
 * to its saved field.
 */
#include "game/progression/OfficeUpgradeUI.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/player/PlayerMovement.h"
#include "game/shop/Shop.h"
#include "game/workers/WorkerPlayer.h"

Velmora::Serialization::Record OfficeUpgradeUI::OfficeUpgradeData::ToRecord() const {
    return LevelsRecord(
        kTypeName, kFields,
        std::array{currentSpeedUpgradeIndex, currentCapacityUpgradeIndex, currentPriceUpgradeIndex});
}

OfficeUpgradeUI::OfficeUpgradeUI()
    : UpgradePanel(OfficeUpgradeData::kTypeName, false) {}

// Row order matches the enum and kFields: a new track needs an entry in each of them and a case in
// Apply.
std::vector<UpgradePanel::Track> OfficeUpgradeUI::Tracks() {
    const auto& fields = OfficeUpgradeData::kFields;
    return {{&speedUpgrade, &currentSpeedUpgradeIndex_, fields[kSpeed]},
            {&capacityUpgrade, &currentCapacityUpgradeIndex_, fields[kCapacity]},
            {&priceUpgrade, &currentPriceUpgradeIndex_, fields[kPrice]}};
}

void OfficeUpgradeUI::FindCollaborators() {
    workerPlayer = scene().FindObjectOfType<WorkerPlayer>();
    playerMovement = scene().FindObjectOfType<PlayerMovement>();
    shop = scene().FindObjectOfType<Shop>();
}

// A missing receiver costs its own track alone: the error is logged and the other tracks can still
// be applied.
void OfficeUpgradeUI::Apply(std::size_t track) {
    switch (track) {
    case kSpeed:
        if (PlayerMovement* movement = playerMovement.Get())
            movement->SetSpeed(speedUpgrade.ValueAt(currentSpeedUpgradeIndex_));
        else
            Velmora::Log::Error(Owner() + ": the scene has no PlayerMovement");
        break;
    case kCapacity:
        // The receiver takes a whole number, so 3.9 becomes 3; the price below is cut the same
        // way.
        if (WorkerPlayer* worker = workerPlayer.Get())
            worker->SetCapacity(CutToInt(capacityUpgrade.ValueAt(currentCapacityUpgradeIndex_)));
        else
            Velmora::Log::Error(Owner() + ": the scene has no WorkerPlayer");
        break;
    case kPrice:
        if (Shop* current = shop.Get())
            current->SetPrice(CutToInt(priceUpgrade.ValueAt(currentPriceUpgradeIndex_)));
        else
            Velmora::Log::Error(Owner() + ": the scene has no Shop");
        break;
    }
}

// Adds no limits of its own to the shared track check, unlike the staff panel with its head count.
std::optional<std::string> OfficeUpgradeUI::CheckTracks(const Upgrade& speed, const Upgrade& capacity,
                                                        const Upgrade& price) {
    return CheckNamedTracks({{"speed", &speed}, {"capacity", &capacity}, {"price", &price}});
}
