#include "game/progression/OfficeHR.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"
#include "game/progression/OfficeHRUI.h"

void OfficeHR::Awake() {
    ui = scene().FindObjectOfType<OfficeHRUI>(true);
}

void OfficeHR::Start() {
    if (OfficeHRUI* panel = ui.Get())
        panel->Initialize();
    else
        Velmora::Log::Error("OfficeHR on '" + gameObject().name + "': the scene has no OfficeHRUI");
}

void OfficeHR::OnTriggerEnter(Velmora::Collider& other) {
    if (!other.GetComponent<PlayerController>()) return;
    ++playerColliders_;
    if (OfficeHRUI* panel = ui.Get()) panel->gameObject().SetActive(true);
}

void OfficeHR::OnTriggerExit(Velmora::Collider& other) {
    if (!other.GetComponent<PlayerController>() || playerColliders_ == 0) return;
    if (--playerColliders_ > 0) return;
    if (OfficeHRUI* panel = ui.Get()) panel->gameObject().SetActive(false);
}
