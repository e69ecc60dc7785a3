/*
 * Ends subscriptions in two steps: a slot is marked disconnected at once but erased only when no
 * raise is running, since a raise walks the slots by index.
 */
#include "engine/core/Event.h"

#include <algorithm>

namespace Velmora {

void Connection::Disconnect() {
    if (auto slots = slots_.lock()) slots->Remove(id_);
    slots_.reset();
}

bool Connection::isConnected() const {
    // Locking fails once the event is gone, which counts as not connected.
    auto slots = slots_.lock();
    if (!slots) return false;
    for (const auto& slot : slots->slots)
        if (slot.id == id_) return slot.connected;
    return false;
}

namespace detail {

void EventSlots::Remove(std::uint64_t id) {
    for (auto& slot : slots) {
        if (slot.id == id && slot.connected) {
            slot.connected = false;
            needsCompaction = true;
            break;
        }
    }
    if (raising == 0 && needsCompaction) Compact();
}

void EventSlots::Compact() {
    std::erase_if(slots, [](const Slot& s) { return !s.connected; });
    needsCompaction = false;
}

} // namespace detail
} // namespace Velmora
