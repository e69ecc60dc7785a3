#include "game/camera/FollowCamera.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace {

// n · g <= c, for a slide g of the view over the floor (world x, z).
struct HalfPlane {
    glm::vec2 n{0.0f};
    float c = 0.0f;
};

constexpr std::size_t kPlanes = 12; // the focus rectangle, the target's rectangle and the kept points'

using Planes = std::array<HalfPlane, kPlanes>;

constexpr float kSlack = 1e-4f; // world units a slide may stray over an edge

// The shortest slide inside every half-plane, edge by edge: while the shortest so far is inside the next
// edge it stays; otherwise the new shortest lies on that edge, the point there nearest no slide that the
// edges before allow (exact for a convex problem in the plane). This walks planes [from, to) from g, the
// shortest slide inside the planes before `from`.
std::optional<glm::vec2> ShortestInside(const Planes& planes, std::size_t from, std::size_t to, glm::vec2 g) {
    for (std::size_t i = from; i < to; ++i) {
        const HalfPlane& p = planes[i];
        if (glm::dot(p.n, g) <= p.c + kSlack) continue;
        const float nn = glm::dot(p.n, p.n);
        if (nn < 1e-12f) return std::nullopt; // 0 <= c does not hold
        const glm::vec2 foot = p.n * (p.c / nn), along(-p.n.y, p.n.x);
        float lo = -1e30f, hi = 1e30f;
        for (std::size_t j = 0; j < i; ++j) {
            const float slope = glm::dot(planes[j].n, along),
                        room = planes[j].c - glm::dot(planes[j].n, foot);
            if (std::abs(slope) < 1e-9f) {
                if (room < -kSlack) return std::nullopt;
            } else if (slope > 0.0f) {
                hi = std::min(hi, (room + kSlack) / slope);
            } else {
                lo = std::max(lo, (room + kSlack) / slope);
            }
        }
        if (lo > hi) return std::nullopt;
        g = foot + along * std::clamp(0.0f, lo, hi);
    }
    return g;
}

// The camera's axes for its fixed angle.
struct Basis {
    glm::vec3 right, up, forward;
};

// Four edges keeping world points inside the viewport rectangle [lo, hi] of a camera at `eye`, each point
// drawn toward `anchor` (relative to the eye) by a pull (1: where it is): edge k is n[k] . g <= base[k] +
// pull * spread[k]. A slide g moves the camera by (g.x, 0, g.y); slopes are tan of the half field of view,
// times the aspect for x.
struct Edges {
    std::array<glm::vec2, 4> n;
    std::array<float, 4> base, spread;

    Edges(const Basis& b, glm::vec2 slopes, glm::vec2 lo, glm::vec2 hi, std::span<const glm::vec3> world,
          glm::vec3 eye, glm::vec3 anchor) {
        const glm::vec2 l = (2.0f * lo - 1.0f) * slopes, h = (2.0f * hi - 1.0f) * slopes;
        const std::array<glm::vec3, 4> normals{b.right - l.x * b.forward, h.x * b.forward - b.right,
                                               b.up - l.y * b.forward, h.y * b.forward - b.up};
        for (std::size_t k = 0; k < 4; ++k) {
            n[k] = {normals[k].x, normals[k].z};
            base[k] = glm::dot(anchor, normals[k]);
            spread[k] = 1e30f;
            for (const glm::vec3& w : world)
                spread[k] = std::min(spread[k], glm::dot(w - eye - anchor, normals[k]));
        }
    }
    // The same edges for the kept points, looking only at those that could give each spread (see KeptOrder).
    Edges(const Basis& b, glm::vec2 slopes, glm::vec2 lo, glm::vec2 hi, std::span<const glm::vec3> world,
          glm::vec3 eye, glm::vec3 anchor, FollowCameraDetail::KeptOrder& order);
    void Put(float pull, HalfPlane* out) const {
        for (std::size_t k = 0; k < 4; ++k)
            out[k] = {n[k], base[k] + pull * spread[k]};
    }
};

float MaxAbs(const glm::vec3& v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

} // namespace

