#include "engine/core/Scene.h"
#include "engine/navigation/detail/NavMeshImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>

namespace Velmora {

namespace {

constexpr float kArriveDistance = 0.05f; // a walk ends this close to its goal (with stoppingDistance 0)
constexpr float kBlockedTime =
    1.0f;                       // seconds near the goal without getting closer before it counts as reached
constexpr float kMoved = 1e-3f; // a Transform moved by hand further than this warps its agent
constexpr float kFacingHeld = 0.99999f; // cosine of the turn (a quarter of a degree) a walker does not make

glm::vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}
const float* F(const glm::vec3& v) {
    return &v.x;
}

void Halt(dtCrowdAgent& ag) {
    for (float* v : {ag.vel, ag.nvel, ag.dvel})
        v[0] = v[1] = v[2] = 0.0f;
}

} // namespace

dtObstacleAvoidanceParams NavDetail::AvoidanceQuality(dtObstacleAvoidanceParams base, int type) {
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 3, 3};
    type = std::clamp(type, 0, kAvoidanceQualities - 1);
    base.velBias = 0.5f;
    base.adaptiveDivs = divs[type];
    base.adaptiveRings = rings[type];
    base.adaptiveDepth = depth[type];
    return base;
}

void NavMesh::Impl::CreateCrowd(int newCapacity) {
    FreeCrowd();
    if (!mesh) return;
    capacity = std::max(8, newCapacity);
    for (const Ref<NavMeshAgent>& a : agents)
        if (a) crowdRadius = std::max(crowdRadius, a->radius);
    crowdRadius = std::max(crowdRadius, owner.settings.agentRadius);
    crowd = NavDetail::MakeCrowd(owner.crowdKind, capacity, crowdRadius, mesh, owner.jobs);
    if (!crowd) return;
    slots.assign(static_cast<std::size_t>(capacity), nullptr);
    for (int i = 0; i < NavDetail::kAvoidanceQualities; ++i)
        crowd->SetAvoidanceParams(i, NavDetail::AvoidanceQuality(crowd->AvoidanceParams(0), i));
}

void NavMesh::Impl::FreeCrowd() {
    for (NavMeshAgent*& a : slots) {
        if (a) a->crowdIndex_ = -1;
        a = nullptr;
    }
    placedCount = 0;
    crowd.reset();
}

void NavMesh::Impl::Grow() {
    // Detour's crowd has a fixed size: move everyone into one twice as large, keeping pose and momentum.
    struct Kept {
        NavMeshAgent* agent;
        glm::vec3 position, velocity;
    };
    std::vector<Kept> kept;
    for (int i = 0; i < capacity; ++i)
        if (NavMeshAgent* a = slots[static_cast<std::size_t>(i)]) {
            const dtCrowdAgent& ag = crowd->Agent(i);
            kept.push_back({a, V(ag.npos), V(ag.vel)});
        }
    CreateCrowd(capacity * 2);
    if (!crowd) return;
    for (const Kept& k : kept) {
        const dtCrowdAgentParams params = ParamsOf(*k.agent);
        const int idx = crowd->AddAgent(F(k.position), params);
        if (idx < 0) continue;
        slots[static_cast<std::size_t>(idx)] = k.agent;
        k.agent->crowdIndex_ = idx;
        ++placedCount;
        std::copy_n(F(k.velocity), 3, crowd->Agent(idx).vel);
        if (k.agent->requested_) Request(*k.agent);
    }
}

void NavMesh::Impl::ReplaceAll() {
    for (const Ref<NavMeshAgent>& r : agents) {
        NavMeshAgent* a = r.Get();
        if (!a) continue;
        const bool walking = a->requested_;
        a->requested_ = false;
        if (TryPlace(*a, a->transform().position()) && walking) Request(*a);
    }
}

glm::vec3 NavMesh::Impl::PlacementExtents(const NavMeshAgent& agent) const {
    const float h = std::max(1.0f, agent.radius * 2.0f);
    return {h, std::max(agent.height, owner.settings.agentHeight), h};
}

dtCrowdAgentParams NavMesh::Impl::ParamsOf(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.01f, a.radius);
    p.height = std::max(0.01f, a.height);
    p.maxAcceleration = std::max(0.0f, a.acceleration);
    p.maxSpeed = std::max(0.0f, a.speed);
    p.collisionQueryRange = p.radius * 4.0f;
    p.pathOptimizationRange = p.radius * 15.0f;
    p.separationWeight = 0.0f; // separation keeps walkers off their goals; collisions keep them apart
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    const int type = static_cast<int>(a.obstacleAvoidanceType);
    if (type > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::max(0, type - 1));
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

