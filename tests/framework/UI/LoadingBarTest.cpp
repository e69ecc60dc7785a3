/*
 * Steps a loading bar through scene time and checks its fill, its finishing time and its single
 * completion event. MakeBar sets up the image and the range of waiting times; Frames and Seconds
 * then move the clock. Steps of 0.25 s are exact in binary, which lets several checks compare
 * times without a tolerance.
 */
#include "framework/UI/LoadingBar.h"

#include "engine/ui/Image.h"
#include "support/SceneFixture.h"

#include <cmath>

using namespace Velmora;
using Velmora::UI::LoadingBar;

namespace {

class LoadingBarTest : public Testing::SceneFixture {
protected:
    // The fields are set right after the component is added, before a frame is played. Equal
    // bounds fix the waiting time, while different ones leave it to the scene's random draw.
    LoadingBar& MakeBar(float minWait, float maxWait) {
        GameObject& go = Make("bar");
        Image& image = go.AddComponent<Image>();
        image.type = ImageType::Filled;
        image.SetFillAmount(0.0f);
        fill = &image;
        LoadingBar& bar = go.AddComponent<LoadingBar>();
        bar.fillImage = &image;
        bar.minWaitingTime = minWait;
        bar.maxWaitingTime = maxWait;
        return bar;
    }
    // Borrowed image of the latest MakeBar call; the scene owns it.
    Image* fill = nullptr;
};

TEST_F(LoadingBarTest, WaitsASecondThenFillsWithSceneTimeAndIsFullExactlyAfterTheWaitingTime) {
    // One idle second plus a wait of 6 gives a finishing time of 7.
    LoadingBar& bar = MakeBar(6.0f, 6.0f);
    Testing::EventWatcher<> done(bar.onLoadingDone);
    EXPECT_TRUE(std::isinf(bar.timeToFinish));
    Seconds(1.0f, 0.25f);
    EXPECT_EQ(fill->fillAmount(), 0.0f); // idle through the first second
    EXPECT_TRUE(bar.isLoading);
    EXPECT_EQ(bar.timeToFinish, 7.0f);
    Frames(1, 0.25f);
    // Progress is measured from time zero, not from the end of the idle second, so the first
    // visible fill is already 1.25 / 7, about 0.18.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.25f / 7.0f);
    Seconds(5.5f, 0.25f); // t = 6.75
    EXPECT_EQ(done.count(), 0u);
    Frames(1, 0.25f); // t = 7
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_EQ(done.count(), 1u);
    EXPECT_FALSE(bar.isLoading);
    Seconds(3.0f, 0.25f);
    EXPECT_EQ(done.count(), 1u);
}

// A screen that fills its bar over its own short minimum: no idle second, and the bar the only writer.
TEST_F(LoadingBarTest, WithoutAStartDelayItFillsFromTheFirstFrame) {
    GameObject& go = Make("bar");
    go.SetActive(false); // it wakes with the delay set
    Image& image = go.AddComponent<Image>();
    image.type = ImageType::Filled;
    image.SetFillAmount(0.0f);
    LoadingBar& bar = go.AddComponent<LoadingBar>();
    bar.fillImage = &image;
    bar.startDelay = 0.0f;
    // With no delay the bar finishes at 0.5 s, so one frame of 0.25 s fills half and the second
    // completes it.
    bar.minWaitingTime = bar.maxWaitingTime = 0.5f;
    go.SetActive(true);
    Testing::EventWatcher<> done(bar.onLoadingDone);
    EXPECT_TRUE(bar.isLoading);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.5f);
    Frames(1, 0.25f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    EXPECT_EQ(done.count(), 1u);
}

TEST_F(LoadingBarTest, WithTheDefaultsTheBarIsFullBetweenSevenAndElevenSeconds) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        // Each seed draws its own wait from 6 to 10 seconds; with the idle second added, the
        // finish lies between 7 and 11.
        NewScene(seed);
        LoadingBar& bar = MakeBar(6.0f, 10.0f);
        Seconds(1.0f, 0.25f);
        EXPECT_GE(bar.timeToFinish, 7.0f);
        EXPECT_LE(bar.timeToFinish, 11.0f);
    }
}

TEST_F(LoadingBarTest, AFillOfOneEndsTheLoadingAndEveryLaterValueIsIgnored) {
    LoadingBar& bar = MakeBar(6.0f, 10.0f);
    Testing::EventWatcher<> done(bar.onLoadingDone);
    bar.UpdateFill(0.5f); // still idle
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    // Set by hand to skip the idle second, as UpdateFill ignores values while this is false.
    bar.isLoading = true;
    bar.UpdateFill(0.4f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);
    bar.UpdateFill(1.0f);
    EXPECT_EQ(done.count(), 1u);
    // The bar has stopped loading, so 0.2 must not lower the fill and 1.5 must not raise the event
    // again.
    bar.UpdateFill(0.2f);
    bar.UpdateFill(1.5f);
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_EQ(done.count(), 1u);
}

} // namespace
