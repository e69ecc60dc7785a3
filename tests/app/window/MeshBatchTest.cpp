#include "app/window/MeshBatch.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace CoffeeShop::Window;

namespace {

// A second item's indices point at its own vertices, placed by its own model; a box squashed to a slab keeps
// its top's normal straight up and its side's level, as an inverse transpose gives.
TEST(MeshBatchTest, ItemsArePlacedAndIndexedOneAfterAnother) {
    MeshBatch batch(true);
    batch.Add(Primitive::Plane, MeshDetail::Full, glm::mat4(1.0f), glm::vec4(1.0f));
    const std::size_t planeVertices = batch.positions().size();
    const int planeIndices = batch.indexCount();
    const glm::mat4 slab = glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), {5, 1, 0}), 0.6f, glm::vec3(0, 0, 1)), {4, 0.5f, 2});
    const glm::vec4 red(1, 0, 0, 1);
    batch.Add(Primitive::Box, MeshDetail::Full, slab, red);

    const IndexedMesh box = BuildIndexed(Primitive::Box);
    ASSERT_EQ(batch.positions().size(), planeVertices + box.vertices.size());
    ASSERT_EQ(batch.shading().size(), batch.positions().size());
    ASSERT_EQ(batch.indexCount(), planeIndices + static_cast<int>(box.indices.size()));
    for (std::size_t i = 0; i < box.indices.size(); ++i) {
        const std::uint32_t index = batch.indices()[planeIndices + i];
        ASSERT_EQ(index, planeVertices + box.indices[i]);
        const Vertex& local = box.vertices[box.indices[i]];
        const glm::vec3 expected(slab * glm::vec4(local.position, 1.0f));
        EXPECT_LT(glm::distance(batch.positions()[index], expected), 1e-5f);
        const VertexShading& shading = batch.shading()[index];
        EXPECT_EQ(shading.color, red);
        // The true normal is perpendicular to the face's two edges, whatever the scale.
        const glm::vec3 n = glm::normalize(shading.normal);
        for (int axis = 0; axis < 3; ++axis) {
            if (local.normal[axis] == 0.0f) {
                EXPECT_NEAR(glm::dot(n, glm::normalize(glm::vec3(slab[axis]))), 0.0f, 1e-5f);
            }
        }
        EXPECT_GT(glm::dot(n, glm::vec3(slab * glm::vec4(local.normal, 0.0f))), 0.0f) << "faces out";
    }
}

TEST(MeshBatchTest, ADepthBatchKeepsPositionsOnlyAndClearsForTheNextFrame) {
    MeshBatch batch(false);
    batch.Add(Primitive::Sphere, MeshDetail::Coarse, glm::mat4(1.0f), glm::vec4(1.0f));
    EXPECT_EQ(batch.positions().size(), BuildIndexed(Primitive::Sphere, MeshDetail::Coarse).vertices.size());
    EXPECT_TRUE(batch.shading().empty());
    batch.Clear();
    EXPECT_EQ(batch.indexCount(), 0);
    EXPECT_TRUE(batch.positions().empty());
}

} // namespace
