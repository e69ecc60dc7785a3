/*
 * Checks the preferences store across restarts: values and their kinds, and what happens when the
 * file on disk cannot be used. The tests write or replace prefs.json, restart the platform and
 * inspect the store, the log and the folder. An unusable file is renamed and kept, the user is
 * told, and an empty store takes its place.
 */
#include "engine/platform/FileSystem.h"
#include "engine/serialization/AtomicFile.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <vector>

using namespace Velmora;

namespace {

class PreferencesTest : public Testing::SceneFixture {
protected:
    Preferences& prefs() { return platform().preferences(); }
    std::filesystem::path file() { return dataDir() / "prefs.json"; }
    // Finds the kept files by their name prefix, whatever follows it.
    std::vector<std::filesystem::path> SetAside() {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.path().filename().string().starts_with("prefs.json.bad-")) out.push_back(e.path());
        return out;
    }
};

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    prefs().SetInt("coins", -12);
    prefs().SetString("name", "Ada \"the\" barista");
    prefs().SetInt("gone", 1);
    prefs().DeleteKey("gone");
    // No explicit save comes before this, so the restart itself must not lose the values.
    Restart();
    EXPECT_EQ(prefs().GetInt("coins"), -12);
    EXPECT_EQ(prefs().GetString("name"), "Ada \"the\" barista");
    EXPECT_FALSE(prefs().HasKey("gone"));
    EXPECT_FALSE(prefs().wasDamagedAtLoad());
}

TEST_F(PreferencesTest, ReadingTheOtherKindGivesTheDefault) {
    prefs().SetString("s", "7");
    prefs().SetInt("i", 7);
    EXPECT_EQ(prefs().GetInt("s", -1), -1);
    EXPECT_EQ(prefs().GetString("i", "none"), "none");
    EXPECT_EQ(prefs().GetInt("absent", 3), 3);
    // A key holds one kind: writing the other kind replaces it.
    prefs().SetInt("s", 8);
    EXPECT_EQ(prefs().GetString("s", "none"), "none");
    EXPECT_EQ(prefs().GetInt("s"), 8);
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideReportedOnceShownAndTheStoreStartsEmpty) {
    // Broken syntax, an empty file and invalid bytes, but also valid JSON that the store cannot
    // hold: a list at the top, a fraction, a boolean, an object, and 4294967296, which is 2^32 and
    // too large for a 32-bit int.
    for (const char* damage : {"{\"coins\": 5", "", "[1, 2]", "{\"f\": 1.5}", "{\"b\": true}",
                               "{\"big\": 4294967296}", "{\"o\": {}}", "\xff\xfe garbage"}) {
        SCOPED_TRACE(::testing::Message() << "contents: " << damage);
        // Removes what the previous pass set aside, so that the count of one below belongs to this
        // pass.
        for (const auto& p : SetAside())
            std::filesystem::remove(p);
        ASSERT_FALSE(FileSystem::WriteAtomically(file(), damage));
        Testing::LogCapture log;
        Restart();
        EXPECT_TRUE(prefs().wasDamagedAtLoad());
        // The first sample names this key before it breaks off; nothing may be salvaged from it.
        EXPECT_FALSE(prefs().HasKey("coins"));
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("damaged"));
        const auto aside = SetAside();
        ASSERT_EQ(aside.size(), 1u);
        const auto kept = Serialization::ReadFileBytes(aside[0]);
        EXPECT_EQ(std::string(kept->begin(), kept->end()), damage); // nothing of it is lost
        // The empty store is on disk at once: no later moment of the run finds the folder without one.
        EXPECT_TRUE(std::filesystem::exists(file()));
        ASSERT_EQ(platform().notices().shown().size(), 1u);
        EXPECT_THAT(platform().notices().shown()[0].text, ::testing::HasSubstr(aside[0].filename().string()));

        prefs().SetInt("coins", 9);
        EXPECT_TRUE(prefs().Save());
        // Still the one error from loading: using and saving the new store adds none.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        Restart();
        EXPECT_FALSE(prefs().wasDamagedAtLoad());
        EXPECT_EQ(prefs().GetInt("coins"), 9);
    }
}

// Reading a pipe would wait for a writer for ever; a folder would read as nothing.
TEST_F(PreferencesTest, WhatIsNoRegularFileIsSetAsideUnread) {
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        // The entry set aside may be a folder, hence remove_all.
        for (const auto& p : SetAside())
            std::filesystem::remove_all(p);
        // The previous pass left a regular file here, which would make mkfifo fail and keep the
        // folder from being created.
        std::filesystem::remove(file());
        if (pipe)
            ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
        else
            std::filesystem::create_directory(file());
        Testing::LogCapture log;
        Restart();
        EXPECT_TRUE(prefs().wasDamagedAtLoad());
        EXPECT_TRUE(log.Contains("expected a"));
        EXPECT_EQ(SetAside().size(), 1u);
        EXPECT_TRUE(std::filesystem::is_regular_file(file())) << "an empty store took its place";
    }
}

} // namespace
