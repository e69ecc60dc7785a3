#include "engine/core/JobSystem.h"
#include "engine/navigation/detail/Crowd.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <recastnavigation/DetourCommon.h>
#include <vector>

// The crowd step in phases over all agents: plan (keep on the mesh, plan requested paths), a neighbour grid,
// sense (walls, neighbours, corners, desired velocity), avoid (safe velocity, integration), then rounds of
// collision resolution, the last also moving each agent along the mesh. Each phase writes only its own
// agent's fields and reads other agents' fields that no phase running at the same time writes (positions
// during collisions are double-buffered), so a step gives the same result bit for bit on any number of
// threads. A requested path is planned in full in the next step, on whichever thread steps that agent.
//
// Polygons only go bad when tiles are rebuilt, so an agent whose corridor, walls or goal were found on the
// mesh as it is skips checking them each step.

namespace Velmora::NavDetail {

namespace {

constexpr int kMaxPath = 256;       // polygons in a corridor
constexpr int kQueryNodes = 4096;   // A* nodes per thread: a path across the largest shop fits
constexpr int kGrain = 32;          // agents per chunk; a crowd this small runs on one thread
constexpr int kCollisionPasses = 4; // rounds of pushing overlapping agents apart
constexpr float kResolveFactor = 0.7f;
constexpr int kMaxCells = 512; // neighbour grid cells a side
constexpr float kCornersRefresh =
    0.75f;                           // metres walked before an agent far from a turn finds its corners again
constexpr float kTurnShare = 0.25f;  // of the way to its next turn walked before one near it finds them again
constexpr int kCheckLookahead = 10;  // corridor polygons checked for validity each step
constexpr float kReplanDelay = 1.0f; // seconds on a path that stops short before asking again
// Seconds between looking for a shorter way round, per agent: a planned path is the shortest already, and
// only being pushed aside or a changed layout makes a shorter one.
constexpr float kTopologyPeriod = 2.0f;
constexpr float kThreatReach =
    1.5f; // of two agents' radii: closer than this on their ways, one avoids the other
constexpr float kWallsRefresh = 0.5f; // of its query range moved before an agent looks for walls again

void Zero(float* v) {
    v[0] = v[1] = v[2] = 0.0f;
}

// Direction to the next corner, bent towards the one after so walkers round turns; zero when on it.
void SteerDirection(const dtCrowdAgent& ag, float* dir) {
    Zero(dir);
    if (ag.ncorners == 0) return;
    const float* p0 = &ag.cornerVerts[0];
    if (!(ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)) {
        dtVsub(dir, p0, ag.npos);
    } else {
        const float* p1 = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
        float d0[3], d1[3];
        dtVsub(d0, p0, ag.npos);
        dtVsub(d1, p1, ag.npos);
        d0[1] = d1[1] = 0.0f;
        const float len0 = dtVlen(d0), len1 = dtVlen(d1);
        if (len1 > 0.001f) dtVscale(d1, d1, 1.0f / len1);
        dir[0] = d0[0] - d1[0] * len0 * 0.5f;
        dir[2] = d0[2] - d1[2] * len0 * 0.5f;
    }
    dir[1] = 0.0f;
    const float len = dtVlen(dir);
    if (len > 1e-6f)
        dtVscale(dir, dir, 1.0f / len);
    else
        Zero(dir);
}

float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    if (ag.ncorners == 0) return range;
    if (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)
        return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
    return range;
}

// A ground polygon whose vertices and detail vertices all share one height (the shop's floor), as
// MoveOverFirstPolygon found it; ref 0 when none is held.
struct FlatPolygon {
    dtPolyRef ref = 0;
    float y = 0.0f;
    int count = 0;
    float verts[DT_VERTS_PER_POLYGON * 3];
    // A circle well inside it (polygons are convex): a point in it needs no test against the outline.
    float clearAt[3]{};
    float clearSqr = -1.0f;
};

bool FindFlat(dtPolyRef ref, const dtNavMesh& mesh, FlatPolygon& flat) {
    flat.ref = 0;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly)) || poly->getType() != DT_POLYTYPE_GROUND)
        return false;
    const float y = tile->verts[poly->verts[0] * 3 + 1];
    // At -0 the interpolated height may come out as either zero.
    if (y == 0.0f && std::signbit(y)) return false;
    const auto sameHeight = [y](float h) {
        return std::bit_cast<std::uint32_t>(h) == std::bit_cast<std::uint32_t>(y);
    };
    for (int k = 0; k < poly->vertCount; ++k) {
        dtVcopy(&flat.verts[k * 3], &tile->verts[poly->verts[k] * 3]);
        if (!sameHeight(flat.verts[k * 3 + 1])) return false;
    }
    const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
    for (unsigned k = 0; k < detail.vertCount; ++k)
        if (!sameHeight(tile->detailVerts[(detail.vertBase + k) * 3 + 1])) return false;
    flat.ref = ref;
    flat.y = y;
    flat.count = poly->vertCount;
    flat.clearSqr = -1.0f;
    return true;
}

