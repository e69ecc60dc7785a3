/*
 * Forwards calls on tween handles to the manager that owns the records. A handle holds no pointer:
 * each call resolves the manager and looks the record up by index and generation, so a stale
 * handle finds nothing and the call is dropped. The sequence builders place children on a timeline
 * through AddChild, using the record's duration as the current end and lastJoinStart as the place
 * for the next Join.
 */
#include "engine/tweens/Tween.h"

#include "engine/tweens/TweenManager.h"

#include <algorithm>

namespace Velmora {

TweenManager* TweenHandle::manager() const {
    return static_cast<TweenManager*>(Object::Resolve(manager_));
}

detail::TweenRecord* TweenHandle::record() const {
    TweenManager* m = manager();
    return m ? m->Find(index_, generation_) : nullptr;
}

bool TweenHandle::isActive() const {
    return record() && manager()->IsActive(index_);
}

bool TweenHandle::isPlaying() const {
    return isActive() && !manager()->IsPaused(index_);
}

float TweenHandle::duration() const {
    const detail::TweenRecord* r = isActive() ? record() : nullptr;
    return r ? r->duration : 0.0f;
}

void TweenHandle::Pause() const {
    if (isActive()) manager()->SetPaused(index_, true);
}
void TweenHandle::Play() const {
    if (isActive()) manager()->SetPaused(index_, false);
}
void TweenHandle::Complete() const {
    if (isActive()) manager()->Complete(index_);
}
void TweenHandle::Kill() const {
    if (isActive()) manager()->Kill(index_);
}

void TweenHandle::DoSetEase(Ease ease) const {
    if (auto* r = record()) r->ease = ease;
}
void TweenHandle::DoSetDelay(float seconds) const {
    if (auto* r = record()) r->delay = std::max(seconds, 0.0f);
}
void TweenHandle::DoSetLoops(int loops, LoopType type) const {
    if (auto* r = record()) {
        // Any negative count means endless and 0 counts as one pass. A tween already in a sequence
        // can't be endless, since its infinite length would leave the sequence without an end.
        r->loops = loops < 0 ? -1 : std::max(loops, 1);
        if (r->parent != detail::kNoTween && r->loops < 0) r->loops = 1;
        r->loopType = type;
    }
}
void TweenHandle::DoSetTarget(const Object* target) const {
    if (record() && target) manager()->SetTarget(index_, target->handle());
}
void TweenHandle::DoOnStart(std::function<void()> fn) const {
    if (auto* r = record()) r->onStart = std::move(fn);
}
void TweenHandle::DoOnUpdate(std::function<void()> fn) const {
    if (auto* r = record()) r->onUpdate = std::move(fn);
}
void TweenHandle::DoOnComplete(std::function<void()> fn) const {
    if (auto* r = record()) r->onComplete = std::move(fn);
}

Sequence Sequence::Append(const TweenHandle& tween) const {
    detail::TweenRecord* s = record();
    // The old duration is the new child's start: appending 2 s and then 1 s gives starts 0 and 2
    // and a length of 3. Indexes mean something only within one manager, hence the manager check.
    if (s && tween.record() && tween.manager_ == manager_ &&
        manager()->AddChild(index_, tween.index_, s->duration))
        s->lastJoinStart = tween.record()->startInParent;
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const {
    detail::TweenRecord* s = record();
    // lastJoinStart stays as it is, so several joins in a row share one start.
    if (s && tween.record() && tween.manager_ == manager_)
        manager()->AddChild(index_, tween.index_, s->lastJoinStart);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, const TweenHandle& tween) const {
    detail::TweenRecord* s = record();
    if (s && tween.record() && tween.manager_ == manager_ &&
        manager()->AddChild(index_, tween.index_, atSeconds))
        s->lastJoinStart = tween.record()->startInParent;
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    detail::TweenRecord* s = record();
    // Only the end moves. A Join after the interval still starts with the last added tween, while
    // an Append starts after the gap.
    if (s && !s->started) s->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    detail::TweenRecord* s = record();
    if (!s || s->started) return *this;
    const float shift = std::max(seconds, 0.0f);
    TweenManager* m = manager();
    for (std::uint32_t child : s->children)
        m->ShiftChild(child, shift);
    // The end and the join point move by the same amount as the children, so later Append and Join
    // calls keep their spacing.
    s->duration += shift;
    s->lastJoinStart += shift;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    detail::TweenRecord* s = record();
    return s ? InsertCallback(s->duration, std::move(fn)) : *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> fn) const {
    detail::TweenRecord* s = record();
    if (!s || s->started) return *this;
    TweenManager* m = manager();
    const std::uint32_t callback = m->CreateCallback(std::move(fn));
    // A refused callback would stay a top-level tween and fire by itself at the next update, so it
    // is killed here.
    if (!m->AddChild(index_, callback, atSeconds)) m->Kill(callback);
    return *this;
}

} // namespace Velmora
