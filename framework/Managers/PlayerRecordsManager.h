#pragma once

#include "engine/core/Component.h"

#include <string>

namespace Velmora {
class Preferences;
}

namespace Velmora::Managers {

// Typed access to the player's records in the preference store; the component itself keeps no state.
class PlayerRecordsManager : public Component {
public:
    std::string playerNamePref = "player_name";
    std::string playerRankPref = "player_rank";
    std::string playerScorePref = "player_score";
    std::string currentVersionPref = "current_version";
    std::string defaultPlayerName = "you";

    std::string GetSavedVersion() const; // "" when absent
    bool HasSavedVersion() const;
    std::string SetVersion(const std::string& version); // returns version

    std::string GetName() const; // defaultPlayerName when absent
    void SetName(const std::string& name);

    int GetRank(int defaultRank) const;
    void SetRank(int newRank);

    // Adds to the stored score (0 when absent), saturating at the 32-bit limits; returns the new total.
    int AddScore(int score);
    int GetSavedScore() const;

private:
    Preferences& prefs() const;
};

} // namespace Velmora::Managers
