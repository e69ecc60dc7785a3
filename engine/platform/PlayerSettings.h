#pragma once

#include "engine/core/Event.h"

namespace Velmora {

class Preferences;

// What the player sets in the settings panel beyond the sound (whose volumes and mute the Audio keeps): the
// window shakes only when allowed, and money shows in the chosen format. Kept in the preference store; a
// value read back from a damaged or edited store falls back to its default.
struct PlayerSettings {
    enum class NumberFormat { Short, Full }; // 1.2M, or 1,234,567

    bool screenShake = true;
    NumberFormat numberFormat = NumberFormat::Short;

    static PlayerSettings Load(const Preferences& preferences);
    void Save(Preferences& preferences) const;
};

} // namespace Velmora
