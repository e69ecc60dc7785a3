/*
 * Runs a scene's tweens. Records sit in a pool of reusable slots; AfterUpdate adds the frame's
 * time to the live, unpaused top-level ones and hands them to StepInside or Drive, which write the
 * new value, with Drive also capturing start values and running callbacks. A sequence passes its
 * time on to its children through Apply and DriveChildren, and the killed and targetLost flags of
 * the root record stop the whole pass. Killing merely marks a record: slots are recycled at the
 * end of AfterUpdate, so none is reused while callbacks run.
 */
#include "engine/tweens/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/ext/scalar_constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <string>

namespace Velmora {

using detail::kNoTween;
using detail::TweenKind;

namespace detail {
// The delay counts once, not per loop: delay 0.5, duration 2 and 3 loops give 6.5. Infinity for
// endless loops means that no time ever compares as the end.
double TweenRecord::totalTime() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * std::max(loops, 1);
}
} // namespace detail

namespace {

// Written so that t == 0 gives a and t == 1 gives b exactly.
template <class T> T Lerp(const T& a, const T& b, float t) {
    return a * (1.0f - t) + b * t;
}

// A punch: out to the punch, back past the start by `elasticity` of it, and so on with shrinking swings,
// ending at rest. vibrato is the number of swings.
float PunchCurve(float t, int vibrato, float elasticity) {
    // The curve runs through segments + 1 points, the first and last at rest. With vibrato 3 and
    // elasticity 0.5 the points are 0, 1, -1/3, 1/3, 0. At least two segments keep the division in
    // the amplitude valid.
    const int segments = std::max(vibrato, 1) + 1;
    auto point = [&](int i) -> float {
        if (i <= 0 || i >= segments) return 0.0f;
        const float amplitude = 1.0f - static_cast<float>(i - 1) / static_cast<float>(segments - 1);
        return (i % 2 == 1) ? amplitude : -amplitude * elasticity;
    };
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(segments);
    // At t = 1 scaled equals segments; the cap keeps the last segment with u = 1, which lands on
    // the final 0.
    const int seg = std::min(static_cast<int>(scaled), segments - 1);
    const float u = scaled - static_cast<float>(seg);
    // Half a cosine wave has no slope at either end, so neighbouring segments meet without a kink.
    const float smooth = 0.5f - 0.5f * std::cos(u * 3.14159265f);
    return Lerp(point(seg), point(seg + 1), smooth);
}

// Arcs of a jump: numJumps parabolas, each rising to 1 and landing at 0, over t in [0, 1].
float JumpArc(float t, int numJumps) {
    const int n = std::max(numJumps, 1);
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n);
    // With 2 jumps, t = 0.25 gives local 0.5, the top of the first arc. The cap on the floor makes
    // t = 1 give local 1, a landing, rather than the start of a third arc.
    const float local = scaled - std::min(std::floor(scaled), static_cast<float>(n - 1));
    return 4.0f * local * (1.0f - local);
}

