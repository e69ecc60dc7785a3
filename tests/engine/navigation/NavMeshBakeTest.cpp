#include "NavTestScene.h"
#include "engine/navigation/detail/NavMeshImpl.h"

#include <glm/geometric.hpp>

namespace Velmora::Testing {
namespace {

using Bake = NavFixture;

TEST_F(Bake, SamplesTheFloorAndKeepsAnAgentRadiusFromObstacles) {
    Floor({0, 0, 0}, {20, 20});
    Box({0, 0.5f, 0}, {2, 1, 2});
    NavMeshHit hit;
    ASSERT_TRUE(nav().SamplePosition({5, 0.3f, 5}, 1.0f, NavMesh::AllAreas, hit));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.06f);
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);
    EXPECT_EQ(hit.mask, 1u);
    EXPECT_EQ(hit.area(), 0);

    // Beside the obstacle the nearest walkable point is about one agent radius off its face.
    ASSERT_TRUE(nav().SamplePosition({1.2f, 0, 0}, 1.0f, NavMesh::AllAreas, hit));
    EXPECT_NEAR(hit.position.x, 1.5f, 0.2f);
    // Its top is not walkable, and its middle is further than 1 from any floor.
    EXPECT_FALSE(nav().SamplePosition({0, 1.0f, 0}, 1.0f, NavMesh::AllAreas, hit));
    EXPECT_FALSE(hit.hit);
    // Far off the floor, and with a mask of no area, nothing is found.
    EXPECT_FALSE(nav().SamplePosition({30, 0, 0}, 1.0f, NavMesh::AllAreas, hit));
    EXPECT_FALSE(nav().SamplePosition({5, 0, 5}, 1.0f, 0u, hit));
    EXPECT_FALSE(nav().SamplePosition({5, 0, 5}, 1.0f, 1u << 3, hit));
}

