#pragma once

#include "engine/core/Ref.h"

#include <stdexcept>
#include <string>

namespace Velmora::Managers {

// The target of a reference the scene must set, or a std::runtime_error naming the owner and the field.
// The engine reports the exception and the game goes on; the operation that needed it stops there.
template <class T> T& RequiredReference(const Ref<T>& ref, const std::string& owner, const char* field) {
    if (T* target = ref.Get()) return *target;
    throw std::runtime_error(owner + ": '" + field + "' is not set in the scene");
}

} // namespace Velmora::Managers
