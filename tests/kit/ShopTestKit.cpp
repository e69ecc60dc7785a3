/*
 * Puts the manager objects, a camera, a joystick and a player character into the caller's scene
 * and hands back plain pointers to components a test uses later. Fields are filled in after their
 * component is added, so the caller defers Awake around both builders. Movement input goes through
 * the scene's InputSystem instead of the joystick object, with Hold and Lift sharing one pointer
 * id.
 */
#include "kit/ShopTestKit.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "framework/Animations/AnimationControllerCarrier.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Gameplay/ActionToStart.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/VibrationsManager.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"

namespace ShopTestKit {

namespace {
// The middle of the 1280 by 720 joystick area set in MakeManagers; change the two together.
constexpr glm::vec2 kCentre{640.0f, 360.0f};
}

Managers MakeManagers(Velmora::Scene& scene) {
    Managers m;
    Velmora::GameObject& managers = scene.CreateObject("Managers");
    m.gameplay = &managers.AddComponent<Velmora::Managers::GameplayManager>();
    m.vibrations = &managers.AddComponent<Velmora::Managers::VibrationsManager>();
    scene.CreateObject("StartScreen").AddComponent<Velmora::Gameplay::ActionToStart>();
    Velmora::GameObject& camera = scene.CreateObject("Camera");
    camera.transform().SetPosition({0.0f, 10.0f, -10.0f});
    camera.transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    camera.AddComponent<Velmora::Camera>();
    m.joystick = &scene.CreateObject("Joystick").AddComponent<FreeJoystick>();
    m.joystick->area = {{0.0f, 0.0f}, {1280.0f, 720.0f}};
    m.joystick->handleRange = 100.0f;
    return m;
}

Player MakePlayer(Velmora::Scene& scene, const glm::vec3& position, int initialCurrency) {
    Player p;
    p.object = &scene.CreateObject("Player");
    p.object->transform().SetPosition(position);
    p.body = &p.object->AddComponent<Velmora::CharacterController>();
    p.object->AddComponent<Velmora::Animator>().SetController(Velmora::AnimatorPresets::Character());
    p.object->AddComponent<Velmora::Animations::AnimationControllerCarrier>();
    auto& movement = p.object->AddComponent<PlayerMovement>();
    // A child of the player's transform, so the dust moves with the character.
    Velmora::GameObject& dust = scene.CreateObject("Dust", &p.object->transform());
    movement.movementEffect = &dust.AddComponent<Velmora::ParticleSystem>();
    p.controller = &p.object->AddComponent<PlayerController>();
    p.currency = &p.object->AddComponent<Velmora::Currency::CurrencyManager>();
    p.currency->initialCurrency = initialCurrency;
    return p;
}

void Hold(Velmora::Scene& scene, glm::vec2 stick) {
    auto& input = scene.System<Velmora::InputSystem>();
    // The finger lands on the centre, then moves by stick times 100, the same number as
    // handleRange: a stick of (0.5, 0) ends at (690, 360).
    input.PointerDown(1, kCentre);
    input.PointerMove(1, kCentre + stick * 100.0f);
}

void Lift(Velmora::Scene& scene) {
    // Must be the id that Hold pressed, or that finger stays down.
    scene.System<Velmora::InputSystem>().PointerUp(1, kCentre);
}

} // namespace ShopTestKit
