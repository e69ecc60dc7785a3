/*
 * Types random curses into a label with a tween that restarts itself. DoTypeEffect picks a string,
 * progress from 0 to 1 decides how many of its letters show, and completion calls DoTypeEffect
 * again. Disabling pauses the tween and enabling resumes it, while Hide kills it, so the next
 * enabling begins a new curse.
 */
#include "game/bubbles/CustomerAngryUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/Managers/RequiredReference.h"

#include <algorithm>
#include <cstring>
#include <memory>

void CustomerAngryUI::Awake() {
    Velmora::Managers::RequiredReference(text, "CustomerAngryUI", "text").SetText("");
    DoTypeEffect();
}

void CustomerAngryUI::OnEnable() {
    // Without an active tween, a curse starts here only once the component is awake, since Awake
    // starts the first one itself.
    if (tween.isActive())
        tween.Play();
    else if (isAwake() && text)
        DoTypeEffect();
}

void CustomerAngryUI::OnDisable() {
    tween.Pause();
}

void CustomerAngryUI::Hide() {
    tween.Kill();
    gameObject().SetActive(false);
}

// Each curse starts with its first letter and holds whole for the last letter's share of the time: the
// bubble never shows empty between two curses.
void CustomerAngryUI::DoTypeEffect() {
    Velmora::Text& label = Velmora::Managers::RequiredReference(text, "CustomerAngryUI", "text");
    auto curse = std::make_shared<const std::string>(GetRandomText());
    label.SetText(curse->substr(0, 1));
    // The tween's callbacks run after this call returns, so they hold Refs and test them before
    // use.
    const Velmora::Ref<Velmora::Text> labelRef(label);
    const Velmora::Ref<CustomerAngryUI> self(this);
    tween = Velmora::Tweens::To(
                scene(), [] { return 0.0f; },
                [labelRef, curse, shown = std::size_t{0}](float progress) mutable {
                    const auto letters =
                        static_cast<std::size_t>(progress * static_cast<float>(curse->size()));
                    // At progress 0.5, 4 letters give 2 + 1 = 3 shown; from 0.75 on all 4 show,
                    // and at 1 the clamp brings 5 back to 4.
                    const std::size_t count = std::clamp<std::size_t>(letters + 1, 1, curse->size());
                    if (count == shown)
                        return; // a letter lasts many frames; only this tween writes the label
                    if (Velmora::Text* t = labelRef.Get()) {
                        t->SetText(curse->substr(0, count));
                        shown = count;
                    }
                },
                1.0f, typeDuration, &label)
                .OnComplete([self] {
                    if (self) self->DoTypeEffect();
                });
}

std::string CustomerAngryUI::GetRandomText() {
    std::string result;
    // symbolCount must stay at least 1: an empty curse would give the clamp in DoTypeEffect a
    // lower bound above its upper one.
    for (int i = 0; i < symbolCount; ++i)
        result += GetRandomCharacter();
    return result;
}

char CustomerAngryUI::GetRandomCharacter() {
    const int count = static_cast<int>(std::strlen(chars));
    return chars[random().Range(0, count)];
}
