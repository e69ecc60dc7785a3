/*
 * Voxelises the boxes around one tile and turns them into a Detour tile. TileGrid::From fixes the
 * cell sizes and tile layout that a whole bake shares, and TileBuilder::Build then takes one tile
 * through Recast's stages. Each stage reads what the one before it produced, so their order is
 * fixed. A failed stage or an empty result returns an Output with null data, and the holders free
 * the intermediate products on every way out.
 */
#include "engine/navigation/NavMeshTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

namespace Velmora::NavDetail {

namespace {

// RAII holders for Recast's intermediate products.
struct HeightfieldPtr {
    // Null when the allocation fails, so Build tests p before using it. A copied holder would free
    // p twice.
    rcHeightfield* p = rcAllocHeightfield();
    ~HeightfieldPtr() { rcFreeHeightField(p); }
};
struct CompactPtr {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~CompactPtr() { rcFreeCompactHeightfield(p); }
};
struct ContoursPtr {
    rcContourSet* p = rcAllocContourSet();
    ~ContoursPtr() { rcFreeContourSet(p); }
};
struct PolyMeshPtr {
    rcPolyMesh* p = rcAllocPolyMesh();
    ~PolyMeshPtr() { rcFreePolyMesh(p); }
};
struct DetailPtr {
    rcPolyMeshDetail* p = rcAllocPolyMeshDetail();
    ~DetailPtr() { rcFreePolyMeshDetail(p); }
};

// The vertical interval where the line through (x, z) crosses the box; false when it misses.
bool VerticalSpan(const NavMeshBuildSource& s, float x, float z, float& lo, float& hi) {
    // The conjugate of a unit quaternion is its inverse, so the vertical line is brought into the
    // box's own frame. It starts at world y = 0 with a direction of length one, so distances along
    // it are world heights.
    const glm::quat inv = glm::conjugate(s.rotation);
    const glm::vec3 o = inv * (glm::vec3(x, 0.0f, z) - s.center);
    const glm::vec3 d = inv * glm::vec3(0.0f, 1.0f, 0.0f);
    lo = -1e30f;
    hi = 1e30f;
    // Clips the line against each pair of faces. An unrotated box centred at y = 1 with half
    // height 0.5 gives lo = 0.5 and hi = 1.5.
    for (int i = 0; i < 3; ++i) {
        const float h = s.halfExtents[i];
        // The line runs parallel to these faces: it lies between them or misses the box, and
        // dividing by d[i] would be meaningless.
        if (std::abs(d[i]) < 1e-6f) {
            if (std::abs(o[i]) > h) return false;
            continue;
        }
        float t0 = (-h - o[i]) / d[i];
        float t1 = (h - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        if (lo > hi) return false;
    }
    return true;
}

void Rasterise(const TileGrid& g, rcContext& ctx, rcHeightfield& hf, const NavMeshBuildSource& s) {
    const Bounds b = s.bounds();
    const float bx = hf.bmin[0], bz = hf.bmin[2];
    // Clamped to the field, border included. A box wholly to one side leaves x0 > x1 or z0 > z1,
    // and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((b.min().x - bx) / g.cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((b.max().x - bx) / g.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((b.min().z - bz) / g.cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((b.max().z - bz) / g.cs)));
    const bool walkable = s.kind == NavMeshSourceKind::Walkable;
    const unsigned char area = walkable ? RC_WALKABLE_AREA : RC_NULL_AREA;
    // Floors merge with steps within climb; obstacles never take a floor's walkable flag.
    const int mergeThreshold = walkable ? g.walkableClimb : 0;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // A column is covered when the line through its centre crosses the box.
            const float px = bx + (static_cast<float>(x) + 0.5f) * g.cs;
            const float pz = bz + (static_cast<float>(z) + 0.5f) * g.cs;
            float lo = 0.0f, hi = 0.0f;
            if (!VerticalSpan(s, px, pz, lo, hi)) continue;
            const float fmin = (lo - hf.bmin[1]) / g.ch;
            const float fmax = (hi - hf.bmin[1]) / g.ch;
            if (fmax < 0.0f) continue;
            // The 1e-3 slack absorbs rounding: a top at 20.0004 cells stays at 20 and does not
            // become 21. The lower limit of smin + 1 gives even a flat box a span one cell high.
            const int smin =
                std::clamp(static_cast<int>(std::floor(fmin + 1e-3f)), 0, RC_SPAN_MAX_HEIGHT - 1);
            const int smax =
                std::clamp(static_cast<int>(std::ceil(fmax - 1e-3f)), smin + 1, RC_SPAN_MAX_HEIGHT);
            // The box starts at or above the last cell a span can store; clamping would squash it
            // into that cell.
            if (smin >= RC_SPAN_MAX_HEIGHT - 1) continue;
            rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                      area, mergeThreshold);
        }
    }
}

} // namespace