// Detour's dtPathCorridor::movePosition for a move that ends over the corridor's first polygon when that
// polygon is flat, as the shop's floor is: the surface walk would visit that polygon alone and keep the path,
// and the height over it is its vertices' height. Same result bit for bit, at a small part of the cost.
// False, with the corridor untouched, for any other move. flat keeps the last flat polygon found, so a walk
// over one polygon looks it up once.
bool MoveOverFirstPolygon(dtPathCorridor& corridor, const float* to, const dtNavMesh& mesh,
                          FlatPolygon& flat) {
    const dtPolyRef* path = corridor.getPath();
    const int n = corridor.getPathCount();
    // A path that comes back to its first polygon would be cut short by the merge.
    if (n <= 0 || n >= kMaxPath || std::find(path + 1, path + n, path[0]) != path + n) return false;
    if (flat.ref != path[0] && !FindFlat(path[0], mesh, flat)) return false;
    if (!(dtVdist2DSqr(to, flat.clearAt) < flat.clearSqr)) {
        if (!dtPointInPolygon(to, flat.verts, flat.count)) return false;
        // The next steps' moves most likely end near this one: clear by nine tenths of its distance to the
        // nearest edge, which leaves rounding no say.
        float nearest = std::numeric_limits<float>::max();
        for (int k = 0, j = flat.count - 1; k < flat.count; j = k++) {
            float t = 0.0f;
            nearest = std::min(nearest, dtDistancePtSegSqr2D(to, &flat.verts[j * 3], &flat.verts[k * 3], t));
        }
        dtVcopy(flat.clearAt, to);
        flat.clearSqr = nearest * 0.81f;
    }
    dtPolyRef kept[kMaxPath];
    std::copy_n(path, n, kept);
    float target[3];
    dtVcopy(target, corridor.getTarget());
    const float at[3] = {to[0], flat.y, to[2]};
    corridor.reset(kept[0], at);
    corridor.setCorridor(target, kept, n);
    return true;
}

// Keeps the maxResult nearest, nearest first; ties in the order found.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int n, int maxResult) {
    int at = n;
    while (at > 0 && dist < neis[at - 1].dist)
        --at;
    if (at >= maxResult) return n;
    const int moved = std::min(n, maxResult - 1) - at;
    if (moved > 0)
        std::memmove(&neis[at + 1], &neis[at], sizeof(dtCrowdNeighbour) * static_cast<std::size_t>(moved));
    neis[at] = {idx, dist};
    return std::min(n + 1, maxResult);
}

class OwnCrowd final : public Crowd {
public:
    explicit OwnCrowd(JobSystem& jobs)
        : jobs_(jobs) {}

    ~OwnCrowd() override {
        for (Worker& w : workers_) {
            dtFreeNavMeshQuery(w.query);
            dtFreeObstacleAvoidanceQuery(w.avoidance);
        }
    }

