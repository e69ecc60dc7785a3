#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace Velmora {

// Short messages over the game, held by the platform so they outlive scene loads: a notice stays until the
// player dismisses it (something they should know, such as a save kept aside), a toast fades by itself (a
// screenshot's path). Plain data: the window draws `shown()` and calls Dismiss on a click; headless runs
// nobody reads it. Raising one prints nothing: callers log their own line.
class Notices {
public:
    struct Notice {
        std::uint64_t id = 0;
        std::string text;
        bool toast = false;
        // Seconds a toast has left on screen; a notice waits for Dismiss.
        float remaining = 0.0f;
    };

    // When more pile up, the oldest toast goes first, then the oldest notice.
    static constexpr std::size_t maxShown = 4;

    // A notice that stays until dismissed. Returns its id.
    std::uint64_t Show(std::string text);
    // A toast that disappears after `seconds` of real time (Update), or sooner when dismissed.
    std::uint64_t Toast(std::string text, float seconds = 3.0f);
    // Unknown or already gone ids are ignored.
    void Dismiss(std::uint64_t id);
    void DismissAll() { shown_.clear(); }

    // Ages the toasts; the window calls it once per drawn frame with the real time elapsed.
    void Update(float dt);

    // Oldest first.
    const std::deque<Notice>& shown() const { return shown_; }

private:
    std::uint64_t Add(std::string text, bool toast, float seconds);
    std::deque<Notice> shown_;
    std::uint64_t nextId_ = 1;
};

} // namespace Velmora
