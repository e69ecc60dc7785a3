#pragma once

#include "app/window/GlRenderer.h"

#include <vector>

namespace Velmora {
class Animator;
class Renderer;
} // namespace Velmora

namespace CoffeeShop::Window {

// A capsule of `size` whose round ends stay round under any scale: a tube and two round ends (domes for
// Sphere ends).
void AddCapsule(const glm::mat4& world, glm::vec3 size, glm::vec4 color, std::vector<DrawItem>& items,
                Primitive ends = Primitive::Sphere);

// How far a seated character is drawn below its object, so it sits on the seat rather than floats above it.
float SitDrop(const Velmora::Renderer& body);

// A low-poly character in place of a character body's primitive: torso, arms, hands, legs and shoes inside
// the body's box, posed from the animator's "forward", "carry" and "sitting" values at game time `time`, and
// a face on the sibling "Head" when there is one. Colours vary per character by `seed`.
void AddFigure(const Velmora::Renderer& body, const Velmora::Animator* animator, float time, unsigned seed,
               std::vector<DrawItem>& items);

} // namespace CoffeeShop::Window
