#include "engine/input/InputSystem.h"

#include "engine/input/PointerTarget.h"

#include <algorithm>

namespace Velmora {

void InputSystem::Register(PointerTarget& target) {
    Unregister(target);
    targets_.push_back({Ref<PointerTarget>(target), nextSerial_++});
}

void InputSystem::Unregister(PointerTarget& target) {
    const Ref<PointerTarget> ref(target);
    std::erase_if(targets_, [&](const Entry& e) { return e.target == ref || !e.target; });
    std::erase_if(pointers_, [&](const auto& p) { return p.second.target == ref; });
}

void InputSystem::PointerDown(int pointerId, glm::vec2 position) {
    if (pointers_.contains(pointerId)) PointerUp(pointerId, position); // a lost release
    PointerTarget* best = nullptr;
    std::uint64_t bestSerial = 0;
    for (const Entry& e : targets_) {
        PointerTarget* t = e.target.Get();
        if (!t || !t->isActiveAndEnabled() || !t->HitTest(position)) continue;
        if (!best || t->sortOrder > best->sortOrder ||
            (t->sortOrder == best->sortOrder && e.serial > bestSerial)) {
            best = t;
            bestSerial = e.serial;
        }
    }
    if (!best) return;
    pointers_[pointerId] = {Ref<PointerTarget>(best), position, position};
    best->OnPointerDown({pointerId, position, position, {0.0f, 0.0f}});
}

void InputSystem::PointerMove(int pointerId, glm::vec2 position) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    const PointerEventData data{pointerId, position, it->second.pressPosition,
                                position - it->second.position};
    it->second.position = position;
    if (PointerTarget* t = it->second.target.Get()) t->OnDrag(data);
}

void InputSystem::PointerUp(int pointerId, glm::vec2 position) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    const Pointer pointer = it->second;
    pointers_.erase(it);
    if (PointerTarget* t = pointer.target.Get())
        t->OnPointerUp({pointerId, position, pointer.pressPosition, position - pointer.position});
}

void InputSystem::KeyDown(Key key) {
    if (!heldKeys_.insert(key).second) return;
    onKey.Raise(key, true);
}

void InputSystem::KeyUp(Key key) {
    if (heldKeys_.erase(key) == 0) return;
    onKey.Raise(key, false);
}

} // namespace Velmora