TileGrid TileGrid::From(const NavMeshBuildSettings& st, const Bounds& extent) {
    TileGrid g;
    // A cell size of zero or less asks for a third of the agent's radius: 0.5 gives about 0.167.
    g.cs = st.cellSize > 0.0f ? st.cellSize : std::max(0.01f, st.agentRadius / 3.0f);
    g.ch = std::max(0.01f, st.cellHeight);
    g.tileSize = std::clamp(st.tileSize, 8, 1024);
    g.agentHeight = st.agentHeight;
    g.agentRadius = st.agentRadius;
    g.agentClimb = st.agentMaxClimb;
    g.walkableSlope = st.agentMaxSlope;
    // Height rounds up and climb rounds down, so the voxels err on the strict side. With ch = 0.3,
    // a height of 2.0 needs 7 cells and a climb of 0.4 allows 1.
    g.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / g.ch));
    g.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / g.ch));
    // The slack keeps an exact multiple from rounding up: radius 0.5 with cells of a third of it
    // is 3 cells, not 4.
    g.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / g.cs - 1e-3f));
    // Erosion eats in from the edge of the field by the agent's radius; the border keeps that
    // outside the tile proper.
    g.borderSize = g.walkableRadius + 3;
    g.minRegionArea = static_cast<int>(st.minRegionArea / (g.cs * g.cs));
    // Four square world units as a cell count: 16 cells at cs = 0.5.
    g.mergeRegionArea = static_cast<int>(4.0f / (g.cs * g.cs));
    g.tileWorld = static_cast<float>(g.tileSize) * g.cs;

    const glm::vec3 lo = extent.min(), hi = extent.max();
    // Snapped down to a multiple of the cell size, then one cell further out: lo.x = 1.1 with cs =
    // 0.25 gives 0.75.
    g.origin.x = std::floor(lo.x / g.cs) * g.cs - g.cs;
    g.origin.z = std::floor(lo.z / g.cs) * g.cs - g.cs;
    g.origin.y = std::floor((lo.y - 1.0f) / g.ch) * g.ch;
    g.yMax = hi.y + st.agentHeight + 1.0f;
    g.tilesX = std::max(1, static_cast<int>(std::ceil((hi.x + g.cs - g.origin.x) / g.tileWorld)));
    g.tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z + g.cs - g.origin.z) / g.tileWorld)));
    return g;
}

glm::vec3 TileGrid::TileMin(int tx, int tz) const {
    return {origin.x + static_cast<float>(tx) * tileWorld, origin.y,
            origin.z + static_cast<float>(tz) * tileWorld};
}

bool TileGrid::Contains(const Bounds& b) const {
    const glm::vec3 lo = b.min(), hi = b.max();
    return lo.x >= origin.x && lo.z >= origin.z &&
           hi.x <= origin.x + static_cast<float>(tilesX) * tileWorld &&
           hi.z <= origin.z + static_cast<float>(tilesZ) * tileWorld && lo.y >= origin.y && hi.y <= yMax;
}

