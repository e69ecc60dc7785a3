/*
 * Lists a target with the scene's input system on enable and takes it off on disable.
 */
#include "engine/input/PointerTarget.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"

namespace Velmora {

void PointerTarget::OnEnable() {
    scene().System<InputSystem>().Register(*this);
}

void PointerTarget::OnDisable() {
    if (auto* input = scene().FindSystem<InputSystem>()) input->Unregister(*this);
}

} // namespace Velmora