    bool Init(int capacity, float maxAgentRadius, dtNavMesh* mesh) {
        capacity_ = capacity;
        halfExtents_[0] = halfExtents_[2] = maxAgentRadius * 2.0f;
        halfExtents_[1] = maxAgentRadius * 1.5f;
        workers_.resize(static_cast<std::size_t>(jobs_.threadCount()));
        for (Worker& w : workers_) {
            w.query = dtAllocNavMeshQuery();
            w.avoidance = dtAllocObstacleAvoidanceQuery();
            if (!w.query || dtStatusFailed(w.query->init(mesh, kQueryNodes)) || !w.avoidance ||
                !w.avoidance->init(DT_CROWDAGENT_MAX_NEIGHBOURS, 8))
                return false;
        }
        agents_ = std::make_unique<dtCrowdAgent[]>(static_cast<std::size_t>(capacity));
        extra_.assign(static_cast<std::size_t>(capacity), Extra{});
        for (int i = 0; i < capacity; ++i) {
            if (!agents_[i].corridor.init(kMaxPath)) return false;
            agents_[i].active = false;
        }
        dtObstacleAvoidanceParams p{};
        p.velBias = 0.4f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 5;
        std::fill(std::begin(avoidance_), std::end(avoidance_), p);
        return true;
    }

    const dtObstacleAvoidanceParams& AvoidanceParams(int type) const override {
        return avoidance_[std::clamp(type, 0, DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS - 1)];
    }
    void SetAvoidanceParams(int type, const dtObstacleAvoidanceParams& params) override {
        if (type >= 0 && type < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS) avoidance_[type] = params;
    }

    int AddAgent(const float* pos, const dtCrowdAgentParams& params) override {
        int idx = 0;
        while (idx < capacity_ && agents_[idx].active)
            ++idx;
        if (idx == capacity_) return -1;
        dtCrowdAgent& ag = agents_[idx];
        UpdateAgentParameters(idx, params);
        float nearest[3];
        dtVcopy(nearest, pos);
        dtPolyRef ref = 0;
        if (dtStatusFailed(Query(0).findNearestPoly(pos, halfExtents_, &filter_, &ref, nearest))) {
            dtVcopy(nearest, pos);
            ref = 0;
        }
        ag.corridor.reset(ref, nearest);
        ag.boundary.reset();
        Extra& x = ExtraOf(idx);
        x.pathSound = ref && Query(0).isValidPolyRef(ref, &filter_);
        x.wallsSound = x.targetSound = false;
        ag.partial = false;
        ag.topologyOptTime = 0.0f;
        ag.targetReplanTime = 0.0f;
        ag.nneis = 0;
        ag.ncorners = 0;
        for (float* v : {ag.dvel, ag.nvel, ag.vel, ag.disp})
            Zero(v);
        dtVcopy(ag.npos, nearest);
        ag.desiredSpeed = 0.0f;
        ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
        ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        ag.targetRef = 0;
        ag.targetReplan = false;
        ag.active = true;
        CorridorChanged(idx);
        return idx;
    }

    void RemoveAgent(int index) override {
        if (index >= 0 && index < capacity_) agents_[index].active = false;
    }

    void UpdateAgentParameters(int index, const dtCrowdAgentParams& params) override {
        if (index >= 0 && index < capacity_) agents_[index].params = params;
    }

    dtCrowdAgent& Agent(int index) override { return agents_[index]; }

    bool RequestMoveTarget(int index, dtPolyRef ref, const float* pos) override {
        if (index < 0 || index >= capacity_ || !ref) return false;
        Request(index, ref, pos, false);
        ExtraOf(index).targetSound = false;
        return true;
    }

    void ResetMoveTarget(int index) override {
        if (index < 0 || index >= capacity_) return;
        dtCrowdAgent& ag = agents_[index];
        ag.targetRef = 0;
        Zero(ag.targetPos);
        Zero(ag.dvel);
        ag.targetReplan = false;
        ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        ExtraOf(index).targetSound = false;
        CorridorChanged(index);
    }

    void TilesRebuilt() override {
        for (Extra& x : extra_) {
            x.pathSound = x.wallsSound = x.targetSound = false;
            x.flat.ref = 0;
        }
    }

