/*
 * Checks that booleans kept as integer preferences read back correctly, with a fresh Preferences
 * object in each case so that no stored key leaks into the next.
 */
#include "framework/Utilities/PreferenceBool.h"

#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>
#include <optional>

using Velmora::Preferences;
using Velmora::Utilities::PreferenceBool;

namespace {

TEST(PreferenceBoolTest, NonZeroIsTrueAndAnAbsentKeyGivesTheDefault) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue, expected;
    };
    // A stored 0 beats a default of true, and -1 counts as true like 1 and 2.
    for (const Case& c :
         {Case{std::nullopt, true, true}, Case{std::nullopt, false, false}, Case{0, true, false},
          Case{1, false, true}, Case{2, false, true}, Case{-1, false, true}}) {
        Preferences prefs;
        if (c.stored) prefs.SetInt("flag", *c.stored);
        EXPECT_EQ(PreferenceBool::GetBool(prefs, "flag", c.defaultValue), c.expected)
            << (c.stored ? std::to_string(*c.stored) : "absent") << ", default " << c.defaultValue;
    }
}

TEST(PreferenceBoolTest, StoresOneAndZero) {
    Preferences prefs;
    PreferenceBool::SetBool(prefs, "on", true);
    PreferenceBool::SetBool(prefs, "off", false);
    // The fallback of -1 tells a missing key apart from a stored 0. The boolean reads below use
    // the opposite default for the same reason.
    EXPECT_EQ(prefs.GetInt("on", -1), 1);
    EXPECT_EQ(prefs.GetInt("off", -1), 0);
    EXPECT_TRUE(PreferenceBool::GetBool(prefs, "on", false));
    EXPECT_FALSE(PreferenceBool::GetBool(prefs, "off", true));
}

} // namespace
