/*
 * Builds two things in the scene: a saveable clock object, and an overlay canvas holding a panel
 * with a title, two changing texts and a collect button. The widgets are created first and
 * gathered as references, then handed with the clock and tuning to a WelcomeBack component on the
 * canvas root. That component gets all its links here, so a widget added or replaced in this
 * layout must also be wired in the last block.
 */
#include "game/scene/ShopTimeAway.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Saving/SaveableEntity.h"
#include "framework/UI/UiBuild.h"
#include "game/away/ShopClock.h"
#include "game/away/WelcomeBack.h"
#include "game/menus/ModalPanel.h"
#include "game/scene/ShopLooks.h"

Velmora::GameObject& BuildTimeAway(Velmora::Scene& scene, const OfflineTuning& tuning, int billsPerProduct) {
    namespace UI = Velmora::UI;
    // The identifier is the name this entity is saved under. Changing it would cut existing saves
    // off from their clock.
    Velmora::GameObject& clockObject = scene.CreateObject("ShopClock");
    clockObject.AddComponent<Velmora::Saving::SaveableEntity>().uniqueIdentifier = "ShopClock";
    auto& clock = clockObject.AddComponent<ShopClock>();

    // Over the panels, the HUD and the start screen.
    Velmora::GameObject& root = UI::OverlayCanvas(scene, "WelcomeBack", 30).gameObject();

    Velmora::GameObject& panel = UI::Box(scene, "Panel", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.0f, 95.0f}, {600.0f, 290.0f}, false);
    UI::Fill(panel, {0.16f, 0.11f, 0.08f, 0.96f});
    UI::Label(UI::Box(scene, "Title", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -22.0f},
                      {560.0f, 64.0f}),
              "Welcome back", 48.0f, {1.0f, 0.92f, 0.75f, 1.0f});
    // The line starts blank and the amount below starts at "0". Both labels are kept by reference
    // because WelcomeBack receives them as its text fields.
    auto& away = UI::Label(UI::Box(scene, "Away", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f},
                                   {0.0f, -92.0f}, {560.0f, 40.0f}),
                           "", 24.0f, {0.95f, 0.9f, 0.85f, 1.0f});
    UI::Fill(UI::Box(scene, "Bill", panel.transform(), {0.5f, 0.5f}, {1.0f, 0.5f}, {-70.0f, -12.0f},
                     {64.0f, 36.0f}),
             ShopLooks::kBillGreen);
    auto& amount = UI::Label(UI::Box(scene, "Amount", panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {30.0f, -12.0f}, {300.0f, 70.0f}),
                             "0", 60.0f, {0.55f, 0.9f, 0.45f, 1.0f});
    Velmora::Button& collect =
        UI::LabelButton(scene, "Collect", panel.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 22.0f},
                        {240.0f, 64.0f}, "Collect", {0.25f, 0.6f, 0.3f, 0.98f});

    panel.AddComponent<ModalPanel>().tapOutside = &collect; // a tap beside the offer takes it

    // The component sits on the canvas root, while the panel it refers to is a child, so switching
    // the panel off leaves the component's own object active.
    auto& offer = root.AddComponent<WelcomeBack>();
    offer.clock = &clock;
    offer.panel = &panel;
    offer.amountText = &amount;
    offer.awayText = &away;
    offer.collectButton = &collect;
    offer.tuning = tuning;
    offer.billsPerProduct = billsPerProduct;
    // The panel is returned rather than the root, so a caller can watch whether the offer itself
    // shows. The canvas root would not tell that.
    return panel;
}
