/*
 * Switches the scene's objects over to an end-of-game panel; both public methods go through
 * ShowPanel.
 */
#include "framework/Managers/UIManager.h"

#include "framework/Managers/RequiredReference.h"

#include <string>

namespace Velmora::Managers {

void UIManager::ShowCompleteUI() {
    ShowPanel(completeUI, "completeUI");
}

void UIManager::ShowFailUI() {
    ShowPanel(failUI, "failUI");
}

void UIManager::ShowPanel(const Ref<GameObject>& panel, const char* field) {
    const std::string owner = "UIManager on '" + gameObject().name + "'";
    // The panel comes first: if it is missing nothing gets hidden, and if a later entry is missing
    // the panel is already up.
    RequiredReference(panel, owner, field).SetActive(true);
    for (std::size_t i = 0; i < objectsToHideOnEnd.size(); ++i) {
        const std::string entry = "objectsToHideOnEnd[" + std::to_string(i) + "]";
        RequiredReference(objectsToHideOnEnd[i], owner, entry.c_str()).SetActive(false);
    }
}

} // namespace Velmora::Managers
