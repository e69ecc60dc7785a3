#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/InputEvent.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace Velmora {

class PointerTarget;

// The one way input reaches a scene: the window, the headless autopilot and tests all call these. Events are
// delivered at once, in the order they are sent; the window sends them between frames.
//
// A press goes to the topmost PointerTarget that hits the position; its moves and release follow it to that
// target even when they leave it. A press that no target takes is ignored, as are moves and releases of
// pointers that are not down. A handler that throws is reported through Log and ends only that delivery.
class InputSystem final : public SceneSystem {
public:
    explicit InputSystem(Scene&) {}

    glm::vec2 screenSize{1280.0f, 720.0f}; // pixels; the front end keeps it current

    void PointerDown(int pointerId, glm::vec2 position);
    void PointerMove(int pointerId, glm::vec2 position);
    void PointerUp(int pointerId, glm::vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);

    bool IsKeyHeld(Key key) const { return heldKeys_.contains(key); }
    bool IsPointerDown(int pointerId) const { return pointers_.contains(pointerId); }
    // Raised after the held set has changed, with the key and whether it is now down. Repeats of a held key
    // and releases of keys not held are dropped.
    Event<Key, bool> onKey;

    // PointerTarget's enable and disable; a disabled target loses the pointers it held (no release is sent).
    void Register(PointerTarget& target);
    void Unregister(PointerTarget& target);

private:
    struct Pointer {
        Ref<PointerTarget> target;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 position{0.0f};
    };
    struct Entry {
        Ref<PointerTarget> target;
        std::uint64_t serial;
    };
    std::vector<Entry> targets_;
    std::uint64_t nextSerial_ = 1;
    std::map<int, Pointer> pointers_;
    std::set<Key> heldKeys_;
};

} // namespace Velmora
