#include "framework/Managers/VibrationsManager.h"

#include "support/SceneFixture.h"

using namespace Velmora;
using Velmora::Managers::VibrationsManager;

namespace {

constexpr float kDt = 0.05f; // two frames make exactly the default delay

class VibrationsManagerTest : public Testing::SceneFixture {
protected:
    VibrationsManager& vibrations = Make("vibrations").AddComponent<VibrationsManager>();
};

TEST_F(VibrationsManagerTest, PlaysAtMostOncePerDelay) {
    struct Case {
        int framesFirst;   // game time of the first call, in frames of kDt
        int framesBetween; // to the second call
        int plays;
    };
    for (const Case& c :
         {Case{4, 1, 1}, Case{4, 2, 2}, Case{4, 0, 1}, Case{0, 1, 0}, Case{0, 2, 1}, Case{1, 2, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.framesFirst << "+" << c.framesBetween);
        NewScene();
        VibrationsManager& v = Make("vibrations").AddComponent<VibrationsManager>();
        haptics().lightImpacts = 0;
        Frames(c.framesFirst, kDt);
        v.HapticLight();
        Frames(c.framesBetween, kDt);
        v.HapticLight();
        EXPECT_EQ(haptics().lightImpacts, c.plays);
    }
}

TEST_F(VibrationsManagerTest, TheDelayIsSceneDataAndCountsFromTheLastPlay) {
    vibrations.delay = 0.5f;
    Frames(10, kDt); // 0.5 s
    vibrations.HapticLight();
    EXPECT_EQ(haptics().lightImpacts, 1);
    for (int i = 0; i < 9; ++i) { // refused calls do not push the next play back
        Frames(1, kDt);
        vibrations.HapticLight();
    }
    EXPECT_EQ(haptics().lightImpacts, 1);
    Frames(1, kDt);
    vibrations.HapticLight();
    EXPECT_EQ(haptics().lightImpacts, 2);
    EXPECT_DOUBLE_EQ(vibrations.lastVibrationTime, scene().time.time);
}

} // namespace
