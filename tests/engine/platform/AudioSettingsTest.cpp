/*
 * Checks that volume and mute settings are stored in the preferences, come back after a restart
 * and are forced into the range 0 to 1 on both ways in.
 */
#include "engine/platform/Audio.h"
#include "support/SceneFixture.h"

#include <cmath>
#include <limits>

using namespace Velmora;

namespace {

class AudioSettingsTest : public Testing::SceneFixture {};

TEST_F(AudioSettingsTest, VolumesAndMuteSurviveARestart) {
    EXPECT_EQ(audio().soundVolume(), 1.0f);
    EXPECT_EQ(audio().musicVolume(), 1.0f);
    EXPECT_FALSE(audio().isMuted());
    audio().SetSoundVolume(0.4f);
    audio().SetMusicVolume(0.25f);
    audio().SetMuted(true);
    platform().preferences().Save();
    Restart();
    EXPECT_FLOAT_EQ(audio().soundVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.25f);
    EXPECT_TRUE(audio().isMuted());
    // Played after the restart, so it also shows that the restored mute takes effect.
    audio().PlayOneShot({"click"}, 1.0f);
    EXPECT_TRUE(audio().played.empty()) << "muted";
}

TEST_F(AudioSettingsTest, OutOfRangeValuesAreClampedWhetherSetOrStored) {
    struct Case {
        float set, expected;
    };
    // NaN needs its own case because it compares false with everything; it must end as silence,
    // not pass through.
    for (const Case c :
         {Case{-0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0.0f},
          Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
        audio().SetSoundVolume(c.set);
        EXPECT_EQ(audio().soundVolume(), c.expected) << c.set;
    }
    // A hand-edited or hostile store: numbers out of range, a string where a number belongs.
    platform().preferences().SetInt(Audio::soundVolumeKey, 250);
    platform().preferences().SetInt(Audio::musicVolumeKey, -3);
    platform().preferences().SetString(Audio::mutedKey, "yes");
    platform().preferences().Save();
    // The stored values are read again here: 250 becomes 1, -3 becomes 0, and the string leaves
    // mute at its default.
    Restart();
    EXPECT_EQ(audio().soundVolume(), 1.0f);
    EXPECT_EQ(audio().musicVolume(), 0.0f);
    EXPECT_FALSE(audio().isMuted());
}

} // namespace
