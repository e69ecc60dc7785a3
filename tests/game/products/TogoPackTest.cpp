/*
 * Checks that a pack pops in from zero scale and takes one cup per slot until it is full.
 * AddProduct answers with a tween, and whether that tween is active tells an accepted cup from a
 * refused one.
 */
#include "tests/game/products/ShopFloorFixture.h"

namespace ShopFloor {
namespace {

class TogoPackTest : public Fixture {
protected:
    TogoPack& MakePack(int slots) {
        // Holds waking back until the kind and the slot holder are set.
        auto build = scene().DeferAwake();
        GameObject& go = Make("Pack");
        auto& pack = go.AddComponent<TogoPack>();
        pack.productType = ProductTypeEnum::CoffeeToGo;
        pack.productPositionsHolder = &Slots(go.transform(), slots);
        return pack;
    }
};

TEST_F(TogoPackTest, PopsInFromNothingWithAnOvershoot) {
    TogoPack& pack = MakePack(2);
    EXPECT_EQ(pack.transform().localScale(), glm::vec3(0.0f));
    float peak = 0.0f;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // The overshoot falls between start and end, so the largest scale over 40 frames is kept;
        // the last frame alone would show just 1.
        peak = std::max(peak, pack.transform().localScale().x);
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_FLOAT_EQ(pack.transform().localScale().x, 1.0f);
}

TEST_F(TogoPackTest, TakesOneCupPerSlotThenRefuses) {
    TogoPack& pack = MakePack(3);
    Transform& slots = *pack.productPositionsHolder;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(pack.IsFull());
        BaseProduct& cup = MakeCup();
        EXPECT_TRUE(pack.AddProduct(cup).isActive());
        EXPECT_EQ(cup.transform().parent(), slots.GetChild(std::size_t(i))) << "the slot is taken at once";
    }
    EXPECT_TRUE(pack.IsFull());
    BaseProduct& extra = MakeCup();
    EXPECT_FALSE(pack.AddProduct(extra).isActive());
    // A refused cup keeps its lack of a parent: the pack does not touch it.
    EXPECT_EQ(extra.transform().parent(), nullptr);
}

TEST_F(TogoPackTest, APackWithoutSlotsIsFullFromTheStart) {
    TogoPack& pack = MakePack(0);
    EXPECT_TRUE(pack.IsFull());
    EXPECT_FALSE(pack.AddProduct(MakeCup()).isActive());
    // A null holder counts as no slots, the same as an empty one.
    pack.productPositionsHolder = nullptr;
    EXPECT_TRUE(pack.IsFull());
}

} // namespace
} // namespace ShopFloor
