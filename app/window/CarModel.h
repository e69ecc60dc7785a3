#pragma once

#include "app/window/GlRenderer.h"

#include <vector>

namespace Velmora {
class Renderer;
}

namespace CoffeeShop::Window {

// The material name that asks for a car: its renderer's box is the car's size, its colour the paint.
inline constexpr const char* kCarMaterial = "car";

// A low-poly car in place of a car body's box, nose along the object's +z: body, cabin with windows,
// bumpers, head and tail lights, and four wheels whose spokes turn with the distance the car has come.
void AddCar(const Velmora::Renderer& body, std::vector<DrawItem>& items);

} // namespace CoffeeShop::Window
