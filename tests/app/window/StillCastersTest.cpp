/*
 * Feeds a list of pose keys to the tracker frame after frame and checks the state it reports for
 * each: moving until settled, joined for one frame, then cached. The test hands over an area for
 * each joined caster, and the tracker gives it back when that caster leaves.
 */
#include "app/window/StillCasters.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using CoffeeShop::Window::StillCasters;

namespace {

std::uint64_t At(float x) {
    return StillCasters::PoseKey(0, glm::translate(glm::mat4(1.0f), {x, 0, 0}));
}

// Two chairs at one pose are two casters: one of them leaving gives back its own area, the other stays.
TEST(StillCastersTest, PosesSettleAndLeaveOneByOne) {
    StillCasters still;
    std::vector<StillCasters::State> state;
    const std::vector<std::uint64_t> poses{At(1), At(1), At(2)};
    // Stops one update short of kSettleFrames; the update after the loop is the one that settles
    // all three.
    for (int i = 1; i < StillCasters::kSettleFrames; ++i) {
        still.Update(poses, state);
        ASSERT_EQ(state, std::vector<StillCasters::State>(3, StillCasters::Moving)) << "frame " << i;
    }
    still.Update(poses, state);
    EXPECT_EQ(state, std::vector<StillCasters::State>(3, StillCasters::Joined));
    for (std::size_t i = 0; i < 3; ++i)
        still.SetArea(i, glm::vec4(float(i)));
    still.Update(poses, state);
    EXPECT_EQ(state, std::vector<StillCasters::State>(3, StillCasters::Cached));
    EXPECT_TRUE(still.leftAreas().empty());

    // Pose 1 drops from two casters to one and pose 2 vanishes, so two areas come back and one
    // caster stays cached.
    still.Update({At(1), At(2.5f), At(3)}, state); // one chair gone, the other moved
    EXPECT_EQ(state, (std::vector<StillCasters::State>{StillCasters::Cached, StillCasters::Moving,
                                                       StillCasters::Moving}));
    ASSERT_EQ(still.leftAreas().size(), 2u);
    EXPECT_EQ(still.cachedCount(), 1u);

    still.Clear();
    still.Update({At(1)}, state);
    EXPECT_EQ(state[0], StillCasters::Joined) << "a cleared set takes settled poses again at once";
}

} // namespace
