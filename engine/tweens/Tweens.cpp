/*
 * Turns each builder call into one record owned by the scene's TweenManager: Create returns the
 * handle and points r at the record, and the builder then writes the end values into it. Nothing
 * is animated here, as the manager drives the records in its own update. Transform builders reach
 * the manager through the target's scene, while value builders, delayed calls and sequences are
 * given the scene. The by-target functions at the end only look the manager up and forward to it.
 */
#include "engine/tweens/Tweens.h"

#include "engine/core/Scene.h"
#include "engine/tweens/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Tweens {

using detail::TweenKind;
using detail::TweenRecord;

namespace {

// Gives a reference, so builders need no null check; the by-target functions use FindSystem
// instead and handle a null result.
TweenManager& ManagerOf(Scene& scene) {
    return scene.System<TweenManager>();
}

// r is valid once Create returns and is used only to fill the record at once. It must not be kept,
// because the manager reuses a record's storage after the tween ends; the handle is what callers
// hold.
Tween TransformTween(TweenKind kind, Transform& target, const glm::vec4& end, float duration) {
    TweenRecord* r = nullptr;
    Tween t = ManagerOf(target.scene()).Create(kind, &target, duration, r);
    r->to = end;
    return t;
}

Tween AxisTween(TweenKind kind, Transform& target, int axis, float end, float duration) {
    TweenRecord* r = nullptr;
    Tween t = ManagerOf(target.scene()).Create(kind, &target, duration, r);
    r->axis = axis;
    // The end goes in x whichever axis is moved: MoveZ(target, 5, 1) stores axis 2 and to.x = 5,
    // leaving to.z at 0.
    r->to.x = end;
    return t;
}

Tween JumpTween(TweenKind kind, Transform& target, const glm::vec3& end, float power, int jumps,
                float duration) {
    TweenRecord* r = nullptr;
    Tween t = ManagerOf(target.scene()).Create(kind, &target, duration, r);
    r->to = glm::vec4(end, 0.0f);
    r->power = power;
    // At least one arc, so 0 or -3 jumps become 1. The power is stored as given, negative values
    // included.
    r->count = std::max(jumps, 1);
    return t;
}

Tween RotateTween(TweenKind kind, Transform& target, const glm::quat& end, float duration) {
    TweenRecord* r = nullptr;
    Tween t = ManagerOf(target.scene()).Create(kind, &target, duration, r);
    // The turn is worked out from unit quaternions, so an end with w = 2 and the rest 0 is stored
    // with w = 1.
    r->qTo = glm::normalize(end);
    return t;
}

// Common path of the To overloads, which carry their value as a vec4. The functions are moved into
// the record and called in later frames, so anything they capture by reference must outlive the
// tween. A null target is allowed.
Tween ValueTween(Scene& scene, std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                 const glm::vec4& end, float duration, const Object* target) {
    TweenRecord* r = nullptr;
    Tween t = ManagerOf(scene).Create(TweenKind::Value, target, duration, r);
    r->get = std::move(get);
    r->set = std::move(set);
    r->to = end;
    return t;
}

} // namespace

Tween Move(Transform& target, const glm::vec3& worldEnd, float duration) {
    return TransformTween(TweenKind::Move, target, glm::vec4(worldEnd, 0.0f), duration);
}
Tween LocalMove(Transform& target, const glm::vec3& localEnd, float duration) {
    return TransformTween(TweenKind::LocalMove, target, glm::vec4(localEnd, 0.0f), duration);
}
Tween MoveX(Transform& target, float worldX, float duration) {
    return AxisTween(TweenKind::MoveAxis, target, 0, worldX, duration);
}
Tween MoveY(Transform& target, float worldY, float duration) {
    return AxisTween(TweenKind::MoveAxis, target, 1, worldY, duration);
}
Tween MoveZ(Transform& target, float worldZ, float duration) {
    return AxisTween(TweenKind::MoveAxis, target, 2, worldZ, duration);
}
Tween LocalMoveX(Transform& target, float localX, float duration) {
    return AxisTween(TweenKind::LocalMoveAxis, target, 0, localX, duration);
}
Tween LocalMoveY(Transform& target, float localY, float duration) {
    return AxisTween(TweenKind::LocalMoveAxis, target, 1, localY, duration);
}
Tween LocalMoveZ(Transform& target, float localZ, float duration) {
    return AxisTween(TweenKind::LocalMoveAxis, target, 2, localZ, duration);
}

Tween Jump(Transform& target, const glm::vec3& worldEnd, float jumpPower, int numJumps, float duration) {
    return JumpTween(TweenKind::Jump, target, worldEnd, jumpPower, numJumps, duration);
}
Tween LocalJump(Transform& target, const glm::vec3& localEnd, float jumpPower, int numJumps, float duration) {
    return JumpTween(TweenKind::LocalJump, target, localEnd, jumpPower, numJumps, duration);
}

