/*
 * Builds the pieces demo scenes are assembled from: a builder creates an object in the given
 * scene, sets up its components and returns a reference, so that the caller can go on adding to
 * it. Beside the builders sit small run-time behaviours: a swipe is judged when the pointer is
 * released, the follower places itself after its target, and a button press reports whether it
 * took effect.
 */
#include "app/demos/DemoKit.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace CoffeeShop::Demos::Kit {

using namespace Velmora;

GameObject& Shape(Scene& scene, const std::string& name, PrimitiveType shape, glm::vec3 position,
                  glm::vec3 size, glm::vec4 color, bool solid, Transform* parent) {
    GameObject& go = scene.CreateObject(name, parent);
    go.transform().SetPosition(position);
    auto& renderer = go.AddComponent<MeshRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    renderer.color = color;
    if (solid) go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

GameObject& Person(Scene& scene, const std::string& name, glm::vec3 position, float yaw, float height,
                   glm::vec4 shirt, Transform* parent) {
    GameObject& go = scene.CreateObject(name, parent);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    go.AddComponent<Animator>().SetController(AnimatorPresets::Character());
    // A head about an eighth of the height over a body of three quarters, as people are drawn in games.
    auto& body = go.AddComponent<SkinnedMeshRenderer>();
    // The body's centre is half its own height, so its underside is at the object's origin, the
    // feet. It ends at 0.74 of the height while the head starts at 0.71, an overlap that leaves no
    // gap at the neck.
    body.size = {0.34f * height, 0.74f * height, 0.28f * height};
    body.center = {0.0f, 0.37f * height, 0.0f};
    body.color = shirt;
    GameObject& head = scene.CreateObject("Head", &go.transform());
    head.transform().SetLocalPosition({0.0f, 0.71f * height, 0.0f});
    auto& face = head.AddComponent<MeshRenderer>();
    face.shape = PrimitiveType::Sphere;
    face.size = glm::vec3(0.25f * height);
    face.center = {0.0f, 0.125f * height, 0.0f};
    face.color = {0.96f, 0.80f, 0.65f, 1.0f};
    return go;
}

GameObject& ScreenCanvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject& go = scene.CreateObject(name);
    go.AddComponent<Canvas>().sortOrder = sortOrder;
    go.AddComponent<RectTransform>();
    return go;
}

// Only the horizontal distance between press and release counts. With minPixels at 60, a release
// 200 pixels to the left reports -1 and one 59 pixels away reports nothing.
void SwipeArea::OnPointerUp(const PointerEventData& data) {
    const float dx = data.position.x - data.pressPosition.x;
    if (std::abs(dx) >= minPixels && onSwipe) onSwipe(dx < 0.0f ? -1 : 1);
}

// Moves first and turns second, because LookAt has to aim from this frame's position. With no
// target the camera stays where it is.
void Follow::LateUpdate() {
    const Transform* t = target.Get();
    if (!t) return;
    transform().SetPosition(t->position() + offset);
    transform().LookAt(t->position() + lookAhead);
}

bool Press(Button* button) {
    return button && button->Click();
}

} // namespace CoffeeShop::Demos::Kit
