/*
 * Registers a collector that turns the scene's eligible box colliders into world-space build
 * sources. The options are captured by value, so changing the caller's struct afterwards has no
 * effect on the collector.
 */
#include "engine/navigation/NavMeshPhysicsSources.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"

namespace Velmora {

void UsePhysicsColliders(NavMesh& navMesh, NavMeshPhysicsOptions options) {
    navMesh.AddSourceCollector([options](Scene& scene, std::vector<NavMeshBuildSource>& out) {
        for (BoxCollider* box : scene.FindObjectsOfType<BoxCollider>()) {
            if (!box->enabled() || box->isTrigger() || box->attachedRigidbody()) continue;
            const GameObject& go = box->gameObject();
            if (go.GetComponent<NavMeshAgent>() || go.GetComponent<CharacterController>() ||
                go.GetComponent<NavMeshSource>())
                continue;
            // Masking keeps the shift within 0..31; layer 3 gives bit 8. A layer set in both masks
            // becomes a floor, because floorLayers is tested first.
            const std::uint32_t bit = 1u << (static_cast<unsigned>(go.layer) & 31u);
            NavMeshBuildSource s;
            if (options.floorLayers & bit)
                s.kind = NavMeshSourceKind::Walkable;
            else if (options.obstacleLayers & bit)
                s.kind = NavMeshSourceKind::Obstacle;
            else
                continue;
            const Transform& t = box->transform();
            s.center = t.TransformPoint(box->center());
            // A mirrored scale would make the extents negative without the abs: size 2 at scale -3
            // gives a half extent of 3.
            s.halfExtents = glm::abs(box->size() * t.lossyScale()) * 0.5f;
            s.rotation = t.rotation();
            // Tagged apart from NavMeshSource keys (which use plain object handles).
            s.key = (1ull << 63) | box->handle().key();
            out.push_back(s);
        }
    });
}

} // namespace Velmora
