/*
 * Turns move requests into settings on the NavMeshAgent and remembers the accepted target in
 * currentDestination until arrival or Stop. Update polls for arrival each frame, raises the event
 * when a held target has been reached, and then passes the agent's velocity on for animation.
 * Awake must have found the agent before a move can be accepted.
 */
#include "framework/AI/AIMovement.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/Animations/AnimationController.h"

#include <glm/geometric.hpp>
#include <stdexcept>

namespace Velmora::AI {

namespace {
constexpr float kSameAreaSampleDistance = 1.0f;
}

AIMovement::AIMovement() {
    RequestHooks(HookUpdate);
}

void AIMovement::Awake() {
    navMeshAgent = GetComponent<NavMeshAgent>();
    animationController = GetComponent<Animations::AnimationController>();
    if (!navMeshAgent)
        throw std::logic_error("AIMovement on '" + gameObject().name +
                               "' needs a NavMeshAgent on the same object");
    // Kept apart from the agent's own speed, which MoveTo overwrites with a scaled value.
    movementSpeed = navMeshAgent->speed;
}

void AIMovement::OnEnable() {
    if (navMeshAgent) navMeshAgent->SetEnabled(true);
}

void AIMovement::OnDisable() {
    if (navMeshAgent) navMeshAgent->SetEnabled(false);
}

void AIMovement::Update() {
    if (!navMeshAgent) return;
    // Called for its side effect, the announcement; the result is not needed here.
    OnPositionReached();
    if (animationController) animationController->UpdateLocomotion(navMeshAgent->velocity());
}

void AIMovement::MoveTo(const glm::vec3& position, float stoppingDistance, float speedFraction) {
    NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent || !agent->isActiveAndEnabled()) return;
    agent->isStopped = false;
    agent->stoppingDistance = stoppingDistance;
    // Scaled from the base speed, so fractions do not pile up: with a base of 4, a move at 0.5
    // walks at 2 and a later one at 1.0 walks at 4 again.
    agent->speed = movementSpeed * speedFraction;
    agent->SetDestination(position);
    currentDestination = position;
}

void AIMovement::MoveToRandomPointInRadius(float radius, float speedFraction) {
    for (int draw = 0; draw < kMaxRandomDraws; ++draw) {
        const glm::vec3 u = random().InsideUnitSphere();
        // Only x and z of the draw are used, which flattens the sphere to a disc at the agent's
        // height. With radius 5, a draw of (0.6, 0.7, -0.2) gives an offset of (3, 0, -1).
        const glm::vec3 candidate = transform().position() + glm::vec3(u.x * radius, 0.0f, u.z * radius);
        if (canMoveBetweenNavMeshes || IsOnSameNavMesh(candidate)) {
            MoveTo(candidate, 0.0f, speedFraction);
            return;
        }
    }
}

void AIMovement::Pause() {
    // The held destination stays, which is what lets Resume walk on; after Stop there is none and
    // Resume does nothing.
    if (navMeshAgent) navMeshAgent->isStopped = true;
}

void AIMovement::Resume() {
    if (currentDestination) MoveTo(*currentDestination, 0.0f, 1.0f);
}

void AIMovement::Stop() {
    if (navMeshAgent) navMeshAgent->isStopped = true;
    currentDestination.reset();
}

void AIMovement::SetSpeed(float speed) {
    movementSpeed = speed;
    // Takes effect on a move under way as well, replacing its scaled speed with the full new one.
    if (navMeshAgent) navMeshAgent->speed = speed;
}

bool AIMovement::IsMoving() const {
    const NavMeshAgent* agent = navMeshAgent.Get();
    return agent && agent->isActiveAndEnabled() && agent->isOnNavMesh() && agent->hasPath();
}

glm::vec3 AIMovement::GetDestination() const {
    return navMeshAgent ? navMeshAgent->destination() : transform().position();
}

bool AIMovement::CanMoveTo(const glm::vec3& position) {
    return IsOnSameNavMesh(position) || canMoveBetweenNavMeshes;
}

bool AIMovement::IsOnSameNavMesh(const glm::vec3& position) {
    NavMesh& navMesh = scene().System<NavMesh>();
    NavMeshHit target;
    if (!navMesh.SamplePosition(position, kSameAreaSampleDistance, NavMesh::AllAreas, target)) return false;
    NavMeshHit own; // its mask stays 0 when the agent is off the mesh
    navMesh.SamplePosition(transform().position(), kSameAreaSampleDistance, NavMesh::AllAreas, own);
    return target.mask == own.mask;
}

// Arrival needs all of these at once: no path being computed, none left to follow, a remaining
// distance within the stopping distance, and a velocity of exactly zero. It keeps returning true
// while the agent stands there, but the event needs a held destination and so is raised once per
// move.
bool AIMovement::OnPositionReached() {
    const NavMeshAgent* agent = navMeshAgent.Get();
    if (!agent) return false;
    if (agent->pathPending()) return false;
    if (agent->hasPath()) return false;
    if (agent->remainingDistance() > agent->stoppingDistance) return false;
    const glm::vec3 v = agent->velocity();
    if (glm::dot(v, v) > 0.0f) return false;
    if (currentDestination) {
        // Copied out because the reset destroys the stored value before the event is raised.
        const glm::vec3 reached = *currentDestination;
        // Emptied first, so a move started by a subscriber is the one held.
        currentDestination.reset();
        onDestinationReached.Raise(reached);
    }
    return true;
}

void AIMovement::ToggleNavMeshAgent(bool toggle) {
    if (navMeshAgent) navMeshAgent->SetEnabled(toggle);
}

} // namespace Velmora::AI
