#pragma once

#include "engine/core/Object.h"
#include "engine/tweens/Ease.h"
#include "engine/tweens/LoopType.h"

#include <cstdint>
#include <functional>

namespace Velmora {

class TweenManager;
namespace detail {
struct TweenRecord;
}

// A handle to one tween of a scene's TweenManager. Cheap to copy. Once the tween has completed or been killed
// (or its scene has closed) the handle reads as inactive and every call on it does nothing, so a handle may
// safely outlive its tween. A tween inside a sequence is controlled through its sequence: Pause, Play,
// Complete and Kill on it act on the outermost sequence.
class TweenHandle {
public:
    TweenHandle() = default;

    bool isActive() const;  // created and neither completed nor killed
    bool isPlaying() const; // active and not paused
    float duration() const; // one loop, without the delay; 0 when inactive

    void Pause() const;
    void Play() const; // resumes a paused tween
    // Jumps to the end state (for endless loops: the end of one forward pass), runs the completion actions
    // and removes the tween. A tween still in its delay starts first, so its start values are captured.
    void Complete() const;
    void Kill() const; // stops where it is; no completion actions

    explicit operator bool() const { return isActive(); }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.manager_ == b.manager_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

protected:
    friend class TweenManager;
    friend class Sequence;
    TweenHandle(Handle manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager)
        , index_(index)
        , generation_(generation) {}

    TweenManager* manager() const;
    detail::TweenRecord* record() const; // null once the tween has been recycled

    void DoSetEase(Ease ease) const;
    void DoSetDelay(float seconds) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetTarget(const Object* target) const;
    void DoOnStart(std::function<void()> fn) const;
    void DoOnUpdate(std::function<void()> fn) const;
    void DoOnComplete(std::function<void()> fn) const;

    Handle manager_;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// Settings shared by tweens and sequences; each returns the handle so calls chain. Settings are meant to be
// made right after creation, before the tween's first update.
template <class Self> class TweenSettings : public TweenHandle {
public:
    TweenSettings() = default;

    Self SetEase(Ease ease) const { return (DoSetEase(ease), self()); }
    // Seconds of game time before the tween starts (and captures its start values); once, not per loop.
    Self SetDelay(float seconds) const { return (DoSetDelay(seconds), self()); }
    // loops: the number of passes (1 by default); -1 loops without end and never completes by itself.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return (DoSetLoops(loops, type), self());
    }
    // The object that KillTweensOf and the other by-target calls match. Builders on transforms and UI
    // components set it already; a tween whose target is deleted stops silently.
    Self SetTarget(const Object& target) const { return (DoSetTarget(&target), self()); }
    // Once, when the delay is over and the start values have been captured.
    Self OnStart(std::function<void()> fn) const { return (DoOnStart(std::move(fn)), self()); }
    // After every update that moved the tween.
    Self OnUpdate(std::function<void()> fn) const { return (DoOnUpdate(std::move(fn)), self()); }
    // When the last loop ends, or on Complete(); never on Kill or when the target died. Replaces any earlier
    // completion action set on this handle.
    Self OnComplete(std::function<void()> fn) const { return (DoOnComplete(std::move(fn)), self()); }

protected:
    TweenSettings(Handle manager, std::uint32_t index, std::uint32_t generation)
        : TweenHandle(manager, index, generation) {}

private:
    Self self() const { return static_cast<const Self&>(*this); }
};

// A tween of one value: a transform property or a getter/setter pair.
class Tween final : public TweenSettings<Tween> {
public:
    Tween() = default;

private:
    friend class TweenManager;
    Tween(Handle manager, std::uint32_t index, std::uint32_t generation)
        : TweenSettings(manager, index, generation) {}
};

// A timeline of tweens and callbacks, played as one tween. A tween added to a sequence leaves the manager's
// top-level list: it is driven only by the sequence. Build a sequence in one go: once it has started (its
// first tween update), adding to it does nothing, as does adding a tween that has started, is already in a
// sequence, or is inactive. Endless loops inside a sequence play once. If the target of any tween inside
// dies, the whole sequence stops silently.
class Sequence final : public TweenSettings<Sequence> {
public:
    Sequence() = default;

    Sequence Append(const TweenHandle& tween) const;                  // at the current end
    Sequence Join(const TweenHandle& tween) const;                    // with the last added tween
    Sequence Insert(float atSeconds, const TweenHandle& tween) const; // at a time from the sequence start
    Sequence AppendInterval(float seconds) const;
    Sequence PrependInterval(float seconds) const; // shifts everything added so far
    Sequence AppendCallback(std::function<void()> fn) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> fn) const;

private:
    friend class TweenManager;
    Sequence(Handle manager, std::uint32_t index, std::uint32_t generation)
        : TweenSettings(manager, index, generation) {}
};

} // namespace Velmora
