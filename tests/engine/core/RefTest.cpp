#include "support/SceneFixture.h"

using namespace Velmora;

namespace {

class Marker : public Component {};

using RefTest = Testing::SceneFixture;

TEST_F(RefTest, ReadsNoneAfterDestructionAndNeverAliasesAReusedSlot) {
    GameObject& go = Make("a");
    Marker& marker = go.AddComponent<Marker>();
    Ref<GameObject> objectRef(go);
    Ref<Marker> markerRef(marker);
    Ref<Component> baseRef = markerRef;
    EXPECT_EQ(markerRef.Get(), &marker);

    scene().Destroy(go);
    EXPECT_TRUE(objectRef); // alive until the end of the frame
    Frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(IsNone(markerRef));

    // New objects reuse the freed slots; the old handles must still read as none.
    for (int i = 0; i < 8; ++i)
        Make("b").AddComponent<Marker>();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(markerRef);
}

TEST_F(RefTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& go = Make("a");
    Ref<Marker> m(go.AddComponent<Marker>());
    scene().Destroy(*m);
    Frames(1);
    EXPECT_FALSE(m);
    EXPECT_EQ(go.GetComponent<Marker>(), nullptr);
}

} // namespace
