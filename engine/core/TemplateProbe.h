#pragma once

#include "engine/core/Scene.h"

#include <exception>
#include <string>

namespace Velmora {

// Builds a template once in a scratch scene, under an inactive holder so none of its behaviour wakes, and
// hands the root to `inspect`, which returns a problem or an empty string. A template that throws while
// it is built is a problem too. For checks of scene data before the scene runs.
template <class Inspect> std::string ProbeTemplate(const Prefab& prefab, Inspect&& inspect) {
    if (!prefab) return "is empty";
    Scene scratch(nullptr, "TemplateProbe");
    try {
        auto build = scratch.DeferAwake();
        GameObject& holder = scratch.CreateObject("Holder", nullptr, false);
        GameObject& root = scratch.Instantiate(prefab);
        root.transform().SetParent(&holder.transform(), false);
        return inspect(root);
    } catch (const std::exception& e) {
        return std::string("cannot be built: ") + e.what();
    }
}

} // namespace Velmora
