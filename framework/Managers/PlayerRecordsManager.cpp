/*
 * Reads and writes the player's name, rank, score and version in the platform's preference store.
 * Each call goes to the store under a key held in a public field, so changing a key leaves the
 * earlier record behind unread.
 */
#include "framework/Managers/PlayerRecordsManager.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

#include <cstdint>
#include <limits>

namespace Velmora::Managers {

Preferences& PlayerRecordsManager::prefs() const {
    return scene().platform().preferences();
}

std::string PlayerRecordsManager::GetSavedVersion() const {
    return prefs().GetString(currentVersionPref, "");
}

bool PlayerRecordsManager::HasSavedVersion() const {
    return prefs().HasKey(currentVersionPref);
}

std::string PlayerRecordsManager::SetVersion(const std::string& version) {
    prefs().SetString(currentVersionPref, version);
    return version;
}

std::string PlayerRecordsManager::GetName() const {
    return prefs().GetString(playerNamePref, defaultPlayerName);
}

void PlayerRecordsManager::SetName(const std::string& name) {
    prefs().SetString(playerNamePref, name);
}

int PlayerRecordsManager::GetRank(int defaultRank) const {
    // The default is returned without being stored, so callers passing different defaults get
    // different ranks until SetRank is called.
    return prefs().GetInt(playerRankPref, defaultRank);
}

void PlayerRecordsManager::SetRank(int newRank) {
    prefs().SetInt(playerRankPref, newRank);
}

int PlayerRecordsManager::AddScore(int score) {
    constexpr std::int64_t lowest = std::numeric_limits<int>::min();
    constexpr std::int64_t highest = std::numeric_limits<int>::max();
    // Summed in 64 bits so the limits can be checked before narrowing: 2147483647 plus 10 is
    // stored as 2147483647. A negative score lowers the total.
    const std::int64_t sum = std::int64_t{GetSavedScore()} + score;
    const int total = static_cast<int>(sum < lowest ? lowest : sum > highest ? highest : sum);
    prefs().SetInt(playerScorePref, total);
    return total;
}

int PlayerRecordsManager::GetSavedScore() const {
    return prefs().GetInt(playerScorePref, 0);
}

} // namespace Velmora::Managers
