/*
 * Converts the component into the oriented world box the mesh builder takes; bounds() goes through
 * the same conversion, so the two cannot disagree.
 */
#include "engine/navigation/NavMeshSource.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"

namespace Velmora {

NavMeshBuildSource NavMeshSource::ToBuildSource() const {
    const Transform& t = transform();
    NavMeshBuildSource s;
    s.center = t.TransformPoint(center);
    s.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    s.rotation = t.rotation();
    s.kind = kind;
    s.key = handle().key();
    return s;
}

void NavMeshSource::OnEnable() {
    // Called for its side effect alone.
    scene().System<NavMesh>();
}

Bounds NavMeshSource::bounds() const {
    return ToBuildSource().bounds();
}

} // namespace Velmora