    void Update(float dt) override {
        active_.clear();
        for (int i = 0; i < capacity_; ++i)
            if (agents_[i].active) active_.push_back(i);
        auto each = [&](const std::vector<int>& agents, auto&& step) {
            const int n = static_cast<int>(agents.size());
            if (n <= kGrain) {
                // One chunk: the pool would run it here anyway, behind a lock and a call through a pointer.
                for (int i : agents)
                    step(i, 0);
                return;
            }
            jobs_.ParallelFor(n, kGrain, [&](int begin, int end, int worker) {
                for (int k = begin; k < end; ++k)
                    step(agents[static_cast<std::size_t>(k)], worker);
            });
        };
        each(active_, [&](int i, int w) { Plan(i, Query(w), dt); });
        OptimizeTopology();
        BuildGrid();
        each(active_, [&](int i, int w) { Sense(i, Query(w)); });
        each(active_, [&](int i, int w) { Avoid(i, *workers_[static_cast<std::size_t>(w)].avoidance, dt); });
        // Only walkers with others in range take part in the rounds before the last; for the rest (nine in
        // ten in the shop) a round copies their position, done here once.
        pushed_.clear();
        for (int i : active_)
            if (Pushed(agents_[i])) pushed_.push_back(i);
        for (int pass = 0; pass + 1 < kCollisionPasses; ++pass) {
            each(pushed_, [&](int i, int w) { Collide(i, pass, Query(w)); });
            if (pass == 0)
                for (int i : active_)
                    if (!Pushed(agents_[i])) dtVcopy(ExtraOf(i).pos[0], ExtraOf(i).pos[1]);
        }
        each(active_, [&](int i, int w) { Collide(i, kCollisionPasses - 1, Query(w)); });
    }

private:
    struct Worker {
        dtNavMeshQuery* query = nullptr;
        dtObstacleAvoidanceQuery* avoidance = nullptr;
    };
    // Per agent, beside Detour's record.
    struct Extra {
        float pos[2][3]{}; // positions between collision passes, read by neighbours
        float vel[3]{}; // velocity after this step's integration, committed once neighbours have read the old
        float radius = 0.0f;
        bool needCorners = true;
        float cornersFrom[3]{};    // where the corners were last found
        float cornersReach = 0.0f; // squared distance from there to walk before finding them again
        bool settled = false;      // the corridor's position is where the last move along the mesh put it
        // Every polygon of the corridor / the walls / the goal is known to be on the mesh as it is now.
        bool pathSound = false, wallsSound = false, targetSound = false;
        FlatPolygon flat; // on the mesh as it is now
    };

    // Samples a safe velocity: only among others. Alone, walls are no reason to leave the way to its corners,
    // which keeps clear of them already, and the samples would only come near its desired velocity.
    static bool Dodges(const dtCrowdAgent& ag) {
        return (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) && ag.nneis > 0;
    }

    // Some neighbour comes near, within the avoidance horizon, on the way the agent goes or wants to go:
    // only then can a sampled velocity differ from its desired one by more than the samples' own spread.
    bool Threatened(const dtCrowdAgent& ag) const {
        const float horizon = AvoidanceParams(ag.params.obstacleAvoidanceType).horizTime;
        const auto closes = [horizon](const float* d, const float* w, float reach) {
            const float ww = w[0] * w[0] + w[2] * w[2];
            const float t = ww > 1e-6f ? dtClamp((d[0] * w[0] + d[2] * w[2]) / ww, 0.0f, horizon) : 0.0f;
            const float cx = d[0] - w[0] * t, cz = d[2] - w[2] * t;
            return cx * cx + cz * cz < reach * reach;
        };
        for (int k = 0; k < ag.nneis; ++k) {
            const dtCrowdAgent& nei = agents_[ag.neis[k].idx];
            float d[3], wants[3], goes[3];
            dtVsub(d, nei.npos, ag.npos);
            dtVsub(wants, ag.dvel, nei.vel);
            dtVsub(goes, ag.vel, nei.vel);
            const float reach = (ag.params.radius + nei.params.radius) * kThreatReach;
            if (closes(d, wants, reach) || closes(d, goes, reach)) return true;
        }
        return false;
    }

    static bool Pushed(const dtCrowdAgent& ag) {
        return ag.state == DT_CROWDAGENT_STATE_WALKING && ag.nneis > 0;
    }

    dtNavMeshQuery& Query(int worker) { return *workers_[static_cast<std::size_t>(worker)].query; }
    Extra& ExtraOf(int i) { return extra_[static_cast<std::size_t>(i)]; }
    void CorridorChanged(int i) {
        Extra& x = ExtraOf(i);
        x.needCorners = true;
        x.settled = false;
    }

