#include "game/progression/OfficeZone.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"

void OfficeZone::Start() {
    if (Panel())
        InitializePanel();
    else
        Velmora::Log::Error("office on '" + gameObject().name + "': the scene has no panel for it");
}

void OfficeZone::OnTriggerEnter(Velmora::Collider& other) {
    if (!other.GetComponent<PlayerController>()) return;
    ++playerColliders_;
    if (Velmora::Component* panel = Panel()) panel->gameObject().SetActive(true);
}

void OfficeZone::OnTriggerExit(Velmora::Collider& other) {
    if (!other.GetComponent<PlayerController>() || playerColliders_ == 0) return;
    if (--playerColliders_ > 0) return;
    if (Velmora::Component* panel = Panel()) panel->gameObject().SetActive(false);
}
