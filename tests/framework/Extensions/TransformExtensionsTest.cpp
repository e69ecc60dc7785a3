/*
 * Builds holders with a chosen number of items in each slot and checks the helpers that search,
 * empty or reset such transforms. The searches compare the slots by their own child counts and
 * settle ties by sibling order. When there is no slot to return, one search falls back to the
 * holder and the other reports failure with a null result.
 */
#include "framework/Extensions/TransformExtensions.h"

#include "support/SceneFixture.h"

#include <vector>

using Velmora::Transform;
using Velmora::Extensions::TransformExtensions;

namespace {

class TransformExtensionsTest : public Velmora::Testing::SceneFixture {
protected:
    // A holder whose slots hold the given numbers of items.
    Transform& Holder(const std::vector<int>& fill) {
        Transform& holder = Make("holder").transform();
        for (int count : fill) {
            Transform& slot = Make("slot", {}, &holder).transform();
            for (int i = 0; i < count; ++i)
                Make("item", {}, &slot);
        }
        return holder;
    }
};

TEST_F(TransformExtensionsTest, LowestChildIsTheLeastFilledEarliestSlot) {
    struct Case {
        std::vector<int> fill;
        int expected; // -1: the holder itself
    };
    // In {2, 1, 1, 2} slots 1 and 2 tie with one item each, and the earlier wins. In {1, 1, 0} the
    // emptiest slot comes last, so the search may not stop early.
    const Case cases[] = {
        {{}, -1}, {{2, 1, 1, 2}, 1}, {{0, 0, 0}, 0}, {{3, 2, 2}, 1}, {{1, 1, 0}, 2},
    };
    for (const Case& c : cases) {
        Transform& holder = Holder(c.fill);
        Transform& lowest = TransformExtensions::GetLowestChild(holder);
        if (c.expected < 0)
            EXPECT_EQ(&lowest, &holder);
        else
            EXPECT_EQ(&lowest, holder.GetChild(static_cast<std::size_t>(c.expected)));
    }
}

TEST_F(TransformExtensionsTest, EmptyChildIsTheFirstSlotWithoutItems) {
    // Starts as a valid pointer to something else, so the check shows that the result was really
    // written.
    Transform* child = &scene().CreateObject().transform();
    Transform& partly = Holder({1, 0, 0});
    EXPECT_TRUE(TransformExtensions::TryGetEmptyChild(partly, child));
    EXPECT_EQ(child, partly.GetChild(1));

    child = &partly;
    EXPECT_FALSE(TransformExtensions::TryGetEmptyChild(Holder({1, 1}), child));
    EXPECT_EQ(child, nullptr);

    // A holder without slots counts as having no empty one, and the old pointer must still be
    // cleared.
    child = &partly;
    EXPECT_FALSE(TransformExtensions::TryGetEmptyChild(Holder({}), child));
    EXPECT_EQ(child, nullptr);
}

TEST_F(TransformExtensionsTest, DestroyChildrenRemovesEveryChildAtTheEndOfTheFrame) {
    Transform& holder = Holder({1, 0, 2});
    TransformExtensions::DestroyChildren(holder);
    EXPECT_EQ(holder.childCount(), 3u); // deferred
    Frames(1);
    EXPECT_EQ(holder.childCount(), 0u);
    // The three slots take their three items with them, so of seven objects only the holder is
    // left.
    EXPECT_EQ(scene().allObjects().size(), 1u);
}

TEST_F(TransformExtensionsTest, ResetVectorsZeroesTheWorldPositionNotTheLocalOne) {
    Transform& parent = Make("parent", {1, 2, 3}).transform();
    Transform& t = Make("child", {4, 5, 6}, &parent).transform();
    t.SetEulerAngles({10, 20, 30});
    t.SetLocalScale(glm::vec3(2.0f));
    TransformExtensions::ResetVectors(t);
    EXPECT_NEAR(glm::length(t.position()), 0.0f, 1e-5f);
    // With the parent at (1, 2, 3), unrotated and unscaled, a world position of zero means a local
    // one of (-1, -2, -3).
    EXPECT_NEAR(glm::length(t.localPosition() - glm::vec3(-1, -2, -3)), 0.0f, 1e-5f);
    // glm takes w first, so this is the identity rotation.
    EXPECT_EQ(t.localRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
}

} // namespace
