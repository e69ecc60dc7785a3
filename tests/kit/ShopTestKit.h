#pragma once

#include "engine/core/Scene.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Velmora {
class CharacterController;
namespace Currency {
class CurrencyManager;
}
namespace Managers {
class GameplayManager;
class VibrationsManager;
} // namespace Managers
} // namespace Velmora

class FreeJoystick;
class PlayerController;

// The pieces most shop tests share: the managers, the start screen, a camera and the joystick, and the
// player's character with its balance. Build them inside Scene::DeferAwake.
namespace ShopTestKit {

struct Managers {
    Velmora::Managers::GameplayManager* gameplay = nullptr;
    Velmora::Managers::VibrationsManager* vibrations = nullptr;
    FreeJoystick* joystick = nullptr;
};
Managers MakeManagers(Velmora::Scene& scene);

struct Player {
    Velmora::GameObject* object = nullptr;
    PlayerController* controller = nullptr;
    Velmora::Currency::CurrencyManager* currency = nullptr;
    Velmora::CharacterController* body = nullptr;
};
// `initialCurrency` is granted at start. The game does not run until StartGame or the first touch.
Player MakePlayer(Velmora::Scene& scene, const glm::vec3& position, int initialCurrency = 0);

// A finger on the joystick at `stick` (each axis -1..1), and its release.
void Hold(Velmora::Scene& scene, glm::vec2 stick);
void Lift(Velmora::Scene& scene);

} // namespace ShopTestKit