// glm::slerp split in two: the set-up once per tween, then each frame's point, with the same arithmetic.
detail::TweenArc MakeArc(const glm::quat& from, const glm::quat& to) {
    detail::TweenArc arc;
    arc.to = to;
    float cosTheta = glm::dot(from, to);
    // A quaternion and its negative are the same rotation; flipping the sign takes the shorter way
    // round.
    if (cosTheta < 0.0f) {
        arc.to = -to;
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations the sine is close to 0 and Along would divide by it, so those are
    // mixed linearly instead.
    arc.linear = cosTheta > 1.0f - glm::epsilon<float>();
    if (!arc.linear) {
        arc.angle = glm::acos(cosTheta);
        arc.sinAngle = glm::sin(arc.angle);
    }
    return arc;
}

glm::quat Along(const glm::quat& from, const detail::TweenArc& arc, float t) {
    if (arc.linear)
        return glm::quat(glm::mix(from.w, arc.to.w, t), glm::mix(from.x, arc.to.x, t),
                         glm::mix(from.y, arc.to.y, t), glm::mix(from.z, arc.to.z, t));
    return (glm::sin((1.0f - t) * arc.angle) * from + glm::sin(t * arc.angle) * arc.to) / arc.sinAngle;
}

// Where `p` (the time past the delay) falls: which loop, and the position in it the way that loop plays.
// Loop ends are inclusive: exactly one duration in is the end of loop 0, not the start of loop 1.
struct LoopPoint {
    std::int64_t loop = 0;
    double position = 0.0;
};
LoopPoint PointOf(const detail::TweenRecord& r, double p) {
    LoopPoint at;
    double local = p;
    // Without a duration there is nothing to divide by; everything falls in loop 0 at position 0.
    if (r.duration <= 0.0f) {
        local = 0.0;
    } else if (p > r.duration) { // inside the first loop (most tweens) p is the position as it stands
        // The ceiling less one is what makes loop ends inclusive. With duration 2, p = 3.5 is loop
        // 1 at 1.5, which Yoyo turns into position 0.5, and p = 4 is still loop 1, at its end.
        at.loop = static_cast<std::int64_t>(std::ceil(p / r.duration)) - 1;
        local = p - static_cast<double>(at.loop) * r.duration;
    }
    const bool forward = r.loopType == LoopType::Restart || at.loop % 2 == 0;
    at.position = forward ? local : r.duration - local;
    return at;
}

void Invoke(std::function<void()>& slot) {
    // Moved out for the call so a callback may replace its own slot.
    std::function<void()> fn = std::move(slot);
    // An exception is logged and goes no further, so one failing callback does not cut short the
    // update of the other tweens.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween callback threw: ") + e.what());
    } catch (...) {
        Log::Error("tween callback threw");
    }
    // Put back for later calls, such as onUpdate on the next frame, unless the callback has set a
    // new one meanwhile.
    if (!slot) slot = std::move(fn);
}

Transform* TransformOf(Handle h) {
    return static_cast<Transform*>(Object::Resolve(h));
}

} // namespace

TweenManager::TweenManager(Scene& scene)
    : scene_(scene) {
    roots_.reserve(256);
    graveyard_.reserve(256);
    targets_.reserve(256);
}

TweenManager::~TweenManager() = default;

std::uint32_t TweenManager::Allocate() {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = records_.size();
        records_.emplace_back();
    }
    records_[index].inUse = true;
    // Every record begins at the top level. One that is then added to a sequence stays in roots_
    // until the next sweep, which is why readers of roots_ check parent as well.
    roots_.push_back(index);
    return index;
}

void TweenManager::Recycle(std::uint32_t index) {
    Record& r = records_[index];
    // A child belongs to a single parent and does not enter the graveyard itself, so this is the
    // one place where it is freed.
    for (std::uint32_t child : r.children)
        Recycle(child);
    if (r.targetSlot != kNoTween) {
        const std::uint32_t slot = r.targetSlot;
        // Removal by swapping: the last entry fills the hole and its record is told the new slot.
        // If the entry is itself the last, this changes nothing before the pop.
        targets_[slot] = targets_.back();
        records_[targets_[slot].index].targetSlot = slot;
        targets_.pop_back();
    }
    std::vector<std::uint32_t> keep = std::move(r.children);
    keep.clear();
    // The new generation makes old handles to this slot fail in Find. The emptied child list is
    // carried over to keep its allocated memory for the next user.
    const std::uint32_t generation = r.generation + 1;
    r = Record{};
    r.generation = generation;
    r.children = std::move(keep);
    free_.push_back(index);
}