    void Request(int i, dtPolyRef ref, const float* pos, bool replan) {
        dtCrowdAgent& ag = agents_[i];
        ag.targetRef = ref;
        dtVcopy(ag.targetPos, pos);
        ag.targetReplan = replan;
        ag.targetState = ref ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
    }

    // Keeps the agent and its goal on the mesh, replans a corridor that went bad, and plans requested paths.
    void Plan(int i, dtNavMeshQuery& q, float dt) {
        dtCrowdAgent& ag = agents_[i];
        if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
        ag.targetReplanTime += dt;
        Extra& x = ExtraOf(i);
        bool replan = false;
        dtPolyRef agentRef = ag.corridor.getFirstPoly();
        if (!x.pathSound && !q.isValidPolyRef(agentRef, &filter_)) {
            // Its ground was rebuilt: onto the nearest polygon, or out of the mesh.
            float nearest[3];
            dtVcopy(nearest, ag.npos);
            agentRef = 0;
            q.findNearestPoly(ag.npos, halfExtents_, &filter_, &agentRef, nearest);
            if (!agentRef) {
                ag.corridor.reset(0, ag.npos);
                ag.partial = false;
                ag.boundary.reset();
                ag.state = DT_CROWDAGENT_STATE_INVALID;
                return;
            }
            ag.corridor.fixPathStart(agentRef, nearest);
            ag.boundary.reset();
            dtVcopy(ag.npos, nearest);
            CorridorChanged(i);
            replan = true;
        }
        if (ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            return;
        if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
            if (!x.targetSound && !q.isValidPolyRef(ag.targetRef, &filter_)) {
                float nearest[3];
                dtVcopy(nearest, ag.targetPos);
                ag.targetRef = 0;
                q.findNearestPoly(ag.targetPos, halfExtents_, &filter_, &ag.targetRef, nearest);
                dtVcopy(ag.targetPos, nearest);
                replan = true;
            }
            if (!ag.targetRef) {
                ag.corridor.reset(agentRef, ag.npos);
                x.pathSound = true;
                ag.partial = false;
                ag.targetState = DT_CROWDAGENT_TARGET_NONE;
                CorridorChanged(i);
                return;
            }
            x.targetSound = true;
        }
        if (!x.pathSound && !ag.corridor.isValid(kCheckLookahead, &q, &filter_)) replan = true;
        if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kReplanDelay &&
            ag.corridor.getPathCount() < kCheckLookahead && ag.corridor.getLastPoly() != ag.targetRef)
            replan = true;
        if (replan && ag.targetState != DT_CROWDAGENT_TARGET_FAILED)
            Request(i, ag.targetRef, ag.targetPos, true);

