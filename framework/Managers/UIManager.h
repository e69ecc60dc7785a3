#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Velmora::Managers {

// Shows the end-of-game panel and takes the play-time objects away.
class UIManager : public Component {
public:
    Ref<GameObject> completeUI;                      // set in the scene; activated at completion
    Ref<GameObject> failUI;                          // set in the scene; activated at failure
    std::vector<Ref<GameObject>> objectsToHideOnEnd; // deactivated at either end, in order

    // Each throws when its panel, or an entry of objectsToHideOnEnd, is none; entries before it are hidden.
    void ShowCompleteUI();
    void ShowFailUI();

private:
    void ShowPanel(const Ref<GameObject>& panel, const char* field);
};

} // namespace Velmora::Managers