Tween TweenManager::Create(TweenKind kind, const Object* target, float duration, Record*& out) {
    const std::uint32_t index = Allocate();
    Record& r = records_[index];
    r.kind = kind;
    r.duration = std::max(duration, 0.0f);
    // Without a target the handle's index stays 0, which the checks below read as "no target to
    // lose".
    if (target) SetTarget(index, target->handle());
    out = &r;
    return Tween(handle(), index, r.generation);
}

Sequence TweenManager::CreateSequence() {
    const std::uint32_t index = Allocate();
    Record& r = records_[index];
    r.kind = TweenKind::Sequence;
    r.ease = Ease::Linear; // a timeline plays at its own pace; its children carry their eases
    return Sequence(handle(), index, r.generation);
}

std::uint32_t TweenManager::CreateCallback(std::function<void()> fn) {
    const std::uint32_t index = Allocate();
    Record& r = records_[index];
    r.kind = TweenKind::Callback;
    // Kept as the completion action, so Drive fires it on reaching the record's end, as it does
    // for any other tween.
    r.onComplete = std::move(fn);
    return index;
}

detail::TweenRecord* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    // A killed record is still found until it is recycled, so callers that care must check killed
    // too.
    return (r.inUse && r.generation == generation) ? &r : nullptr;
}

std::uint32_t TweenManager::RootOf(std::uint32_t index) const {
    while (records_[index].parent != kNoTween)
        index = records_[index].parent;
    return index;
}

void TweenManager::SetTarget(std::uint32_t index, Handle target) {
    Record& r = records_[index];
    r.target = target;
    // A record has at most one entry in targets_, and targetSlot points back to it; a second call
    // overwrites that entry.
    if (r.targetSlot != kNoTween) {
        targets_[r.targetSlot].target = target;
    } else {
        r.targetSlot = static_cast<std::uint32_t>(targets_.size());
        targets_.push_back({target, index});
    }
}

void TweenManager::MarkKilled(std::uint32_t index) {
    Record& r = records_[index];
    // A second entry in the graveyard would recycle the slot twice and hand it to two tweens.
    if (r.killed) return;
    r.killed = true;
    rootsChanged_ = true;
    graveyard_.push_back(index);
}

void TweenManager::Kill(std::uint32_t index) {
    MarkKilled(RootOf(index));
}

void TweenManager::SetPaused(std::uint32_t index, bool paused) {
    records_[RootOf(index)].paused = paused;
}

void TweenManager::Complete(std::uint32_t index) {
    const std::uint32_t root = RootOf(index);
    if (!records_[root].killed) Finish(root);
}

// Also called from inside the tween's own callbacks: every step of Drive re-checks root.killed after a
// callback, so the interrupted pass writes nothing after this one has finished the tween.
void TweenManager::Finish(std::uint32_t index) {
    Record& r = records_[index];
    const bool endless = r.loops < 0;
    // An endless tween is driven to the end of its first loop: delay 1 and duration 2 give time 3.
    // Its total is infinite, so Drive does not see that as completion, and the kill and the
    // completion action follow below.
    Drive(index, endless ? static_cast<double>(r.delay) + r.duration : r.totalTime(), r);
    if (r.killed) return; // completed inside Drive, or killed by a callback
    MarkKilled(index);
    if (endless && !r.targetLost && r.onComplete) Invoke(r.onComplete);
}

bool TweenManager::AddChild(std::uint32_t seq, std::uint32_t child, double start) {
    if (seq == child) return false;
    Record& s = records_[seq];
    Record& c = records_[child];
    // Refused are started or killed tweens, ones that already have a parent, and a sequence that
    // contains seq, which would close a cycle and make RootOf loop forever.
    if (s.kind != TweenKind::Sequence || s.killed || s.started || c.killed || c.started ||
        c.parent != kNoTween || RootOf(seq) == child)
        return false;
    c.parent = seq;
    rootsChanged_ = true;
    // Done before totalTime is read, since an infinite child would make the sequence's duration
    // infinite.
    if (c.loops < 0) c.loops = 1;
    c.startInParent = std::max(start, 0.0);
    s.children.push_back(child);
    // The sequence grows to cover the child but does not shrink: a start of 1 and a total of 2.5
    // give at least 3.5.
    s.duration = std::max(s.duration, static_cast<float>(c.startInParent + c.totalTime()));
    return true;
}

