/*
 * Loads the data of the store and the leaderboard, then puts both panels and a button for each on
 * one canvas over the HUD. Loading needs no scene; building does, and looks up the player, the
 * floor and the start banner in it, so these must exist by then to be linked. The two buttons
 * share the panels' state: opening one panel closes the other, and the leaderboard's button also
 * decides whether the player climbs. Scripted opening goes through clicks on the same buttons,
 * found by name.
 */
#include "game/scene/ShopPanels.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Leaderboard/LeaderboardManager.h"
#include "framework/Leaderboard/LeaderboardPanel.h"
#include "framework/Managers/PlayerRecordsManager.h"
#include "framework/Store/StoreData.h"
#include "framework/Store/StorePanel.h"
#include "framework/Store/StoreUI.h"
#include "framework/UI/UiBuild.h"
#include "game/menus/ModalPanel.h"
#include "game/scene/ShopMenus.h"
#include "game/scene/YieldToPanels.h"
#include "game/workers/WorkerPlayer.h"

#include <exception>
#include <vector>

namespace {
// Used both to build the buttons and to find them again in OpenShopPanel, so the two cannot drift
// apart.
constexpr const char* kStoreButton = "StoreButton";
constexpr const char* kLeaderboardButton = "LeaderboardButton";
constexpr const char* kClimbedAtScore =
    "leaderboard_climbed_at_score"; // the player's score at the last climb
} // namespace

ShopPanelsData ShopPanelsData::Load(const std::filesystem::path& assetsDir) {
    ShopPanelsData data;
    data.store = Velmora::Store::StoreData::Load(assetsDir / "store" / "items.json");
    data.leaderboard =
        Velmora::Leaderboard::LeaderboardContent::Load(assetsDir / "leaderboard" / "board.json");
    return data;
}

