/*
 * Connects card buttons to purchases and moves levels between the tracks, the cards and the save.
 * The subclass supplies the track table, whose level pointers lead to the stored numbers, so a
 * purchase or a restore writes straight through them. A restore only stores levels; Initialize
 * must follow for the cards to be refreshed and the values applied. The table is asked for anew in
 * each operation, and a track is identified by its position in it, so that order must stay the
 * same.
 */
#include "game/progression/UpgradePanel.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"
#include "game/progression/UpgradeCardUI.h"

// Only the pointer to the record type is kept, so the text must live as long as the panel, as a
// string literal does.
UpgradePanel::UpgradePanel(const char* recordType, bool checksRequiredUnlocks)
    : recordType_(recordType)
    , checksRequiredUnlocks_(checksRequiredUnlocks) {}

void UpgradePanel::Awake() {
    const std::vector<Track> tracks = Tracks();
    for (std::size_t k = 0; k < tracks.size(); ++k) {
        UpgradeCardUI* card = tracks[k].upgrade->upgradeCardUI.Get();
        // The listener captures the index and not the Track, because the table is a local copy
        // that ends with this method. Tracks without a card or button are skipped.
        if (Velmora::Button* button = card ? card->purchaseButton.Get() : nullptr)
            Listen(button->onClick, [this, k] { Purchase(k); });
    }
}

void UpgradePanel::OnEnable() {
    // The cards show the balance of the moment the panel opens.
    UpdateCards();
}

void UpgradePanel::Initialize() {
    currencyManager = scene().FindObjectOfType<Velmora::Currency::CurrencyManager>();
    // Collaborators are looked up before the levels are applied, so that Apply can use what
    // FindCollaborators stored.
    FindCollaborators();
    UpdateCards();
    for (std::size_t k = 0, n = Tracks().size(); k < n; ++k)
        Apply(k);
}

void UpgradePanel::Purchase(std::size_t track) {
    // An index outside the table throws std::out_of_range here, before any currency is taken.
    const Track t = Tracks().at(track);
    Velmora::Currency::CurrencyManager* currency = currencyManager.Get();
    // TryPurchase has already raised the level through the pointer when it succeeds, so the cards,
    // the save request and Apply all see the new level.
    if (!currency || !t.upgrade->TryPurchase(*t.level, *currency)) return;
    UpdateCards();
    Velmora::Saving::RequestSave(scene());
    Apply(track);
}

void UpgradePanel::UpdateCards() {
    for (const Track& t : Tracks())
        UpdateCard(*t.upgrade, *t.level);
}

int UpgradePanel::LevelsBought() {
    int levels = 0;
    for (const Track& t : Tracks())
        levels += *t.level;
    return levels;
}

void UpgradePanel::UpdateCard(const Upgrade& upgrade, std::int32_t level) {
    UpgradeCardUI* card = upgrade.upgradeCardUI.Get();
    if (!card) return;
    const std::int32_t price = upgrade.PriceAt(level); // 0 when maxed
    const bool available = !checksRequiredUnlocks_ || upgrade.IsAvailable(level);
    // A maxed track has price 0, which a balance of 0 already covers; the separate maxed flag is
    // what keeps its button off.
    card->UpdateUI(price, level, available, Balance() >= price, upgrade.IsMaxed(level));
}

std::int32_t UpgradePanel::Balance() const {
    const Velmora::Currency::CurrencyManager* currency = currencyManager.Get();
    // Until a currency manager is found the balance counts as 0, so a card refreshed that early
    // offers nothing with a price above 0.
    return currency ? currency->GetCurrency() : 0;
}

std::string UpgradePanel::Owner() const {
    return std::string(SaveKey()) + " on '" + gameObject().name + "'";
}

std::optional<std::string>
UpgradePanel::CheckNamedTracks(std::initializer_list<std::pair<const char*, const Upgrade*>> tracks) {
    for (const auto& [name, track] : tracks)
        if (auto problem = track->Check()) return std::string(name) + " track: " + *problem;
    return std::nullopt;
}

Velmora::Serialization::Record UpgradePanel::LevelsRecord(const char* recordType,
                                                          std::span<const char* const> fields,
                                                          std::span<const std::int32_t> levels) {
    Velmora::Serialization::Record record{recordType, {}};
    // Stops at the shorter list, so a field without a level is left out of the record.
    for (std::size_t k = 0; k < fields.size() && k < levels.size(); ++k)
        record.fields.push_back({fields[k], levels[k]});
    return record;
}

Velmora::Serialization::StateValue UpgradePanel::CaptureState() {
    std::vector<const char*> fields;
    std::vector<std::int32_t> levels;
    for (const Track& t : Tracks()) {
        fields.push_back(t.saveField);
        levels.push_back(*t.level);
    }
    return LevelsRecord(recordType_, fields, levels);
}

void UpgradePanel::RestoreState(const Velmora::Serialization::StateValue& state) {
    namespace Sv = Velmora::Saving;
    const Velmora::Serialization::Record& data = Sv::ReadRecord(state, recordType_);
    const std::vector<Track> tracks = Tracks();
    std::vector<std::int32_t> saved; // every field read before any is stored
    for (const Track& t : tracks)
        saved.push_back(Sv::GetField<std::int32_t>(data, t.saveField));
    // From here on nothing is read from the record, so a missing or mistyped field has already
    // thrown with the old levels intact.
    Sv::StateCheck check(Owner());
    // The upper bound is the number of prices, the maxed level itself: with 5 prices a saved 9
    // becomes 5 and a saved 5 stays.
    for (std::size_t k = 0; k < tracks.size(); ++k)
        *tracks[k].level = check.Clamp(saved[k], 0, tracks[k].upgrade->PurchaseCount(), tracks[k].saveField);
}