bool TweenManager::CaptureStart(Record& r) {
    switch (r.kind) {
    case TweenKind::Sequence: {
        // Children are driven in list order, so they are sorted by start. The stable sort keeps
        // those with equal starts in the order they were added.
        std::stable_sort(r.children.begin(), r.children.end(), [this](std::uint32_t a, std::uint32_t b) {
            return records_[a].startInParent < records_[b].startInParent;
        });
        // A child's delay or loops may have been changed after it was added, so the length is
        // taken again now.
        for (std::uint32_t c : r.children)
            r.duration =
                std::max(r.duration, static_cast<float>(records_[c].startInParent + records_[c].totalTime()));
        return r.target.index == 0 || Object::Resolve(r.target);
    }
    case TweenKind::Callback:
        return true;
    case TweenKind::Value:
        if (r.target.index != 0 && !Object::Resolve(r.target)) return false;
        r.from = r.get();
        return true;
    default:
        break;
    }
    Transform* t = TransformOf(r.target);
    if (!t) return false;
    switch (r.kind) {
    case TweenKind::Move:
    case TweenKind::Jump:
        r.from = glm::vec4(t->position(), 0.0f);
        break;
    case TweenKind::LocalMove:
    case TweenKind::LocalJump:
        r.from = glm::vec4(t->localPosition(), 0.0f);
        break;
    case TweenKind::MoveAxis:
        // The single-axis kinds keep their one number in the x component, whichever axis they
        // move.
        r.from.x = t->position()[r.axis];
        break;
    case TweenKind::LocalMoveAxis:
        r.from.x = t->localPosition()[r.axis];
        break;
    case TweenKind::Rotate:
        r.qFrom = t->rotation();
        break;
    case TweenKind::LocalRotate:
        r.qFrom = t->localRotation();
        break;
    case TweenKind::MoveLocalRotate:
        r.qFrom = t->localRotation();
        r.from = glm::vec4(t->position(), 0.0f);
        break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
        r.from = glm::vec4(t->localScale(), 0.0f);
        break;
    default:
        break;
    }
    // The arc can be worked out only now, when the starting rotation is known; later frames reuse
    // it.
    if (r.kind == TweenKind::Rotate || r.kind == TweenKind::LocalRotate ||
        r.kind == TweenKind::MoveLocalRotate)
        r.arc = MakeArc(r.qFrom, r.qTo);
    return true;
}

