#include "game/progression/OfficeUpgrade.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"
#include "game/progression/OfficeUpgradeUI.h"

void OfficeUpgrade::Awake() {
    ui = scene().FindObjectOfType<OfficeUpgradeUI>(true);
}

void OfficeUpgrade::Start() {
    if (OfficeUpgradeUI* panel = ui.Get())
        panel->Initialize();
    else
        Velmora::Log::Error("OfficeUpgrade on '" + gameObject().name + "': the scene has no OfficeUpgradeUI");
}

void OfficeUpgrade::OnTriggerEnter(Velmora::Collider& other) {
    if (!other.GetComponent<PlayerController>()) return;
    ++playerColliders_;
    if (OfficeUpgradeUI* panel = ui.Get()) panel->gameObject().SetActive(true);
}

void OfficeUpgrade::OnTriggerExit(Velmora::Collider& other) {
    if (!other.GetComponent<PlayerController>() || playerColliders_ == 0) return;
    if (--playerColliders_ > 0) return;
    if (OfficeUpgradeUI* panel = ui.Get()) panel->gameObject().SetActive(false);
}
