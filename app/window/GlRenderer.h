#pragma once

#include "app/window/PrimitiveMesh.h"

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace CoffeeShop::Window {

struct DrawItem {
    Primitive primitive;
    glm::mat4 model;
    glm::vec4 color;
};

struct ViewSetup {
    glm::mat4 view;
    glm::mat4 projection;
    glm::vec3 lightDirection{-0.4f, -1.0f, -0.3f}; // towards which the light travels
    glm::vec4 clearColor{0.55f, 0.75f, 0.85f, 1.0f};
};

// Flat-coloured primitives with one directional light. Needs a current GL 3.3 core (or GLES 3) context.
class GlRenderer {
public:
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(const ViewSetup& view, const std::vector<DrawItem>& items, int width, int height);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0;
        int count = 0;
    };
    unsigned program_ = 0;
    int uModel_ = -1, uViewProj_ = -1, uColor_ = -1, uLight_ = -1;
    std::array<Mesh, static_cast<std::size_t>(Primitive::Count)> meshes_{};
};

} // namespace CoffeeShop::Window