TEST_F(Bake, FloorsThatDoNotConnectAreDifferentAreasLargestFirst) {
    Floor({-10, 0, 0}, {4, 4});
    Floor({10, 0, 0}, {12, 12});
    Floor({10, 0, 30}, {10, 10}, 2.0f); // raised, far away
    NavMeshHit small, big, raised;
    ASSERT_TRUE(nav().SamplePosition({-10, 0, 0}, 1.0f, NavMesh::AllAreas, small));
    ASSERT_TRUE(nav().SamplePosition({10, 0, 0}, 1.0f, NavMesh::AllAreas, big));
    ASSERT_TRUE(nav().SamplePosition({10, 2, 30}, 1.0f, NavMesh::AllAreas, raised));
    EXPECT_EQ(nav().areaCount(), 3);
    EXPECT_EQ(big.area(), 0);
    EXPECT_NE(small.mask, big.mask);
    EXPECT_NE(raised.mask, big.mask);
    EXPECT_NE(raised.mask, small.mask);
    EXPECT_NEAR(raised.position.y, 2.0f, 0.06f);
    // The mask selects areas.
    NavMeshHit only;
    EXPECT_FALSE(nav().SamplePosition({-10, 0, 0}, 1.0f, big.mask, only));
    EXPECT_TRUE(nav().SamplePosition({-10, 0, 0}, 1.0f, small.mask, only));

    NavMeshPath path;
    ASSERT_TRUE(nav().CalculatePath({-10, 0, 0}, {10, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

TEST_F(Bake, AWallSplitsTheFloorAndAGapJoinsIt) {
    Floor({0, 0, 0}, {20, 20});
    Box({0, 1, -5.5f}, {0.4f, 2, 9}); // wall from z=-10 to -1
    Box({0, 1, 5.5f}, {0.4f, 2, 9});  // and from 1 to 10: a 2 unit gap in the middle
    NavMeshPath path;
    ASSERT_TRUE(nav().CalculatePath({-5, 0, -8}, {5, 0, -8}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_EQ(nav().areaCount(), 1);
    // The string-pulled path bends through the gap.
    ASSERT_GE(path.corners.size(), 3u);
    for (std::size_t i = 1; i + 1 < path.corners.size(); ++i)
        EXPECT_LT(std::abs(path.corners[i].z), 1.0f);
    EXPECT_GT(path.length(), 17.0f); // straight across would be 10
    EXPECT_NEAR(path.corners.front().x, -5.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, 5.0f, 1e-3f);

    // Closing the gap makes two areas; the path can only be partial.
    Box({0, 1, 0}, {0.4f, 2, 2.2f});
    Frames(1);
    EXPECT_EQ(nav().areaCount(), 2);
    ASSERT_TRUE(nav().CalculatePath({-5, 0, -8}, {5, 0, -8}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
}

// Nearest-point searches try a small box first; what they find must be what a search of the whole box finds,
// on the mesh, beside it, inside obstacles and over and under a raised floor.
TEST_F(Bake, ANearestPointIsTheOneTheWholeBoxWouldGive) {
    Floor({0, 0, 0}, {12, 12});
    Floor({3, 0, 3}, {4, 4}, 1.2f);
    Box({-3, 0.5f, -3}, {2, 1, 2});
    Frames(1);
    NavMesh::Impl& impl = nav().impl();
    const dtQueryFilter filter = impl.Filter(NavMesh::AllAreas);
    int found = 0, points = 0;
    for (const glm::vec3 extents : {glm::vec3(1, 2, 1), glm::vec3(2, 4, 2), glm::vec3(0.4f, 1, 0.4f)})
        for (float y : {-0.5f, 0.0f, 0.7f, 1.5f, 3.0f})
            for (float x = -7.5f; x <= 7.5f; x += 0.37f)
                for (float z = -7.5f; z <= 7.5f; z += 0.41f) {
                    const glm::vec3 p(x, y, z);
                    dtPolyRef ref = 0, whole = 0;
                    glm::vec3 at(0.0f);
                    float wholeAt[3] = {0, 0, 0};
                    const bool hit = impl.Nearest(p, extents, NavMesh::AllAreas, ref, at);
                    impl.query->findNearestPoly(&p.x, &extents.x, &filter, &whole, wholeAt);
                    ++points;
                    found += hit ? 1 : 0;
                    ASSERT_EQ(ref, whole) << x << " " << y << " " << z;
                    if (hit) {
                        ASSERT_EQ(at, glm::vec3(wholeAt[0], wholeAt[1], wholeAt[2]));
                    }
                }
    EXPECT_GT(found, points / 2);
    EXPECT_LT(found, points);
}

TEST_F(Bake, RevealingATableRebuildsOnlyTheTilesItTouches) {
    Floor({0, 0, 0}, {40, 40});
    NavMeshSource& table = Box({3, 0.4f, 3}, {1.5f, 0.8f, 1.5f}, NavMeshSourceKind::Obstacle, false);
    Frames(1);
    const int tiles = nav().tileCount();
    ASSERT_GT(tiles, 16);
    NavMeshHit hit;
    ASSERT_TRUE(nav().SamplePosition({3, 0, 3}, 0.1f, NavMesh::AllAreas, hit));

    table.gameObject().SetActive(true);
    Frames(1);
    EXPECT_GE(nav().lastRebuiltTileCount(), 1);
    EXPECT_LE(nav().lastRebuiltTileCount(), 4);
    EXPECT_EQ(nav().tileCount(), tiles);
    EXPECT_FALSE(nav().SamplePosition({3, 0, 3}, 0.1f, NavMesh::AllAreas, hit));

    // Moving it frees the old place and blocks the new one; disabling it frees it again.
    // Changed again the very next frame, it counts as moving: rebuilt once it has held still for a frame.
    table.transform().SetPosition({-6, 0.4f, -6});
    Frames(1);
    EXPECT_FALSE(nav().SamplePosition({3, 0, 3}, 0.1f, NavMesh::AllAreas, hit));
    Frames(1);
    EXPECT_TRUE(nav().SamplePosition({3, 0, 3}, 0.1f, NavMesh::AllAreas, hit));
    EXPECT_FALSE(nav().SamplePosition({-6, 0, -6}, 0.1f, NavMesh::AllAreas, hit));
    table.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(nav().SamplePosition({-6, 0, -6}, 0.1f, NavMesh::AllAreas, hit));

    // Nothing changed: nothing is rebuilt.
    nav().RebuildRegion(Bounds{{0, 0, 0}, {0.1f, 0.1f, 0.1f}});
    const int few = nav().lastRebuiltTileCount();
    EXPECT_LE(few, 4);
}

// Frames where nothing changed skip collecting the sources; every kind of change must still be seen after
// many quiet frames, including a move made while the source was switched off or while other objects came
// and went.
TEST_F(Bake, ChangesAfterQuietFramesAreStillSeen) {
    struct Case {
        const char* name;
        void (*change)(NavMeshSource& table, Transform& holder);
    };
    const Case cases[] = {
        {"parent moved",
         [](NavMeshSource&, Transform& holder) {
             holder.SetPosition({-6, 0, -6});
         }},
        {"centre field",
         [](NavMeshSource& t, Transform&) {
             t.center = {-9, 0, -9};
         }},
        {"size field",
         [](NavMeshSource& t, Transform&) {
             t.size = {20, 0.8f, 20};
         }},
        {"moved while off",
         [](NavMeshSource& t, Transform& holder) {
             t.SetEnabled(false);
             holder.SetPosition({-6, 0, -6});
             t.SetEnabled(true);
         }},
        {"moved as other objects come and go",
         [](NavMeshSource& t, Transform& holder) {
             t.scene().Destroy(t.scene().CreateObject("Cup"));
             holder.SetPosition({-6, 0, -6});
         }},
        {"replaced by another source",
         [](NavMeshSource& t, Transform&) {
             GameObject& other = t.scene().CreateObject("Other");
             other.transform().SetPosition({-6, 0.4f, -6});
             other.AddComponent<NavMeshSource>().size = t.size;
             t.scene().Destroy(t.gameObject());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        Floor({0, 0, 0}, {40, 40});
        GameObject& holder = Make("Holder", {3, 0, 3});
        GameObject& tableObject = scene().CreateObject("Table", &holder.transform());
        tableObject.transform().SetLocalPosition({0, 0.4f, 0});
        auto& table = tableObject.AddComponent<NavMeshSource>();
        table.size = {1.5f, 0.8f, 1.5f};
        Frames(30);
        NavMeshHit hit;
        ASSERT_FALSE(nav().SamplePosition({3, 0, 3}, 0.1f, NavMesh::AllAreas, hit));
        ASSERT_TRUE(nav().SamplePosition({-6, 0, -6}, 0.1f, NavMesh::AllAreas, hit));

        c.change(table, holder.transform());
        Frames(3);
        EXPECT_FALSE(nav().SamplePosition({-6, 0, -6}, 0.1f, NavMesh::AllAreas, hit));
    }
}

TEST_F(Bake, AFloorAddedBeyondTheBakedExtentBakesAgain) {
    Floor({0, 0, 0}, {10, 10});
    NavMeshHit hit;
    EXPECT_FALSE(nav().SamplePosition({20, 0, 0}, 1.0f, NavMesh::AllAreas, hit));
    Floor({20, 0, 0}, {10, 10});
    Frames(1);
    EXPECT_TRUE(nav().SamplePosition({20, 0, 0}, 1.0f, NavMesh::AllAreas, hit));
    EXPECT_EQ(nav().areaCount(), 2);
}

TEST_F(Bake, AnEmptySceneHasNoMeshAndAnswersNothing) {
    NavMeshHit hit;
    EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 10.0f, NavMesh::AllAreas, hit));
    NavMeshPath path;
    EXPECT_FALSE(nav().CalculatePath({0, 0, 0}, {1, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(nav().isBaked());
    EXPECT_EQ(nav().tileCount(), 0);
    // A floor appearing later is picked up.
    Floor({0, 0, 0}, {10, 10});
    Frames(1);
    EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 1.0f, NavMesh::AllAreas, hit));
}

TEST_F(Bake, RotatedBoxesBlockTheirTrueFootprint) {
    Floor({0, 0, 0}, {20, 20});
    NavMeshSource& wall = Box({0, 1, 0}, {10, 2, 0.4f});
    wall.transform().SetEulerAngles({0, 45, 0});
    NavMeshHit hit;
    // On the diagonal the wall stands; off it, at the same distance from the centre along x, it does not.
    EXPECT_FALSE(nav().SamplePosition({2, 0, -2}, 0.2f, NavMesh::AllAreas, hit));
    EXPECT_FALSE(nav().SamplePosition({-2, 0, 2}, 0.2f, NavMesh::AllAreas, hit));
    EXPECT_TRUE(nav().SamplePosition({2, 0, 2}, 0.2f, NavMesh::AllAreas, hit));
}

} // namespace
} // namespace Velmora::Testing