TileBuilder::TileBuilder()
    : context_(std::make_unique<rcContext>(false)) {}
TileBuilder::~TileBuilder() = default;

TileBuilder::Output TileBuilder::Build(const TileGrid& g, int tx, int tz,
                                       const std::vector<const NavMeshBuildSource*>& sources) {
    rcContext& ctx = *context_;
    const glm::vec3 tmin = g.TileMin(tx, tz);
    const float border = g.borderWorld();
    // In cells, with the border on both sides: a 48-cell tile with a border of 6 gives a field 60
    // cells wide.
    const int size = g.tileSize + 2 * g.borderSize;
    float bmin[3] = {tmin.x - border, g.origin.y, tmin.z - border};
    float bmax[3] = {tmin.x + g.tileWorld + border, g.yMax, tmin.z + g.tileWorld + border};

    HeightfieldPtr hf;
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, size, size, bmin, bmax, g.cs, g.ch)) return {};
    bool anyWalkable = false;
    for (const NavMeshBuildSource* s : sources)
        if (s->kind == NavMeshSourceKind::Walkable) {
            Rasterise(g, ctx, *hf.p, *s);
            anyWalkable = true;
        }
    // Without a floor there can be no polygon, so the obstacles and all later stages are skipped.
    if (!anyWalkable) return {};
    for (const NavMeshBuildSource* s : sources)
        if (s->kind != NavMeshSourceKind::Walkable) Rasterise(g, ctx, *hf.p, *s);

    // This filter makes low steps above a walkable span walkable, so it runs before the other two;
    // after them it could restore spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx, g.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, g.walkableHeight, g.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, g.walkableHeight, *hf.p);

    CompactPtr chf;
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, g.walkableHeight, g.walkableClimb, *hf.p, *chf.p))
        return {};
    // Shrinks the walkable area by the agent's radius, so that paths can treat the agent as a
    // point. It must precede the distance field, which is measured from the area's edges.
    if (!rcErodeWalkableArea(&ctx, g.walkableRadius, *chf.p)) return {};
    if (!rcBuildDistanceField(&ctx, *chf.p)) return {};
    if (!rcBuildRegions(&ctx, *chf.p, g.borderSize, g.minRegionArea, g.mergeRegionArea)) return {};

    ContoursPtr cset;
    const int maxEdgeLen = static_cast<int>(12.0f / g.cs);
    if (!cset.p || !rcBuildContours(&ctx, *chf.p, 1.3f, maxEdgeLen, *cset.p)) return {};
    if (cset.p->nconts == 0) return {};

    PolyMeshPtr pmesh;
    // Detour accepts no more vertices per polygon than this constant.
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, DT_VERTS_PER_POLYGON, *pmesh.p)) return {};
    if (pmesh.p->npolys == 0) return {};
    DetailPtr dmesh;
    if (!dmesh.p || !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, g.cs * 6.0f, g.ch, *dmesh.p)) return {};

    // Areas and flags are relabelled by region afterwards; every polygon starts walkable in area 0.
    for (int i = 0; i < pmesh.p->npolys; ++i) {
        // Reads the area before the next line overwrites it. A polygon with flag 0 passes no
        // Detour query filter.
        pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
        pmesh.p->areas[i] = 0;
    }

    // The pointers borrow from pmesh and dmesh, which must live until dtCreateNavMeshData has
    // copied their contents.
    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    // These three are in world units, unlike the cell counts given to Recast above.
    params.walkableHeight = g.agentHeight;
    params.walkableRadius = g.agentRadius;
    params.walkableClimb = g.agentClimb;
    params.tileX = tx;
    // Detour names its second tile coordinate y; here it is the row along z.
    params.tileY = tz;
    params.tileLayer = 0;
    // The polygon mesh's bounds have the border removed, unlike the local bmin and bmax.
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = g.cs;
    params.ch = g.ch;
    params.buildBvTree = true;

    Output out;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) return {};
    return out;
}

} // namespace Velmora::NavDetail