        if (ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING) FindPath(i, q);
        if (ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY &&
            (ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO))
            ag.topologyOptTime += dt;
    }

    void FindPath(int i, dtNavMeshQuery& q) {
        dtCrowdAgent& ag = agents_[i];
        dtPolyRef path[kMaxPath];
        int count = 0;
        const dtStatus status = q.findPath(ag.corridor.getFirstPoly(), ag.targetRef, ag.npos, ag.targetPos,
                                           &filter_, path, &count, kMaxPath);
        float target[3];
        dtVcopy(target, ag.targetPos);
        bool valid = !dtStatusFailed(status) && count > 0;
        if (valid && path[count - 1] != ag.targetRef) {
            // Stops short: aim for the nearest point of the last polygon reached.
            valid = !dtStatusFailed(q.closestPointOnPoly(path[count - 1], ag.targetPos, target, nullptr));
        }
        ag.targetReplanTime = 0.0f;
        if (!valid) {
            ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
            return;
        }
        ag.corridor.setCorridor(target, path, count);
        ExtraOf(i).pathSound = ag.corridor.isValid(count, &q, &filter_);
        ag.boundary.reset();
        ag.partial = path[count - 1] != ag.targetRef;
        ag.targetState = DT_CROWDAGENT_TARGET_VALID;
        CorridorChanged(i);
    }

    // One walker a step looks for a shorter way round: the one that waited longest.
    void OptimizeTopology() {
        int best = -1;
        for (int i : active_) {
            const dtCrowdAgent& ag = agents_[i];
            if (ag.state != DT_CROWDAGENT_STATE_WALKING || ag.targetState == DT_CROWDAGENT_TARGET_NONE ||
                ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY ||
                !(ag.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) || ag.topologyOptTime < kTopologyPeriod)
                continue;
            if (best < 0 || ag.topologyOptTime > agents_[best].topologyOptTime) best = i;
        }
        if (best < 0) return;
        dtCrowdAgent& ag = agents_[best];
        ag.corridor.optimizePathTopology(&Query(0), &filter_);
        ag.topologyOptTime = 0.0f;
        CorridorChanged(best);
    }

    // Walls and neighbours nearby, the corners ahead and the velocity the agent would like.
    void Sense(int i, dtNavMeshQuery& q) {
        dtCrowdAgent& ag = agents_[i];
        if (ag.state != DT_CROWDAGENT_STATE_WALKING) return;
        Extra& x = ExtraOf(i);
        FindNeighbours(i);
        const float range = ag.params.collisionQueryRange;
        if (Dodges(ag) && (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(range * kWallsRefresh) ||
                           (!x.wallsSound && !ag.boundary.isValid(&q, &filter_)))) {
            ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, range, &q, &filter_);
            x.wallsSound = ag.boundary.isValid(&q, &filter_);
        }

        if (ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY)
            return;
        // The corners change only as the agent walks on (a shortcut coming into view, a turn passed): it
        // finds them again after walking a share of the way to its next turn, so more often the nearer it
        // gets, and every step once on it. The goal itself in sight is no turn.
        if (x.needCorners || ag.ncorners == 0 || dtVdist2DSqr(ag.npos, x.cornersFrom) > x.cornersReach) {
            x.needCorners = false;
            dtVcopy(x.cornersFrom, ag.npos);
            ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                                  DT_CROWDAGENT_MAX_CORNERS, &q, &filter_);
            if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0)
                ag.corridor.optimizePathVisibility(&ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3],
                                                   ag.params.pathOptimizationRange, &q, &filter_);
            const bool onlyGoal = ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
            float reach = kCornersRefresh;
            if (ag.ncorners > 0 && !onlyGoal)
                reach = std::min(reach, kTurnShare * dtVdist2D(ag.npos, ag.cornerVerts));
            x.cornersReach = reach * reach;
        }
        float dvel[3];
        SteerDirection(ag, dvel);
        // Slows down over the last two radii.
        const float slowDown = ag.params.radius * 2.0f;
        ag.desiredSpeed = ag.params.maxSpeed;
        dtVscale(dvel, dvel, ag.desiredSpeed * DistanceToGoal(ag, slowDown) / slowDown);
        dtVcopy(ag.dvel, dvel);
    }

    void FindNeighbours(int i) {
        dtCrowdAgent& ag = agents_[i];
        const float range = ag.params.collisionQueryRange;
        int n = 0;
        const auto consider = [&](const Sorted& other) {
            if (other.index == i) return;
            if (std::fabs(ag.npos[1] - other.y) >= (ag.params.height + other.height) * 0.5f) return;
            const float dx = ag.npos[0] - other.x, dz = ag.npos[2] - other.z;
            const float distSqr = dx * dx + dz * dz;
            if (distSqr > dtSqr(range)) return;
            n = AddNeighbour(other.index, distSqr, ag.neis, n, DT_CROWDAGENT_MAX_NEIGHBOURS);
        };
        // A row of cells is one run of the sorted agents.
        const int x0 = CellX(ag.npos[0] - range), x1 = CellX(ag.npos[0] + range);
        const int z0 = CellZ(ag.npos[2] - range), z1 = CellZ(ag.npos[2] + range);
        for (int z = z0; z <= z1; ++z)
            for (int k = cellStart_[static_cast<std::size_t>(z * gridW_ + x0)],
                     end = cellStart_[static_cast<std::size_t>(z * gridW_ + x1) + 1];
                 k < end; ++k)
                consider(sorted_[static_cast<std::size_t>(k)]);
        ag.nneis = n;
    }

    int CellX(float x) const { return Cell((x - gridMinX_) / cellSize_, gridW_); }
    int CellZ(float z) const { return Cell((z - gridMinZ_) / cellSize_, gridH_); }
    static int Cell(float at, int cells) {
        if (!(at > 0.0f)) return 0; // and NaN
        return at < static_cast<float>(cells) ? static_cast<int>(at) : cells - 1;
    }

    // Cells as wide as the longest neighbour search, over the agents' extent; a counting sort fills them.
    void BuildGrid() {
        float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f, range = 0.1f;
        bool first = true;
        for (int i : active_) {
            const dtCrowdAgent& ag = agents_[i];
            if (first || ag.npos[0] < minX) minX = ag.npos[0];
            if (first || ag.npos[0] > maxX) maxX = ag.npos[0];
            if (first || ag.npos[2] < minZ) minZ = ag.npos[2];
            if (first || ag.npos[2] > maxZ) maxZ = ag.npos[2];
            range = std::max(range, ag.params.collisionQueryRange);
            first = false;
        }
        cellSize_ = range;
        gridMinX_ = minX;
        gridMinZ_ = minZ;
        // A stray far-off agent must not make the grid huge: beyond kMaxCells a side they share edge cells.
        gridW_ = Cell((maxX - minX) / range, kMaxCells) + 1;
        gridH_ = Cell((maxZ - minZ) / range, kMaxCells) + 1;
        cellStart_.assign(static_cast<std::size_t>(gridW_ * gridH_) + 1, 0);
        cellOf_.resize(active_.size());
        for (std::size_t k = 0; k < active_.size(); ++k) {
            const dtCrowdAgent& ag = agents_[active_[k]];
            cellOf_[k] = CellZ(ag.npos[2]) * gridW_ + CellX(ag.npos[0]);
            ++cellStart_[static_cast<std::size_t>(cellOf_[k]) + 1];
        }
        for (std::size_t c = 1; c < cellStart_.size(); ++c)
            cellStart_[c] += cellStart_[c - 1];
        sorted_.resize(active_.size());
        cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
        for (std::size_t k = 0; k < active_.size(); ++k) {
            const dtCrowdAgent& ag = agents_[active_[k]];
            sorted_[static_cast<std::size_t>(cellFill_[static_cast<std::size_t>(cellOf_[k])]++)] = {
                ag.npos[0], ag.npos[1], ag.npos[2], ag.params.height, active_[k]};
        }
    }

    // A safe velocity among neighbours and walls, then this step's move, into the agent's scratch.
    void Avoid(int i, dtObstacleAvoidanceQuery& avoid, float dt) {
        dtCrowdAgent& ag = agents_[i];
        Extra& x = ExtraOf(i);
        dtVcopy(x.pos[0], ag.npos);
        dtVcopy(x.vel, ag.vel);
        x.radius = ag.params.radius;
        if (ag.state != DT_CROWDAGENT_STATE_WALKING) {
            dtVcopy(x.pos[1], x.pos[0]);
            return;
        }
        if (Dodges(ag) && Threatened(ag)) {
            avoid.reset();
            for (int k = 0; k < ag.nneis; ++k) {
                const dtCrowdAgent& nei = agents_[ag.neis[k].idx];
                avoid.addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
            }
            for (int k = 0; k < ag.boundary.getSegmentCount(); ++k) {
                const float* s = ag.boundary.getSegment(k);
                if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) continue;
                avoid.addSegment(s, s + 3);
            }
            avoid.sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                                         &AvoidanceParams(ag.params.obstacleAvoidanceType));
        } else {
            dtVcopy(ag.nvel, ag.dvel);
        }
        // Turns no faster than its acceleration allows.
        const float maxDelta = ag.params.maxAcceleration * dt;
        float dv[3];
        dtVsub(dv, ag.nvel, ag.vel);
        const float ds = dtVlen(dv);
        if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
        dtVadd(x.vel, ag.vel, dv);
        if (dtVlen(x.vel) > 0.0001f)
            dtVmad(x.pos[0], ag.npos, x.vel, dt);
        else
            Zero(x.vel);
        // The first round's result for one that nobody pushes: its position moved by nothing.
        const float none[3] = {0.0f, 0.0f, 0.0f};
        if (!Pushed(ag)) dtVadd(x.pos[1], x.pos[0], none);
    }

    // Pushes overlapping agents apart, each by half the overlap (damped), from the previous pass's positions.
    // The last pass moves the agent along the mesh.
    void Collide(int i, int pass, dtNavMeshQuery& q) {
        dtCrowdAgent& ag = agents_[i];
        Extra& x = ExtraOf(i);
        const float* from = x.pos[pass % 2];
        const bool last = pass + 1 == kCollisionPasses;
        float* to = last ? ag.npos : x.pos[(pass + 1) % 2];
        if (ag.state != DT_CROWDAGENT_STATE_WALKING) {
            if (!last) dtVcopy(to, from);
            return;
        }
        // Nothing reads velocities while the rounds run.
        if (last) dtVcopy(ag.vel, x.vel);
        Zero(ag.disp);
        float w = 0.0f;
        for (int k = 0; k < ag.nneis; ++k) {
            const int j = ag.neis[k].idx;
            const Extra& nei = ExtraOf(j);
            float diff[3];
            dtVsub(diff, from, nei.pos[pass % 2]);
            diff[1] = 0.0f;
            const float reach = ag.params.radius + nei.radius;
            float dist = dtVlenSqr(diff);
            if (dist > dtSqr(reach)) continue;
            dist = std::sqrt(dist);
            float pen;
            if (dist < 0.0001f) {
                // On top of each other: the two go opposite ways across their desired velocity.
                if (i > j)
                    dtVset(diff, -ag.dvel[2], 0.0f, ag.dvel[0]);
                else
                    dtVset(diff, ag.dvel[2], 0.0f, -ag.dvel[0]);
                pen = 0.01f;
            } else {
                pen = (1.0f / dist) * ((reach - dist) * 0.5f) * kResolveFactor;
            }
            dtVmad(ag.disp, ag.disp, diff, pen);
            w += 1.0f;
        }
        if (w > 0.0001f) dtVscale(ag.disp, ag.disp, 1.0f / w);
        dtVadd(to, from, ag.disp);
        if (!last) return;
        // One standing still (half the shop at any time) is already where a move would put it.
        const float* at = ag.corridor.getPos();
        if (!x.settled || ag.npos[0] != at[0] || ag.npos[1] != at[1] || ag.npos[2] != at[2]) {
            if (!MoveOverFirstPolygon(ag.corridor, ag.npos, *q.getAttachedNavMesh(), x.flat))
                ag.corridor.movePosition(ag.npos, &q, &filter_);
            dtVcopy(ag.npos, ag.corridor.getPos());
            x.settled = true;
        }
        if (ag.targetState == DT_CROWDAGENT_TARGET_NONE || ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            // Its first polygon was checked this step, and moves follow only polygons on the mesh.
            ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
            x.pathSound = true;
            ag.partial = false;
        }
    }

    JobSystem& jobs_;
    int capacity_ = 0;
    float halfExtents_[3]{};
    dtQueryFilter filter_;
    dtObstacleAvoidanceParams avoidance_[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS]{};
    // Agents by grid cell (the cell their centre is in), in slot order within a cell.
    float cellSize_ = 1.0f, gridMinX_ = 0.0f, gridMinZ_ = 0.0f;
    int gridW_ = 0, gridH_ = 0;
    struct Sorted {
        float x, y, z, height;
        int index;
    };
    std::vector<Sorted> sorted_; // by cell, cellStart_[c] .. cellStart_[c + 1]
    std::vector<int> cellStart_, cellOf_, cellFill_;
    std::vector<Worker> workers_;
    std::unique_ptr<dtCrowdAgent[]> agents_;
    std::vector<Extra> extra_;
    std::vector<int> active_;
    std::vector<int> pushed_; // walkers with others in range
};

} // namespace

std::unique_ptr<Crowd> MakeOwnCrowd(int capacity, float maxAgentRadius, dtNavMesh* mesh, JobSystem& jobs) {
    auto crowd = std::make_unique<OwnCrowd>(jobs);
    if (!crowd->Init(capacity, maxAgentRadius, mesh)) return nullptr;
    return crowd;
}

} // namespace Velmora::NavDetail
