#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tweens/Tween.h"

#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

namespace Velmora {
class Button;
class Image;
class Text;
} // namespace Velmora

namespace Velmora::Store {

// One item's view in the store list, on the root of the item view template.
class StoreItemUI : public Component {
public:
    Ref<Text> nameText;
    Ref<Image> image;
    Ref<Button> button;
    Ref<Text> buttonText;
    Ref<Image> currencyIcon; // beside the price; disabled (not drawn) while the button reads "Use"

    // The price in the money format, with the currency icon beside it.
    void SetupItemUI(const std::string& name, const std::string& sprite, std::int32_t price);
    void SetButtonUse();   // "Use", no currency icon
    void SetButtonUsing(); // "Using", not interactable, no currency icon
    // A price the balance does not cover greys the button; it stays pressable, for ShakePrice.
    void SetAffordable(bool affordable);
    bool IsAffordable() const { return affordable_; }
    // The price shakes side to side for a moment (a tap on an item the balance does not cover).
    void ShakePrice();
    Button* GetButton() const { return button.Get(); }

protected:
    // The price follows the player's number format, also when it changes while the store is open.
    void Awake() override;
    void OnEnable() override;

private:
    void ShowPrice();
    std::int32_t price_ = -1; // shown on the button; -1 while it reads "Use" or "Using"
    bool affordable_ = true;
    glm::vec4 buttonColor_{-1.0f}; // the button's own colour, taken before the first greying
    Tween shake_;
};

} // namespace Velmora::Store