bool TweenManager::ApplyValue(Record& r, float fraction) {
    // The Back curves leave the range 0 to 1 here, and the Lerp calls below then go past the end
    // values.
    const float e = Easing::Evaluate(r.ease, fraction);
    if (r.kind == TweenKind::Value) {
        if (r.target.index != 0 && !Object::Resolve(r.target)) return false;
        try {
            r.set(Lerp(r.from, r.to, e));
        } catch (const std::exception& ex) {
            Log::Error(std::string("tween setter threw: ") + ex.what());
            // A setter that throws is treated like a lost target: the tween, or the whole sequence
            // around it, stops without its completion action.
            return false;
        }
        return true;
    }
    Transform* t = TransformOf(r.target);
    if (!t) return false;
    const glm::vec3 from(r.from), to(r.to);
    switch (r.kind) {
    case TweenKind::Move:
        t->SetPosition(Lerp(from, to, e));
        break;
    case TweenKind::LocalMove:
        t->SetLocalPosition(Lerp(from, to, e));
        break;
    case TweenKind::MoveAxis: {
        // The position is read again each frame and one component replaced, so separate tweens can
        // move the other axes of the same transform.
        glm::vec3 p = t->position();
        p[r.axis] = Lerp(r.from.x, r.to.x, e);
        t->SetPosition(p);
        break;
    }
    case TweenKind::LocalMoveAxis: {
        glm::vec3 p = t->localPosition();
        p[r.axis] = Lerp(r.from.x, r.to.x, e);
        t->SetLocalPosition(p);
        break;
    }
    case TweenKind::Jump:
    case TweenKind::LocalJump: {
        glm::vec3 p = Lerp(from, to, e);
        // The arc is added to the straight path in y and is 0 at both ends, so the jump still
        // lands on the target.
        p.y += r.power * JumpArc(e, r.count);
        if (r.kind == TweenKind::Jump)
            t->SetPosition(p);
        else
            t->SetLocalPosition(p);
        break;
    }
    case TweenKind::Rotate:
        t->SetRotation(Along(r.qFrom, r.arc, e));
        break;
    case TweenKind::LocalRotate:
        // The linear mix in Along can give a quaternion slightly off unit length.
        t->SetLocalRotation(glm::normalize(Along(r.qFrom, r.arc, e)));
        break;
    case TweenKind::MoveLocalRotate:
        t->SetLocalRotation(glm::normalize(Along(r.qFrom, r.arc, e)));
        t->SetPosition(Lerp(from, to, e));
        break;
    case TweenKind::Scale:
        t->SetLocalScale(Lerp(from, to, e));
        break;
    case TweenKind::PunchScale:
        t->SetLocalScale(from + to * PunchCurve(e, r.count, r.power));
        // Here the end value holds the punch itself, an offset from the starting scale; the curve
        // ends at 0, so the scale returns to where it began.
        break;
    default:
        break;
    }
    return true;
}

bool TweenManager::ApplyLeaf(Record& r, double position) {
    if (r.kind == TweenKind::Callback) return true;
    // A tween without duration goes straight to its end value.
    return ApplyValue(r, r.duration > 0.0f ? static_cast<float>(position / r.duration) : 1.0f);
}

bool TweenManager::Apply(Record& r, std::int64_t loop, double position, Record& root) {
    if (r.kind != TweenKind::Sequence) return ApplyLeaf(r, position);
    if (r.target.index != 0 && !Object::Resolve(r.target)) return false;
    if (loop != r.lastLoop) {
        // Close the loop that ended (so its callbacks and end values land), then begin the new one.
        const bool wasForward = r.loopType == LoopType::Restart || r.lastLoop % 2 == 0;
        // A false result means that the root was killed or lost a target. That is already noted in
        // its flags, which Drive checks next, so true is returned here and false is kept for a
        // lost target of this sequence.
        if (!DriveChildren(r, wasForward ? r.duration : 0.0, root)) return true;
        // Restart puts the children back to their start values. Yoyo leaves them where they are,
        // since the next loop runs back from there.
        if (r.loopType == LoopType::Restart) Rewind(r);
        r.lastLoop = loop;
    }
    DriveChildren(r, position, root);
    return true;
}

bool TweenManager::DriveChildren(Record& s, double time, Record& root) {
    const bool forward = time >= s.sequencePosition;
    s.sequencePosition = time;
    const std::size_t n = s.children.size();
    if (forward) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t ci = s.children[i];
            Record& c = records_[ci];
            double ct = time - c.startInParent;
            if (ct < 0.0) continue;
            // A child that the time has passed is held at its end: start 2, total 1 and time 5
            // give 3, cut to 1. The next check then skips it once it has been driven there.
            ct = std::min(ct, c.totalTime());
            if (ct == c.lastTime) continue;
            if (!Drive(ci, ct, root)) return false;
        }
    } else {
        // Going back, later children are undone first, so where two drive the same property the
        // earlier one writes last.
        for (std::size_t i = n; i-- > 0;) {
            const std::uint32_t ci = s.children[i];
            Record& c = records_[ci];
            if (c.lastTime < 0.0) continue;
            const double raw = time - c.startInParent;
            const double ct = std::clamp(raw, 0.0, c.totalTime());
            if (ct != c.lastTime && !Drive(ci, ct, root)) return false;
            if (raw < 0.0) c.lastTime = -1.0; // passed back over its start: it plays again going forward
        }
    }
    return !root.killed && !root.targetLost;
}

