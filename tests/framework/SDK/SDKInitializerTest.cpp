/*
 * Expects the initializer to raise its event during the first frame after it was added, and not
 * again in the five frames that follow.
 */
#include "framework/SDK/SDKInitializer.h"

#include "support/SceneFixture.h"

using namespace Velmora;

namespace {

class SDKInitializerTest : public Testing::SceneFixture {};

TEST_F(SDKInitializerTest, RaisesOnInitializedOnceBeforeTheFirstFrameNotAtCreation) {
    auto& sdk = Make("sdk").AddComponent<SDK::SDKInitializer>();
    Testing::EventWatcher<> initialized(sdk.onInitialized);
    EXPECT_EQ(initialized.count(), 0u);
    Frames(1);
    EXPECT_EQ(initialized.count(), 1u);
    Frames(5);
    EXPECT_EQ(initialized.count(), 1u);
}

} // namespace
