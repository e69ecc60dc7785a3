/*
 * Builds a car out of boxes and cylinders from one renderer's box, with its size as the car's size
 * and its colour as the paint. AddCar measures every part as a fraction of width, height and
 * length, places it in a ground-level car space and appends it to the caller's list, so the car
 * stretches with its box. Nothing is kept between calls: even the roll of the wheels is worked out
 * from the body's current world position.
 */
#include "app/window/CarModel.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace CoffeeShop::Window {
namespace {

constexpr glm::vec4 kGlass{0.18f, 0.26f, 0.34f, 1.0f};
constexpr glm::vec4 kTyre{0.11f, 0.11f, 0.12f, 1.0f};
constexpr glm::vec4 kHub{0.72f, 0.73f, 0.75f, 1.0f};
constexpr glm::vec4 kTrim{0.22f, 0.22f, 0.24f, 1.0f};
constexpr glm::vec4 kHeadlight{1.0f, 0.95f, 0.75f, 1.0f};
constexpr glm::vec4 kTaillight{0.85f, 0.08f, 0.08f, 1.0f};

// The scale is applied last, so it stretches the box about its own middle and leaves `centre` in
// the units of `space`.
void Box(const glm::mat4& space, glm::vec3 centre, glm::vec3 size, glm::vec4 color,
         std::vector<DrawItem>& items) {
    items.push_back({Primitive::Box, glm::scale(glm::translate(space, centre), size), color});
}

} // namespace

void AddCar(const Velmora::Renderer& body, std::vector<DrawItem>& items) {
    const glm::vec3 s = body.size;
    const float w = s.x, h = s.y, l = s.z;
    const glm::mat4 world = body.transform().localToWorldMatrix();
    // Car space: origin on the ground under the middle, +z forward.
    const glm::mat4 car = glm::translate(world, body.center - glm::vec3(0.0f, h * 0.5f, 0.0f));
    const glm::vec4 paint = body.color;
    const glm::vec4 roof = glm::vec4(glm::vec3(paint) * 0.85f, 1.0f);

    // With h = 1 the radius is 0.24 and the lower body runs from 0.132 (0.55 radius) up to 0.52,
    // so the wheels show beneath it.
    const float radius = 0.24f * h, tread = 0.15f * w;
    const float waist = 0.52f * h, top = 0.92f * h;
    Box(car, {0.0f, 0.5f * (0.55f * radius + waist), 0.0f}, {w, waist - 0.55f * radius, l}, paint, items);
    // The cabin sits a little towards the tail: it reaches from -0.31 l to 0.19 l, which leaves a
    // longer bonnet than boot.
    const float cabinLength = 0.5f * l, cabinZ = -0.06f * l, cabinWidth = 0.86f * w;
    Box(car, {0.0f, 0.5f * (waist + top), cabinZ}, {cabinWidth, top - waist, cabinLength}, paint, items);
    Box(car, {0.0f, top + 0.02f * h, cabinZ}, {cabinWidth * 0.92f, 0.04f * h, cabinLength * 0.9f}, roof,
        items);

    // Windows a hair proud of the cabin's faces: the windscreen, the rear window, two a side.
    const float glassY = 0.5f * (waist + top) + 0.02f * h, glassH = 0.7f * (top - waist), skin = 0.012f;
    // Each pane is 0.02 thick and centred 0.012 outside the face, so even its inner side clears
    // the paint by 0.002 and the two never fight for depth.
    for (float end : {1.0f, -1.0f})
        Box(car, {0.0f, glassY, cabinZ + end * (0.5f * cabinLength + skin)},
            {cabinWidth * 0.86f, glassH, 0.02f}, kGlass, items);
    // Each side pane covers 0.03 to 0.45 of the cabin's length from its middle, leaving a painted
    // pillar between the two.
    for (float side : {-1.0f, 1.0f})
        for (float door : {-1.0f, 1.0f})
            Box(car, {side * (0.5f * cabinWidth + skin), glassY, cabinZ + door * 0.24f * cabinLength},
                {0.02f, glassH, 0.42f * cabinLength}, kGlass, items);

    // Bumpers, grille, lights, mirrors.
    const float bumperY = 0.55f * radius + 0.07f * h;
    for (float end : {1.0f, -1.0f})
        Box(car, {0.0f, bumperY, end * 0.5f * l}, {1.02f * w, 0.13f * h, 0.07f * l}, kTrim, items);
    Box(car, {0.0f, 0.4f * h, 0.5f * l + skin}, {0.3f * w, 0.1f * h, 0.02f}, kTrim, items);
    // The headlights start at 0.24 w from the middle, clear of the grille, which ends at 0.15 w.
    for (float side : {-1.0f, 1.0f}) {
        Box(car, {side * 0.34f * w, 0.42f * h, 0.5f * l + skin}, {0.2f * w, 0.09f * h, 0.02f}, kHeadlight,
            items);
        Box(car, {side * 0.36f * w, 0.42f * h, -0.5f * l - skin}, {0.18f * w, 0.09f * h, 0.02f}, kTaillight,
            items);
        Box(car, {side * (0.5f * w + 0.04f * w), waist + 0.05f * h, cabinZ + 0.5f * cabinLength - 0.02f * l},
            {0.08f * w, 0.07f * h, 0.05f * l}, paint, items);
    }

    // Wheels roll without slipping along the car's own forward: the way it has come is the turn.
    const glm::vec3 forward = glm::normalize(glm::vec3(world[2]));
    // One full turn takes 2 pi radius of travel. The z axis is normalised because a scaled body
    // would otherwise stretch the distance.
    const float turn = glm::dot(glm::vec3(world[3]), forward) / radius;
    for (float side : {-1.0f, 1.0f})
        for (float axle : {-1.0f, 1.0f}) {
            // Raised by its radius, the wheel touches the ground at y = 0; its outer face stands
            // 0.15 tread outside the body.
            glm::mat4 m = glm::translate(car, {side * (0.5f * w - 0.35f * tread), radius, axle * 0.3f * l});
            m = glm::rotate(m, turn, glm::vec3(1.0f, 0.0f, 0.0f));
            // A cylinder stands along y: laid on its side, its axis is the axle (its +y towards -x).
            const glm::mat4 laid = glm::rotate(m, glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
            items.push_back(
                {Primitive::Cylinder, glm::scale(laid, {2.0f * radius, tread, 2.0f * radius}), kTyre});
            // As +y lies towards -x here, the minus sign moves the hub outward on both sides, 0.06
            // tread proud of the tyre.
            items.push_back({Primitive::Cylinder,
                             glm::scale(glm::translate(laid, {0.0f, -side * 0.06f * tread, 0.0f}),
                                        {1.15f * radius, tread, 1.15f * radius}),
                             kHub});
            // Two spokes across the hub, so the turning shows.
            for (int spoke = 0; spoke < 2; ++spoke) {
                // Spokes start from `m`, not `laid`, so x is still the axle; 1.3 tread wide, they
                // show past the hub's face.
                const glm::mat4 r =
                    glm::rotate(m, spoke * glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
                Box(r, {0.0f, 0.0f, 0.0f}, {tread * 1.3f, 1.05f * radius, 0.16f * radius}, kTrim, items);
            }
        }
}

} // namespace CoffeeShop::Window
