#include "framework/Saving/SaveWriter.h"

#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

using Velmora::Saving::SaveWriter;
namespace S = Velmora::Serialization;

std::vector<std::uint8_t> Bytes(int n) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(100 + n), static_cast<std::uint8_t>(n));
}

S::AtomicWriteOptions NoFlush() {
    S::AtomicWriteOptions o;
    o.flushToDisk = false;
    return o;
}

// Saves in a quick row: whichever wait their turn are replaced, and an older one never lands after a newer.
TEST(SaveWriter, TheNewestWriteOfAFileIsWhatStaysAndEveryOutcomeIsReported) {
    Velmora::Testing::TempDir dir;
    const auto path = dir.path() / "save.sav";
    SaveWriter writer;
    for (int i = 0; i < 50; ++i)
        writer.Write(path, Bytes(i), NoFlush());
    writer.Wait();
    EXPECT_EQ(*S::ReadFileBytes(path), Bytes(49));
    ASSERT_TRUE(writer.hasOutcomes());
    const auto outcomes = writer.TakeOutcomes();
    EXPECT_GE(outcomes.size(), 1u);
    EXPECT_LE(outcomes.size(), 50u);
    for (const auto& o : outcomes)
        EXPECT_EQ(o.error, "") << o.path;
    EXPECT_FALSE(writer.hasOutcomes());
}

TEST(SaveWriter, AFailedWriteComesBackWithItsReasonAndTheEndWaitsForTheLastWrite) {
    Velmora::Testing::TempDir dir;
    const auto path = dir.path() / "save.sav";
    {
        SaveWriter writer;
        S::AtomicWriteOptions failing = NoFlush();
        failing.failAfterBytes = 10;
        writer.Write(path, Bytes(1), failing);
        writer.Wait();
        const auto outcomes = writer.TakeOutcomes();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_NE(outcomes[0].error, "");
        EXPECT_FALSE(std::filesystem::exists(path));
        writer.Write(path, Bytes(2), NoFlush());
    } // gone at once after the write is handed over, as when the game quits
    EXPECT_EQ(*S::ReadFileBytes(path), Bytes(2));
}

} // namespace
