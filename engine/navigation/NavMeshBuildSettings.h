#pragma once

#include "engine/core/Bounds.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Velmora {

// How the scene's navigation mesh is baked. Read by NavMesh::Bake (and so by the first bake at scene start);
// changing it later takes effect at the next full Bake().
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // walls and obstacles are kept this far from the walkable surface
    float agentHeight = 2.0f;    // clearance needed under anything overhead
    float agentMaxClimb = 0.4f;  // step height an agent walks up
    float agentMaxSlope = 45.0f; // degrees
    float cellSize = 0.0f;       // horizontal voxel size; 0 means agentRadius / 3
    float cellHeight = 0.05f;    // vertical voxel size
    int tileSize = 24;           // cells per tile edge; a run-time change rebuilds only the tiles it touches
    float minRegionArea = 1.0f;  // square world units; smaller isolated patches are dropped
    // Watches the scene's sources every frame and rebuilds the tiles under any that appeared, vanished or
    // moved. Off: only Bake() and RebuildRegion() change the mesh.
    bool autoUpdate = true;
};

enum class NavMeshSourceKind {
    Walkable, // its top face is floor
    Obstacle, // solid: nothing walks through or on top of it
};

// One box of bake input in world space. Sources are rasterised as solid boxes; walkable ones first, so an
// obstacle standing on a floor always wins.
struct NavMeshBuildSource {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    NavMeshSourceKind kind = NavMeshSourceKind::Obstacle;
    std::uint64_t key = 0; // identifies the source between frames (for change tracking)

    Bounds bounds() const;
    friend bool operator==(const NavMeshBuildSource&, const NavMeshBuildSource&) = default;
};

} // namespace Velmora
