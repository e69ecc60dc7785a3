/*
 * Maps a bool to an integer preference and back, asking HasKey first so that a stored 0 reads as
 * false and not as defaultValue.
 */
#include "framework/Utilities/PreferenceBool.h"

#include "engine/platform/Preferences.h"

namespace Velmora::Utilities {

bool PreferenceBool::GetBool(const Preferences& preferences, const std::string& key, bool defaultValue) {
    if (!preferences.HasKey(key)) return defaultValue;
    return preferences.GetInt(key, 0) != 0;
}

void PreferenceBool::SetBool(Preferences& preferences, const std::string& key, bool value) {
    preferences.SetInt(key, value ? 1 : 0);
}

} // namespace Velmora::Utilities
