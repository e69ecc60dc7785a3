/*
 * Splits a navigation mesh into connected regions and writes each region's size rank into its
 * polygons as area and flag bit. A flood fill over Detour's links labels the polygons and sums
 * each region's surface, the regions are then ranked by that sum, and a last pass stores the
 * ranks. Nothing in the mesh changes until that last pass.
 */
#include "engine/navigation/NavMeshAreas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <recastnavigation/DetourNavMesh.h>
#include <vector>

namespace Velmora::NavDetail {

namespace {

// Shoelace sum over x and z, so a slope counts by its footprint. Corners (0,0), (2,0), (2,3),
// (0,3) add up to 12, giving 6; the sign depends only on winding, hence the abs.
float PolyArea(const dtMeshTile& tile, const dtPoly& poly) {
    float twice = 0.0f;
    for (int i = 0, n = poly.vertCount; i < n; ++i) {
        const float* a = &tile.verts[poly.verts[i] * 3];
        const float* b = &tile.verts[poly.verts[(i + 1) % n] * 3];
        twice += a[0] * b[2] - b[0] * a[2];
    }
    return std::abs(twice) * 0.5f;
}

} // namespace

int LabelAreas(dtNavMesh& mesh, int maxAreas) {
    const dtNavMesh& cmesh = mesh;
    const int maxTiles = mesh.getMaxTiles();
    std::vector<std::vector<int>> labels(static_cast<std::size_t>(maxTiles));
    for (int t = 0; t < maxTiles; ++t) {
        const dtMeshTile* tile = cmesh.getTile(t);
        // -1 marks a polygon no region has claimed; slots without a header keep an empty list and
        // are skipped below.
        if (tile && tile->header)
            labels[static_cast<std::size_t>(t)].assign(static_cast<std::size_t>(tile->header->polyCount), -1);
    }

    std::vector<float> regionArea;
    std::vector<std::pair<int, int>> stack;
    for (int t = 0; t < maxTiles; ++t) {
        const dtMeshTile* tile = cmesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            // Off-mesh connections stay at -1, so they neither join two regions nor have their
            // area and flags changed.
            if (labels[t][p] >= 0 || tile->polys[p].getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const int region = static_cast<int>(regionArea.size());
            regionArea.push_back(0.0f);
            labels[t][p] = region;
            stack.assign(1, {t, p});
            while (!stack.empty()) {
                const auto [ct, cp] = stack.back();
                stack.pop_back();
                const dtMeshTile* ctile = cmesh.getTile(ct);
                const dtPoly& poly = ctile->polys[cp];
                regionArea[region] += PolyArea(*ctile, poly);
                // Links lead to neighbours in other tiles as well as in this one, so a region can
                // span tiles.
                for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = ctile->links[k].next) {
                    unsigned salt = 0, it = 0, ip = 0;
                    mesh.decodePolyId(ctile->links[k].ref, salt, it, ip);
                    const dtMeshTile* ntile = cmesh.getTile(static_cast<int>(it));
                    if (!ntile || !ntile->header || ip >= static_cast<unsigned>(ntile->header->polyCount))
                        continue;
                    if (ntile->polys[ip].getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
                    int& l = labels[it][ip];
                    if (l >= 0) continue;
                    // Labelled when pushed, not when popped, so a polygon is stacked once and its
                    // surface counted once.
                    l = region;
                    stack.emplace_back(static_cast<int>(it), static_cast<int>(ip));
                }
            }
        }
    }

    std::vector<int> order(regionArea.size());
    std::iota(order.begin(), order.end(), 0);
    // Surfaces 5, 20, 5 give the order 1, 0, 2 and so ranks 1, 0, 2; with maxAreas 2 the last
    // region drops to rank 1 and shares it.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return regionArea[a] > regionArea[b]; });
    std::vector<int> rank(regionArea.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        rank[static_cast<std::size_t>(order[i])] = std::min(static_cast<int>(i), maxAreas - 1);

    for (int t = 0; t < maxTiles; ++t) {
        const dtMeshTile* tile = cmesh.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p) {
            if (labels[t][p] < 0) continue;
            const int area = rank[static_cast<std::size_t>(labels[t][p])];
            mesh.setPolyArea(base | static_cast<dtPolyRef>(p), static_cast<unsigned char>(area));
            // Flags have 16 bits, so the rank must stay below 16: maxAreas can be at most 16.
            mesh.setPolyFlags(base | static_cast<dtPolyRef>(p), static_cast<unsigned short>(1u << area));
        }
    }
    // The count before capping, so it can exceed maxAreas.
    return static_cast<int>(regionArea.size());
}

} // namespace Velmora::NavDetail
