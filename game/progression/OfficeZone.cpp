/*
 * Awake looks up the panel, Start initialises it, and the trigger callbacks show and hide it by
 * counting the player's colliders.
 */
#include "game/progression/OfficeZone.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerController.h"
#include "game/progression/UpgradePanel.h"

void OfficeZone::Awake() {
    panel_ = FindPanel();
}

void OfficeZone::Start() {
    if (UpgradePanel* p = panel_.Get())
        p->Initialize();
    else
        Velmora::Log::Error("office on '" + gameObject().name + "': the scene has no panel for it");
}

void OfficeZone::OnTriggerEnter(Velmora::Collider& other) {
    if (!other.GetComponent<PlayerController>()) return;
    ++playerColliders_;
    if (UpgradePanel* p = panel_.Get()) p->gameObject().SetActive(true);
}

void OfficeZone::OnTriggerExit(Velmora::Collider& other) {
    // With two player colliders the count goes 1, 2, 1, 0, and the panel hides at 0. An exit at 0
    // is ignored, so the count cannot go negative.
    if (!other.GetComponent<PlayerController>() || playerColliders_ == 0) return;
    if (--playerColliders_ > 0) return;
    if (UpgradePanel* p = panel_.Get()) p->gameObject().SetActive(false);
}
