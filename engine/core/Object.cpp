#include "engine/core/Object.h"

#include <vector>

namespace Velmora {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 is the null handle
    std::vector<std::uint32_t> freeList;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

} // namespace

Object::Object() {
    HandleTable& table = Table();
    std::uint32_t index;
    if (!table.freeList.empty()) {
        index = table.freeList.back();
        table.freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[index].object = this;
    handle_ = Handle{index, table.slots[index].generation};
}

Object::~Object() {
    HandleTable& table = Table();
    Slot& slot = table.slots[handle_.index];
    slot.object = nullptr;
    ++slot.generation;
    table.freeList.push_back(handle_.index);
}

Object* Object::Resolve(Handle handle) {
    const HandleTable& table = Table();
    if (handle.index == 0 || handle.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

} // namespace Velmora
