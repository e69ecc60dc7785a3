#pragma once

// Internal: Recast's tile build. Not part of the public surface.

#include "engine/navigation/NavMeshBuildSettings.h"

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class rcContext;

namespace Velmora::NavDetail {

// The tile grid and the voxel parameters every tile of one bake shares.
struct TileGrid {
    glm::vec3 origin{0.0f}; // min corner (x, z) and bottom (y) of the baked extent
    float tileWorld = 0.0f; // tile edge, world units
    int tilesX = 0, tilesZ = 0;
    float yMax = 0.0f;
    float cs = 0.1f, ch = 0.05f;
    int tileSize = 48;
    int borderSize = 0;
    int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
    float walkableSlope = 45.0f;
    float agentHeight = 2.0f, agentRadius = 0.5f, agentClimb = 0.4f;
    int minRegionArea = 0, mergeRegionArea = 0;

    static TileGrid From(const NavMeshBuildSettings& settings, const Bounds& walkableExtent);
    glm::vec3 TileMin(int tx, int tz) const;
    float borderWorld() const { return static_cast<float>(borderSize) * cs; }
    bool Contains(const Bounds& b) const; // xz inside the grid, y inside its range
};

// Builds tile data ready for dtNavMesh::addTile (allocated with dtAlloc), or none when the tile holds no
// walkable polygon. `sources` are those touching the tile with its border; walkable ones are rasterised
// first.
class TileBuilder {
public:
    TileBuilder();
    ~TileBuilder();
    struct Output {
        unsigned char* data = nullptr;
        int size = 0;
    };
    Output Build(const TileGrid& grid, int tx, int tz, const std::vector<const NavMeshBuildSource*>& sources);

private:
    std::unique_ptr<rcContext> context_;
};

} // namespace Velmora::NavDetail
