/*
 * Compares the app's version with the stored one and brings the store up to date in Start. From
 * then on IsNewer returns false, so code that reacts to a changed version has to ask before Start
 * runs.
 */
#include "framework/Managers/VersionManager.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Managers/RequiredReference.h"

namespace Velmora::Managers {

PlayerRecordsManager& VersionManager::records() const {
    return RequiredReference(playerRecordsManager, "VersionManager on '" + gameObject().name + "'",
                             "playerRecordsManager");
}

std::string VersionManager::GetCurrentVersion() const {
    return scene().platform().application().version();
}

bool VersionManager::HasSavedVersion() const {
    return records().HasSavedVersion();
}

bool VersionManager::IsNewer() const {
    std::string ignored;
    return IsNewer(ignored);
}

bool VersionManager::IsNewer(std::string& newVersion) const {
    newVersion = GetCurrentVersion();
    return records().GetSavedVersion() != newVersion;
}

void VersionManager::UpdateVersion() {
    std::string version;
    // Writes only on a difference, so a run with an unchanged version leaves the stored record
    // untouched.
    if (IsNewer(version)) records().SetVersion(version);
}

void VersionManager::Start() {
    UpdateVersion();
}

} // namespace Velmora::Managers
