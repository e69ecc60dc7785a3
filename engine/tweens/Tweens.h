#pragma once

#include "engine/core/Component.h"
#include "engine/tweens/Tween.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Velmora {

class Scene;
class Transform;

// Builders of the scene's tweens. Each returns a handle that plays at once (after any SetDelay), eases
// with OutQuad unless told otherwise, and captures its start values when it starts, not when it is built.
// Durations are seconds of game time. Transform builders target the transform, so KillTweensOf(transform)
// and friends find them.
namespace Tweens {

Tween Move(Transform& target, const glm::vec3& worldEnd, float duration);
Tween LocalMove(Transform& target, const glm::vec3& localEnd, float duration);
Tween MoveX(Transform& target, float worldX, float duration);
Tween MoveY(Transform& target, float worldY, float duration);
Tween MoveZ(Transform& target, float worldZ, float duration);
Tween LocalMoveX(Transform& target, float localX, float duration);
Tween LocalMoveY(Transform& target, float localY, float duration);
Tween LocalMoveZ(Transform& target, float localZ, float duration);

// A straight line to `end` (world or local position) while numJumps arcs lift the target up to jumpPower
// above the line and back. The ease shapes the whole jump; the target lands exactly on `end`.
Tween Jump(Transform& target, const glm::vec3& worldEnd, float jumpPower, int numJumps, float duration);
Tween LocalJump(Transform& target, const glm::vec3& localEnd, float jumpPower, int numJumps, float duration);

// To Euler angles (degrees, the Transform convention) or a rotation, always the shortest way.
Tween Rotate(Transform& target, const glm::vec3& worldEulerEnd, float duration);
Tween Rotate(Transform& target, const glm::quat& worldEnd, float duration);
Tween LocalRotate(Transform& target, const glm::vec3& localEulerEnd, float duration);
Tween LocalRotate(Transform& target, const glm::quat& localEnd, float duration);
// Move and LocalRotate together as one tween: each frame gives what the two built together would.
Tween MoveAndLocalRotate(Transform& target, const glm::vec3& worldEnd, const glm::quat& localEnd,
                         float duration);

Tween Scale(Transform& target, const glm::vec3& localEnd, float duration);
Tween Scale(Transform& target, float uniformEnd, float duration);
// Swings the local scale out by `punch`, back past the start by `elasticity` (0..1) of each swing, with
// `vibrato` swings shrinking to rest; ends exactly on the start scale.
Tween PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

// A value reached through a getter and a setter. With a target, the tween stops silently once the target
// is deleted and by-target calls find it; without one it runs until it ends or is killed. Int values are
// rounded to the nearest whole number and end exactly on `end`.
Tween To(Scene& scene, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration, const Object* target = nullptr);
Tween To(Scene& scene, std::function<int()> getter, std::function<void(int)> setter, int end, float duration,
         const Object* target = nullptr);
Tween To(Scene& scene, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
         const glm::vec3& end, float duration, const Object* target = nullptr);
Tween To(Scene& scene, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
         const glm::vec4& end, float duration, const Object* target = nullptr);

// Calls fn once after `delay` seconds of game time (a tween of no value; Kill cancels it).
Tween DelayedCall(Scene& scene, float delay, std::function<void()> fn);

Sequence CreateSequence(Scene& scene);

// By target, in the target's scene. complete=true brings every tween to its end state and runs the
// completion actions before removing it; false stops them where they are, running none. Each returns the
// number of top-level tweens (sequences count once) it touched.
int KillTweensOf(const Component& target, bool complete = false);
int CompleteTweensOf(const Component& target);
int PauseTweensOf(const Component& target);
int PlayTweensOf(const Component& target);
bool IsTweening(const Component& target);

} // namespace Tweens
} // namespace Velmora
