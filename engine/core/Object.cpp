/*
 * Gives each Object a slot in the handle table for its lifetime: construction takes the most
 * recently freed slot, or a new one, and destruction clears it and raises its generation before
 * listing it as free.
 */
#include "engine/core/Object.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace Velmora {
namespace {

std::vector<std::uint32_t>& FreeList() {
    static auto* freeList = new std::vector<std::uint32_t>; // never freed, like the table
    return *freeList;
}

std::uint32_t NewSlot() {
    detail::HandleTable& table = detail::handleTable;
    if (table.size == table.capacity) {
        const std::uint32_t capacity = table.capacity ? table.capacity * 2 : 1024;
        // Growing may move the slots, so no HandleSlot reference may be held while an Object is
        // constructed.
        void* grown = std::realloc(static_cast<void*>(table.slots), sizeof(detail::HandleSlot) * capacity);
        if (!grown) throw std::bad_alloc();
        table.slots = static_cast<detail::HandleSlot*>(grown);
        table.capacity = capacity;
    }
    if (table.size == 0) table.slots[table.size++] = detail::HandleSlot{}; // slot 0: the null handle
    table.slots[table.size] = detail::HandleSlot{};
    return table.size++;
}

} // namespace

Object::Object() {
    std::vector<std::uint32_t>& freeList = FreeList();
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = NewSlot();
    }
    detail::handleTable.slots[index].object = this;
    handle_ = Handle{index, detail::handleTable.slots[index].generation};
}

Object::~Object() {
    detail::HandleSlot& slot = detail::handleTable.slots[handle_.index];
    slot.object = nullptr;
    // An old handle {5, 1} stops matching here; the next object in slot 5 gets {5, 2}.
    ++slot.generation;
    FreeList().push_back(handle_.index);
}

} // namespace Velmora
