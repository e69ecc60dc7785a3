/*
 * Turns the live scene into the frame's view set-up and draw list. Build first settles the view,
 * blending from the last shown pose when the main camera changes, then walks the active objects,
 * whose enabled components append their primitives, and finally fits the depth range around them.
 * The order matters: see-through ghosts need the shown rotation, and the depth fit needs both the
 * view matrix and the full item list. The shown pose and the clock are kept between calls, so that
 * a blend can run over several frames.
 */
#include "app/window/SceneView.h"

#include "app/window/CarModel.h"
#include "app/window/Figure.h"
#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SeeThrough.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace CoffeeShop::Window {
namespace {

Primitive ToPrimitive(Velmora::PrimitiveType t) {
    switch (t) {
    case Velmora::PrimitiveType::Box:
        return Primitive::Box;
    case Velmora::PrimitiveType::Sphere:
        return Primitive::Sphere;
    case Velmora::PrimitiveType::Cylinder:
        return Primitive::Cylinder;
    case Velmora::PrimitiveType::Capsule:
        return Primitive::Capsule;
    case Velmora::PrimitiveType::Plane:
        return Primitive::Plane;
    case Velmora::PrimitiveType::Cone:
        return Primitive::Cone;
    }
    return Primitive::Box;
}

// A stable pseudo-random direction per particle, so a burst looks like a burst and not a blob.
glm::vec3 Spray(std::size_t emitter, std::size_t index) {
    std::uint32_t h =
        static_cast<std::uint32_t>(emitter * 2654435761u) ^ static_cast<std::uint32_t>(index * 40503u);
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return static_cast<float>(h % 1000u) / 500.0f - 1.0f;
    };
    // The upward part lies between 0.5 and 1.5, so particles leave upwards and the vector is never
    // too short to normalise.
    glm::vec3 d(next(), std::abs(next()) + 0.5f, next());
    return glm::normalize(d);
}

void AddParticles(const Velmora::ParticleSystem& ps, std::vector<DrawItem>& items) {
    const glm::vec3 origin = ps.transform().position();
    const auto emitter = static_cast<std::size_t>(ps.handle().index);
    for (std::size_t i = 0; i < ps.particleCount(); ++i) {
        const float age = ps.particleAge(i);
        const float life = ps.startLifetime > 0.0f ? std::min(age / ps.startLifetime, 1.0f) : 1.0f;
        // The position follows from the age alone, so no path is stored: at speed 2 and age 0.5 a
        // particle is 1 unit out along its spray and 0.5 lower.
        const glm::vec3 p =
            origin + Spray(emitter, i) * ps.startSpeed * age + glm::vec3(0, -2.0f * age * age, 0);
        // Shrinks to 30% of the start size by the end of the lifetime.
        const float s = ps.startSize * (1.0f - 0.7f * life);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
        m = glm::rotate(m, age * 6.0f + static_cast<float>(i), glm::vec3(0.3f, 1.0f, 0.2f));
        items.push_back({Primitive::Box, glm::scale(m, glm::vec3(s)), ps.startColor});
    }
}

void AddLine(const Velmora::LineRenderer& line, std::vector<DrawItem>& items) {
    for (std::size_t i = 0; i + 1 < line.positions.size(); ++i) {
        const glm::vec3 a = line.WorldPosition(i), b = line.WorldPosition(i + 1);
        const glm::vec3 d = b - a;
        const float length = glm::length(d);
        if (length < 1e-5f) continue;
        // The cylinder stands along Y with unit height, so Y is turned onto the segment and scaled
        // by its length. The skip above keeps d / length from dividing by zero.
        const glm::quat rot = glm::rotation(glm::vec3(0, 1, 0), d / length);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(rot);
        items.push_back(
            {Primitive::Cylinder, glm::scale(m, glm::vec3(line.width, length, line.width)), line.color});
    }
}

// The animator of the character an object belongs to (itself or a near ancestor), if any.
const Velmora::Animator* CharacterOf(const Velmora::GameObject& object) {
    const Velmora::Transform* t = &object.transform();
    // Looks at the object, its parent and its grandparent, no further.
    for (int depth = 0; t && depth < 3; ++depth, t = t->parent())
        if (const auto* animator = t->gameObject().GetComponent<Velmora::Animator>()) return animator;
    return nullptr;
}

// Near and far planes hugging what is drawn, for the most depth precision the scene allows.
void FitDepthRange(const Velmora::Camera& camera, const std::vector<DrawItem>& items, ViewSetup& view) {
    float nearest = 1e30f, farthest = 0.0f;
    for (const DrawItem& item : items) {
        const glm::mat4 m = view.view * item.model;
        const float centre = m[3].z;
        // Half the extent of the transformed unit cube along the view axis, whatever its rotation:
        // an unrotated item scaled by 2 in depth and centred 10 away covers 9 to 11.
        const float reach = 0.5f * (std::abs(m[0].z) + std::abs(m[1].z) + std::abs(m[2].z));
        nearest = std::min(nearest, centre - reach);
        farthest = std::max(farthest, centre + reach);
    }
    const float near = std::max(camera.nearClipPlane, nearest - 0.5f);
    const float far = std::min(camera.farClipPlane, farthest + 0.5f);
    // With no items, nearest is still 1e30, so this returns and the projection set by the caller
    // stays.
    if (far <= near) return;
    const float aspect = camera.aspect();
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        view.projection = glm::orthoLH_NO(-w, w, -h, h, near, far);
    } else {
        view.projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, near, far);
    }
}

} // namespace

