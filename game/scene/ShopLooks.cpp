/*
 * Small builders that create child objects and give them renderers, slots or particles. Child is
 * the base of those that make objects, while Shape adds a renderer to an object that exists; Part
 * joins the two. They keep no state and return what they made, so the caller can go on setting it
 * up.
 */
#include "game/scene/ShopLooks.h"

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace ShopLooks {

// The parent is given at creation, so the position set next is already relative to it.
Velmora::GameObject& Child(Velmora::Scene& scene, const std::string& name, Velmora::Transform* parent,
                           glm::vec3 local) {
    Velmora::GameObject& go = scene.CreateObject(name, parent);
    go.transform().SetLocalPosition(local);
    return go;
}

Velmora::Transform& SlotGrid(Velmora::Scene& scene, Velmora::Transform& parent, const std::string& name,
                             glm::vec3 local, const std::string& slotName, int count, int columns, int rows,
                             glm::vec2 pitch) {
    Velmora::Transform& holder = Child(scene, name, &parent, local).transform();
    // On 3 x 2 cells with a pitch of 0.5, slot 0 lies at (-0.5, -0.25) and slot 4 at (0, 0.25).
    // columns must not be 0 when there are slots. rows serves only to centre the grid: a count
    // above columns * rows runs on into further rows, off centre.
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i % columns) - static_cast<float>(columns - 1) * 0.5f) * pitch.x;
        const float z = (static_cast<float>(i / columns) - static_cast<float>(rows - 1) * 0.5f) * pitch.y;
        Child(scene, slotName + std::to_string(i), &holder, {x, 0.0f, z});
    }
    return holder;
}

Velmora::MeshRenderer& Shape(Velmora::GameObject& object, Velmora::PrimitiveType shape, glm::vec3 size,
                             glm::vec4 color, glm::vec3 center) {
    auto& r = object.AddComponent<Velmora::MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.color = color;
    r.center = center;
    return r;
}

Velmora::GameObject& Part(Velmora::Scene& scene, Velmora::Transform& parent, const std::string& name,
                          Velmora::PrimitiveType shape, glm::vec3 base, glm::vec3 size, glm::vec4 color) {
    Velmora::GameObject& go = Child(scene, name, &parent, base);
    // Raising the middle by half the height keeps the object's origin at the foot: a part 1.25
    // tall gets its centre at 0.625.
    Shape(go, shape, size, color, {0.0f, size.y * 0.5f, 0.0f});
    return go;
}

Velmora::GameObject& Figure(Velmora::Scene& scene, Velmora::Transform& parent, glm::vec3 base, glm::vec3 size,
                            glm::vec4 color) {
    Velmora::GameObject& go = Child(scene, "Body", &parent, base);
    auto& r = go.AddComponent<Velmora::SkinnedMeshRenderer>();
    r.size = size;
    r.color = color;
    // The same lift as in Part, so the feet stay at base.
    r.center = {0.0f, size.y * 0.5f, 0.0f};
    return go;
}

Velmora::ParticleSystem& Burst(Velmora::Scene& scene, Velmora::Transform& parent, const std::string& name,
                               glm::vec3 local, glm::vec4 color, int count, float speed, float size) {
    Velmora::GameObject& go = Child(scene, name, &parent, local);
    auto& ps = go.AddComponent<Velmora::ParticleSystem>();
    ps.loop = false;
    ps.playOnAwake = false;
    ps.duration = 0.1f;
    ps.startLifetime = 0.6f;
    // With no steady emission, burstCount alone decides how many particles appear. Someone must
    // start the system, as it does not play on awake.
    ps.emissionRate = 0.0f;
    ps.burstCount = count;
    ps.startColor = color;
    ps.startSpeed = speed;
    ps.startSize = size;
    return ps;
}

} // namespace ShopLooks
