#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/Utilities/SerializableVector3.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Velmora {
class Camera;
class CharacterController;
class ParticleSystem;
namespace Animations {
class AnimationController;
}
} // namespace Velmora

// Walks the player relative to the main camera on the floor plane, faces the way it walks, and keeps its
// place and facing across restarts.
class PlayerMovement : public Velmora::Component {
public:
    struct MovementSaveData {
        Velmora::Utilities::SerializableVector3 position; // world, units
        Velmora::Utilities::SerializableVector3 rotation; // world Euler angles, degrees
    };

    Velmora::Ref<Velmora::ParticleSystem> movementEffect; // set in the scene; its object shows while moving
    float movementSpeed = 5.0f;                           // world units per second at full stick
    Velmora::Ref<Velmora::CharacterController> characterController;             // found at creation
    Velmora::Ref<Velmora::Animations::AnimationController> animationController; // found at creation
    Velmora::Ref<Velmora::Camera> mainCamera;                                   // found at creation

    PlayerMovement();

    // Call once per frame with the stick (each axis -1..1). Deflections of 0.1 or less count as released.
    void Move(glm::vec2 input);
    void SetSpeed(float speed) { movementSpeed = speed; }
    // The stick in the camera's frame, flattened onto the floor; not normalised again.
    glm::vec3 GetMovementDirection(glm::vec2 input) const;

    MovementSaveData CaptureState() const;
    void RestoreState(const MovementSaveData& state);

protected:
    void Awake() override;
    void Update() override;
};
