/*
 * Draws a walking, carrying or sitting person from a body renderer's box, as capsules, balls and
 * boxes appended to the caller's list. AddFigure reads the pose from the animator, chains each
 * limb from the joint where the last one ended, then puts a face on the head found near the body
 * in the hierarchy. Limb builds on AddCapsule and relies on the order in which that adds its
 * parts. Looks and stride offset come from hashing the seed, so the same seed gives the same
 * person on each call without any stored state.
 */
#include "app/window/Figure.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace CoffeeShop::Window {
namespace {

constexpr glm::vec4 kSkin{0.96f, 0.80f, 0.65f, 1.0f};
constexpr glm::vec4 kEye{0.12f, 0.10f, 0.10f, 1.0f};
constexpr glm::vec4 kMouth{0.55f, 0.22f, 0.20f, 1.0f};
constexpr glm::vec4 kBlush{0.98f, 0.62f, 0.58f, 1.0f};
constexpr std::array<glm::vec4, 5> kTrousers{{{0.22f, 0.30f, 0.48f, 1.0f},
                                              {0.52f, 0.46f, 0.34f, 1.0f},
                                              {0.24f, 0.24f, 0.27f, 1.0f},
                                              {0.40f, 0.28f, 0.20f, 1.0f},
                                              {0.30f, 0.40f, 0.32f, 1.0f}}};
constexpr std::array<glm::vec4, 3> kShoes{
    {{0.15f, 0.12f, 0.10f, 1.0f}, {0.85f, 0.85f, 0.82f, 1.0f}, {0.45f, 0.22f, 0.15f, 1.0f}}};

// Small deterministic variations per character.
float Pick(unsigned seed, unsigned salt) {
    // Unsigned arithmetic wraps, so the hash is well defined for any seed. A different salt gives
    // each trait its own value; the result runs from 0 to 1 with both ends included, which matters
    // where it picks an array index.
    unsigned h = seed * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return static_cast<float>(h % 1000u) / 999.0f;
}

// A limb hanging from `pivot` (figure space), swung forward by `angle` radians about the figure's x axis.
glm::vec3 Swing(float angle) {
    // Angle 0 points straight down and a quarter turn points to +z, the way the figure faces.
    return {0.0f, -std::cos(angle), std::sin(angle)};
}

// `from` and `end` are joints, not the capsule's outer tips: the capsule is width / 4 longer at
// both ends, so thigh and shin overlap at the knee and no gap opens when it bends.
void Limb(const glm::mat4& space, glm::vec3 from, float angle, float length, float width, glm::vec4 color,
          std::vector<DrawItem>& items, glm::vec3* end = nullptr, bool tipEnclosed = false) {
    const glm::vec3 dir = Swing(angle);
    glm::mat4 m = glm::translate(space, from + dir * (length * 0.5f));
    // The turn is negative because a positive one about x would carry the hanging end towards -z,
    // against Swing.
    m = glm::rotate(m, -angle, glm::vec3(1.0f, 0.0f, 0.0f));
    AddCapsule(m, {width, length + width * 0.5f, width}, color, items, Primitive::Ball);
    // A tip a bigger part encloses (an arm's in the hand) goes: the capsule's ends come last, the tip's
    // (towards -y) first.
    if (tipEnclosed) items.erase(items.end() - 2);
    if (end) *end = from + dir * length;
}

// Works in fractions of the head's size about its centre, so the features follow the head's own
// transform and proportions.
void Face(const Velmora::Renderer& head, unsigned seed, std::vector<DrawItem>& items) {
    const glm::mat4 m = glm::translate(head.transform().localToWorldMatrix(), head.center);
    const glm::vec3 s = head.size;
    // A point on the unit-diameter sphere's front, scaled to the head.
    auto onSurface = [&](float x, float y) {
        // The radius is 0.5, hence 0.25: x = 0.2 and y = 0.05 give z of about 0.456. The clamp
        // keeps a point outside the outline from taking the root of a negative number.
        const float z = std::sqrt(std::max(0.25f - x * x - y * y, 0.0f));
        return glm::vec3(x * s.x, y * s.y, z * s.z);
    };
    const float spacing = 0.15f + 0.05f * Pick(seed, 11);
    const float eye = 0.10f + 0.04f * Pick(seed, 12);
    const float eyeHeight = 0.04f + 0.05f * Pick(seed, 13);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 p = onSurface(side * spacing, eyeHeight);
        items.push_back(
            {Primitive::Ball,
             glm::scale(glm::translate(m, p), glm::vec3(eye * s.x, eye * 1.3f * s.y, eye * 0.6f * s.z)),
             kEye});
        // The salt does not depend on the side, so a figure has both cheeks blushed or neither.
        if (Pick(seed, 14) > 0.5f) {
            const glm::vec3 c = onSurface(side * (spacing + 0.06f), eyeHeight - 0.12f);
            items.push_back(
                {Primitive::Ball,
                 glm::scale(glm::translate(m, c), glm::vec3(0.1f * s.x, 0.06f * s.y, 0.04f * s.z)), kBlush});
        }
    }
    const float mouth = 0.14f + 0.12f * Pick(seed, 15);
    const glm::vec3 p = onSurface(0.0f, -0.17f);
    items.push_back({Primitive::Box,
                     glm::scale(glm::translate(m, p), glm::vec3(mouth * s.x, 0.035f * s.y, 0.05f * s.z)),
                     kMouth});
}

