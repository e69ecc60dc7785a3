#pragma once

#include <string>

namespace Velmora {
class Preferences;
}

namespace Velmora::Utilities {

// Booleans in the preference store, kept as integers (1 and 0). The store is passed in: a component hands
// over scene().platform().preferences().
class PreferenceBool {
public:
    PreferenceBool() = delete;

    // True exactly when the stored integer is not 0; defaultValue when the key is absent.
    static bool GetBool(const Preferences& preferences, const std::string& key, bool defaultValue);
    static void SetBool(Preferences& preferences, const std::string& key, bool value);
};

} // namespace Velmora::Utilities
