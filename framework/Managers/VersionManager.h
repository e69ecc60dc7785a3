#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace Velmora::Managers {

class PlayerRecordsManager;

// Remembers the app's version string and tells whether it differs from the one the last run stored. The
// store happens in Start, so anything deciding in Awake (the save load) still sees the previous run's.
class VersionManager : public Component {
public:
    Ref<PlayerRecordsManager> playerRecordsManager; // set in the scene; its key holds the stored version

    std::string GetCurrentVersion() const; // the app's version string
    // These throw when playerRecordsManager is none.
    bool HasSavedVersion() const;
    // Different, not greater: a first run and an older app count as newer too. No numbers are parsed.
    bool IsNewer() const;
    bool IsNewer(std::string& newVersion) const; // newVersion receives the app's version first
    void UpdateVersion();

protected:
    void Start() override;

private:
    PlayerRecordsManager& records() const;
};

} // namespace Velmora::Managers
