/*
 * Casts a ray forward from the object and stretches a line to the hit point, as long as the beam
 * is both active and self-updating.
 */
#include "framework/Gameplay/Laser.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"

namespace Velmora::Gameplay {

Laser::Laser() {
    RequestHooks(HookUpdate);
}

void Laser::ToggleLaser(bool active) {
    isActive = active;
    if (LineRenderer* line = lineRenderer.Get()) line->SetEnabled(active);
}

void Laser::Update() {
    if (!isActive || !isSelfUpdating) return;
    const glm::vec3 origin = transform().position();
    const glm::vec3 forward = transform().forward();
    RaycastHit hit;
    hitting_ = scene().System<PhysicsWorld>().Raycast(origin, forward, hit, defaultLaserLength);
    // A miss draws the full length: from the origin along (0, 0, 1) with length 25 the end is (0,
    // 0, 25).
    SetPoint(hitting_ ? hit.point : origin + forward * defaultLaserLength);
}

void Laser::SetPoint(const glm::vec3& end) {
    LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // Point 1 must exist before it is set; a line with more points keeps them.
    if (line->positionCount() < 2) line->SetPositionCount(2);
    if (line->useWorldSpace) line->SetPosition(0, transform().position());
    line->SetPosition(1, end);
}

} // namespace Velmora::Gameplay
