#pragma once

#include "engine/core/Ref.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace Velmora::Managers {

// The target of a reference the scene must set, or a std::runtime_error naming the owner and the field.
// The engine reports the exception and the game goes on; the operation that needed it stops there. Asked
// every frame, so the owner's name is only made into a string for the error.
template <class T> T& RequiredReference(const Ref<T>& ref, std::string_view owner, const char* field) {
    if (T* target = ref.Get()) return *target;
    throw std::runtime_error(std::string(owner) + ": '" + field + "' is not set in the scene");
}

} // namespace Velmora::Managers
