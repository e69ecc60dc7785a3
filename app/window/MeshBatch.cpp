/*
 * Merges transformed copies of prebuilt primitives into one set of arrays. The constructor builds
 * the meshes at both details once; Add then only transforms and appends, and Clear empties the
 * arrays but keeps their capacity for the next filling. In a shaded batch, positions and shading
 * stay parallel, entry for entry.
 */
#include "app/window/MeshBatch.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace CoffeeShop::Window {

MeshBatch::MeshBatch(bool shaded)
    : shaded_(shaded) {
    for (std::size_t d = 0; d < meshes_.size(); ++d)
        for (std::size_t i = 0; i < meshes_[d].size(); ++i)
            meshes_[d][i] = BuildIndexed(static_cast<Primitive>(i), static_cast<MeshDetail>(d));
}

void MeshBatch::Clear() {
    positions_.clear();
    shading_.clear();
    indices_.clear();
}

void MeshBatch::Add(Primitive primitive, MeshDetail detail, const glm::mat4& model, const glm::vec4& color) {
    const IndexedMesh& mesh = meshes_[static_cast<std::size_t>(detail)][static_cast<std::size_t>(primitive)];
    const std::size_t base = positions_.size(), count = mesh.vertices.size();
    const glm::vec3 m0(model[0]), m1(model[1]), m2(model[2]), m3(model[3]);
    positions_.resize(base + count);
    glm::vec3* position = positions_.data() + base;
    for (const Vertex& v : mesh.vertices)
        *position++ = m0 * v.position.x + m1 * v.position.y + m2 * v.position.z + m3;
    if (shaded_) {
        // Each axis divided by its squared scale: the inverse transpose, up to length, without the inverse.
        auto axis = [](const glm::vec3& a) { return a / std::max(glm::dot(a, a), 1e-10f); };
        // With a rotation times a scale, a column is s * r, and dividing by s * s leaves r / s: a
        // scale of 2 gives 0.5. The floor makes a zero-scaled axis a zero vector instead of
        // dividing by zero.
        const glm::vec3 n0 = axis(m0), n1 = axis(m1), n2 = axis(m2);
        shading_.resize(base + count);
        VertexShading* shading = shading_.data() + base;
        for (const Vertex& v : mesh.vertices)
            *shading++ = {n0 * v.normal.x + n1 * v.normal.y + n2 * v.normal.z, color};
    }
    const std::size_t first = indices_.size();
    indices_.resize(first + mesh.indices.size());
    std::uint32_t* index = indices_.data() + first;
    // Mesh indices count from the mesh's own first vertex, so they are shifted to where its
    // vertices begin here, in 32 bits because a batch may outgrow 16.
    const auto offset = static_cast<std::uint32_t>(base);
    for (const std::uint16_t i : mesh.indices)
        *index++ = offset + i;
}

} // namespace CoffeeShop::Window
