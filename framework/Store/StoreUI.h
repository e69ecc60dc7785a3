#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/platform/Audio.h"
#include "framework/Saving/ISaveable.h"
#include "framework/Store/StoreItem.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velmora {
class AudioSource;
class Renderer;
namespace Currency {
class CurrencyManager;
}
} // namespace Velmora

namespace Velmora::Store {

class StoreData;
class StoreItemUI;

// The cosmetics store panel. Lists the items with a price button for those not owned and a "Use" button for
// owned ones ("Using" for the one in use). The owned names are its saved state, under
// "Velmora.Store.StoreUI"; the item in use is remembered in the preference store under itemInUsePref.
//
// Put it on an object that is active at scene start (it wears the item in use in its start step) and keep
// the visible panel (with storeItemsHolder) below it, shown and hidden by the scene.
class StoreUI : public Component, public Saving::ISaveable {
public:
    std::shared_ptr<const StoreData> storeData;
    Prefab storeItemTemplate;        // its root carries a StoreItemUI
    Ref<Transform> storeItemsHolder; // a layout container; every child is an item view
    Ref<AudioSource> audioSource;
    AudioClip useSFX;
    std::vector<std::string> purchasedItems; // the owned items' names; may be pre-filled in the scene

    // Who pays and who wears: found at creation when not set (the scene's single CurrencyManager).
    Ref<Currency::CurrencyManager> currencyManager;
    std::vector<Ref<Renderer>> wearers; // the barista's renderers that take an item's material
    // A worn colour this close in brightness to the backdrop (the floor the barista stands on) shows the
    // trims, so the barista never blends into the floor.
    glm::vec4 backdropColor{-1.0f}; // none: trims stay off
    std::vector<Ref<GameObject>> trims;
    static constexpr float kTrimBelowContrast = 0.15f; // difference of relative luminance
    std::string itemInUsePref = "store_item_in_use";

    // Destroys the item views (at the end of the frame) and builds one per item, in the data's order.
    void Draw();
    void SetupItem(const StoreItem& storeItem, StoreItemUI& storeItemUI);
    void SetupButton(const StoreItem& storeItem, StoreItemUI& storeItemUI);
    void RemoveAllItems();

    // An item not yet owned whose price the balance covers is paid (AddCurrency with the negative price),
    // added to the owned list, saved and the list redrawn; anything else changes nothing.
    void BuyItem(const StoreItem& storeItem);
    // An owned item: the wearers take its material, it is remembered as the item in use, the game is saved
    // and the list redrawn. An item not owned changes nothing.
    void UseItem(const StoreItem& storeItem);
    void PlaySoundEffect(const AudioClip& clip);

    bool IsPurchased(const std::string& itemName) const;
    std::string GetItemInUse() const; // "" when none is remembered
    // The item shown as "Using": the remembered one, else the first owned (what the barista starts in).
    std::string GetItemShownInUse() const;
    bool CanAfford(const StoreItem& storeItem) const;

    Serialization::StateValue CaptureState() override;
    // A list of strings replaces the owned list (null entries are dropped with a warning), then the list is
    // redrawn; any other kind is rejected before anything changes.
    void RestoreState(const Serialization::StateValue& state) override;
    std::string_view SaveKey() const override { return "Velmora.Store.StoreUI"; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Wear(const StoreItem& storeItem);
    void SaveGame();
    void ShowAffordability();

    std::vector<std::pair<Ref<StoreItemUI>, StoreItem>> priced_; // the drawn views with a price button
};

} // namespace Velmora::Store