void NavMesh::Impl::ApplyParams(NavMeshAgent& a) {
    if (a.appliedSpeed_ == a.speed && a.appliedAcceleration_ == a.acceleration &&
        a.appliedRadius_ == a.radius && a.appliedHeight_ == a.height &&
        a.appliedAvoidance_ == a.obstacleAvoidanceType)
        return;
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedRadius_ = a.radius;
    a.appliedHeight_ = a.height;
    a.appliedAvoidance_ = a.obstacleAvoidanceType;
    if (crowd && a.crowdIndex_ >= 0) {
        const dtCrowdAgentParams p = ParamsOf(a);
        crowd->UpdateAgentParameters(a.crowdIndex_, p);
    }
}

bool NavMesh::Impl::TryPlace(NavMeshAgent& agent, const glm::vec3& position) {
    if (agent.crowdIndex_ >= 0) RemoveFromCrowd(agent);
    if (!crowd) return false;
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (!Nearest(position, PlacementExtents(agent), NavMesh::AllAreas, ref, onMesh)) return false;
    if (placedCount >= capacity) Grow();
    if (!crowd) return false;
    const dtCrowdAgentParams params = ParamsOf(agent);
    int idx = crowd->AddAgent(F(onMesh), params);
    if (idx < 0) {
        Grow();
        if (!crowd || (idx = crowd->AddAgent(F(onMesh), params)) < 0) return false;
    }
    slots[static_cast<std::size_t>(idx)] = &agent;
    agent.crowdIndex_ = idx;
    ++placedCount;
    agent.appliedSpeed_ = -1.0f; // parameters re-sent on the next step
    WriteTransform(agent, crowd->Agent(idx), 0.0f);
    return true;
}

void NavMesh::Impl::RemoveFromCrowd(NavMeshAgent& agent) {
    if (agent.crowdIndex_ < 0) return;
    if (crowd) {
        crowd->RemoveAgent(agent.crowdIndex_);
        slots[static_cast<std::size_t>(agent.crowdIndex_)] = nullptr;
        --placedCount;
    }
    agent.crowdIndex_ = -1;
    agent.velocity_ = glm::vec3(0.0f);
}

bool NavMesh::Impl::Request(NavMeshAgent& agent) {
    agent.requested_ = false;
    if (!crowd || agent.crowdIndex_ < 0) return false;
    dtPolyRef targetRef = 0, agentRef = crowd->Agent(agent.crowdIndex_).corridor.getFirstPoly();
    glm::vec3 target;
    if (!Nearest(agent.destination_, PlacementExtents(agent) * 2.0f, NavMesh::AllAreas, targetRef, target) ||
        AreaOf(targetRef) != AreaOf(agentRef)) {
        Fail(agent);
        return false;
    }
    agent.destination_ = target;
    if (!crowd->RequestMoveTarget(agent.crowdIndex_, targetRef, F(target))) {
        Fail(agent);
        return false;
    }
    agent.requested_ = true;
    agent.status_ = NavMeshAgent::Status::Pending;
    agent.blockedTime_ = 0.0f;
    agent.bestRemaining_ = std::numeric_limits<float>::infinity();
    return true;
}

void NavMesh::Impl::Fail(NavMeshAgent& agent) {
    if (crowd && agent.crowdIndex_ >= 0) {
        crowd->ResetMoveTarget(agent.crowdIndex_);
        Halt(crowd->Agent(agent.crowdIndex_));
    }
    agent.requested_ = false;
    agent.status_ = NavMeshAgent::Status::Failed;
    agent.remainingDistance_ = std::numeric_limits<float>::infinity();
    agent.velocity_ = glm::vec3(0.0f);
}

void NavMesh::Impl::Arrive(NavMeshAgent& agent, float remaining) {
    crowd->ResetMoveTarget(agent.crowdIndex_);
    Halt(crowd->Agent(agent.crowdIndex_));
    agent.requested_ = false;
    agent.status_ = NavMeshAgent::Status::Arrived;
    agent.remainingDistance_ = std::min(remaining, std::max(0.0f, agent.stoppingDistance));
    agent.velocity_ = glm::vec3(0.0f);
}