void BuildShopPanels(Velmora::Scene& scene, const ShopPanelsData& data) {
    namespace UI = Velmora::UI;
    // Over the HUD and the start screen.
    Velmora::GameObject& root = UI::OverlayCanvas(scene, "Panels", 20).gameObject();

    Velmora::Store::StorePanel store =
        Velmora::Store::BuildStorePanel(scene, root.transform(), data.store, "store");
    // The first item of the catalogue counts as bought from the start. The check for an empty
    // catalogue keeps item 0 from being read when there is none.
    store.store->purchasedItems = {data.store->GetAllItems().empty() ? ""
                                                                     : data.store->GetAllItems()[0].name};
    // Body and cap are handed over as renderers, the apron trim as a whole object. A part that is
    // not found is left out without an error.
    if (auto* player = scene.FindObjectOfType<WorkerPlayer>(true)) {
        for (const char* part : {"Body", "Cap"})
            if (Velmora::Transform* t = player->transform().Find(part))
                if (auto* r = t->GetComponent<Velmora::Renderer>()) store.store->wearers.push_back(r);
        if (Velmora::Transform* trim = player->transform().Find("ApronTrim"))
            store.store->trims.emplace_back(&trim->gameObject());
    }
    // Taken once, while building: a floor recoloured later does not change the backdrop.
    if (Velmora::GameObject* floor = scene.Find("Floor"))
        if (auto* r = floor->GetComponentInChildren<Velmora::Renderer>(true))
            store.store->backdropColor = r->color;
    Velmora::Leaderboard::LeaderboardPanel board =
        Velmora::Leaderboard::BuildLeaderboardPanel(scene, root.transform(), data.leaderboard);
    board.manager->secondsToToggleLeaderboard = 0.0f; // the board answers its button at once

    // The HUD buttons sit at the top right, on the panels' canvas so they stay above the start screen.
    Velmora::Button& storeButton =
        UI::LabelButton(scene, kStoreButton, root.transform(), {1.0f, 1.0f}, {1.0f, 1.0f}, {-16.0f, -16.0f},
                        {190.0f, 56.0f}, "Store", {0.55f, 0.35f, 0.2f, 0.95f});
    // Same corner as the store's button: that one starts at -16 and is 56 high, so -80 leaves a
    // gap of 8 below it.
    Velmora::Button& boardButton =
        UI::LabelButton(scene, kLeaderboardButton, root.transform(), {1.0f, 1.0f}, {1.0f, 1.0f},
                        {-16.0f, -80.0f}, {190.0f, 56.0f}, "Leaderboard", {0.2f, 0.3f, 0.55f, 0.95f});
    BuildShopMenus(scene, {store.panel, board.panel});
    for (Velmora::GameObject* panel : {store.panel, board.panel})
        panel->AddComponent<ModalPanel>();
    // The start banner's shade is wider than either panel and would show beside it.
    if (auto* banner = scene.FindObjectOfType<YieldToPanels>(true))
        for (Velmora::GameObject* panel : {store.panel, board.panel})
            banner->panels.emplace_back(panel);
    // The listeners outlive this function, so they hold Refs and test them at each click instead
    // of keeping raw pointers to objects that may be gone.
    const Velmora::Ref<Velmora::GameObject> storePanel(store.panel), boardPanel(board.panel);
    const Velmora::Ref<Velmora::Leaderboard::LeaderboardManager> manager(board.manager);
    // The board is closed first, then the store is toggled, so a second press closes the store.
    storeButton.onClick.AddListener([storePanel, boardPanel] {
        if (auto* b = boardPanel.Get()) b->SetActive(false);
        if (auto* s = storePanel.Get()) s->SetActive(!s->activeSelf());
    });
    boardButton.onClick.AddListener([storePanel, boardPanel, manager] {
        if (auto* s = storePanel.Get()) s->SetActive(false);
        // Pressed again, it closes the board, as the store's button closes the store.
        if (boardPanel && boardPanel->activeSelf()) {
            boardPanel->SetActive(false);
            return;
        }
        auto* m = manager.Get();
        if (!m) return;
        try {
            // Each opening is a new drawing, but the player climbs only for what was earned since the last
            // climb: opening the board again is no play.
            Velmora::Preferences& prefs = m->scene().platform().preferences();
            const int score = m->playerRecordsManager ? m->playerRecordsManager->GetSavedScore() : 0;
            // With 120 stored and a score of 150 the player climbs and 150 is stored; opening
            // again at 150 does not climb. With nothing stored the comparison is against 0.
            const bool climb = score > prefs.GetInt(kClimbedAtScore, 0);
            m->DrawLeaderboard();
            m->ToggleLeaderboard(true, climb);
            // Stored only after drawing and opening have both returned: if either throws, the
            // climb is still due at the next opening.
            if (climb) prefs.SetInt(kClimbedAtScore, score);
        } catch (const std::exception& e) {
            Velmora::Log::Error(std::string("leaderboard: ") + e.what());
        }
    });
}

// These are real clicks with their usual effect, so asking for "store" while it is open closes it
// and still returns true.
bool OpenShopPanel(Velmora::Scene& scene, std::string_view panel) {
    // The buttons a person presses, in order, to reach each panel.
    std::vector<const char*> presses;
    if (panel == "store") presses = {kStoreButton};
    if (panel == "leaderboard") presses = {kLeaderboardButton};
    if (panel == "pause") presses = {"PauseButton"};
    if (panel == "settings") presses = {"PauseButton", "Settings"};
    // An unknown panel name ends here, before anything is pressed.
    if (presses.empty()) return false;
    for (const char* name : presses) {
        bool pressed = false;
        // The search runs anew for each name, so the second step can find a button that the first
        // press has just brought up.
        for (auto* button : scene.FindObjectsOfType<Velmora::Button>())
            if (button->gameObject().name == name) pressed = button->Click();
        // Stops at the first failed press; earlier ones stay in effect, so a failed "settings" may
        // leave the pause panel open.
        if (!pressed) return false;
    }
    return true;
}
