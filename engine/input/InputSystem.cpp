/*
 * Routes pointer and key events to handlers. A press searches the registered targets for the
 * topmost one hit and records it under the pointer's id; moves and releases skip that search and
 * go to the recorded target, and disabling a target drops its records. Keys are kept as a held set
 * that filters out repeats. State is updated before a handler runs, so a handler that calls back
 * in sees the new state.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/PointerTarget.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Velmora {

namespace {
// A handler that throws ends only its own call, as a throwing component hook does.
template <class F> void Deliver(PointerTarget& target, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " on '" + target.gameObject().name + "': " + e.what());
    }
}
} // namespace

void InputSystem::Register(PointerTarget& target) {
    // Removing first keeps a target listed once; the fresh serial then puts it above others of
    // equal sortOrder.
    Unregister(target);
    targets_.push_back({Ref<PointerTarget>(target), nextSerial_++});
}

void InputSystem::Unregister(PointerTarget& target) {
    const Ref<PointerTarget> ref(target);
    // Entries whose target no longer exists are swept out here too.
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
    // Recorded before the handler runs, so a handler that disables its own target also removes
    // this record.
    pointers_[pointerId] = {Ref<PointerTarget>(best), position, position};
    Deliver(*best, "OnPointerDown", [&] {
        best->OnPointerDown({pointerId, position, position, {0.0f, 0.0f}});
    });
}

void InputSystem::PointerMove(int pointerId, glm::vec2 position) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // The delta needs the old position, so it is taken before the overwrite: from x 100 to 130
    // gives 30.
    const PointerEventData data{pointerId, position, it->second.pressPosition,
                                position - it->second.position};
    it->second.position = position;
    if (PointerTarget* t = it->second.target.Get()) Deliver(*t, "OnDrag", [&] { t->OnDrag(data); });
}

void InputSystem::PointerUp(int pointerId, glm::vec2 position) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // The copy keeps the press position and target usable after the erase.
    const Pointer pointer = it->second;
    pointers_.erase(it);
    if (PointerTarget* t = pointer.target.Get()) {
        Deliver(*t, "OnPointerUp", [&] {
            t->OnPointerUp({pointerId, position, pointer.pressPosition, position - pointer.position});
        });
    }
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
