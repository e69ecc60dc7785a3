#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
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
    Button* GetButton() const { return button.Get(); }
};

} // namespace Velmora::Store