bool NavMesh::Impl::SetDestination(NavMeshAgent& agent, const glm::vec3& target) {
    if (!agent.isActiveAndEnabled() || agent.navMesh_ != &owner) return false;
    owner.EnsureBaked();
    using S = NavMeshAgent::Status;
    // The same target again (a patrol re-issues it every frame) keeps the path being walked.
    if (agent.requested_ && !agent.isStopped && (agent.status_ == S::Pending || agent.status_ == S::Valid) &&
        glm::distance(target, agent.requestedTarget_) < 1e-4f)
        return true;
    agent.requestedTarget_ = target;
    agent.hasDestination_ = true;
    agent.destination_ = target;
    if (agent.crowdIndex_ < 0 && !TryPlace(agent, agent.transform().position())) {
        Fail(agent);
        return false;
    }
    if (agent.isStopped) {
        // Planned when the agent walks on; the path counts as held meanwhile.
        dtPolyRef targetRef = 0, agentRef = crowd->Agent(agent.crowdIndex_).corridor.getFirstPoly();
        glm::vec3 snapped;
        if (!Nearest(target, PlacementExtents(agent) * 2.0f, NavMesh::AllAreas, targetRef, snapped) ||
            AreaOf(targetRef) != AreaOf(agentRef)) {
            Fail(agent);
            return false;
        }
        crowd->ResetMoveTarget(agent.crowdIndex_);
        agent.destination_ = snapped;
        agent.requested_ = false;
        agent.status_ = NavMeshAgent::Status::Valid;
        agent.remainingDistance_ = glm::distance(snapped, V(crowd->Agent(agent.crowdIndex_).npos));
        return true;
    }
    if (!Request(agent)) return false;
    agent.remainingDistance_ = glm::distance(agent.destination_, V(crowd->Agent(agent.crowdIndex_).npos));
    return true;
}

void NavMesh::Impl::ResetPath(NavMeshAgent& agent) {
    if (crowd && agent.crowdIndex_ >= 0) {
        crowd->ResetMoveTarget(agent.crowdIndex_);
        Halt(crowd->Agent(agent.crowdIndex_));
    }
    agent.requested_ = false;
    agent.hasDestination_ = false;
    agent.status_ = NavMeshAgent::Status::None;
    agent.remainingDistance_ = 0.0f;
    agent.velocity_ = glm::vec3(0.0f);
}

bool NavMesh::Impl::Warp(NavMeshAgent& agent, const glm::vec3& position) {
    if (!agent.isActiveAndEnabled() || agent.navMesh_ != &owner) return false;
    owner.EnsureBaked();
    ResetPath(agent);
    return TryPlace(agent, position);
}

void NavMesh::Impl::Step(float dt) {
    for (std::size_t i = 0; i < agents.size(); ++i)
        if (NavMeshAgent* a = agents[i].Get()) PreStep(*a);
    if (!crowd || dt <= 0.0f) return;
    crowd->Update(dt);
    for (std::size_t i = 0; i < agents.size(); ++i)
        if (NavMeshAgent* a = agents[i].Get(); a && a->crowdIndex_ >= 0) PostStep(*a, dt);
}

void NavMesh::Impl::PreStep(NavMeshAgent& a) {
    using S = NavMeshAgent::Status;
    const bool walking = a.status_ == S::Pending || a.status_ == S::Valid;
    if (a.crowdIndex_ < 0) {
        if (!crowd || !TryPlace(a, a.transform().position())) return;
        if (walking && !a.isStopped) Request(a);
    } else if ((!a.writtenPoseHeld_ || a.transform().poseVersion() != a.writtenPoseVersion_) &&
               glm::distance(a.transform().position(), a.lastWritten_) > kMoved) {
        // Moved by hand: the agent goes where its Transform was put and keeps its destination.
        const bool wasRequested = a.requested_;
        if (!TryPlace(a, a.transform().position())) return;
        if (wasRequested) Request(a);
    }
    ApplyParams(a);
    if (a.isStopped && a.requested_) {
        crowd->ResetMoveTarget(a.crowdIndex_);
        Halt(crowd->Agent(a.crowdIndex_));
        a.requested_ = false;
        a.velocity_ = glm::vec3(0.0f);
        if (a.status_ == S::Pending) a.status_ = S::Valid;
    } else if (!a.isStopped && !a.requested_ && walking) {
        Request(a);
    }
    // An agent with nowhere to go wants no velocity, so sampling one for it is wasted; walkers still steer
    // round it and collisions still push it aside.
    unsigned char& flags = crowd->Agent(a.crowdIndex_).params.updateFlags;
    if (a.requested_ && a.obstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance)
        flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    else
        flags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
}

