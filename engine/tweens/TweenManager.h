#pragma once

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/TweenRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velmora {

class Scene;

// The tweens of one scene (scene.System<TweenManager>()). Every frame, after the components' Update, it
// advances each playing top-level tween by the frame's game time (Time::deltaTime). Tweens created during
// that pass, from a callback, first move in the next frame; tweens created earlier in the frame move in it.
//
// Callbacks may create, complete or kill any tween, including their own, with immediate effect. A tween's
// storage is reused only at the end of a tween update, so handles and references stay valid through a pass.
// No allocation happens per frame once the pools have grown to their working size.
class TweenManager final : public SceneSystem, public Object {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;

    void AfterUpdate(Scene& scene) override;

    // By target: every tween whose target is `target`, and every sequence holding one, as a whole. Each
    // returns how many top-level tweens it touched. Completing runs completion actions; killing does not.
    int KillTweensOf(const Object& target, bool complete = false);
    int CompleteTweensOf(const Object& target) { return KillTweensOf(target, true); }
    int PauseTweensOf(const Object& target);
    int PlayTweensOf(const Object& target);
    bool IsTweening(const Object& target) const; // any active tween, paused ones included
    void KillAll(bool complete = false);
    std::size_t activeCount() const; // active top-level tweens and sequences

    // Engine-internal: used by the builders (Tweens.h) and the handles.
    Tween Create(detail::TweenKind kind, const Object* target, float duration, detail::TweenRecord*& out);
    Sequence CreateSequence();
    detail::TweenRecord* Find(std::uint32_t index, std::uint32_t generation);
    std::uint32_t RootOf(std::uint32_t index) const;
    bool IsActive(std::uint32_t index) const { return !records_[RootOf(index)].killed; }
    bool IsPaused(std::uint32_t index) const { return records_[RootOf(index)].paused; }
    void Kill(std::uint32_t index);
    void Complete(std::uint32_t index);
    void SetPaused(std::uint32_t index, bool paused);
    void SetTarget(std::uint32_t index, Handle target);
    // Puts `child` on the timeline of sequence `seq` at `start` seconds; false when either cannot take part.
    bool AddChild(std::uint32_t seq, std::uint32_t child, double start);
    std::uint32_t CreateCallback(std::function<void()> fn);
    void ShiftChild(std::uint32_t index, double seconds) { records_[index].startInParent += seconds; }

private:
    using Record = detail::TweenRecord;
    struct TargetEntry {
        Handle target;
        std::uint32_t index;
    };

    std::uint32_t Allocate();
    void Recycle(std::uint32_t index);
    bool Drive(std::uint32_t index, double time, Record& root);
    bool StepInside(Record& root);
    bool Apply(Record& r, std::int64_t loop, double position, Record& root);
    bool ApplyLeaf(Record& r, double position); // a tween of one value, or a callback
    bool ApplyValue(Record& r, float fraction);
    bool DriveChildren(Record& seq, double time, Record& root);
    void Rewind(Record& seq);
    bool CaptureStart(Record& r);
    void Finish(std::uint32_t index);
    void MarkKilled(std::uint32_t index);
    bool TargetGone(const Record& r) const; // its own target or any child's
    template <class F> int ForEachRootOf(const Object& target, F&& action);

    // Records at stable addresses (callbacks may add tweens while others are referenced), in blocks, so that
    // an index is a shift and a mask away; a deque keeps records this large one to a block behind a divide.
    class RecordPool {
    public:
        Record& operator[](std::uint32_t i) { return blocks_[i >> kShift][i & kMask]; }
        const Record& operator[](std::uint32_t i) const { return blocks_[i >> kShift][i & kMask]; }
        std::uint32_t size() const { return size_; }
        void emplace_back() {
            if ((size_ & kMask) == 0) blocks_.push_back(std::make_unique<Record[]>(kMask + 1));
            ++size_;
        }

    private:
        static constexpr std::uint32_t kShift = 4, kMask = (1u << kShift) - 1;
        std::vector<std::unique_ptr<Record[]>> blocks_;
        std::uint32_t size_ = 0;
    };

    Scene& scene_;
    RecordPool records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> roots_;     // top-level tweens in creation order
    std::vector<std::uint32_t> graveyard_; // killed since the last update
    std::vector<TargetEntry> targets_;
    bool rootsChanged_ = false; // a root was killed or joined a sequence: roots_ needs compacting
};

} // namespace Velmora
