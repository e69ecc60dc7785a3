/*
 * Gates a press: a refused click returns before any listener runs.
 */
#include "engine/ui/Button.h"

namespace Velmora {

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Raise();
    return true;
}

} // namespace Velmora
