#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace Velmora {

// A safe reference to an Object-derived T: reads as none once the target is deleted (for scene objects and
// components that is at the end of the frame in which they were destroyed). Cheap to copy; never dangles.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target)
        : handle_(static_cast<const Object&>(target).handle()) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool isAlive() const { return Get() != nullptr; }

    Handle handle() const { return handle_; }
    void Reset() { handle_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    Handle handle_;
};

// True when the reference names no live object; the "is none" test used throughout the game.
template <class T> bool IsNone(const Ref<T>& ref) {
    return !ref;
}

} // namespace Velmora
