#pragma once

#include <cstdint>

namespace Velmora {

class NavMesh;

// Optional adapter (library velmora_engine_navigation_physics): lets the scene's static box colliders
// shape the navigation mesh, so tables and counters need no NavMeshSource of their own.
//
// A BoxCollider counts when it is enabled on an active object, is not a trigger, has no Rigidbody, and its
// object carries no NavMeshAgent, CharacterController or NavMeshSource (an explicit source wins). Colliders
// on a layer in floorLayers are walkable floors; those on a layer in obstacleLayers are obstacles.
struct NavMeshPhysicsOptions {
    std::uint32_t floorLayers = 0;
    std::uint32_t obstacleLayers = 0xFFFFFFFFu;
};

// Call once, before the first frame (or Bake() again after).
void UsePhysicsColliders(NavMesh& navMesh, NavMeshPhysicsOptions options = {});

} // namespace Velmora
