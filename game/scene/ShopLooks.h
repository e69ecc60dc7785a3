#pragma once

#include "engine/render/PrimitiveType.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Velmora {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Scene;
class Transform;
} // namespace Velmora

// Flat-coloured primitives and effects from which the shop is drawn.
namespace ShopLooks {

inline constexpr glm::vec4 kCupWhite{0.97f, 0.96f, 0.93f, 1.0f};
inline constexpr glm::vec4 kCoffee{0.42f, 0.26f, 0.15f, 1.0f};
inline constexpr glm::vec4 kLid{0.90f, 0.88f, 0.84f, 1.0f};
inline constexpr glm::vec4 kBillGreen{0.30f, 0.70f, 0.35f, 1.0f};
inline constexpr glm::vec4 kWood{0.62f, 0.43f, 0.27f, 1.0f};
inline constexpr glm::vec4 kDarkWood{0.40f, 0.27f, 0.18f, 1.0f};
inline constexpr glm::vec4 kSteel{0.55f, 0.58f, 0.62f, 1.0f};
inline constexpr glm::vec4 kMachineRed{0.78f, 0.22f, 0.20f, 1.0f};
inline constexpr glm::vec4 kApron{0.20f, 0.45f, 0.75f, 1.0f};
inline constexpr glm::vec4 kSkin{0.96f, 0.80f, 0.65f, 1.0f};
inline constexpr glm::vec4 kUnlockBlue{0.25f, 0.55f, 0.95f, 0.9f};
inline constexpr glm::vec4 kAngry{0.90f, 0.15f, 0.10f, 1.0f};

// A child object (or a root one when parent is null) at a local position.
Velmora::GameObject& Child(Velmora::Scene& scene, const std::string& name, Velmora::Transform* parent,
                           glm::vec3 local = glm::vec3(0.0f));
// A holder "name" at `local` with `count` empty slots ("<slotName>0", ...), filled row by row on a grid of
// `columns` x `rows` cells `pitch` apart (x, then z), centred on the holder.
Velmora::Transform& SlotGrid(Velmora::Scene& scene, Velmora::Transform& parent, const std::string& name,
                             glm::vec3 local, const std::string& slotName, int count, int columns, int rows,
                             glm::vec2 pitch);
// A renderer on `object`: `size` is the primitive's full extent, `center` its middle in local space.
Velmora::MeshRenderer& Shape(Velmora::GameObject& object, Velmora::PrimitiveType shape, glm::vec3 size,
                             glm::vec4 color, glm::vec3 center = glm::vec3(0.0f));
// A child that only draws: a shape whose bottom rests at `base` (local).
Velmora::GameObject& Part(Velmora::Scene& scene, Velmora::Transform& parent, const std::string& name,
                          Velmora::PrimitiveType shape, glm::vec3 base, glm::vec3 size, glm::vec4 color);
// A character's body: a child "Body" whose box (feet at `base`) the front end fills with a figure posed by
// the character's animator.
Velmora::GameObject& Figure(Velmora::Scene& scene, Velmora::Transform& parent, glm::vec3 base, glm::vec3 size,
                            glm::vec4 color);
// A one-shot burst (not looping, not playing on awake) on a child object.
Velmora::ParticleSystem& Burst(Velmora::Scene& scene, Velmora::Transform& parent, const std::string& name,
                               glm::vec3 local, glm::vec4 color, int count, float speed, float size = 0.15f);

} // namespace ShopLooks
