/*
 * Types a random string into the label and, when the tween completes, starts over with a new one,
 * for as long as the bubble is shown. Disabling pauses the tween and enabling resumes it, while
 * Hide ends it.
 */
#include "game/customers/CustomerAngryUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "framework/Managers/RequiredReference.h"

#include <cstring>

void CustomerAngryUI::Awake() {
    Velmora::Managers::RequiredReference(text, "CustomerAngryUI", "text").SetText("");
    DoTypeEffect();
}

void CustomerAngryUI::OnEnable() {
    if (tween.IsActive())
        tween.Play();
    else if (IsAwake() && text)
        DoTypeEffect();
}

void CustomerAngryUI::OnDisable() {
    tween.Pause();
}

void CustomerAngryUI::Hide() {
    // Killed rather than left paused, so the next OnEnable finds no active tween and begins a
    // fresh string.
    tween.Kill();
    gameObject().SetActive(false);
}

void CustomerAngryUI::DoTypeEffect() {
    Velmora::Text& label = Velmora::Managers::RequiredReference(text, "CustomerAngryUI", "text");
    label.SetText("");
    label.richText = true;
    // The callback holds a Ref instead of a bare this, so it can tell when the component is gone.
    const Velmora::Ref<CustomerAngryUI> self(this);
    tween = Velmora::Tweens::TypeText(label, GetRandomText(), typeDuration).OnComplete([self] {
        if (self) self->DoTypeEffect();
    });
}

std::string CustomerAngryUI::GetRandomText() {
    std::string result;
    for (int i = 0; i < symbolCount; ++i)
        result += GetRandomCharacter();
    return result;
}

char CustomerAngryUI::GetRandomCharacter() {
    const int count = static_cast<int>(std::strlen(chars));
    return chars[random().Range(0, count)];
}