void TweenManager::Rewind(Record& s) {
    // Also last to first. If A moves an object from 0 to 1 and B from 1 to 2, B restores 1 and
    // then A restores 0, the true start.
    for (std::size_t i = s.children.size(); i-- > 0;) {
        Record& c = records_[s.children[i]];
        if (c.kind == TweenKind::Sequence) {
            Rewind(c);
            c.lastLoop = 0;
        } else if (c.started && c.kind != TweenKind::Callback) {
            ApplyValue(c, 0.0f);
        }
        // Marks the child as not yet played in this loop. started stays set, so start values are
        // not captured again and onStart does not repeat.
        c.lastTime = -1.0;
    }
    s.sequencePosition = 0.0;
}

// The time counts from the start of the delay. root is the top-level record of the pass, the tween
// itself when it is not in a sequence; false tells the callers to stop.
bool TweenManager::Drive(std::uint32_t index, double time, Record& root) {
    Record& r = records_[index];
    const double total = r.totalTime();
    time = std::min(time, total);
    if (time < r.delay) {
        // Time ran back into the delay, as in a sequence playing backwards: the tween is put at
        // its start once, and further steps within the delay write nothing.
        if (r.started && r.lastTime >= r.delay && !Apply(r, 0, 0.0, root)) root.targetLost = true;
        r.lastTime = time;
        return !root.killed && !root.targetLost;
    }
    if (!r.started) {
        // Captured on first leaving the delay, not on creation, so a tween in a sequence starts
        // from where the earlier ones left the object.
        if (!CaptureStart(r)) {
            root.targetLost = true;
            return false;
        }
        r.started = true;
        if (r.onStart) {
            Invoke(r.onStart);
            if (root.killed) return false;
        }
    }
    const LoopPoint at = PointOf(r, time - r.delay);
    if (!(r.kind == TweenKind::Sequence ? Apply(r, at.loop, at.position, root) : ApplyLeaf(r, at.position))) {
        root.targetLost = true;
        return false;
    }
    if (root.killed || root.targetLost) return false;
    // Taken before lastTime changes, so completion fires on arriving at the end and not again
    // while staying there.
    const bool wasAtEnd = r.lastTime >= total;
    r.lastTime = time;
    if (r.onUpdate) {
        Invoke(r.onUpdate);
        if (root.killed) return false;
    }
    if (time >= total && !wasAtEnd) {
        // Marked before the callback runs, so a call to Complete from inside it finds the root
        // killed and does nothing.
        if (&r == &root) MarkKilled(index);
        if (r.onComplete) Invoke(r.onComplete);
    }
    return !root.killed;
}

// Most frames of most tweens: a started tween of one value (not a sequence: the caller sees to that), past
// its delay and short of its end. This is what Drive does there, without the steps that cannot apply; false
// leaves the frame to Drive.
bool TweenManager::StepInside(Record& r) {
    if (r.kind == TweenKind::Sequence || r.kind == TweenKind::Callback || !r.started ||
        !(r.duration > 0.0f) || r.onUpdate)
        return false;
    const double time = r.elapsed;
    if (!(time < r.totalTime())) return false; // its last frame: completion
    if (!ApplyValue(r, static_cast<float>(PointOf(r, time - r.delay).position / r.duration))) {
        r.targetLost = true;
        return true;
    }
    // A value setter may itself complete or kill this tween; its last time is then left as that
    // call set it.
    if (!r.killed && !r.targetLost) r.lastTime = time;
    return true;
}

