/*
 * Runs the atomic write, the size-limited read and the removal of leftover temporaries against
 * real files. Each test works in its own directory, named after the process and the test, so that
 * runs side by side do not meet. Several tests count or look up directory entries as well as
 * checking bytes, because a temporary left behind would not show in the target file's content.
 */
#include "engine/serialization/AtomicFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velmora::Serialization {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("velmora-atomic-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have ended without TearDown, and its files would
        // upset the entry counts.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Counts direct entries of every kind, so one temporary beside the target turns 1 into 2.
    std::size_t FilesInDir() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }
    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporary) {
    const fs::path p = dir_ / "save.sav";
    // The second content is shorter: writing over the old bytes in place without cutting the file
    // would leave 50 stale ones at its end.
    const std::vector<std::uint8_t> a(100, 1), b(50, 2);
    ASSERT_TRUE(WriteFileAtomically(p, a).ok());
    ASSERT_TRUE(WriteFileAtomically(p, b).ok());
    EXPECT_EQ(*ReadFileBytes(p), b);
    EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(AtomicFileTest, AWriteFailingAtAnyPointKeepsTheOldFile) {
    const fs::path p = dir_ / "save.sav";
    const std::vector<std::uint8_t> old(64, 7), next(300, 9);
    ASSERT_TRUE(WriteFileAtomically(p, old).ok());
    // The new content has 300 bytes, so these cuts fail before the first byte, after one, halfway
    // and one byte short of complete.
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{150}, std::size_t{299}}) {
        auto s = WriteFileAtomically(p, next, {.flushToDisk = false, .failAfterBytes = cut});
        EXPECT_FALSE(s.ok()) << cut;
        EXPECT_EQ(*ReadFileBytes(p), old) << cut;
        EXPECT_EQ(FilesInDir(), 1u) << cut;
    }
}

TEST_F(AtomicFileTest, LeftoverTemporariesOfDeadWritersAreRemovedOthersStay) {
    const std::string live = std::to_string(::getppid()); // still running: it may be writing now
    const std::string dead = "999999999";                 // above any pid the kernel hands out
    const std::string own = std::to_string(::getpid());   // a process before us that had our number
    // The writer's pid follows ".tmp-", and a counter may come after it, as the row without one is
    // removed too. "draft" is not a number, so notes.tmp-draft is no leftover of a writer and must
    // stay.
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {"save.sav.tmp-" + dead + "-0", true},
        {"prefs.json.tmp-" + dead, true},
        {"save.sav.tmp-" + own + "-4", true},
        {"save.sav.tmp-" + live + "-1", false},
        {"save.sav", false},
        {"notes.tmp-draft", false},
        {"save.sav.bad-1700000000", false},
    };
    for (const auto& f : files)
        ASSERT_TRUE(WriteFileAtomically(dir_ / f.name, std::vector<std::uint8_t>(3, 7)).ok());
    const auto removed = RemoveLeftoverTemporaries(dir_);
    for (const auto& f : files)
        EXPECT_EQ(fs::exists(dir_ / f.name), !f.removed) << f.name;
    // The result lists what was removed, one entry for each row marked true.
    EXPECT_EQ(removed.size(), 3u);
}

// The game reads save.sav through this too: a pipe or device in its place must not hang the start.
TEST_F(AtomicFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    // A plain open of a pipe for reading waits until a writer appears, so a reader that did not
    // guard against it would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.sav").c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder.sav");
    ASSERT_TRUE(WriteFileAtomically(dir_ / "big.sav", std::vector<std::uint8_t>(100, 1)).ok());
    for (const auto& [name, got] : {std::pair{"pipe.sav", "got a device, pipe or socket"},
                                    std::pair{"folder.sav", "got a directory"}}) {
        auto r = ReadFileBytes(dir_ / name);
        ASSERT_FALSE(r.ok()) << name;
        EXPECT_NE(r.error().message.find(got), std::string::npos) << r.error().message;
    }
    // This device never reaches an end, so a read up to the end of file would not finish.
    EXPECT_FALSE(ReadFileBytes("/dev/zero").ok());
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
    EXPECT_FALSE(ReadFileBytes(dir_ / "big.sav", 99).ok());
    EXPECT_EQ(ReadFileBytes(dir_ / "big.sav", 100)->size(), 100u);
}

TEST_F(AtomicFileTest, ErrorsNameThePath) {
    auto r = ReadFileBytes(dir_ / "missing.sav");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("missing.sav"), std::string::npos);
    // The missing parent directory is not created; the write fails instead.
    auto w = WriteFileAtomically(dir_ / "no-such-dir" / "x.sav", std::vector<std::uint8_t>{1});
    EXPECT_FALSE(w.ok());
}

} // namespace
} // namespace Velmora::Serialization
