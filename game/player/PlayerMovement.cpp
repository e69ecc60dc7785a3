/*
 * Turns stick input into a camera-relative walk, with facing, locomotion animation and a movement
 * effect that follow the same input. Move does this work when called from outside, while the
 * component's own Update only holds the object at floor height. Saving takes position and Euler
 * angles from the transform, and restoring writes them straight back to it.
 */
#include "game/player/PlayerMovement.h"

#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Animations/AnimationController.h"
#include "framework/Managers/RequiredReference.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Saving/StateCheck.h"

#include <glm/geometric.hpp>

namespace {
constexpr float kReleased = 0.1f;
constexpr const char* kOwner = "PlayerMovement";
} // namespace

using Velmora::Managers::RequiredReference;

PlayerMovement::PlayerMovement() {
    RequestHooks(Velmora::HookUpdate);
}

void PlayerMovement::Awake() {
    characterController = GetComponent<Velmora::CharacterController>();
    animationController = GetComponent<Velmora::Animations::AnimationController>();
    mainCamera = Velmora::Camera::Main(scene());
}

void PlayerMovement::Update() {
    // Pins the height to 0 every frame, so a restored or otherwise changed y does not last past
    // the next Update.
    glm::vec3 p = transform().position();
    p.y = 0.0f;
    transform().SetPosition(p);
}

glm::vec3 PlayerMovement::GetMovementDirection(glm::vec2 input) const {
    const Velmora::Camera& camera = RequiredReference(mainCamera, kOwner, "mainCamera");
    glm::vec3 d = camera.transform().TransformDirection({input.x, 0.0f, input.y});
    // Dropping y shortens the vector when the camera is tilted. Pitched 60 degrees down, input (0,
    // 1) keeps length 0.5, so a movementSpeed of 5 gives 2.5 units per second in that direction.
    d.y = 0.0f;
    return d;
}

void PlayerMovement::Move(glm::vec2 input) {
    const bool moving = glm::length(input) > kReleased;
    if (moving) {
        const glm::vec3 d = GetMovementDirection(input);
        const float step = movementSpeed * time().deltaTime;
        RequiredReference(characterController, kOwner, "characterController")
            .Move({d.x * step, 0.0f, d.z * step});
        // Straight down the camera's forward with the camera looking straight down gives no way to face.
        if (glm::length(d) > 1e-6f)
            transform().SetRotation(Velmora::Rotation::LookRotation({d.x, 0.0f, d.z}));
    }
    // Runs on released frames too, so the animation learns that the stick went back; it gets the
    // raw input, without the threshold.
    RequiredReference(animationController, kOwner, "animationController")
        .UpdateLocomotion({input.x, input.y, 0.0f});
    RequiredReference(movementEffect, kOwner, "movementEffect").gameObject().SetActive(moving);
}

Velmora::Serialization::Record PlayerMovement::MovementSaveData::ToRecord() const {
    // The field names must match those RestoreState looks up.
    return {kTypeName,
            {{"position", Velmora::Saving::Vector3Field(position)},
             {"rotation", Velmora::Saving::Vector3Field(rotation)}}};
}

PlayerMovement::MovementSaveData PlayerMovement::CaptureData() const {
    return {Velmora::Utilities::SerializableVector3(transform().position()),
            Velmora::Utilities::SerializableVector3(transform().eulerAngles())};
}

void PlayerMovement::RestoreState(const MovementSaveData& state) {
    transform().SetPosition(state.position.ToVector());
    transform().SetEulerAngles(state.rotation.ToVector());
}

Velmora::Serialization::StateValue PlayerMovement::CaptureState() {
    return CaptureData().ToRecord();
}

void PlayerMovement::RestoreState(const Velmora::Serialization::StateValue& state) {
    namespace Sv = Velmora::Saving;
    const Velmora::Serialization::Record& data = Sv::ReadRecord(state, MovementSaveData::kTypeName);
    const auto position = Sv::GetVector3(data, "position");
    const auto rotation = Sv::GetVector3(data, "rotation");
    Sv::StateCheck check("PlayerMovement on '" + gameObject().name + "'");
    // The dereference relies on Finite returning false for a missing vector. Each part is applied
    // on its own, so a bad position does not block a good rotation.
    if (check.Finite(position, "position")) transform().SetPosition(position->ToVector());
    if (check.Finite(rotation, "rotation")) transform().SetEulerAngles(rotation->ToVector());
}
