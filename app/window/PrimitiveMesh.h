#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace CoffeeShop::Window {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// The engine's shapes, then the front end's own (Tube: a cylinder without end discs; Ball: a coarse sphere
// for small parts; Dome: the sphere's upper half, open at its rim, y from 0 to 0.5).
enum class Primitive { Box, Sphere, Cylinder, Capsule, Plane, Cone, Tube, Ball, Dome, Count };

// How finely round shapes are cut: Coarse for the shadow map, where a blurred outline hides the facets, and
// for parts too few pixels across to show them.
enum class MeshDetail { Full, Coarse };

// Triangle lists of the primitives, each fitting the unit cube centred on the origin (a capsule is a unit
// cylinder with round ends; a plane is the unit square at y = 0 facing up).
std::vector<Vertex> BuildPrimitive(Primitive primitive, MeshDetail detail = MeshDetail::Full);

// The same triangles with shared vertices (a software renderer shades each vertex once per draw).
struct IndexedMesh {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
};
IndexedMesh BuildIndexed(Primitive primitive, MeshDetail detail = MeshDetail::Full);

} // namespace CoffeeShop::Window