// Returns false without a main camera, leaving items empty and view untouched.
bool SceneView::Build(const Velmora::Scene& scene, int width, int height, float shake, ViewSetup& view,
                      std::vector<DrawItem>& items) {
    items.clear();
    Velmora::Camera* camera = Velmora::Camera::Main(scene);
    if (!camera) return false;
    camera->pixelSize = glm::vec2(static_cast<float>(width), static_cast<float>(height));
    const double now = scene.time.time;
    const glm::vec3 position = camera->transform().position();
    const glm::quat rotation = camera->transform().rotation();
    // A clock that ran backwards counts as a new scene too, even at the same address. A cutStart_
    // of -1 means that no blend is running.
    if (&scene != scene_ || now < lastTime_) { // a new scene starts on its camera
        scene_ = &scene;
        camera_ = camera;
        cutStart_ = -1.0;
    } else if (camera != camera_) {
        camera_ = camera;
        // Starts from what was last shown, not from the old camera's pose, so a switch in the
        // middle of a blend does not jump. This has to be read before the shown pose is
        // overwritten below.
        fromPosition_ = shownPosition_;
        fromRotation_ = shownRotation_;
        cutStart_ = now;
    }
    lastTime_ = now;
    shownPosition_ = position;
    shownRotation_ = rotation;
    if (cutStart_ >= 0.0) {
        const float k = static_cast<float>((now - cutStart_) / std::max(cutSeconds, 1e-3f));
        if (k >= 1.0f) {
            cutStart_ = -1.0;
        } else {
            // Slow at both ends: k = 0.25 gives 0.156, and 0.5 gives 0.5. The target is the
            // camera's present pose, so a moving camera is still met at the end.
            const float ease = k * k * (3.0f - 2.0f * k);
            shownPosition_ = glm::mix(fromPosition_, position, ease);
            shownRotation_ = glm::slerp(fromRotation_, rotation, ease);
        }
    }
    view.view = glm::translate(glm::mat4_cast(glm::inverse(shownRotation_)), -shownPosition_);
    if (shake > 0.0f) {
        const float t = static_cast<float>(scene.time.time);
        // Multiplied on the left, the offset is in eye space, so the picture shakes sideways and
        // up and down wherever the camera looks. The shown pose stays free of it, and so does a
        // later blend that starts there.
        view.view =
            glm::translate(glm::mat4(1.0f), glm::vec3(std::sin(t * 91.0f), std::cos(t * 73.0f), 0) * shake) *
            view.view;
    }
    view.projection = camera->projectionMatrix();
    const float time = static_cast<float>(scene.time.time);
    // A see-through figure's ghost is drawn this much nearer the eye, so only something at least that far in
    // front of it shows it, never the figure's own arm behind its body.
    constexpr float kSeeThroughMargin = 0.8f;
    constexpr float kSeeThroughAlpha = 0.45f;
    // The camera looks along its own +Z, so -Z moves a ghost towards it.
    const glm::mat4 towardEye =
        glm::translate(glm::mat4(1.0f), shownRotation_ * glm::vec3(0.0f, 0.0f, -kSeeThroughMargin));
    view.seeThrough.clear();

    for (const auto& object : scene.allObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (!c->enabled()) continue;
            if (const auto* r = dynamic_cast<const Velmora::Renderer*>(c.get())) {
                // Marks where this renderer's items start, for the steps below that alter or copy
                // just those.
                const std::size_t first = items.size();
                const Velmora::Animator* character = CharacterOf(*object);
                const glm::mat4 world = object->transform().localToWorldMatrix();
                // Figures come first because they pass the Renderer cast as well; a car is known
                // by its material, whatever its shape. A capsule gets its size as an argument,
                // while the other shapes have it scaled into their matrix.
                if (dynamic_cast<const Velmora::SkinnedMeshRenderer*>(r))
                    AddFigure(*r, character, time, object->handle().index, items);
                else if (r->material == kCarMaterial)
                    AddCar(*r, items);
                else if (r->shape == Velmora::PrimitiveType::Capsule)
                    AddCapsule(glm::translate(world, r->center), r->size, r->color, items);
                else
                    items.push_back({ToPrimitive(r->shape),
                                     glm::scale(glm::translate(world, r->center), r->size), r->color});
                if (character && character->GetBool("sitting")) {
                    const auto* body =
                        character->gameObject().GetComponentInChildren<Velmora::SkinnedMeshRenderer>();
                    // Multiplied on the left, this lowers the items straight down in world space
                    // by the body's SitDrop; without a body they stay where they are.
                    const glm::mat4 drop =
                        glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, body ? -SitDrop(*body) : 0.0f, 0.0f));
                    for (std::size_t i = first; i < items.size(); ++i)
                        items[i].model = drop * items[i].model;
                }
                // Comes after the sitting drop, so that the ghost copies the lowered pose. It
                // keeps the item's colour but takes its own alpha.
                if (character && character->GetComponent<Velmora::SeeThrough>())
                    for (std::size_t i = first; i < items.size(); ++i)
                        view.seeThrough.push_back({items[i].primitive,
                                                   towardEye * items[i].model,
                                                   {glm::vec3(items[i].color), kSeeThroughAlpha}});
            } else if (const auto* ps = dynamic_cast<const Velmora::ParticleSystem*>(c.get())) {
                AddParticles(*ps, items);
            } else if (const auto* line = dynamic_cast<const Velmora::LineRenderer*>(c.get())) {
                AddLine(*line, items);
            }
        }
    }
    FitDepthRange(*camera, items, view);
    return true;
}

} // namespace CoffeeShop::Window
