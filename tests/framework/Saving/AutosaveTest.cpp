#include "SavingTestSupport.h"

#include <vector>

using namespace SavingTest;

namespace {

// Counts the writes: every save captures every entity once.
class WriteCounter : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    std::vector<double> writtenAt;
    StateValue CaptureState() override {
        writtenAt.push_back(time().time);
        return static_cast<std::int32_t>(writtenAt.size());
    }
    void RestoreState(const StateValue&) override {}
    std::string_view SaveKey() const override { return "SavingTest.WriteCounter"; }
};

class AutosaveTest : public SavingFixture {
protected:
    WriteCounter* writes = nullptr;
    void SetUp() override {
        Run([&] { writes = Entity<WriteCounter>("w").GetComponent<WriteCounter>(); });
    }
};

TEST_F(AutosaveTest, PlaySavesEveryThirtySecondsAndAKillLosesAtMostThat) {
    Seconds(29.0f);
    EXPECT_TRUE(writes->writtenAt.empty());
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    Seconds(1.1f);
    ASSERT_EQ(writes->writtenAt.size(), 1u);
    saving->WaitForWrites(); // the disk's part runs in the background
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    Seconds(60.0f);
    EXPECT_EQ(writes->writtenAt.size(), 3u);
    // A pause save starts the count again: the next automatic one is 30 s after it.
    Pause();
    Seconds(29.0f);
    EXPECT_EQ(writes->writtenAt.size(), 4u);
}

TEST_F(AutosaveTest, RequestsAreMergedSoWritesAreAtLeastTheGapApart) {
    // Unlocks, hires and purchases in a burst: the first waits out the gap since the load, the rest merge.
    for (int i = 0; i < 4; ++i) {
        Velmora::Saving::RequestSave(scene());
        Seconds(0.5f);
    }
    Seconds(5.0f);
    ASSERT_EQ(writes->writtenAt.size(), 1u);
    EXPECT_NEAR(writes->writtenAt[0], wrapper->minSaveGap, 0.05);
    // Long after the last write a request is written in the very next frame.
    Seconds(20.0f);
    const double requestedAt = scene().time.time;
    Velmora::Saving::RequestSave(scene());
    Frames(1);
    ASSERT_EQ(writes->writtenAt.size(), 2u);
    EXPECT_NEAR(writes->writtenAt[1], requestedAt, 0.05);
    for (std::size_t i = 1; i < writes->writtenAt.size(); ++i)
        EXPECT_GE(writes->writtenAt[i] - writes->writtenAt[i - 1], wrapper->minSaveGap - 0.02);
    EXPECT_FALSE(wrapper->IsSaveRequested());
}

} // namespace
