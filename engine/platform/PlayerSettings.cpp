/*
 * Translates the player's choices to and from preference entries; Save writes the very values that
 * Load recognises.
 */
#include "engine/platform/PlayerSettings.h"

#include "engine/platform/Preferences.h"

namespace Velmora {
namespace {
constexpr const char* kScreenShake = "screen_shake";
constexpr const char* kNumberFormat = "number_format";
} // namespace

PlayerSettings PlayerSettings::Load(const Preferences& p) {
    PlayerSettings s;
    s.screenShake = p.GetInt(kScreenShake, 1) != 0;
    // Any text other than "full", a missing key or an integer entry gives Short.
    s.numberFormat = p.GetString(kNumberFormat, "short") == "full" ? NumberFormat::Full : NumberFormat::Short;
    return s;
}

void PlayerSettings::Save(Preferences& p) const {
    p.SetInt(kScreenShake, screenShake ? 1 : 0);
    p.SetString(kNumberFormat, numberFormat == NumberFormat::Full ? "full" : "short");
}

} // namespace Velmora