void TweenManager::AfterUpdate(Scene& scene) {
    const double dt = scene.time.deltaTime;
    // The count is fixed first: tweens created by callbacks land behind it and start with the next
    // update. Indexing also stays valid when roots_ reallocates.
    const std::size_t n = roots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = roots_[i];
        Record& r = records_[index];
        if (r.killed || r.parent != kNoTween) continue;
        if (r.paused) {
            // Nothing else would ever end a paused tween whose target has gone.
            if (TargetGone(r)) MarkKilled(index);
            continue;
        }
        r.elapsed += dt;
        if (r.elapsed < r.delay) continue;
        if (r.kind == TweenKind::Sequence || !StepInside(r)) Drive(index, r.elapsed, r);
        if (!r.killed && r.targetLost) MarkKilled(index); // silently: the target is gone
    }
    // The sweep must come before Recycle, which clears the killed flags. A freed index left in
    // roots_ would be listed twice once Allocate reused it, and its tween driven twice per frame.
    if (rootsChanged_)
        std::erase_if(
            roots_, [this](std::uint32_t i) { return records_[i].killed || records_[i].parent != kNoTween; });
    rootsChanged_ = false;
    for (std::uint32_t index : graveyard_)
        Recycle(index);
    graveyard_.clear();
}

bool TweenManager::TargetGone(const Record& r) const {
    if (r.target.index != 0 && !Object::Resolve(r.target)) return true;
    for (std::uint32_t child : r.children)
        if (TargetGone(records_[child])) return true;
    return false;
}

template <class F> int TweenManager::ForEachRootOf(const Object& target, F&& action) {
    const Handle h = target.handle();
    // Collected first: the action may run callbacks that add or kill tweens.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
    for (const TargetEntry& e : targets_) {
        if (!(e.target == h)) continue;
        const std::uint32_t root = RootOf(e.index);
        if (records_[root].killed) continue;
        const std::pair<std::uint32_t, std::uint32_t> key{root, records_[root].generation};
        // A sequence with several children on the same target is listed once, so the count
        // returned is of top-level tweens.
        if (std::find(hits.begin(), hits.end(), key) == hits.end()) hits.push_back(key);
    }
    int count = 0;
    for (auto [root, generation] : hits) {
        // An earlier action may have ended this one through a callback, so it is looked up again
        // before use.
        Record* r = Find(root, generation);
        if (!r || r->killed) continue;
        action(root);
        ++count;
    }
    return count;
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    return ForEachRootOf(target, [&](std::uint32_t root) {
        if (complete)
            Complete(root);
        else
            MarkKilled(root);
    });
}

int TweenManager::PauseTweensOf(const Object& target) {
    return ForEachRootOf(target, [&](std::uint32_t root) { records_[root].paused = true; });
}

int TweenManager::PlayTweensOf(const Object& target) {
    return ForEachRootOf(target, [&](std::uint32_t root) { records_[root].paused = false; });
}

bool TweenManager::IsTweening(const Object& target) const {
    const Handle h = target.handle();
    // A paused tween counts too; only killed ones waiting to be recycled are passed over.
    for (const TargetEntry& e : targets_)
        if (e.target == h && !records_[RootOf(e.index)].killed) return true;
    return false;
}

void TweenManager::KillAll(bool complete) {
    // A copy, because completing runs callbacks that may add to roots_. Tweens created that way
    // are not in the copy and survive the call.
    const std::vector<std::uint32_t> roots = roots_;
    for (std::uint32_t index : roots) {
        if (records_[index].killed || records_[index].parent != kNoTween) continue;
        if (complete)
            Complete(index);
        else
            MarkKilled(index);
    }
}

std::size_t TweenManager::activeCount() const {
    std::size_t n = 0;
    for (std::uint32_t index : roots_)
        n += (!records_[index].killed && records_[index].parent == kNoTween) ? 1 : 0;
    return n;
}

} // namespace Velmora