void NavMesh::Impl::PostStep(NavMeshAgent& a, float dt) {
    using S = NavMeshAgent::Status;
    dtCrowdAgent& ag = crowd->Agent(a.crowdIndex_);
    if (ag.state == DT_CROWDAGENT_STATE_INVALID) {
        // Its ground vanished (a rebuild put something on it): it is placed again where it stands.
        const bool wasRequested = a.requested_;
        RemoveFromCrowd(a);
        if (TryPlace(a, a.transform().position()) && wasRequested) Request(a);
        return;
    }
    if (!a.requested_) {
        // Idle agents keep no momentum; others may still push them aside.
        Halt(ag);
    } else {
        switch (ag.targetState) {
        case DT_CROWDAGENT_TARGET_FAILED:
            Fail(a);
            break;
        case DT_CROWDAGENT_TARGET_VALID: {
            a.status_ = S::Valid;
            float remaining = 0.0f;
            glm::vec3 prev = V(ag.npos);
            for (int i = 0; i < ag.ncorners; ++i) {
                const glm::vec3 c = V(&ag.cornerVerts[i * 3]);
                remaining += glm::distance(prev, c);
                prev = c;
            }
            const bool seesEnd = ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
            if (!seesEnd) remaining += glm::distance(prev, a.destination_);
            if (ag.partial) remaining += glm::distance(V(ag.corridor.getTarget()), a.destination_);
            a.remainingDistance_ = remaining;
            const float stop = std::max(a.stoppingDistance, kArriveDistance);
            const float speedNow = glm::length(V(ag.vel));
            if (!ag.partial && seesEnd && remaining <= stop) {
                Arrive(a, remaining);
                break;
            }
            // Others standing on or around the goal: an agent near it that has stopped getting closer
            // counts as arrived.
            if (remaining < a.bestRemaining_ - 0.05f) {
                a.bestRemaining_ = remaining;
                a.blockedTime_ = 0.0f;
            } else {
                a.blockedTime_ += dt;
            }
            const bool near = remaining <= a.stoppingDistance + 4.0f * a.radius;
            if (near && a.blockedTime_ >= kBlockedTime && speedNow < 0.5f * std::max(a.speed, 0.01f)) {
                if (ag.partial)
                    Fail(a);
                else
                    Arrive(a, remaining);
                break;
            }
            if (ag.partial && glm::distance(V(ag.npos), V(ag.corridor.getTarget())) <= stop) Fail(a);
            break;
        }
        default:
            a.status_ = S::Pending;
            break;
        }
    }
    a.velocity_ = V(ag.vel);
    WriteTransform(a, ag, dt);
}

void NavMesh::Impl::WriteTransform(NavMeshAgent& a, const dtCrowdAgent& ag, float dt) {
    Transform& t = a.transform();
    const glm::vec3 at = V(ag.npos) + glm::vec3(0.0f, a.baseOffset, 0.0f);
    const glm::vec3 flat(ag.vel[0], 0.0f, ag.vel[2]);
    const bool moving = dt > 0.0f && glm::dot(flat, flat) > 1e-4f;
    // Nothing moved it, here or above, since it was last written.
    const bool held = a.writtenPoseHeld_ && t.poseVersion() == a.writtenPoseVersion_;
    glm::vec3 facing(0.0f);
    bool turns = false;
    if (moving) {
        facing = glm::normalize(flat);
        // Already facing its way but for a sliver of a degree (a walker going straight): turning again would
        // only write the same rotation.
        turns = !held || !a.faced_ || glm::dot(facing, a.facing_) <= kFacingHeld;
    }
    // Standing where it was put (half the shop at any time): setting it again would change nothing but tell
    // everything downstream that it moved.
    const bool still = !turns && held && std::memcmp(&at, &a.writtenAt_, sizeof at) == 0;
    if (!still) {
        // The turn first (an object's own position plays no part in its rotation), so that the new pose is
        // worked out once for both.
        if (turns) {
            const glm::quat target = Rotation::LookRotation(facing);
            const glm::quat turned = Rotation::RotateTowards(t.rotation(), target, a.angularSpeed * dt);
            t.SetPosition(at);
            t.SetRotation(turned);
            a.facing_ = facing;
            a.faced_ = turned == target;
        } else {
            t.SetPosition(at);
        }
        a.lastWritten_ = t.position();
    }
    a.writtenAt_ = at;
    // Taken with the pose worked out, as a pose already changed takes further changes without a new version.
    a.writtenPoseHeld_ = true;
    a.writtenPoseVersion_ = t.poseVersion();
}

} // namespace Velmora
