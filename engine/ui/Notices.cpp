#include "engine/ui/Notices.h"

#include <algorithm>

namespace Velmora {

std::uint64_t Notices::Show(std::string text) {
    return Add(std::move(text), false, 0.0f);
}

std::uint64_t Notices::Toast(std::string text, float seconds) {
    return Add(std::move(text), true, seconds);
}

std::uint64_t Notices::Add(std::string text, bool toast, float seconds) {
    // The same text again (a save that keeps failing) refreshes the one shown instead of stacking copies.
    auto same = std::find_if(shown_.begin(), shown_.end(), [&](const Notice& n) { return n.text == text; });
    if (same != shown_.end()) shown_.erase(same);
    if (shown_.size() >= maxShown) {
        // A toast makes room before a notice does: notices tell of something kept aside.
        auto toast = std::find_if(shown_.begin(), shown_.end(), [](const Notice& n) { return n.toast; });
        shown_.erase(toast != shown_.end() ? toast : shown_.begin());
    }
    shown_.push_back(Notice{nextId_, std::move(text), toast, seconds});
    return nextId_++;
}

void Notices::Dismiss(std::uint64_t id) {
    std::erase_if(shown_, [id](const Notice& n) { return n.id == id; });
}

void Notices::Update(float dt) {
    for (Notice& n : shown_)
        if (n.toast) n.remaining -= dt;
    std::erase_if(shown_, [](const Notice& n) { return n.toast && n.remaining <= 0.0f; });
}

} // namespace Velmora
