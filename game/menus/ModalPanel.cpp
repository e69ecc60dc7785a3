/*
 * Claims presses across the whole screen, not only over its own box, and on release compares both
 * the press and release points with that box to recognise a tap outside.
 */
#include "game/menus/ModalPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

bool ModalPanel::HitTest(glm::vec2) const {
    return true;
}

void ModalPanel::OnPointerDown(const Velmora::PointerEventData&) {}

void ModalPanel::OnPointerUp(const Velmora::PointerEventData& data) {
    if (!Outside(data.pressPosition) || !Outside(data.position)) return;
    if (Velmora::Button* button = tapOutside.Get())
        button->Click();
    else
        gameObject().SetActive(false);
}

bool ModalPanel::Outside(glm::vec2 screenPosition) const {
    // Without a RectTransform no point counts as outside, so a tap does not close the panel.
    const auto* rt = GetComponent<Velmora::RectTransform>();
    return rt && !rt->screenRect().Contains(screenPosition);
}
