/*
 * Builds the store's object tree in code: an active root with the saving, sound and StoreUI
 * components, and below it a hidden panel with a title, a close button and the item list.
 * StoreItemTemplate returns a callable that StoreUI runs once per item to make a row.
 * BuildStorePanel wires StoreUI's public fields and hands back plain pointers to the parts the
 * scene needs to show and hide the panel.
 */
#include "framework/Store/StorePanel.h"

#include "engine/platform/AudioSource.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Currency/MoneyFormat.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/Store/StoreItemUI.h"
#include "framework/Store/StoreUI.h"
#include "framework/UI/UiBuild.h"

namespace Velmora::Store {
namespace {
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCream{1.0f, 0.92f, 0.75f, 1.0f};
constexpr glm::vec4 kBuy{0.78f, 0.5f, 0.2f, 1.0f}; // warm, so the green bill icon stands out
constexpr glm::vec4 kPanel{0.16f, 0.12f, 0.1f, 1.0f};
constexpr glm::vec4 kRow{1.0f, 1.0f, 1.0f, 0.08f};
} // namespace

Prefab StoreItemTemplate() {
    // The lambda captures nothing, so it can be kept after this call, and it builds a fresh row
    // each time it runs.
    return [](Scene& scene) -> GameObject& {
        GameObject& row = scene.CreateObject("StoreItem");
        row.AddComponent<RectTransform>().sizeDelta = {620.0f, 76.0f};
        UI::Fill(row, kRow, "round");
        auto& ui = row.AddComponent<StoreItemUI>();
        // At the row's width of 620 the picture spans 12 to 72, the name 90 to 390 and the button,
        // placed from the right edge, 438 to 608. Widening one of them means moving its neighbour.
        GameObject& picture = UI::Box(scene, "Picture", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                      {12.0f, 0.0f}, {60.0f, 60.0f});
        ui.image = &UI::Fill(picture, kWhite, "round");
        GameObject& name = UI::Box(scene, "Name", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {90.0f, 0.0f},
                                   {300.0f, 60.0f});
        ui.nameText = &UI::Label(name, "", 30.0f, kWhite);
        ui.nameText->alignment = Alignment::MiddleLeft;
        Button& button = UI::LabelButton(scene, "Button", row.transform(), {1.0f, 0.5f}, {1.0f, 0.5f},
                                         {-12.0f, 0.0f}, {170.0f, 56.0f}, "", kBuy);
        ui.button = &button;
        // LabelButton makes the label the first child; the currency icon is added after it, so
        // front() is still the text.
        ui.buttonText = button.gameObject().transform().children().front()->GetComponent<Text>();
        ui.currencyIcon =
            &Currency::AddCurrencyIcon(scene, button.transform(), {0.0f, 0.5f}, {30.0f, 0.0f}, 22.0f);
        return row;
    };
}

StorePanel BuildStorePanel(Scene& scene, Transform& canvas, std::shared_ptr<const StoreData> data,
                           const std::string& saveId) {
    StorePanel out;
    GameObject& root = UI::Stretch(scene, "Store", canvas);
    // The id has to stay the same from run to run, since the saved owned list is found by it.
    root.AddComponent<Saving::SaveableEntity>().uniqueIdentifier = saveId;
    auto& speaker = root.AddComponent<AudioSource>();

    // The last argument creates the panel inactive. Only the panel is hidden: the root stays
    // active, so StoreUI can start and put on the item in use before the store is first opened.
    GameObject& panel = UI::Box(scene, "StorePanel", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.0f, 0.0f}, {680.0f, 560.0f}, false);
    UI::Fill(panel, kPanel);
    GameObject& title = UI::Box(scene, "Title", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f},
                                {500.0f, 60.0f});
    UI::Label(title, "Cosmetics", 44.0f, kCream);
    Button& close = UI::LabelButton(scene, "Close", panel.transform(), {1.0f, 1.0f}, {1.0f, 1.0f},
                                    {-14.0f, -14.0f}, {56.0f, 56.0f}, "X", {0.6f, 0.25f, 0.2f, 1.0f});
    // The listener keeps a Ref, so a click after the panel is gone does nothing.
    const Ref<GameObject> panelRef(&panel);
    close.onClick.AddListener([panelRef] {
        if (GameObject* p = panelRef.Get()) p->SetActive(false);
    });

    // The list is 450 high. Rows of 76 with gaps of 10 fit five times, 5 * 76 + 4 * 10 = 420; six
    // would take 506.
    GameObject& list = UI::Box(scene, "Items", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -90.0f},
                               {620.0f, 450.0f});
    auto& layout = list.AddComponent<VerticalLayoutGroup>();
    layout.spacing = 10.0f;

    // The wearers, trims and backdrop colour keep their defaults here and can be set through
    // out.store. The wallet is also left unset, and StoreUI looks it up when it wakes.
    auto& store = root.AddComponent<StoreUI>();
    store.storeData = std::move(data);
    store.storeItemTemplate = StoreItemTemplate();
    store.storeItemsHolder = &list.transform();
    store.audioSource = &speaker;
    store.useSFX = AudioClip{"use"};
    out.store = &store;
    out.panel = &panel;
    out.closeButton = &close;
    return out;
}

} // namespace Velmora::Store
