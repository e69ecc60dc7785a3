#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serialization/SaveDocument.h"
#include "framework/Saving/ISaveable.h"
#include "game/progression/Upgrade.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A panel of upgrade cards bought from the balance: a table of tracks, each with the level the panel keeps,
// the field that level has in the saved record, and what a level applies. A purchase and a restore apply a
// level through the same step. The panel binds its cards' buttons itself when it is created.
class UpgradePanel : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    Velmora::Ref<Velmora::Currency::CurrencyManager> currencyManager; // found by Initialize

    // Finds the collaborators, refreshes the cards and applies every track's current level, in table order.
    void Initialize();
    void UpdateCards();
    // Levels bought on all tracks together.
    int LevelsBought();

    Velmora::Serialization::StateValue CaptureState() override;
    // Stores the levels (applied by Initialize); a level outside 0..its track's purchases is clamped and
    // reported. A state of another kind throws Saving::StateError and changes nothing.
    void RestoreState(const Velmora::Serialization::StateValue& state) override;

protected:
    struct Track {
        Upgrade* upgrade;
        std::int32_t* level;
        const char* saveField;
    };

    // The first problem of the named tracks (see Upgrade::Check) as "<name> track: <problem>", or nullopt.
    static std::optional<std::string>
    CheckNamedTracks(std::initializer_list<std::pair<const char*, const Upgrade*>> tracks);
    // The saved record of type `recordType`: levels[k] under fields[k], in track order.
    static Velmora::Serialization::Record LevelsRecord(const char* recordType,
                                                       std::span<const char* const> fields,
                                                       std::span<const std::int32_t> levels);

    // `recordType`: the saved record's type name. With `checksRequiredUnlocks`, a level whose required unlock
    // spot is unpaid shows locked; without it every level counts as available.
    UpgradePanel(const char* recordType, bool checksRequiredUnlocks);

    virtual std::vector<Track> Tracks() = 0;
    // Hands the current value of Tracks()[track] to where it takes effect.
    virtual void Apply(std::size_t track) = 0;
    virtual void FindCollaborators() {}

    // A purchase of Tracks()[track]: on success the cards are refreshed, the level applied and a save asked
    // for. One the balance does not cover, or of a maxed track, changes nothing.
    void Purchase(std::size_t track);
    // "<SaveKey> on '<object>'", for messages.
    std::string Owner() const;

    void Awake() override;
    void OnEnable() override;

private:
    void UpdateCard(const Upgrade& upgrade, std::int32_t level);
    std::int32_t Balance() const;

    const char* recordType_;
    bool checksRequiredUnlocks_;
};
