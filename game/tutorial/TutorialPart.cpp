/*
 * Runs one tutorial step from being shown to being cleared. Show activates the object and may
 * start a timed camera cut; Update or OnTriggerEnter then leads to Clear, which advances the
 * manager and deactivates the object. The timer and OnDisable both finish a cut through EndCut,
 * whose flag makes a second call do nothing.
 */
#include "game/tutorial/TutorialPart.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/tweens/Tweens.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/tutorial/TutorialManager.h"

#include <glm/geometric.hpp>

void TutorialPart::Awake() {
    RequestHooks(Velmora::HookUpdate);
    tutorialManager = scene().FindObjectOfType<TutorialManager>(true);
    joystick = scene().FindObjectOfType<FreeJoystick>(true);
    if (Velmora::Transform* panel = tutorialPanel.Get()) {
        // Endless down and back: a panel at height 2.0 sinks to 1.75 in half a second and returns
        // in the next.
        bob_ = Velmora::Tweens::MoveY(*panel, panel->position().y - kBobDepth, kBobSeconds)
                   .SetEase(Velmora::Ease::InOutQuad)
                   .SetLoops(-1, Velmora::LoopType::Yoyo);
    }
}

void TutorialPart::OnEnable() {
    bob_.Play();
}

void TutorialPart::Show(bool moveCamera) {
    gameObject().SetActive(true);
    // A cut already running is left to finish, so two holds never overlap on one part.
    if (!moveCamera || cameraCut_) return;
    const PlayerController* player = scene().FindObjectOfType<PlayerController>();
    if (!player) return;
    const float distance = glm::distance(transform().position(), player->transform().position());
    if (distance > distanceToShowCamera) StartRoutine(CameraRoutine());
}

Velmora::Routine TutorialPart::CameraRoutine() {
    cameraCut_ = true;
    if (joystick) joystick->Hide();
    if (tutorialCamera) tutorialCamera->SetActive(true);
    co_await Velmora::Wait::Seconds{cameraHoldSeconds};
    EndCut();
}

void TutorialPart::EndCut() {
    if (!cameraCut_) return;
    // Cleared before the search below; after a full hold this part is still active and would
    // otherwise count as a cut in progress, leaving the joystick hidden.
    cameraCut_ = false;
    if (tutorialCamera) tutorialCamera->SetActive(false);
    for (const TutorialPart* other : scene().FindObjectsOfType<TutorialPart>())
        if (other->IsCameraCut()) return; // the view is still on another part
    if (joystick) joystick->Show();
}

// Also runs before destruction: a cut never outlives its part.
void TutorialPart::OnDisable() {
    bob_.Pause(); // a cleared part's panel would otherwise bob unseen for the rest of the game
    EndCut();
}

void TutorialPart::Update() {
    if (isDone && isDone()) Clear();
}

void TutorialPart::OnTriggerEnter(Velmora::Collider& other) {
    if (!isDone && other.GetComponent<PlayerController>()) Clear();
}

void TutorialPart::Clear() {
    // The next part is shown first, so if its cut has already begun, the EndCut set off by the
    // line below leaves the joystick hidden.
    if (TutorialManager* manager = scene().FindObjectOfType<TutorialManager>(true)) manager->ShowNextPart();
    gameObject().SetActive(false);
}
