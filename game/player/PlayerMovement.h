#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serialization/SaveDocument.h"
#include "framework/Saving/ISaveable.h"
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
// place and facing across restarts (saved under "PlayerMovement").
class PlayerMovement : public Velmora::Component, public Velmora::Saving::ISaveable {
public:
    struct MovementSaveData {
        static constexpr const char* kTypeName = "PlayerMovement+MovementSaveData";

        Velmora::Utilities::SerializableVector3 position; // world, units
        Velmora::Utilities::SerializableVector3 rotation; // world Euler angles, degrees

        Velmora::Serialization::Record ToRecord() const;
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

    // The MovementSaveData record of the current world position and Euler angles.
    Velmora::Serialization::StateValue CaptureState() override;
    // A missing or non-finite vector is reported and leaves that part of the pose as it is; a state of
    // another kind throws Saving::StateError and changes nothing.
    void RestoreState(const Velmora::Serialization::StateValue& state) override;
    void RestoreState(const MovementSaveData& state);
    std::string_view SaveKey() const override { return "PlayerMovement"; }
    MovementSaveData CaptureData() const;

protected:
    void Awake() override;
    void Update() override;
};
