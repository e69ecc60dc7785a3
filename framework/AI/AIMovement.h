#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>
#include <optional>

namespace Velmora {
class NavMeshAgent;
}
namespace Velmora::Animations {
class AnimationController;
}

namespace Velmora::AI {

// Drives the NavMeshAgent on its object: walks to points, announces arrival once per accepted move, pauses,
// resumes and stops, and feeds the agent's velocity to the AnimationController every frame. Expects both on
// the same object at creation (a missing agent is reported then; the frame step skips what is missing).
// Enabling or disabling this component does the same to the agent.
class AIMovement : public Component {
public:
    // Redraws of MoveToRandomPointInRadius before it gives up for this call (nothing changes then).
    static constexpr int kMaxRandomDraws = 30;

    bool canMoveBetweenNavMeshes = false; // scene-set: accept targets on another navigation area
    Ref<NavMeshAgent> navMeshAgent;       // found at creation
    Ref<Animations::AnimationController> animationController; // found at creation
    // The target of the last accepted move; emptied when its arrival is announced and by Stop.
    std::optional<glm::vec3> currentDestination;
    float movementSpeed = 0.0f; // base speed, units per second; the agent's speed at creation
    // Raised once when the agent has arrived, with the destination that was held, after it is emptied: a
    // subscriber may send the agent on.
    Event<glm::vec3> onDestinationReached;

    AIMovement();

    // Ignored while the agent is disabled.
    void MoveTo(const glm::vec3& position, float stoppingDistance, float speedFraction);
    // Draws points around the agent, at its height, until one lies on its area (or canMoveBetweenNavMeshes);
    // after kMaxRandomDraws misses it does not move.
    void MoveToRandomPointInRadius(float radius, float speedFraction);
    void Pause();
    void Resume(); // walks on to the held destination, stopping distance 0 and full speed
    void Stop();
    void SetSpeed(float speed);
    bool IsMoving() const;
    glm::vec3 GetDestination() const;
    bool CanMoveTo(const glm::vec3& position);
    // The arrival test; announces and empties the held destination when it passes.
    bool OnPositionReached();
    void ToggleNavMeshAgent(bool toggle);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool IsOnSameNavMesh(const glm::vec3& position);
};

} // namespace Velmora::AI