// In exact arithmetic the kept point giving an edge's spread, the least dot(w - eye - anchor, n), is the one
// least along n whatever the eye: so the points are sorted along each edge's normal once (again when they
// or the view's angles change), and a frame works out, in the float arithmetic of the full loop, only the
// points that rounding could still let come out least.
namespace FollowCameraDetail {
struct KeptOrder {
    std::vector<glm::vec3> points; // keepInView when sorted
    std::array<glm::vec3, 4> normals{};
    std::array<std::vector<std::pair<double, std::uint32_t>>, 4> along; // (dot(w, n), point), ascending
    float reach = 0.0f;                                                 // the points' largest coordinate
    bool finite = false;
    std::vector<std::uint32_t> candidates; // a frame's scratch

    void Refresh(std::span<const glm::vec3> world, const std::array<glm::vec3, 4>& n) {
        const auto bytes = [](const auto& range) { return range.size() * sizeof(range[0]); };
        if (world.size() == points.size() && std::memcmp(n.data(), normals.data(), sizeof normals) == 0 &&
            std::memcmp(world.data(), points.data(), bytes(world)) == 0)
            return;
        points.assign(world.begin(), world.end());
        normals = n;
        reach = 0.0f;
        finite = true;
        for (const glm::vec3& w : world) {
            reach = std::max(reach, MaxAbs(w));
            finite = finite && std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            finite = finite && std::isfinite(n[k].x) && std::isfinite(n[k].y) && std::isfinite(n[k].z);
            along[k].clear();
            for (std::uint32_t i = 0; i < world.size(); ++i)
                along[k].emplace_back(double(world[i].x) * n[k].x + double(world[i].y) * n[k].y +
                                          double(world[i].z) * n[k].z,
                                      i);
            if (finite) std::sort(along[k].begin(), along[k].end());
        }
    }
};
} // namespace FollowCameraDetail

namespace {

Edges::Edges(const Basis& b, glm::vec2 slopes, glm::vec2 lo, glm::vec2 hi, std::span<const glm::vec3> world,
             glm::vec3 eye, glm::vec3 anchor, FollowCameraDetail::KeptOrder& order)
    : Edges(b, slopes, lo, hi, {}, eye, anchor) {
    const glm::vec2 l = (2.0f * lo - 1.0f) * slopes, h = (2.0f * hi - 1.0f) * slopes;
    const std::array<glm::vec3, 4> normals{b.right - l.x * b.forward, h.x * b.forward - b.right,
                                           b.up - l.y * b.forward, h.y * b.forward - b.up};
    order.Refresh(world, normals);
    const float scale = 2.0f * (order.reach + MaxAbs(eye)) + MaxAbs(anchor);
    const bool pruned = order.finite && std::isfinite(scale);
    for (std::size_t k = 0; k < 4; ++k) {
        auto value = [&](std::uint32_t i) { return glm::dot(world[i] - eye - anchor, normals[k]); };
        if (!pruned) {
            for (std::uint32_t i = 0; i < world.size(); ++i)
                spread[k] = std::min(spread[k], value(i));
            continue;
        }
        // Each value is within 5 u |n|_1 scale of its exact one (u: a float's unit roundoff): a point more
        // than twice that beyond the least cannot come out below it. Kept in the points' order, as the full
        // loop meets them, so that even equal values give the same spread.
        const float u = 0.5f * std::numeric_limits<float>::epsilon();
        const double slack =
            16.0 * u * (std::abs(normals[k].x) + std::abs(normals[k].y) + std::abs(normals[k].z)) * scale;
        const auto& sorted = order.along[k];
        std::vector<std::uint32_t>& candidates = order.candidates;
        candidates.clear();
        for (const auto& [key, i] : sorted) {
            if (key > sorted.front().first + slack) break;
            candidates.push_back(i);
        }
        std::sort(candidates.begin(), candidates.end());
        for (std::uint32_t i : candidates)
            spread[k] = std::min(spread[k], value(i));
    }
}

} // namespace

FollowCamera::FollowCamera()
    : keptOrder_(std::make_unique<FollowCameraDetail::KeptOrder>()) {
    RequestHooks(Velmora::HookLateUpdate);
}

FollowCamera::~FollowCamera() = default;

