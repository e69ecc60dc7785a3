/*
 * Switches a row's button between a price with a currency icon and the words "Use" or "Using".
 * price_ doubles as the state: it is -1 while a word is shown, which lets the settings listener
 * and OnEnable call ShowPrice without overwriting that word. Widgets are looked up through their
 * Refs and skipped when missing.
 */
#include "framework/Store/StoreItemUI.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Currency/MoneyFormat.h"

#include <cmath>

namespace Velmora::Store {
namespace {
constexpr float kIconRoom = 16.0f;
constexpr glm::vec4 kGrey{0.45f, 0.43f, 0.41f, 1.0f};

// With the icon at its left end, the button's text moves right to clear it.
void ShowIcon(const Ref<Image>& icon, const Ref<Text>& text, bool shown) {
    if (Image* i = icon.Get()) i->SetEnabled(shown);
    if (Text* t = text.Get())
        if (auto* rect = t->GetComponent<RectTransform>())
            rect->anchoredPosition.x = shown ? kIconRoom : 0.0f;
}
} // namespace

void StoreItemUI::SetupItemUI(const std::string& name, const std::string& sprite, std::int32_t price) {
    if (Text* t = nameText.Get()) t->SetText(name);
    if (Image* i = image.Get()) i->sprite = sprite;
    price_ = price;
    ShowPrice();
    ShowIcon(currencyIcon, buttonText, true);
}

void StoreItemUI::Awake() {
    // Without a platform there is no settings event to follow, and the price is then written only
    // by SetupItemUI and OnEnable.
    if (scene().hasPlatform()) Listen(scene().platform().onSettingsChanged, [this] { ShowPrice(); });
}

void StoreItemUI::OnEnable() {
    ShowPrice();
}

void StoreItemUI::ShowPrice() {
    if (price_ < 0) return;
    if (Text* t = buttonText.Get())
        t->SetText(Currency::FormatMoney(price_, Currency::NumberFormatOf(scene())));
}

void StoreItemUI::SetButtonUse() {
    price_ = -1;
    if (Text* t = buttonText.Get()) t->SetText("Use");
    ShowIcon(currencyIcon, buttonText, false);
}

void StoreItemUI::SetButtonUsing() {
    price_ = -1;
    if (Text* t = buttonText.Get()) t->SetText("Using");
    // Nothing in this class makes the button interactable again; StoreUI gets a pressable one by
    // building new rows.
    if (Button* b = button.Get()) b->interactable = false;
    ShowIcon(currencyIcon, buttonText, false);
}

void StoreItemUI::SetAffordable(bool affordable) {
    affordable_ = affordable;
    Image* face = button ? button->GetComponent<Image>() : nullptr;
    // The face's own colour is taken once, while buttonColor_ still holds its negative marker.
    // Taken on a later call, it could be the grey, and the button would never clear again.
    if (face && buttonColor_.r < 0.0f) buttonColor_ = face->color;
    if (face) face->color = affordable ? buttonColor_ : kGrey;
    if (Text* t = buttonText.Get()) t->color.a = affordable ? 1.0f : 0.6f;
    if (Image* i = currencyIcon.Get()) i->color.a = affordable ? 1.0f : 0.5f;
}

void StoreItemUI::ShakePrice() {
    Text* t = buttonText.Get();
    RectTransform* rect = t ? t->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // Quick taps would otherwise leave two tweens writing the same x.
    shake_.Kill();
    // The setter keeps a Ref because a redraw of the store can destroy this row while the shake
    // still runs.
    const Ref<RectTransform> target(rect);
    // Three swings that die away, back where it stood.
    shake_ = Tweens::To(
        scene(), [] { return 0.0f; },
        [target](float p) {
            // As p goes from 0 to 1 the sine passes three full periods while (1 - p) shrinks it:
            // at p = 1/12 the offset is 9 * 11/12 = 8.25, and at p = 1 it is 0. That leaves x at
            // kIconRoom, where ShowIcon puts the text beside a price.
            if (RectTransform* r = target.Get())
                r->anchoredPosition.x = kIconRoom + 9.0f * std::sin(p * 6.0f * 3.14159265f) * (1.0f - p);
        },
        1.0f, 0.4f, rect);
}

} // namespace Velmora::Store
