#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Velmora::Utilities {

// Turns a world-space marker so that its forward axis points away from the viewer: its front faces the
// camera from any angle. It turns at the end of every frame, after every LateUpdate, so it sees where the
// camera ended up. Does nothing while the target is none.
class LookAtCamera : public Component {
public:
    Ref<Transform> lookAtTarget; // the main camera's transform, taken at creation

    void FaceTarget();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Routine FaceEveryFrame();
};

} // namespace Velmora::Utilities
