#include "framework/Store/StoreItemUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Velmora::Store {
namespace {
void ShowIcon(const Ref<Image>& icon, bool shown) {
    if (Image* i = icon.Get()) i->SetEnabled(shown);
}
} // namespace

void StoreItemUI::SetupItemUI(const std::string& name, const std::string& sprite, std::int32_t price) {
    if (Text* t = nameText.Get()) t->SetText(name);
    if (Image* i = image.Get()) i->sprite = sprite;
    if (Text* t = buttonText.Get()) t->SetText(std::to_string(price));
    ShowIcon(currencyIcon, true);
}

void StoreItemUI::SetButtonUse() {
    if (Text* t = buttonText.Get()) t->SetText("Use");
    ShowIcon(currencyIcon, false);
}

void StoreItemUI::SetButtonUsing() {
    if (Text* t = buttonText.Get()) t->SetText("Using");
    if (Button* b = button.Get()) b->interactable = false;
    ShowIcon(currencyIcon, false);
}

} // namespace Velmora::Store
