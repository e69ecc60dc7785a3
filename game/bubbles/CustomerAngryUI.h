#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tweens/Tween.h"

#include <string>

namespace Velmora {
class Text;
}

// The angry bubble over a waiting guest (and a drive-thru car): it keeps typing a fresh 4-symbol curse,
// one per second, while shown. Shown by activating its object; Hide() stops it.
class CustomerAngryUI : public Velmora::Component {
public:
    static constexpr const char* chars = "&?#!$%";
    static constexpr int symbolCount = 4;
    static constexpr float typeDuration = 1.0f; // seconds per string

    Velmora::Ref<Velmora::Text> text; // set in the template
    Velmora::Tween tween;             // the running type effect

    // Ends the type effect without completing it and hides the bubble.
    void Hide();

protected:
    void Awake() override;
    // Resumes the type effect where it paused; one ended by Hide starts afresh.
    void OnEnable() override;
    void OnDisable() override;

private:
    void DoTypeEffect();
    std::string GetRandomText();
    char GetRandomCharacter();
};
