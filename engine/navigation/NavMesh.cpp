/*
 * Builds a tiled Detour navigation mesh from the scene's sources, keeps it current and answers
 * nearest-point and path queries on it. Sources are collected in key order, the walkable ones set
 * the tile grid, and a tile is built from the sources touching it. Before a frame's update the
 * mesh is baked if it never was, the sources are compared with those last built from when
 * autoUpdate is on, and then the crowd steps. A full bake frees the mesh and crowd and starts
 * over; a partial rebuild swaps tiles inside the same mesh.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAreas.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/detail/NavMeshImpl.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <utility>

namespace Velmora {

namespace {

// Size of the node pool a Detour query searches with; a path search that runs out of nodes yields
// a partial path.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 512;
constexpr float kNearBox = 1.0f; // metres across the first, small box a nearest-point search tries

// Detour takes points as three floats in a row, which is how glm::vec3 lays out x, y and z.
const float* F(const glm::vec3& v) {
    return &v.x;
}

} // namespace

NavMesh::Impl::Impl(Scene& s, NavMesh& o)
    : scene(s)
    , owner(o) {}

NavMesh::Impl::~Impl() {
    FreeCrowd();
    FreeMesh();
}

void NavMesh::Impl::FreeMesh() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    // A null mesh or query is how the other methods know there is nothing to search, and it lets
    // this run twice without a double free.
    query = nullptr;
    mesh = nullptr;
}

void NavMesh::Impl::CollectSources(std::vector<NavMeshBuildSource>& out) {
    out.clear();
    for (NavMeshSource* source : scene.FindObjectsOfType<NavMeshSource>())
        if (source->enabled()) out.push_back(source->ToBuildSource());
    for (const SourceCollector& collect : collectors)
        collect(scene, out);
    // TrackSources compares and merges two such lists in step, so both need the same order. The
    // stable sort keeps entries with equal keys in the order they were collected.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
}

void NavMesh::Impl::WatchSources() {
    watched.clear();
    // With a collector registered no snapshot is taken, because the watched fields say nothing
    // about what a collector adds. TrackSources then collects and compares in full every time.
    steady = collectors.empty();
    if (!steady) return;
    watchedStructure = scene.structureVersion();
    for (const NavMeshSource* source : scene.FindObjectsOfType<NavMeshSource>(true)) {
        const bool counts = source->enabled() && source->gameObject().activeInHierarchy();
        // A version read while the pose is stale would miss the next move: read the pose first.
        if (counts) (void)source->transform().rotation();
        // Sources that do not count are kept as well, with counts false, so that switching one on
        // shows up as a difference.
        watched.push_back({source, source->handle().key(), source->transform().poseVersion(), source->center,
                           source->size, source->kind, counts});
    }
}

// A cheap test that avoids collecting. False does not prove a change; it only sends TrackSources
// on to the full comparison.
bool NavMesh::Impl::SourcesUnchanged() const {
    if (!steady) return false;
    if (scene.structureVersion() != watchedStructure) {
        // Objects came or went (cups, customers): while the sources are the very ones watched, in the same
        // order (a key tells a new source at an old address), every watched source is alive and none is new.
        const std::vector<NavMeshSource*> now = scene.FindObjectsOfType<NavMeshSource>(true);
        if (now.size() != watched.size()) return false;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i] != watched[i].source || now[i]->handle().key() != watched[i].key) return false;
    }
    // Following these raw pointers relies on the check above: either the structure version is the
    // same or the list was found to hold the very same sources.
    for (const WatchedSource& w : watched) {
        const NavMeshSource& s = *w.source;
        const bool counts = s.enabled() && s.gameObject().activeInHierarchy();
        if (counts != w.counts) return false;
        // Moves of a source that does not count are ignored, as it adds nothing to the mesh.
        if (counts && (s.transform().poseVersion() != w.poseVersion || s.center != w.center ||
                       s.size != w.size || s.kind != w.kind))
            return false;
    }
    return true;
}

void NavMesh::Impl::Bake() {
    steady = false;
    // Set even when no mesh comes out, so EnsureBaked does not bake a scene without floors again
    // every frame. Rebuild starts a new bake once a walkable source turns up.
    baked = true;
    // While this is set, Register lists new agents without trying to place them on an unfinished
    // mesh.
    baking = true;
    FreeCrowd();
    FreeMesh();
    CollectSources(sources);
    areaCount = 0;
    lastRebuilt = 0;

    bool any = false;
    Bounds extent;
    for (const NavMeshBuildSource& s : sources) {
        // Only walkable sources size the grid. The first one sets the extent instead of being
        // merged into a default box, which would count as ground otherwise.
        if (s.kind != NavMeshSourceKind::Walkable) continue;
        if (!any)
            extent = s.bounds();
        else
            extent.Encapsulate(s.bounds());
        any = true;
    }
    if (!any) {
        grid = {};
        baking = false;
        ReplaceAll();
        return;
    }
    grid = NavDetail::TileGrid::From(owner.settings, extent);

    // Detour packs tile index, polygon index and a salt into one 32-bit reference. Spending at
    // most 22 bits on the first two leaves 10 for the salt, the fewest that init accepts. For
    // example, 12 x 9 = 108 tiles round up to 128, which takes 7 bits and leaves 15, or 32768
    // polygons per tile.
    const unsigned tiles = std::bit_ceil(static_cast<unsigned>(grid.tilesX * grid.tilesZ));
    const int tileBits = std::countr_zero(tiles);
    const int polyBits = std::min(16, 22 - tileBits);
    dtNavMeshParams params{};
    const glm::vec3 orig = grid.origin;
    params.orig[0] = orig.x;
    params.orig[1] = orig.y;
    params.orig[2] = orig.z;
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    params.maxTiles = static_cast<int>(tiles);
    params.maxPolys = 1 << polyBits;
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    // More tiles leave fewer polygons for each. A grid of 150 x 150 rounds up to 32768 tiles,
    // which takes 15 bits and leaves 7, so the bake gives up and the scene has no mesh.
    if (polyBits < 8 || !mesh || dtStatusFailed(mesh->init(&params)) ||
        dtStatusFailed(query->init(mesh, kQueryNodes))) {
        Log::Error("NavMesh: the walkable extent is too large to bake (" + std::to_string(grid.tilesX) +
                   " x " + std::to_string(grid.tilesZ) + " tiles)");
        FreeMesh();
        baking = false;
        ReplaceAll();
        return;
    }
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx)
            BuildTile(tx, tz);
    lastRebuilt = grid.tilesX * grid.tilesZ;
    // Labels are worked out over the whole mesh, so this waits for the last tile.
    areaCount = NavDetail::LabelAreas(*mesh, kMaxAreas);
    baking = false;
    CreateCrowd(capacity);
    ReplaceAll();
}

void NavMesh::Impl::BuildTile(int tx, int tz) {
    const glm::vec3 tmin = grid.TileMin(tx, tz);
    // Sources are gathered from the tile widened by its border, because geometry just outside
    // still shapes the tile's edge. Height is not tested.
    const float border = grid.borderWorld();
    const float x0 = tmin.x - border, z0 = tmin.z - border;
    const float x1 = tmin.x + grid.tileWorld + border, z1 = tmin.z + grid.tileWorld + border;
    std::vector<const NavMeshBuildSource*> touching;
    for (const NavMeshBuildSource& s : sources) {
        const Bounds b = s.bounds();
        if (b.max().x < x0 || b.min().x > x1 || b.max().z < z0 || b.min().z > z1) continue;
        touching.push_back(&s);
    }
    // The old tile goes first: addTile refuses an occupied place, and a tile whose build gives no
    // data must leave nothing behind.
    if (const dtTileRef old = mesh->getTileRefAt(tx, tz, 0)) mesh->removeTile(old, nullptr, nullptr);
    NavDetail::TileBuilder::Output out = builder.Build(grid, tx, tz, touching);
    if (!out.data) return;
    // With DT_TILE_FREE_DATA the mesh owns the data once addTile succeeds; after a failure it is
    // still ours to free.
    if (dtStatusFailed(mesh->addTile(out.data, out.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(out.data);
        Log::Error("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(tz) +
                   " holds too many polygons");
    }
}

void NavMesh::Impl::Rebuild(const std::vector<Bounds>& regions) {
    steady = false;
    if (!baked) {
        Bake();
        return;
    }
    // The fresh list feeds BuildTile and is also what TrackSources compares the scene with next
    // time.
    CollectSources(sources);
    // A set, so a tile touched by several regions is built once.
    std::set<std::pair<int, int>> tiles;
    for (const Bounds& r : regions) {
        if (!mesh) {
            // Nothing walkable was baked; a new floor needs a full bake, anything else changes nothing.
            for (const NavMeshBuildSource& s : sources)
                if (s.kind == NavMeshSourceKind::Walkable) {
                    Bake();
                    return;
                }
            continue;
        }
        const glm::vec3 lo = r.min(), hi = r.max();
        const float border = grid.borderWorld();
        // The border is added because a change just outside a tile still affects it. With origin
        // 0, tiles of 10 and a border of 1, a region from 12 to 19.5 gives floor(1.1) = 1 to
        // floor(2.05) = 2. A plain cast would turn -0.5 into tile 0, hence the floor.
        const int tx0 = static_cast<int>(std::floor((lo.x - border - grid.origin.x) / grid.tileWorld));
        const int tx1 = static_cast<int>(std::floor((hi.x + border - grid.origin.x) / grid.tileWorld));
        const int tz0 = static_cast<int>(std::floor((lo.z - border - grid.origin.z) / grid.tileWorld));
        const int tz1 = static_cast<int>(std::floor((hi.z + border - grid.origin.z) / grid.tileWorld));
        for (int tz = std::max(0, tz0); tz <= std::min(grid.tilesZ - 1, tz1); ++tz)
            for (int tx = std::max(0, tx0); tx <= std::min(grid.tilesX - 1, tx1); ++tx)
                tiles.emplace(tx, tz);
    }
    // A floor beyond the baked extent changes the grid itself.
    for (const NavMeshBuildSource& s : sources) {
        // Tested before any tile is built, so no tile work is done that a full bake would throw
        // away.
        if (s.kind == NavMeshSourceKind::Walkable && mesh && !grid.Contains(s.bounds())) {
            Bake();
            return;
        }
    }
    if (!mesh) return;
    for (const auto& [tx, tz] : tiles)
        BuildTile(tx, tz);
    lastRebuilt = static_cast<int>(tiles.size());
    if (tiles.empty()) return;
    // Replaced tiles can join or split areas elsewhere, so the whole mesh is labelled again.
    areaCount = NavDetail::LabelAreas(*mesh, kMaxAreas);
    // Polygon references into the replaced tiles are stale now, and the crowd has to hear of it.
    if (crowd) crowd->TilesRebuilt();
}

void NavMesh::Impl::TrackSources() {
    if (SourcesUnchanged()) {
        // The structure may have changed without touching a source; keeping the new version spares
        // the list comparison next time.
        watchedStructure = scene.structureVersion();
        sourcesMoving = false;
        return;
    }
    CollectSources(scratch);
    if (scratch == sources) {
        sourcesMoving = false;
        // The snapshot is taken here, where the built sources are known to equal the scene's.
        // After a rebuild, the next call that finds no difference gets here.
        WatchSources();
        return;
    }
    steady = false;
    // A change is rebuilt at once; but a source that keeps moving (a revealed table hopping into place) would
    // rebuild its tiles every frame, so after a change the next rebuild waits until the sources hold still.
    if (sourcesMoving && !(scratch == settling)) {
        // Say the sources go from A to B, C, D and then stay at D. B is rebuilt at once, C and D
        // are only remembered, and the second D matches settling and is rebuilt.
        settling = scratch;
        return;
    }
    sourcesMoving = true;
    settling = scratch;
    std::vector<Bounds> changed;
    std::size_t i = 0, j = 0;
    // Walks both key-sorted lists together. With old keys 1, 2, 4 and new keys 1, 3, 4, source 2
    // is gone, 3 is new, and 1 and 4 are compared by content.
    while (i < sources.size() || j < scratch.size()) {
        if (j == scratch.size() || (i < sources.size() && sources[i].key < scratch[j].key)) {
            changed.push_back(sources[i++].bounds());
        } else if (i == sources.size() || scratch[j].key < sources[i].key) {
            changed.push_back(scratch[j++].bounds());
        } else {
            if (!(sources[i] == scratch[j])) {
                // Both places count: the tiles it left must lose it and the tiles it entered must
                // gain it.
                changed.push_back(sources[i].bounds());
                changed.push_back(scratch[j].bounds());
            }
            ++i;
            ++j;
        }
    }
    Rebuild(changed);
}

dtQueryFilter NavMesh::Impl::Filter(std::uint32_t areaMask) const {
    dtQueryFilter filter;
    // Detour's polygon flags are 16 bits wide, so higher mask bits are dropped. Nearest refuses a
    // mask with none of the low 16 set.
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    filter.setExcludeFlags(0);
    return filter;
}

bool NavMesh::Impl::Nearest(const glm::vec3& p, const glm::vec3& halfExtents, std::uint32_t areaMask,
                            dtPolyRef& ref, glm::vec3& nearest) const {
    // Zero is Detour's null reference, so a caller sees no polygon after a failure.
    ref = 0;
    if (!query || (areaMask & 0xFFFFu) == 0) return false;
    const dtQueryFilter filter = Filter(areaMask);
    float out[3];
    // Most points lie on or just by the mesh, and a search costs by the polygons in its box: first one only
    // kNearBox across. A polygon outside that box in x or z is further than its half width from p, so what
    // it finds nearer than that is what the whole box would find (the same polygon, visited in the same
    // order).
    const float near = kNearBox * 0.5f;
    if (halfExtents.x > near && halfExtents.z > near) {
        const glm::vec3 box(near, halfExtents.y, near);
        bool over = false;
        if (dtStatusSucceed(query->findNearestPoly(F(p), F(box), &filter, &ref, out, &over)) && ref) {
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            mesh->getTileAndPolyByRef(ref, &tile, &poly);
            const glm::vec3 diff = p - glm::vec3(out[0], out[1], out[2]);
            // How findNearestPoly ranks a polygon: above it, by the height beyond a climb; else straight.
            const float climbed = std::abs(diff.y) - tile->header->walkableClimb;
            // This is a squared distance. With near at 0.5 the limit below is 0.8 * 0.25 = 0.2, or
            // about 0.45 metres. A point 0.3 above a polygon with a climb of 0.4 ranks as 0.
            const float d = over ? (climbed > 0.0f ? climbed * climbed : 0.0f) : glm::dot(diff, diff);
            // With room for rounding: findNearestPoly works the distances out in its own order.
            if (d < 0.8f * near * near) {
                nearest = {out[0], out[1], out[2]};
                return true;
            }
        }
        // The small box may have found a polygon too far off to be accepted, so its reference is
        // dropped before the full search.
        ref = 0;
    }
    if (dtStatusFailed(query->findNearestPoly(F(p), F(halfExtents), &filter, &ref, out)) || !ref)
        return false;
    nearest = {out[0], out[1], out[2]};
    return true;
}

int NavMesh::Impl::AreaOf(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // Without a mesh, or for a reference whose tile has been replaced, the answer is -1.
    if (!mesh || dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return -1;
    return poly->getArea();
}

// --- NavMesh

NavMesh::NavMesh(Scene& scene)
    : scene_(scene)
    , impl_(std::make_unique<Impl>(scene, *this)) {}

NavMesh::~NavMesh() {
    // Agents of a closing scene are gone before its systems; nothing may still point here.
    for (NavMeshAgent*& a : impl_->slots)
        if (a) a->crowdIndex_ = -1;
}

void NavMesh::BeforeUpdate(Scene&) {
    // The order matters: the crowd steps last, on a mesh that already has this frame's changes.
    EnsureBaked();
    if (settings.autoUpdate) impl_->TrackSources();
    impl_->Step(scene_.time.deltaTime);
}

void NavMesh::Bake() {
    impl_->Bake();
}

bool NavMesh::isBaked() const {
    return impl_->baked;
}

void NavMesh::EnsureBaked() {
    if (!impl_->baked) impl_->Bake();
}

void NavMesh::RebuildRegion(const Bounds& bounds) {
    impl_->Rebuild({bounds});
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, std::uint32_t areaMask,
                             NavMeshHit& hit) {
    EnsureBaked();
    hit = {};
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!impl_->Nearest(point, glm::vec3(maxDistance), areaMask, ref, nearest)) return false;
    const float distance = glm::distance(point, nearest);
    // The search covers a box, whose corners lie beyond maxDistance. With maxDistance 1, a point
    // 0.8 away in both x and z is inside the box but 1.13 away.
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.distance = distance;
    hit.mask = 1u << impl_->AreaOf(ref);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::uint32_t areaMask,
                            NavMeshPath& path) {
    EnsureBaked();
    path.Clear();
    // Half extents, so either end may be up to one agent height off the mesh along each axis.
    const glm::vec3 extents(settings.agentHeight);
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (!impl_->Nearest(from, extents, areaMask, startRef, start) ||
        !impl_->Nearest(to, extents, areaMask, endRef, end))
        return false;
    const dtQueryFilter filter = impl_->Filter(areaMask);
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status =
        impl_->query->findPath(startRef, endRef, F(start), F(end), &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // The last polygon differs from the goal's when the goal cannot be reached, and also when the
    // path was cut at kMaxPathPolys.
    const bool partial = polys[count - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
    if (partial) {
        float closest[3];
        impl_->query->closestPointOnPoly(polys[count - 1], F(end), closest, nullptr);
        // The corners must end on the last polygon reached, so the goal moves to the point there
        // closest to it.
        end = {closest[0], closest[1], closest[2]};
    }
    float straight[kMaxPathPolys * 3];
    int straightCount = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(F(start), F(end), polys, count, straight, nullptr,
                                                      nullptr, &straightCount, kMaxPathPolys, 0)))
        return false;
    path.corners.reserve(static_cast<std::size_t>(straightCount));
    for (int i = 0; i < straightCount; ++i)
        path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

void NavMesh::AddSourceCollector(SourceCollector collector) {
    impl_->collectors.push_back(std::move(collector));
    // A snapshot taken without this collector no longer covers all sources.
    impl_->steady = false;
}

int NavMesh::tileCount() const {
    if (!impl_->mesh) return 0;
    const dtNavMesh& m = *impl_->mesh;
    int n = 0;
    // getMaxTiles counts slots, not tiles; an empty slot has no header.
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) ++n;
    return n;
}

int NavMesh::polygonCount() const {
    if (!impl_->mesh) return 0;
    const dtNavMesh& m = *impl_->mesh;
    int n = 0;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

int NavMesh::areaCount() const {
    return impl_->areaCount;
}

int NavMesh::lastRebuiltTileCount() const {
    return impl_->lastRebuilt;
}

std::size_t NavMesh::crowdCapacity() const {
    return impl_->crowd ? static_cast<std::size_t>(impl_->capacity) : 0;
}

std::size_t NavMesh::crowdAgentCount() const {
    return static_cast<std::size_t>(impl_->placedCount);
}

Bounds NavMesh::bakedBounds() const {
    const auto& g = impl_->grid;
    // The grid outlives a failed bake, so the mesh decides whether there are bounds to report.
    if (!impl_->mesh) return {};
    return Bounds::FromMinMax(g.origin, {g.origin.x + static_cast<float>(g.tilesX) * g.tileWorld, g.yMax,
                                         g.origin.z + static_cast<float>(g.tilesZ) * g.tileWorld});
}

void NavMesh::Register(NavMeshAgent& agent) {
    impl_->agents.emplace_back(agent);
    agent.navMesh_ = this;
    // Before the first bake, or during one, the agent is only listed; a bake ends in ReplaceAll.
    if (impl_->baked && !impl_->baking) impl_->TryPlace(agent, agent.transform().position());
}

void NavMesh::Unregister(NavMeshAgent& agent) {
    impl_->RemoveFromCrowd(agent);
    auto& list = impl_->agents;
    // References to agents that no longer exist are cleared out in the same pass.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Ref<NavMeshAgent>& r) { return !r || r.Get() == &agent; }),
               list.end());
    agent.navMesh_ = nullptr;
}

} // namespace Velmora
