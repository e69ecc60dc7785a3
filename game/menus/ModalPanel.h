#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerTarget.h"

namespace Velmora {
class Button;
}

// Put on a screen panel: while it shows, every press that no button takes is the panel's, so the barista
// does not walk (or the game start) under it. A tap that goes down and comes up outside the panel's box
// presses tapOutside, or with none closes the panel, as the back key does; a panel as big as the screen is
// never tapped outside.
class ModalPanel : public Velmora::PointerTarget {
public:
    static constexpr int kSortOrder = 100; // over the joystick

    Velmora::Ref<Velmora::Button> tapOutside; // set in the scene, or none

    ModalPanel() { sortOrder = kSortOrder; }

    bool HitTest(glm::vec2 screenPosition) const override;
    void OnPointerDown(const Velmora::PointerEventData& data) override;
    void OnPointerUp(const Velmora::PointerEventData& data) override;

private:
    bool Outside(glm::vec2 screenPosition) const;
};
