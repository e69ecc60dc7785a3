/*
 * Starts the game through the manager found at creation, then hides its own object and the listed
 * ones.
 */
#include "framework/Gameplay/ActionToStart.h"

#include "engine/core/Scene.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/RequiredReference.h"

#include <string>

namespace Velmora::Gameplay {

void ActionToStart::Awake() {
    gameplayManager = scene().FindObjectOfType<Managers::GameplayManager>();
}

void ActionToStart::StartGame() {
    const std::string owner = "ActionToStart on '" + gameObject().name + "'";
    Managers::RequiredReference(gameplayManager, owner, "gameplayManager").StartGame();
    gameObject().SetActive(false);
    for (std::size_t i = 0; i < hideOnStart.size(); ++i) {
        const std::string entry = "hideOnStart[" + std::to_string(i) + "]";
        // An unset entry throws with its index in the message, such as hideOnStart[1]; this object
        // and the entries before it are hidden by then.
        Managers::RequiredReference(hideOnStart[i], owner, entry.c_str()).SetActive(false);
    }
}

} // namespace Velmora::Gameplay
