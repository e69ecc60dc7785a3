/*
 * Runs the store: draws a row per item, sells items against the wallet and puts the chosen one on
 * the wearers. Its state lives in two places, the owned names in purchasedItems, which go into the
 * save, and the name of the item in use, which goes into the preferences. Buying, using and
 * restoring change that state first and then call Draw, which builds the rows anew, so button
 * texts and click handlers follow from it. Between redraws a wallet change only tints the priced
 * rows.
 */
#include "framework/Store/StoreUI.h"

#include "engine/core/Log.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/Currency/CurrencyManager.h"
#include "framework/Saving/SavingWrapper.h"
#include "framework/Saving/StateAccess.h"
#include "framework/Store/StoreData.h"
#include "framework/Store/StoreItemUI.h"

#include <algorithm>
#include <cmath>

namespace Velmora::Store {

void StoreUI::Awake() {
    // The wallet has to be known before Draw below, because SetupButton asks CanAfford for each
    // unowned item and a missing wallet makes every price count as not covered.
    if (!currencyManager) currencyManager = scene().FindObjectOfType<Currency::CurrencyManager>(true);
    // Prices grey and clear as the balance moves, while the list is open.
    if (Currency::CurrencyManager* wallet = currencyManager.Get())
        Listen(wallet->onCurrencyUpdated, [this](std::int32_t, std::int32_t) { ShowAffordability(); });
    Draw();
}

bool StoreUI::CanAfford(const StoreItem& storeItem) const {
    const Currency::CurrencyManager* wallet = currencyManager.Get();
    return wallet && wallet->GetCurrency() >= storeItem.GetPrice();
}

void StoreUI::ShowAffordability() {
    for (auto& [view, item] : priced_)
        if (StoreItemUI* v = view.Get()) v->SetAffordable(CanAfford(item));
}

std::string StoreUI::GetItemShownInUse() const {
    // Only an empty name falls back: with "A" and "B" owned and nothing remembered, the result is
    // "A". A remembered name is returned even if it is not owned, and then no row reads "Using".
    const std::string remembered = GetItemInUse();
    return remembered.empty() && !purchasedItems.empty() ? purchasedItems.front() : remembered;
}

void StoreUI::Start() {
    // The item in use is worn again in every run, once the owned list has been restored.
    const std::string inUse = GetItemInUse();
    // The remembered name comes from the preferences and the owned list from the save, so the two
    // can disagree; an item that is not owned is not worn. The first-owned fallback of
    // GetItemShownInUse is not applied here.
    if (inUse.empty() || !IsPurchased(inUse) || !storeData) return;
    for (const StoreItem& item : storeData->GetAllItems())
        if (item.name == inUse) return Wear(item);
}

void StoreUI::Draw() {
    RemoveAllItems();
    // Cleared before the early return below, so a redraw that cannot build rows leaves no old
    // views to tint.
    priced_.clear();
    Transform* holder = storeItemsHolder.Get();
    if (!storeData || !holder || !storeItemTemplate) return;
    for (const StoreItem& item : storeData->GetAllItems()) {
        GameObject& view = scene().Instantiate(storeItemTemplate, holder);
        StoreItemUI* ui = view.GetComponent<StoreItemUI>();
        if (!ui) {
            // The same template serves every item, so the first failure ends the drawing instead
            // of logging once per item.
            Log::Error("StoreUI on '" + gameObject().name + "': the item view template has no StoreItemUI");
            return;
        }
        SetupItem(item, *ui);
    }
}

void StoreUI::SetupItem(const StoreItem& storeItem, StoreItemUI& storeItemUI) {
    storeItemUI.SetupItemUI(storeItem.name, storeItem.GetImage(), storeItem.GetPrice());
    // There are no picture files: the picture shows the item's colour.
    if (Image* picture = storeItemUI.image.Get()) picture->color = storeItem.GetMaterial().color;
    SetupButton(storeItem, storeItemUI);
}

void StoreUI::SetupButton(const StoreItem& storeItem, StoreItemUI& storeItemUI) {
    Button* button = storeItemUI.GetButton();
    // The click handlers keep this Ref and their own copy of the item, because they stay on the
    // button after this call and storeData may be replaced meanwhile.
    const Ref<StoreUI> self(this);
    if (IsPurchased(storeItem.name)) {
        if (GetItemShownInUse() == storeItem.name) {
            storeItemUI.SetButtonUsing();
            return;
        }
        storeItemUI.SetButtonUse();
        if (button)
            button->onClick.AddListener([self, storeItem] {
                if (StoreUI* store = self.Get()) {
                    // This redraws the list and so destroys the clicked row, but only at the end
                    // of the frame, which lets the handler finish and play the sound.
                    store->UseItem(storeItem);
                    store->PlaySoundEffect(store->useSFX);
                }
            });
    } else if (button) {
        // Only rows with a price are registered, so a wallet change never greys a "Use" button.
        priced_.emplace_back(Ref<StoreItemUI>(&storeItemUI), storeItem);
        storeItemUI.SetAffordable(CanAfford(storeItem));
        const Ref<StoreItemUI> view(&storeItemUI);
        button->onClick.AddListener([self, storeItem, view] {
            StoreUI* store = self.Get();
            if (!store) return;
            // Asked again at the click, since a greyed button stays pressable and the balance may
            // have moved since the row was drawn.
            if (!store->CanAfford(storeItem)) {
                if (StoreItemUI* v = view.Get()) v->ShakePrice();
                return;
            }
            store->BuyItem(storeItem);
        });
    }
}

void StoreUI::RemoveAllItems() {
    Transform* holder = storeItemsHolder.Get();
    if (!holder) return;
    // Walking the children while destroying them works because Destroy waits for the end of the
    // frame. Until then the old rows and the ones Draw adds are both under the holder.
    for (Transform* child : holder->children())
        scene().Destroy(child->gameObject());
}

bool StoreUI::IsPurchased(const std::string& itemName) const {
    return std::find(purchasedItems.begin(), purchasedItems.end(), itemName) != purchasedItems.end();
}

std::string StoreUI::GetItemInUse() const {
    return scene().platform().preferences().GetString(itemInUsePref, "");
}

void StoreUI::BuyItem(const StoreItem& storeItem) {
    // The old row lives on until the end of the frame, so a second click on it can still get here;
    // this check keeps it from paying twice.
    if (IsPurchased(storeItem.name)) return;
    Currency::CurrencyManager* wallet = currencyManager.Get();
    if (!wallet || wallet->GetCurrency() < storeItem.GetPrice()) return;
    // Prices read by StoreData are never negative, so the negation cannot overflow. With a balance
    // of 200 and a price of 120 the wallet goes to 80.
    wallet->AddCurrency(-storeItem.GetPrice());
    // Added before the save and the redraw, since CaptureState and SetupButton both read this
    // list.
    purchasedItems.push_back(storeItem.name);
    SaveGame();
    Draw();
}

void StoreUI::UseItem(const StoreItem& storeItem) {
    if (!IsPurchased(storeItem.name)) return;
    Wear(storeItem);
    // Written before Draw, which reads the name back to decide which row says "Using".
    scene().platform().preferences().SetString(itemInUsePref, storeItem.name);
    SaveGame();
    Draw();
}

void StoreUI::PlaySoundEffect(const AudioClip& clip) {
    if (AudioSource* source = audioSource.Get(); source && clip) source->PlayOneShot(clip);
}

namespace {
// The weights add up to 1, so a grey's luminance is its own component value. The components are
// used as stored, with no gamma conversion.
float Luminance(const glm::vec4& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
} // namespace

// Changes looks only and stores nothing, so Start can call it without touching the preferences or
// asking for a save.
void StoreUI::Wear(const StoreItem& storeItem) {
    for (const Ref<Renderer>& ref : wearers)
        if (Renderer* r = ref.Get()) {
            r->SetSharedMaterial(storeItem.GetMaterial().name);
            r->color = storeItem.GetMaterial().color;
        }
    // A negative red means no backdrop is set and keeps the trims off. On a backdrop of grey 0.4,
    // a worn grey of 0.5 differs by 0.1 and shows them, while 0.6 differs by 0.2 and hides them.
    const bool blends = backdropColor.r >= 0.0f && std::abs(Luminance(storeItem.GetMaterial().color) -
                                                            Luminance(backdropColor)) < kTrimBelowContrast;
    for (const Ref<GameObject>& trim : trims)
        if (GameObject* t = trim.Get()) t->SetActive(blends);
}

void StoreUI::SaveGame() {
    // Merged with other saves of the moment (a purchase and putting it on come together).
    if (!Saving::RequestSave(scene()))
        Log::Error("StoreUI on '" + gameObject().name + "': the scene has no SavingWrapper to save with");
}

Serialization::StateValue StoreUI::CaptureState() {
    Serialization::StringList list;
    for (const std::string& name : purchasedItems)
        list.items.emplace_back(name);
    return list;
}

void StoreUI::RestoreState(const Serialization::StateValue& state) {
    const Serialization::StringList& list = Saving::ReadStringList(state);
    std::vector<std::string> names;
    for (const auto& item : list.items)
        if (item)
            names.push_back(*item);
        else
            Log::Warning("StoreUI on '" + gameObject().name +
                         "': a null name in the saved owned list, dropped");
    // The names are not checked against storeData, so an owned item absent from the current data
    // stays in the list and is saved again.
    purchasedItems = std::move(names);
    Draw();
}

} // namespace Velmora::Store
