#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"

#include <glm/vec3.hpp>

namespace Velmora {

// Marks a box on its object as floor or obstacle for the scene's navigation mesh. Counts while it is enabled
// on an active object; with NavMeshBuildSettings::autoUpdate, enabling, disabling, moving or resizing it
// rebuilds the tiles it touches at the start of the next frame.
class NavMeshSource final : public Component {
public:
    NavMeshSourceKind kind = NavMeshSourceKind::Obstacle;
    glm::vec3 center{0.0f}; // local space
    glm::vec3 size{1.0f};   // local, full edge lengths, scaled by the Transform's lossy scale

    NavMeshBuildSource ToBuildSource() const;
    Bounds bounds() const; // world axis-aligned box

protected:
    void OnEnable() override; // makes sure the scene has its NavMesh, so it bakes at the first frame
};

} // namespace Velmora
