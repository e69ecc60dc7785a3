/*
 * Keeps the pause state and a stack of panels over the pause panel, driven by Escape, the buttons
 * and calls to Push. Top gives the panel that should show: the last one pushed, or the pause panel
 * when the stack is empty. Pause and Resume also set the time scale and refresh the overlay.
 */
#include "game/menus/PauseMenu.h"

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"

void PauseMenu::Awake() {
    Listen(scene().System<Velmora::InputSystem>().onKey, [this](Velmora::Key key, bool down) {
        if (key == Velmora::Key::Escape && down) Back();
    });
    if (auto* b = pauseButton.Get()) Listen(b->onClick, [this] { Pause(); });
    if (auto* b = resumeButton.Get()) Listen(b->onClick, [this] { Resume(); });
    if (auto* b = quitButton.Get()) Listen(b->onClick, [this] { Quit(); });
}

void PauseMenu::Pause() {
    // Back looks at these before it resumes, so one left open would take the next Escape.
    for (const auto& other : closeFirst)
        if (auto* go = other.Get()) go->SetActive(false);
    paused_ = true;
    if (auto* panel = pausePanel.Get()) panel->SetActive(true);
    scene().time.timeScale = 0.0f;
    ShowOverlay();
}

void PauseMenu::Resume() {
    for (const auto& panel : stack_)
        if (auto* go = panel.Get()) go->SetActive(false);
    stack_.clear();
    paused_ = false;
    if (auto* panel = pausePanel.Get()) panel->SetActive(false);
    scene().time.timeScale = 1.0f;
    ShowOverlay();
}

Velmora::GameObject* PauseMenu::Top() const {
    return stack_.empty() ? pausePanel.Get() : stack_.back().Get();
}

void PauseMenu::Push(Velmora::GameObject& panel) {
    if (!paused_) Pause();
    // With nothing stacked this hides the pause panel. It has to run before the new panel is
    // added, or Top would return the new one.
    if (auto* covered = Top()) covered->SetActive(false);
    stack_.emplace_back(&panel);
    panel.SetActive(true);
}

void PauseMenu::Back() {
    // With two panels stacked, two calls pop them one by one; a third resumes, unless a closeFirst
    // panel is open.
    if (!stack_.empty()) {
        if (auto* top = stack_.back().Get()) top->SetActive(false);
        stack_.pop_back();
        if (auto* below = Top()) below->SetActive(true);
        return;
    }
    for (const auto& other : closeFirst)
        if (auto* go = other.Get(); go && go->activeSelf()) {
            go->SetActive(false);
            return;
        }
    if (paused_)
        Resume();
    else
        Pause();
}

void PauseMenu::Quit() {
    scene().platform().application().Quit();
}

void PauseMenu::OnApplicationPause(bool paused) {
    // Kept apart from paused_, so returning to the app hides the overlay only if the player had
    // not paused.
    backgrounded_ = paused;
    ShowOverlay();
}

void PauseMenu::ShowOverlay() {
    if (auto* o = overlay.Get()) o->SetActive(backgrounded_ || IsPaused());
}