float FollowCamera::CoveredBelow() const {
    const float screen = scene().System<Velmora::UIScreen>().size.y;
    float covered = 0.0f;
    for (const auto& panel : panels) {
        const Velmora::RectTransform* rt = panel.Get();
        const Velmora::Canvas* canvas = rt ? rt->GetComponentInParent<Velmora::Canvas>() : nullptr;
        if (!canvas || !canvas->enabled() || !rt->gameObject().activeInHierarchy() || screen <= 0.0f)
            continue;
        const float top = canvas->CanvasToScreenPoint(rt->canvasRect().max()).y / screen;
        covered = std::max(covered, std::clamp(top, 0.0f, 1.0f));
    }
    return covered;
}

glm::vec3 FollowCamera::Goal() const {
    const glm::quat q = Velmora::Rotation::Euler({pitch, yaw, 0.0f});
    const Basis b{q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), q * glm::vec3(0, 0, 1)};
    const glm::vec3 focus = target->position();
    const glm::vec3 eye = focus - b.forward * distance;
    glm::vec2 lo = focusMin, hi = glm::max(focusMin, focusMax);
    const Velmora::Camera* camera = GetComponent<Velmora::Camera>();
    const float t = camera ? std::tan(glm::radians(camera->fieldOfView) * 0.5f) : 0.0f;
    glm::vec2 tMin = targetMin, tMax = targetMax;
    if (const float covered = panels.empty() ? 0.0f : CoveredBelow(); covered > 0.0f) {
        // The character's middle goes this far above the panel, so its feet clear it too.
        constexpr float kAbovePanel = 0.08f;
        tMin.y = std::max(tMin.y, std::min(covered + kAbovePanel, tMax.y));
        // As far over the floor as that lift moves the view (a viewport height spans 2 t distance across
        // the view, 1 / sin(pitch) as much along the floor), toward where the screen's bottom looks.
        const glm::vec2 toBottom = -glm::normalize(glm::vec2(b.forward.x, b.forward.z));
        const float reach = tMin.y * 2.0f * t * distance / std::max(std::sin(glm::radians(pitch)), 0.1f);
        lo = glm::min(lo, lo + toBottom * reach);
        hi = glm::max(hi, hi + toBottom * reach);
    }

    Planes planes;
    planes[0] = {{1.0f, 0.0f}, hi.x - focus.x};
    planes[1] = {{-1.0f, 0.0f}, focus.x - lo.x};
    planes[2] = {{0.0f, 1.0f}, hi.y - focus.z};
    planes[3] = {{0.0f, -1.0f}, focus.z - lo.y};
    // The clamped target: the view when nothing is kept in it, and always a view the slide may take.
    const glm::vec2 clamped = glm::clamp(glm::vec2(focus.x, focus.z), lo, hi) - glm::vec2(focus.x, focus.z);
    if (!camera || camera->orthographic || (keepInView.empty() && tMin == targetMin))
        return eye + glm::vec3(clamped.x, 0.0f, clamped.y);
    const glm::vec2 slopes(t * camera->aspect(), t);
    // The character's middle, not its feet, stays in the target's rectangle.
    const glm::vec3 middle = focus + glm::vec3(0.0f, 1.0f, 0.0f);
    Edges(b, slopes, tMin, tMax, {&middle, 1}, eye, middle - eye).Put(0.0f, &planes[4]);
    // Near the walls the clamp alone may put the target outside its rectangle: no slide takes it further out.
    for (std::size_t k = 4; k < 8; ++k)
        planes[k].c = std::max(planes[k].c, glm::dot(planes[k].n, clamped));
    const Edges kept(b, slopes, keepMin, keepMax, keepInView, eye, middle - eye, *keptOrder_);
    // Only the kept points' four planes move with the pull: the walk over the eight before is done once.
    const std::optional<glm::vec2> fixed = ShortestInside(planes, 0, 8, glm::vec2(0.0f));
    auto slide = [&](float pull) -> std::optional<glm::vec2> {
        kept.Put(pull, &planes[8]);
        return fixed ? ShortestInside(planes, 8, kPlanes, *fixed) : std::nullopt;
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
