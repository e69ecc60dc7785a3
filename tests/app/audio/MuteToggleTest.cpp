/*
 * Toggles the mute twice on one platform and checks that the audio state, the stored preference
 * and the notice change together each time.
 */
#include "app/audio/MuteToggle.h"

#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

namespace {

TEST(MuteKey, TogglesTheMuteRemembersItAndShowsWhichWayItWent) {
    Velmora::Platform platform(Velmora::PlatformOptions{.persistent = false});
    CoffeeShop::AudioOut::ToggleMute(platform);
    EXPECT_TRUE(platform.audio().isMuted());
    EXPECT_EQ(platform.preferences().GetInt(Velmora::Audio::mutedKey), 1);
    // Fatal on failure, because back() below must not be called on an empty list.
    ASSERT_EQ(platform.notices().shown().size(), 1u);
    EXPECT_EQ(platform.notices().shown().back().text, "Sound off");
    EXPECT_TRUE(platform.notices().shown().back().toast);
    CoffeeShop::AudioOut::ToggleMute(platform);
    EXPECT_FALSE(platform.audio().isMuted());
    EXPECT_EQ(platform.preferences().GetInt(Velmora::Audio::mutedKey), 0);
    EXPECT_EQ(platform.notices().shown().back().text, "Sound on");
}

} // namespace
