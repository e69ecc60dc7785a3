#pragma once

// Engine-internal: the stored state of one tween. Game code uses Tween, Sequence and the Tweens builders.

#include "engine/core/Object.h"
#include "engine/tweens/Ease.h"
#include "engine/tweens/LoopType.h"

#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Velmora::detail {

inline constexpr std::uint32_t kNoTween = ~0u;

enum class TweenKind : std::uint8_t {
    Move,
    LocalMove,
    MoveAxis,
    LocalMoveAxis,
    Jump,
    LocalJump,
    Rotate,
    LocalRotate,
    MoveLocalRotate, // Move and LocalRotate over one timeline, the turn applied first
    Scale,
    PunchScale,
    Value,    // getter and setter on a glm::vec4 (float, int, vec3 and vec4 tweens are adapted to it)
    Sequence, // children on a timeline
    Callback, // a point on a sequence's timeline; the action is onComplete
};

// A rotation tween's turn, worked out when it starts (a slerp's set-up, taken out of every frame).
struct TweenArc {
    glm::quat to{1.0f, 0.0f, 0.0f, 0.0f}; // the end, on the start's side of the sphere
    float angle = 0.0f, sinAngle = 0.0f;
    bool linear = true; // ends this close are blended straight
};

struct TweenRecord {
    std::uint32_t generation = 1;
    std::uint32_t parent = kNoTween; // owning sequence, or none for a top-level tween
    std::uint32_t targetSlot = kNoTween;
    TweenKind kind = TweenKind::Value;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool inUse = false;
    bool killed = false; // killed or completed; recycled at the end of the next tween update
    bool paused = false;
    bool started = false; // start values captured
    bool targetLost = false;
    int loops = 1; // -1: endless
    int axis = 0;
    int count = 1; // jumps, or punch vibrato
    float delay = 0.0f;
    float duration = 0.0f;  // one loop; for sequences, the timeline's length
    float power = 0.0f;     // jump height, or punch elasticity
    double elapsed = 0.0;   // top-level: time since the tween was created, delay included
    double lastTime = -1.0; // last time it was driven to on its own timeline; -1 before it was reached
    double startInParent = 0.0;
    double sequencePosition = 0.0;
    double lastJoinStart = 0.0;
    std::int64_t lastLoop = 0;
    Handle target;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::quat qFrom{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat qTo{1.0f, 0.0f, 0.0f, 0.0f};
    TweenArc arc; // qFrom to qTo, once started
    std::function<glm::vec4()> get;
    std::function<void(const glm::vec4&)> set;
    std::function<void()> onStart, onUpdate, onComplete;
    std::vector<std::uint32_t> children; // sequences: in start order once started

    // Delay plus every loop; infinite for endless loops.
    double totalTime() const;
};

} // namespace Velmora::detail
