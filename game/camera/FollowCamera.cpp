#include "game/camera/FollowCamera.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <optional>
#include <span>

namespace {

// n · g <= c, for a slide g of the view over the floor (world x, z).
struct HalfPlane {
    glm::vec2 n{0.0f};
    float c = 0.0f;
};

constexpr std::size_t kPlanes = 12; // the focus rectangle, the target's rectangle and the kept points'

using Planes = std::array<HalfPlane, kPlanes>;

bool Inside(const Planes& planes, glm::vec2 g) {
    return std::all_of(planes.begin(), planes.end(),
                       [g](const HalfPlane& p) { return glm::dot(p.n, g) <= p.c + 1e-4f; });
}

// The shortest slide inside every half-plane: no slide, the foot on one edge, or a corner of two.
std::optional<glm::vec2> ShortestInside(const Planes& planes) {
    if (Inside(planes, glm::vec2(0.0f))) return glm::vec2(0.0f);
    std::optional<glm::vec2> best;
    float bestLength = 1e30f;
    auto consider = [&](glm::vec2 g) {
        const float length = glm::dot(g, g);
        if (length < bestLength && Inside(planes, g)) {
            best = g;
            bestLength = length;
        }
    };
    for (const HalfPlane& p : planes)
        if (const float nn = glm::dot(p.n, p.n); nn > 1e-12f) consider(p.n * (p.c / nn));
    for (std::size_t i = 0; i < kPlanes; ++i)
        for (std::size_t j = i + 1; j < kPlanes; ++j) {
            const HalfPlane &a = planes[i], &b = planes[j];
            const float det = a.n.x * b.n.y - a.n.y * b.n.x;
            if (std::abs(det) < 1e-9f) continue;
            consider({(a.c * b.n.y - b.c * a.n.y) / det, (a.n.x * b.c - b.n.x * a.c) / det});
        }
    return best;
}

// The camera's axes for its fixed angle.
struct Basis {
    glm::vec3 right, up, forward;
};

// Four half-planes keeping world points inside the viewport rectangle [lo, hi] of a camera at `eye`, each
// point first drawn toward `anchor` (relative to the eye) by `pull` (1: where it is). A slide g moves the
// camera by (g.x, 0, g.y); slopes are tan of the half field of view, times the aspect for x.
void KeepInside(const Basis& b, glm::vec2 slopes, glm::vec2 lo, glm::vec2 hi,
                std::span<const glm::vec3> world, glm::vec3 eye, glm::vec3 anchor, float pull,
                HalfPlane* out) {
    const glm::vec2 l = (2.0f * lo - 1.0f) * slopes, h = (2.0f * hi - 1.0f) * slopes;
    const std::array<glm::vec3, 4> normals{b.right - l.x * b.forward, h.x * b.forward - b.right,
                                           b.up - l.y * b.forward, h.y * b.forward - b.up};
    for (std::size_t k = 0; k < 4; ++k) {
        float c = 1e30f;
        for (const glm::vec3& w : world)
            c = std::min(c, glm::dot(anchor + (w - eye - anchor) * pull, normals[k]));
        out[k] = {{normals[k].x, normals[k].z}, c};
    }
}

} // namespace

FollowCamera::FollowCamera() {
    RequestHooks(Velmora::HookLateUpdate);
}

glm::vec3 FollowCamera::Goal() const {
    const glm::quat q = Velmora::Rotation::Euler({pitch, yaw, 0.0f});
    const Basis b{q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), q * glm::vec3(0, 0, 1)};
    const glm::vec3 focus = target->position();
    const glm::vec3 eye = focus - b.forward * distance;
    const glm::vec2 lo = focusMin, hi = glm::max(focusMin, focusMax);

    Planes planes;
    planes[0] = {{1.0f, 0.0f}, hi.x - focus.x};
    planes[1] = {{-1.0f, 0.0f}, focus.x - lo.x};
    planes[2] = {{0.0f, 1.0f}, hi.y - focus.z};
    planes[3] = {{0.0f, -1.0f}, focus.z - lo.y};
    // The clamped target: the view when nothing is kept in it, and always a view the slide may take.
    const glm::vec2 clamped = glm::clamp(glm::vec2(focus.x, focus.z), lo, hi) - glm::vec2(focus.x, focus.z);
    const Velmora::Camera* camera = GetComponent<Velmora::Camera>();
    if (!camera || camera->orthographic || keepInView.empty())
        return eye + glm::vec3(clamped.x, 0.0f, clamped.y);
    const float t = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    const glm::vec2 slopes(t * camera->aspect(), t);
    // The character's middle, not its feet, stays in the target's rectangle.
    const glm::vec3 middle = focus + glm::vec3(0.0f, 1.0f, 0.0f);
    KeepInside(b, slopes, targetMin, targetMax, {&middle, 1}, eye, {}, 1.0f, &planes[4]);
    // Near the walls the clamp alone may put the target outside its rectangle: no slide takes it further out.
    for (std::size_t k = 4; k < 8; ++k)
        planes[k].c = std::max(planes[k].c, glm::dot(planes[k].n, clamped));
    auto slide = [&](float pull) {
        KeepInside(b, slopes, keepMin, keepMax, keepInView, eye, middle - eye, pull, &planes[8]);
        return ShortestInside(planes);
    };
    // The pulls that fit run from 0 (which fits) to a most, which moves smoothly with the target; the fit
    // at the most may leap between far-apart views, so the view takes a pull a little short of it.
    constexpr float kShort = 0.97f;
    float pull = 1.0f;
    if (!slide(1.0f / kShort)) {
        float in = 0.0f, out = 1.0f / kShort;
        for (int i = 0; i < 10; ++i) {
            const float mid = 0.5f * (in + out);
            (slide(mid) ? in : out) = mid;
        }
        pull = in * kShort;
    }
    const std::optional<glm::vec2> g = slide(pull);
    const glm::vec2 s = g.value_or(clamped);
    return eye + glm::vec3(s.x, 0.0f, s.y);
}

void FollowCamera::KeepInView(const Velmora::Bounds& box) {
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        keepInView.push_back(box.center + box.extents * sign);
    }
}

void FollowCamera::SetTarget(Velmora::Transform* newTarget) {
    target = newTarget;
    Snap();
}

void FollowCamera::Snap() {
    transform().SetEulerAngles({pitch, yaw, 0.0f});
    if (target) transform().SetPosition(Goal());
}

void FollowCamera::Start() {
    Snap();
}

void FollowCamera::LateUpdate() {
    if (!target) return;
    const float k = 1.0f - std::exp(-sharpness * time().deltaTime);
    const glm::vec3 p = transform().position();
    transform().SetPosition(p + (Goal() - p) * k);
}