// The angles become a quaternion here, so full turns are lost: 370 degrees about one axis ends
// like 10, without an extra spin.
Tween Rotate(Transform& target, const glm::vec3& worldEulerEnd, float duration) {
    return RotateTween(TweenKind::Rotate, target, Rotation::Euler(worldEulerEnd), duration);
}
Tween Rotate(Transform& target, const glm::quat& worldEnd, float duration) {
    return RotateTween(TweenKind::Rotate, target, worldEnd, duration);
}
Tween LocalRotate(Transform& target, const glm::vec3& localEulerEnd, float duration) {
    return RotateTween(TweenKind::LocalRotate, target, Rotation::Euler(localEulerEnd), duration);
}
Tween LocalRotate(Transform& target, const glm::quat& localEnd, float duration) {
    return RotateTween(TweenKind::LocalRotate, target, localEnd, duration);
}

// One record holds both ends, the world position in to and the local rotation in qTo, so both
// share one duration and one handle.
Tween MoveAndLocalRotate(Transform& target, const glm::vec3& worldEnd, const glm::quat& localEnd,
                         float duration) {
    TweenRecord* r = nullptr;
    Tween t = ManagerOf(target.scene()).Create(TweenKind::MoveLocalRotate, &target, duration, r);
    r->to = glm::vec4(worldEnd, 0.0f);
    r->qTo = glm::normalize(localEnd);
    return t;
}

Tween Scale(Transform& target, const glm::vec3& localEnd, float duration) {
    return TransformTween(TweenKind::Scale, target, glm::vec4(localEnd, 0.0f), duration);
}
Tween Scale(Transform& target, float uniformEnd, float duration) {
    return Scale(target, glm::vec3(uniformEnd), duration);
}
Tween PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    TweenRecord* r = nullptr;
    Tween t = ManagerOf(target.scene()).Create(TweenKind::PunchScale, &target, duration, r);
    // Here to holds the offset of the swing, not a final scale. Vibrato is raised to at least 1
    // and elasticity is held in 0..1, so 1.5 is stored as 1.
    r->to = glm::vec4(punch, 0.0f);
    r->count = std::max(vibrato, 1);
    r->power = std::clamp(elasticity, 0.0f, 1.0f);
    return t;
}

Tween To(Scene& scene, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration, const Object* target) {
    return ValueTween(
        scene, [g = std::move(getter)] { return glm::vec4(g(), 0.0f, 0.0f, 0.0f); },
        [s = std::move(setter)](const glm::vec4& v) { s(v.x); }, glm::vec4(end, 0.0f, 0.0f, 0.0f), duration,
        target);
}

// The value is eased as a float and rounded on each set. A plain cast would cut 2.9 to 2, where
// lround gives 3; halves go away from zero, so -2.5 becomes -3.
Tween To(Scene& scene, std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
         const Object* target) {
    return ValueTween(
        scene, [g = std::move(getter)] { return glm::vec4(static_cast<float>(g()), 0.0f, 0.0f, 0.0f); },
        [s = std::move(setter)](const glm::vec4& v) { s(static_cast<int>(std::lround(v.x))); },
        glm::vec4(static_cast<float>(end), 0.0f, 0.0f, 0.0f), duration, target);
}

Tween To(Scene& scene, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
         const glm::vec3& end, float duration, const Object* target) {
    return ValueTween(
        scene, [g = std::move(getter)] { return glm::vec4(g(), 0.0f); },
        [s = std::move(setter)](const glm::vec4& v) { s(glm::vec3(v)); }, glm::vec4(end, 0.0f), duration,
        target);
}

Tween To(Scene& scene, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
         const glm::vec4& end, float duration, const Object* target) {
    return ValueTween(scene, std::move(getter), std::move(setter), end, duration, target);
}

// A callback record of zero duration, so the delay is its whole length; a negative delay counts as
// 0. Since fn is the completion action, completing the tween early runs it too. It has no target,
// so by-target calls can't find it.
Tween DelayedCall(Scene& scene, float delay, std::function<void()> fn) {
    TweenRecord* r = nullptr;
    Tween t = ManagerOf(scene).Create(TweenKind::Callback, nullptr, 0.0f, r);
    r->delay = std::max(delay, 0.0f);
    r->onComplete = std::move(fn);
    return t;
}

Sequence CreateSequence(Scene& scene) {
    return ManagerOf(scene).CreateSequence();
}

// A scene without a manager has no tweens, so the answer is 0. The search covers the target's own
// scene: a To tween built in another scene isn't found, even if it names this target.
int KillTweensOf(const Component& target, bool complete) {
    TweenManager* m = target.scene().FindSystem<TweenManager>();
    return m ? m->KillTweensOf(target, complete) : 0;
}
int CompleteTweensOf(const Component& target) {
    return KillTweensOf(target, true);
}
int PauseTweensOf(const Component& target) {
    TweenManager* m = target.scene().FindSystem<TweenManager>();
    return m ? m->PauseTweensOf(target) : 0;
}
int PlayTweensOf(const Component& target) {
    TweenManager* m = target.scene().FindSystem<TweenManager>();
    return m ? m->PlayTweensOf(target) : 0;
}
bool IsTweening(const Component& target) {
    TweenManager* m = target.scene().FindSystem<TweenManager>();
    return m && m->IsTweening(target);
}

} // namespace Velmora::Tweens
