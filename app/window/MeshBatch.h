#pragma once

#include "app/window/PrimitiveMesh.h"

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace CoffeeShop::Window {

// World-space normal (any length) and sRGB colour of a merged vertex.
struct VertexShading {
    glm::vec3 normal;
    glm::vec4 color;
};

// Placed primitives merged into one vertex and index list, transformed here: a pass is a few draws whatever
// meshes it holds, and its items may go in any order across meshes (opaque ones nearest first, so the depth
// test turns hidden fragments away). Without shading only positions are kept (depth passes).
class MeshBatch {
public:
    explicit MeshBatch(bool shaded);

    void Clear();
    // Appends `primitive` under `model`; normals go by the inverse transpose of a rotation times a scale.
    void Add(Primitive primitive, MeshDetail detail, const glm::mat4& model, const glm::vec4& color);

    // Indices so far: Add's geometry for a draw starts at the count before it.
    int indexCount() const { return static_cast<int>(indices_.size()); }
    const std::vector<glm::vec3>& positions() const { return positions_; }
    const std::vector<VertexShading>& shading() const { return shading_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    std::array<std::array<IndexedMesh, static_cast<std::size_t>(Primitive::Count)>, 2> meshes_; // by detail
    bool shaded_;
    std::vector<glm::vec3> positions_;
    std::vector<VertexShading> shading_;
    std::vector<std::uint32_t> indices_;
};

} // namespace CoffeeShop::Window
