#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Velmora {

namespace detail {
struct EventSlots;
}

// A handle to one subscription. Disconnecting twice, or after the event is gone, is harmless.
class Connection {
public:
    Connection() = default;
    void Disconnect();
    bool isConnected() const;

private:
    template <class... A> friend class Event;
    Connection(std::weak_ptr<detail::EventSlots> slots, std::uint64_t id)
        : slots_(std::move(slots))
        , id_(id) {}
    std::weak_ptr<detail::EventSlots> slots_;
    std::uint64_t id_ = 0;
};

// Disconnects when destroyed; hold one in a subscriber so that its death never leaves a dangling callback.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c)
        : connection_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : connection_(std::exchange(other.connection_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection_.Disconnect();
            connection_ = std::exchange(other.connection_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection_.Disconnect(); }

    void Disconnect() { connection_.Disconnect(); }
    bool isConnected() const { return connection_.isConnected(); }

private:
    Connection connection_;
};

namespace detail {
struct EventSlots {
    struct Slot {
        std::uint64_t id;
        bool connected;
        std::shared_ptr<void> callback; // std::function<void(Args...)>, type-erased for Connection
    };
    std::vector<Slot> slots;
    std::uint64_t nextId = 1;
    int raising = 0;
    bool needsCompaction = false;

    void Remove(std::uint64_t id);
    void Compact();
};
} // namespace detail

// A multicast event raised synchronously, subscribers in subscription order. Raising works on a snapshot:
// a handler added during a raise is not called by it, a handler removed during it is not called after its
// removal, and handlers may unsubscribe themselves or destroy scene objects. The event must outlive its own
// Raise (scene objects die at the end of the frame, so publishers that are components always do).
template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event()
        : slots_(std::make_shared<detail::EventSlots>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard("keep the Connection, or use a ScopedConnection")]] Connection Connect(Callback callback) {
        const std::uint64_t id = slots_->nextId++;
        slots_->slots.push_back({id, true, std::make_shared<Callback>(std::move(callback))});
        return Connection(slots_, id);
    }

    // Subscriptions that live as long as the event itself (scene-bound listeners).
    void AddListener(Callback callback) { (void)Connect(std::move(callback)); }

    void Raise(Args... args) const {
        detail::EventSlots& s = *slots_;
        const std::size_t count = s.slots.size();
        ++s.raising;
        struct Guard {
            detail::EventSlots& s;
            ~Guard() {
                if (--s.raising == 0 && s.needsCompaction) s.Compact();
            }
        } guard{s};
        for (std::size_t i = 0; i < count; ++i) {
            if (!s.slots[i].connected) continue;
            // No slot is erased while raising (compaction waits for the outermost raise to end), so the
            // callback outlives its call even when the handler disconnects itself; no refcount traffic.
            (*static_cast<Callback*>(s.slots[i].callback.get()))(args...);
        }
    }

    std::size_t subscriberCount() const {
        std::size_t n = 0;
        for (const auto& slot : slots_->slots)
            n += slot.connected ? 1 : 0;
        return n;
    }
    void RemoveAllListeners() {
        for (auto& slot : slots_->slots)
            slot.connected = false;
        slots_->needsCompaction = true;
        if (slots_->raising == 0) slots_->Compact();
    }

private:
    std::shared_ptr<detail::EventSlots> slots_;
};

} // namespace Velmora
