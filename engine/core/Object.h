#pragma once

#include <cstdint>

namespace Velmora {

class Object;

// Index + generation into the process-wide handle table. A handle whose object has been deleted never
// resolves again, even after its slot is reused.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    // Index and generation as one number, for sets and maps keyed by object; FromKey undoes it.
    std::uint64_t key() const { return (std::uint64_t(index) << 32) | generation; }
    static Handle FromKey(std::uint64_t key) { return {std::uint32_t(key >> 32), std::uint32_t(key)}; }
    friend bool operator==(Handle, Handle) = default;
};

namespace detail {
struct HandleSlot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Constant-initialised and never freed: resolving needs no guard, and objects that outlive other statics can
// still leave it. Slot 0 holds no object, so the null handle resolves to null without a test of its own.
struct HandleTable {
    HandleSlot* slots = nullptr;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
};
inline constinit HandleTable handleTable;
} // namespace detail

// Base of everything a Ref can point at (scene objects and components). Not copyable or movable: the handle
// names this exact address. Main thread only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

    // The live object behind a handle, or null once it has been deleted.
    static Object* Resolve(Handle handle) {
        const detail::HandleTable& table = detail::handleTable;
        if (handle.index >= table.size) return nullptr;
        const detail::HandleSlot& slot = table.slots[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    Handle handle_;
};

} // namespace Velmora
