#include "app/window/SceneView.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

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
    glm::vec3 d(next(), std::abs(next()) + 0.5f, next());
    return glm::normalize(d);
}

void AddParticles(const Velmora::ParticleSystem& ps, std::vector<DrawItem>& items) {
    const glm::vec3 origin = ps.transform().position();
    const auto emitter = static_cast<std::size_t>(ps.handle().index);
    for (std::size_t i = 0; i < ps.particleCount(); ++i) {
        const float age = ps.particleAge(i);
        const float life = ps.startLifetime > 0.0f ? std::min(age / ps.startLifetime, 1.0f) : 1.0f;
        const glm::vec3 p =
            origin + Spray(emitter, i) * ps.startSpeed * age + glm::vec3(0, -2.0f * age * age, 0);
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
        const glm::quat rot = glm::rotation(glm::vec3(0, 1, 0), d / length);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(rot);
        items.push_back(
            {Primitive::Cylinder, glm::scale(m, glm::vec3(line.width, length, line.width)), line.color});
    }
}

} // namespace

bool SceneView::Build(const Velmora::Scene& scene, int width, int height, float shake, ViewSetup& view,
                      std::vector<DrawItem>& items) const {
    items.clear();
    Velmora::Camera* camera = Velmora::Camera::Main(scene);
    if (!camera) return false;
    camera->pixelSize = glm::vec2(static_cast<float>(width), static_cast<float>(height));
    view.view = camera->viewMatrix();
    if (shake > 0.0f) {
        const float t = static_cast<float>(scene.time.time);
        view.view =
            glm::translate(glm::mat4(1.0f), glm::vec3(std::sin(t * 91.0f), std::cos(t * 73.0f), 0) * shake) *
            view.view;
    }
    view.projection = camera->projectionMatrix();

    for (const auto& object : scene.allObjects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (!c->enabled()) continue;
            if (const auto* r = dynamic_cast<const Velmora::Renderer*>(c.get())) {
                glm::mat4 m = object->transform().localToWorldMatrix();
                m = glm::scale(glm::translate(m, r->center), r->size);
                items.push_back({ToPrimitive(r->shape), m, r->color});
            } else if (const auto* ps = dynamic_cast<const Velmora::ParticleSystem*>(c.get())) {
                AddParticles(*ps, items);
            } else if (const auto* line = dynamic_cast<const Velmora::LineRenderer*>(c.get())) {
                AddLine(*line, items);
            }
        }
    }
    return true;
}

} // namespace CoffeeShop::Window
