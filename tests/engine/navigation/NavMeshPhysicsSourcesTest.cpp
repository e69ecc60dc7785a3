/*
 * Builds a navigation mesh from physics box colliders and probes it at the centre of each box. The
 * floor's top is at y = 0 and the other boxes stand on it, so a sample with radius 0.1 succeeds
 * only where the box above left the mesh whole. The boxes differ in trigger, body or enabled
 * state, and the last is switched on later to check a rebuild.
 */
#include "engine/navigation/NavMeshPhysicsSources.h"

#include "NavTestScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace Velmora::Testing {
namespace {

using PhysicsSources = NavFixture;

TEST_F(PhysicsSources, StaticSolidBoxesShapeTheMeshAndOthersDoNot) {
    constexpr int kFloorLayer = 3;
    // A bit mask: 1u << 3 marks layer 3 alone, so the boxes left on layer 0 are not floor.
    UsePhysicsColliders(nav(), {.floorLayers = 1u << kFloorLayer});
    auto box = [&](glm::vec3 at, glm::vec3 size, int layer = 0) -> BoxCollider& {
        GameObject& go = Make("Box", at);
        go.layer = layer;
        auto& c = go.AddComponent<BoxCollider>();
        c.SetSize(size);
        return c;
    };
    box({0, -0.5f, 0}, {20, 1, 20}, kFloorLayer);
    box({-4, 0.5f, 0}, {2, 1, 2});                                       // a table
    box({4, 0.5f, 0}, {2, 1, 2}).SetIsTrigger(true);                     // a zone: walkable through
    box({0, 0.5f, 4}, {2, 1, 2}).gameObject().AddComponent<Rigidbody>(); // moves: not baked
    BoxCollider& late = box({0, 0.5f, -4}, {2, 1, 2});
    late.SetEnabled(false);

    NavMeshHit hit;
    ASSERT_TRUE(nav().SamplePosition({0, 0, 0}, 0.1f, NavMesh::AllAreas, hit));
    // The table covers x from -5 to -3, so open floor is at least 1 away from its centre, well
    // beyond the radius of 0.1.
    EXPECT_FALSE(nav().SamplePosition({-4, 0, 0}, 0.1f, NavMesh::AllAreas, hit));
    EXPECT_TRUE(nav().SamplePosition({4, 0, 0}, 0.1f, NavMesh::AllAreas, hit));
    EXPECT_TRUE(nav().SamplePosition({0, 0, 4}, 0.1f, NavMesh::AllAreas, hit));
    EXPECT_TRUE(nav().SamplePosition({0, 0, -4}, 0.1f, NavMesh::AllAreas, hit));

    // Enabling a collider at run time rebuilds the tiles under it.
    late.SetEnabled(true);
    Frames(1);
    EXPECT_LE(nav().lastRebuiltTileCount(), 4);
    EXPECT_FALSE(nav().SamplePosition({0, 0, -4}, 0.1f, NavMesh::AllAreas, hit));
}

} // namespace
} // namespace Velmora::Testing
