#include "framework/Store/StoreItemUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Currency/MoneyFormat.h"

namespace Velmora::Store {
namespace {
// With the icon at its left end, the button's text moves right to clear it.
void ShowIcon(const Ref<Image>& icon, const Ref<Text>& text, bool shown) {
    if (Image* i = icon.Get()) i->SetEnabled(shown);
    if (Text* t = text.Get())
        if (auto* rect = t->GetComponent<RectTransform>()) rect->anchoredPosition.x = shown ? 16.0f : 0.0f;
}
} // namespace

void StoreItemUI::SetupItemUI(const std::string& name, const std::string& sprite, std::int32_t price) {
    if (Text* t = nameText.Get()) t->SetText(name);
    if (Image* i = image.Get()) i->sprite = sprite;
    if (Text* t = buttonText.Get())
        t->SetText(Currency::FormatMoney(price, Currency::NumberFormatOf(scene())));
    ShowIcon(currencyIcon, buttonText, true);
}

void StoreItemUI::SetButtonUse() {
    if (Text* t = buttonText.Get()) t->SetText("Use");
    ShowIcon(currencyIcon, buttonText, false);
}

void StoreItemUI::SetButtonUsing() {
    if (Text* t = buttonText.Get()) t->SetText("Using");
    if (Button* b = button.Get()) b->interactable = false;
    ShowIcon(currencyIcon, buttonText, false);
}

} // namespace Velmora::Store
