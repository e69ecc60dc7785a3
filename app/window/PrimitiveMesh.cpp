/*
 * Generates the triangle meshes of the primitives. BuildPrimitive picks a recipe and a cut for the
 * detail, composing it from flat quads, discs and profiles turned around the Y axis; BuildIndexed
 * runs it and folds equal corners into shared vertices. The helpers append plain triangles, wound
 * so that the cross product of their edges points along the outward normal, and a new shape has to
 * keep to that.
 */
#include "app/window/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <map>

namespace CoffeeShop::Window {
namespace {

// Corners go round so that (b - a) x (c - a) points along n; the two triangles share the diagonal
// a to c.
void Quad(std::vector<Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    out.insert(out.end(), {{a, n}, {b, n}, {c, n}, {a, n}, {c, n}, {d, n}});
}

void Box(std::vector<Vertex>& out) {
    const float h = 0.5f;
    Quad(out, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    Quad(out, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    Quad(out, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    Quad(out, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    Quad(out, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    Quad(out, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
}

// A surface of revolution around Y from a profile of (radius, y, normal-radial, normal-y) points.
struct ProfilePoint {
    // r is the distance from the axis at height y. Lathe normalises the normal made of nr and ny,
    // so they need not be of unit length.
    float r, y, nr, ny;
};
// Profiles must run from bottom to top, or the triangles would face inwards. Each segment joins
// neighbouring profile points by a quad of two triangles.
void Lathe(std::vector<Vertex>& out, const std::vector<ProfilePoint>& profile, int segments) {
    for (int s = 0; s < segments; ++s) {
        // Worked out from s rather than summed up, so one segment's end angle is exactly the next
        // one's start and BuildIndexed can merge their vertices.
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            const ProfilePoint& q = profile[i + 1];
            auto v = [](const glm::vec3& d, const ProfilePoint& pp) {
                return Vertex{d * pp.r + glm::vec3(0, pp.y, 0),
                              glm::normalize(d * pp.nr + glm::vec3(0, pp.ny, 0))};
            };
            const Vertex a = v(d0, p), b = v(d1, p), c = v(d1, q), d = v(d0, q);
            // At a pole one of the two triangles has no area.
            if (p.r > 1e-6f) out.insert(out.end(), {a, b, c});
            // A tolerance rather than zero, because the float cosine of 90 degrees in Arc is tiny
            // but not exactly 0. A full sphere's 6 bands thus give 10 triangles a segment, 100 in
            // all.
            if (q.r > 1e-6f) out.insert(out.end(), {a, c, d});
        }
    }
}

void Disc(std::vector<Vertex>& out, float y, float r, bool up, int segments) {
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    for (int s = 0; s < segments; ++s) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(s + 1) / static_cast<float>(segments);
        const glm::vec3 p0(std::sin(a0) * r, y, std::cos(a0) * r), p1(std::sin(a1) * r, y, std::cos(a1) * r);
        // A downward disc swaps its outer corners, so that its winding agrees with its normal.
        if (up)
            out.insert(out.end(), {{{0, y, 0}, n}, {p0, n}, {p1, n}});
        else
            out.insert(out.end(), {{{0, y, 0}, n}, {p1, n}, {p0, n}});
    }
}

// Both ends are included, so there are steps + 1 points. The normal is the direction from the
// arc's centre: radius 0.5 at 30 degrees gives r = 0.433 and y = cy + 0.25.
std::vector<ProfilePoint> Arc(float cy, float radius, float fromDeg, float toDeg, int steps) {
    std::vector<ProfilePoint> p;
    for (int i = 0; i <= steps; ++i) {
        const float t =
            glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(steps));
        p.push_back({radius * std::cos(t), cy + radius * std::sin(t), std::cos(t), std::sin(t)});
    }
    return p;
}

} // namespace

std::vector<Vertex> BuildPrimitive(Primitive primitive, MeshDetail detail) {
    std::vector<Vertex> out;
    // Low-poly on purpose: software renderers pay per vertex, and figures are made of many round parts.
    const bool full = detail == MeshDetail::Full;
    const int seg = full ? 16 : 8;
    // Spheres, domes and tubes share their cut, so a capsule's seams meet; heads and trunks are a few dozen
    // pixels across at the game's camera.
    constexpr int kRoundSegments = 10;
    switch (primitive) {
    case Primitive::Box:
        Box(out);
        break;
    case Primitive::Sphere: {
        Lathe(out, Arc(0.0f, 0.5f, -90.0f, 90.0f, full ? 6 : 4), full ? kRoundSegments : 8);
        break;
    }
    case Primitive::Dome: // a capsule's end: its lower half would be hidden in the tube
        Lathe(out, Arc(0.0f, 0.5f, 0.0f, 90.0f, full ? 3 : 2), full ? kRoundSegments : 8);
        break;
    case Primitive::Cylinder:
        // The wall's normals point sideways and the discs' up or down, so rim vertices are not
        // shared and the edge stays sharp.
        Lathe(out, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, seg);
        Disc(out, 0.5f, 0.5f, true, seg);
        Disc(out, -0.5f, 0.5f, false, seg);
        break;
    case Primitive::Ball: // small parts: hands, joints, eyes
        Lathe(out, Arc(0.0f, 0.5f, -90.0f, 90.0f, full ? 3 : 3), full ? 6 : 5);
        break;
    case Primitive::Tube: // matches the sphere, whose halves end it in a capsule
        Lathe(out, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, full ? kRoundSegments : 8);
        break;
    case Primitive::Capsule: {
        // Two quarter arcs of radius 0.25, centred at y = -0.25 and 0.25; the band between the end
        // of one and the start of the other is the straight wall.
        auto profile = Arc(-0.25f, 0.25f, -90.0f, 0.0f, full ? 6 : 3);
        auto top = Arc(0.25f, 0.25f, 0.0f, 90.0f, full ? 6 : 3);
        profile.insert(profile.end(), top.begin(), top.end());
        Lathe(out, profile, seg);
        break;
    }
    case Primitive::Plane:
        Quad(out, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
        break;
    case Primitive::Cone: {
        // The side rises 1 while the radius shrinks by 0.5, so its normal is (1, 0.5) divided by
        // its length sqrt(1.25): about 0.894 outwards and 0.447 up.
        const float slope = 0.5f / std::sqrt(1.25f);
        Lathe(out,
              {{0.5f, -0.5f, 1.0f / std::sqrt(1.25f), slope}, {0.0f, 0.5f, 1.0f / std::sqrt(1.25f), slope}},
              seg);
        Disc(out, -0.5f, 0.5f, false, seg);
        break;
    }
    case Primitive::Count:
        break;
    }
    return out;
}

IndexedMesh BuildIndexed(Primitive primitive, MeshDetail detail) {
    IndexedMesh mesh;
    std::map<std::array<float, 6>, std::uint16_t> seen;
    for (const Vertex& v : BuildPrimitive(primitive, detail)) {
        const std::array<float, 6> key{v.position.x, v.position.y, v.position.z,
                                       v.normal.x,   v.normal.y,   v.normal.z};
        // Corners merge only when position and normal match exactly, which keeps hard edges: a
        // box's 36 corners become 24 vertices. For a key already present, emplace changes nothing
        // and returns the earlier entry, whose index is reused.
        auto [it, added] = seen.emplace(key, static_cast<std::uint16_t>(mesh.vertices.size()));
        if (added) mesh.vertices.push_back(v);
        mesh.indices.push_back(it->second);
    }
    return mesh;
}

} // namespace CoffeeShop::Window