// Climbs from the body through its ancestors and stops at the first "Head" it finds, even if that
// one has no renderer; a null result means no face is drawn.
const Velmora::Renderer* FindHead(const Velmora::GameObject& owner) {
    for (const Velmora::Transform* t = &owner.transform(); t; t = t->parent())
        if (const Velmora::Transform* head = t->Find("Head"))
            return head->gameObject().GetComponent<Velmora::Renderer>();
    return nullptr;
}

} // namespace

// `size` is the whole outer size, ends included. A size of {0.4, 1, 0.4} gives caps of 0.2, a tube
// of 0.6 and ends centred at y = -0.3 and 0.3. When the height is no more than the width, the tube
// vanishes and the ends meet in the middle as a flattened ball.
void AddCapsule(const glm::mat4& world, glm::vec3 size, glm::vec4 color, std::vector<DrawItem>& items,
                Primitive ends) {
    const float radius = std::min(size.x, size.z) * 0.5f;
    const float cap = std::min(radius, size.y * 0.5f);
    const float tube = size.y - 2.0f * cap;
    if (tube > 1e-4f) items.push_back({Primitive::Tube, glm::scale(world, {size.x, tube, size.z}), color});
    // Sphere ends are drawn as domes facing out: the halves inside the tube are never seen.
    const bool domes = ends == Primitive::Sphere;
    // Keep the -y end first and both ends last in the list: Limb erases the second item from the
    // back to drop a limb's tip.
    for (float side : {-1.0f, 1.0f}) {
        glm::mat4 end = glm::translate(world, {0.0f, side * (size.y * 0.5f - cap), 0.0f});
        // Half a turn about x makes the lower dome face down.
        if (domes && side < 0.0f) end = glm::rotate(end, glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
        items.push_back(
            {domes ? Primitive::Dome : ends, glm::scale(end, {size.x, 2.0f * cap, size.z}), color});
    }
}

// 0.46 is the hip height AddFigure uses, so change both together. A body 1.8 tall gives 0.708; a
// very short one gives 0 rather than a negative drop.
float SitDrop(const Velmora::Renderer& body) {
    return std::max(0.0f, 0.46f * body.size.y - 0.12f);
}

void AddFigure(const Velmora::Renderer& body, const Velmora::Animator* animator, float time, unsigned seed,
               std::vector<DrawItem>& items) {
    const glm::vec3 s = body.size;
    const float h = s.y, w = s.x;
    // Figure space: origin between the feet, +z forward, in the body's box.
    const glm::mat4 space =
        glm::translate(body.transform().localToWorldMatrix(), body.center - glm::vec3(0.0f, h * 0.5f, 0.0f));
    // Without an animator the figure stands still with its arms down.
    const float walk = animator ? std::clamp(animator->GetFloat("forward"), 0.0f, 1.0f) : 0.0f;
    const bool carry = animator && animator->GetBool("carry");
    const bool sitting = animator && animator->GetBool("sitting");
    // The stride runs 1.7 cycles per unit of `time`; the seeded offset keeps a group from walking
    // in step.
    const float phase = time * glm::two_pi<float>() * 1.7f + Pick(seed, 1) * glm::two_pi<float>();
    const glm::vec4 shirt = body.color;
    // Pick can return exactly 1, so the factor stays just under the array's size: 4.99 truncates
    // to 4, the last index.
    const glm::vec4 trousers = kTrousers[static_cast<std::size_t>(Pick(seed, 2) * 4.99f)];
    const glm::vec4 shoes = kShoes[static_cast<std::size_t>(Pick(seed, 3) * 2.99f)];

    // Thigh and shin add up to the hip height, so a straight leg puts its ankle at ground level.
    const float hip = 0.46f * h, thigh = 0.24f * h, shin = 0.22f * h;
    const float legWidth = 0.30f * w, legGap = 0.23f * w;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        const float swing = std::sin(phase + static_cast<float>(i) * glm::pi<float>());
        // The knee bends only while the leg is behind. At full walk, swing = -1 gives a thigh at
        // -0.5 and a shin at -1.2 radians, foot lifted back; swing = 1 gives a straight leg at
        // 0.5.
        float t = 0.5f * walk * swing, bend = 0.7f * walk * std::max(0.0f, -swing);
        // Seated, the thigh is almost level and the shin, at t - bend = 0, hangs straight down.
        if (sitting) {
            t = glm::radians(88.0f);
            bend = glm::radians(88.0f);
        }
        glm::vec3 knee, ankle;
        Limb(space, {side * legGap, hip, 0.0f}, t, thigh, legWidth, trousers, items, &knee);
        Limb(space, knee, t - bend, shin, legWidth * 0.9f, trousers, items, &ankle);
        // The shoe is placed in figure space, not the shin's, so it stays level however the leg
        // swings.
        items.push_back({Primitive::Box,
                         glm::scale(glm::translate(space, ankle + glm::vec3(0.0f, 0.0f, 0.05f * h)),
                                    {legWidth * 1.05f, 0.06f * h, legWidth * 1.7f}),
                         shoes});
    }
    // Torso: a rounded trunk over the hips.
    AddCapsule(glm::translate(space, {0.0f, 0.70f * h, 0.0f}), {0.86f * w, 0.58f * h, 0.80f * s.z}, shirt,
               items);
    items.push_back(
        {Primitive::Sphere,
         glm::scale(glm::translate(space, {0.0f, 0.48f * h, 0.0f}), {0.80f * w, 0.16f * h, 0.70f * s.z}),
         trousers});

    const float shoulder = 0.88f * h, arm = 0.40f * h, armWidth = 0.22f * w;
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        // The minus sign swings the arm against the leg on its own side.
        float a = -0.45f * walk * std::sin(phase + static_cast<float>(i) * glm::pi<float>());
        if (carry) a = glm::radians(70.0f);
        // Tested after carrying, so a seated figure holding something takes the seated arm angle.
        if (sitting) a = glm::radians(35.0f);
        glm::vec3 hand;
        Limb(space, {side * (0.5f * w + 0.3f * armWidth), shoulder, 0.0f}, a, arm, armWidth, shirt, items,
             &hand, true);
        // The hand is wider than the arm and covers the open end left where Limb dropped the tip.
        items.push_back(
            {Primitive::Ball, glm::scale(glm::translate(space, hand), glm::vec3(armWidth * 1.15f)), kSkin});
    }
    if (const Velmora::Renderer* head = FindHead(body.gameObject())) Face(*head, seed, items);
}

} // namespace CoffeeShop::Window
