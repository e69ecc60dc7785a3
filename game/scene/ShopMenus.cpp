/*
 * Builds the pause, settings and reset-confirmation menus on one overlay canvas and wires them up.
 * The helpers lay out panels, rows and buttons at fixed canvas offsets; BuildShopMenus creates the
 * objects with them and hands the pointers to SettingsPanel and PauseMenu, which both sit on the
 * canvas root. The shop's other panels must exist before it runs, since it registers them with the
 * pause menu and looks some of them up in the scene.
 */
#include "game/scene/ShopMenus.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/UI/UiBuild.h"
#include "game/menus/ModalPanel.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/SettingsPanel.h"
#include "game/progression/OfficeHRUI.h"
#include "game/progression/OfficeUpgradeUI.h"
#include "game/scene/YieldToPanels.h"

namespace {

namespace UI = Velmora::UI;
using Velmora::GameObject;

constexpr glm::vec4 kPanel{0.16f, 0.11f, 0.08f, 0.97f};
constexpr glm::vec4 kTitle{1.0f, 0.92f, 0.75f, 1.0f};
constexpr glm::vec4 kText{0.95f, 0.9f, 0.85f, 1.0f};
constexpr glm::vec4 kButton{0.55f, 0.35f, 0.2f, 0.98f};
// kGo colours the buttons that carry on or back out (Resume, Back, Cancel), kDanger the two that
// lead to a reset.
constexpr glm::vec4 kGo{0.25f, 0.6f, 0.3f, 0.98f};
constexpr glm::vec4 kDanger{0.7f, 0.22f, 0.18f, 0.98f};

// y moves the panel's middle from the screen's centre. The pause panel, 264 tall at 50, spans -82
// to 182, and the settings panel, 500 tall at -64, reaches up to 186; both stay under the Paused
// title, whose lower edge is at 231 - 42 = 189. Check these sums when changing a height. A null
// title leaves the heading out.
GameObject& Panel(Velmora::Scene& scene, const char* name, Velmora::Transform& parent, glm::vec2 size,
                  const char* title, float y = 0.0f) {
    GameObject& panel = UI::Box(scene, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, size, false);
    UI::Fill(panel, kPanel);
    if (title)
        UI::Label(UI::Box(scene, "Title", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -18.0f},
                          {size.x - 40.0f, 60.0f}),
                  title, 44.0f, kTitle);
    return panel;
}

// A settings row: its name on the left, its control on the right. Returns the row for the controls.
GameObject& Row(Velmora::Scene& scene, GameObject& panel, int index, const char* name) {
    // Rows hang from the panel's top edge, 60 tall with a gap of 12: row 0 starts 100 down, row 3
    // starts 316 down and ends at 376.
    GameObject& row = UI::Box(scene, name, panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f},
                              {0.0f, -100.0f - 72.0f * static_cast<float>(index)}, {560.0f, 60.0f});
    auto& label = UI::Label(
        UI::Box(scene, "Name", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {260.0f, 60.0f}),
        name, 30.0f, kText);
    label.alignment = Velmora::Alignment::MiddleLeft;
    return row;
}

// x runs from the row's right edge to the middle of the value, so it is negative inside the row.
// The text starts empty.
Velmora::Text& Value(Velmora::Scene& scene, GameObject& row, float x) {
    return UI::Label(
        UI::Box(scene, "Value", row.transform(), {1.0f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f}, {110.0f, 60.0f}), "",
        30.0f, kText);
}

// x is measured as in Value, to the button's middle: one ending flush with the row needs minus
// half its width, such as -32 for the default 64.
Velmora::Button& Small(Velmora::Scene& scene, GameObject& row, const char* name, float x, const char* text,
                       float width = 64.0f) {
    return UI::LabelButton(scene, name, row.transform(), {1.0f, 0.5f}, {0.5f, 0.5f}, {x, 0.0f},
                           {width, 56.0f}, text, kButton);
}

} // namespace

void BuildShopMenus(Velmora::Scene& scene, const std::vector<GameObject*>& panels) {
    GameObject& root = UI::OverlayCanvas(scene, "Menus", 40).gameObject(); // over every other panel
    Velmora::Transform& top = root.transform();

    // Hangs from the root and not from the overlay, so hiding the shade does not hide this button.
    Velmora::Button& pause =
        UI::LabelButton(scene, "PauseButton", top, {0.0f, 1.0f}, {0.0f, 1.0f}, {16.0f, -16.0f},
                        {72.0f, 56.0f}, "II", {0.1f, 0.1f, 0.12f, 0.75f});

    GameObject& overlay = UI::Stretch(scene, "Paused", top);
    UI::Fill(overlay, {0.02f, 0.02f, 0.04f, 0.55f});
    overlay.AddComponent<ModalPanel>(); // a touch on the floor under it would start the game
    // The Paused title below is a child of the overlay and comes and goes with it; the panels hang
    // from the root and can be shown separately.
    overlay.SetActive(false);
    // In the gap between the balance at the top and the pause panel, touching neither.
    UI::Label(UI::Box(scene, "Title", overlay.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 231.0f},
                      {800.0f, 84.0f}),
              "Paused", 72.0f, kTitle);

    // Above the start banner, which stays readable under the shade.
    GameObject& pausePanel = Panel(scene, "PausePanel", top, {420.0f, 264.0f}, nullptr, 50.0f);
    // The name doubles as the caption, so renaming the object changes what the player reads.
    // Offsets step by 78, a height of 60 and a gap of 18; the third button ends 240 down, leaving
    // 24 of the panel's 264 below it, as much as above the first.
    const auto menuButton = [&](const char* name, float y, glm::vec4 color) -> Velmora::Button& {
        return UI::LabelButton(scene, name, pausePanel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, y},
                               {320.0f, 60.0f}, name, color);
    };
    Velmora::Button& resume = menuButton("Resume", -24.0f, kGo);
    Velmora::Button& openSettings = menuButton("Settings", -102.0f, kButton);
    Velmora::Button& quit = menuButton("Quit", -180.0f, kButton);

    // Low enough to leave the Paused title above it clear.
    GameObject& settingsPanel = Panel(scene, "SettingsPanel", top, {620.0f, 500.0f}, "Settings", -64.0f);
    auto& settings = root.AddComponent<SettingsPanel>(); // on the root: a hidden panel never wakes
    GameObject& sound = Row(scene, settingsPanel, 0, "Sound");
    settings.soundDown = &Small(scene, sound, "Down", -200.0f, "-");
    settings.soundText = &Value(scene, sound, -115.0f);
    settings.soundUp = &Small(scene, sound, "Up", -32.0f, "+");
    GameObject& music = Row(scene, settingsPanel, 1, "Music");
    settings.musicDown = &Small(scene, music, "Down", -200.0f, "-");
    settings.musicText = &Value(scene, music, -115.0f);
    settings.musicUp = &Small(scene, music, "Up", -32.0f, "+");
    GameObject& shake = Row(scene, settingsPanel, 2, "Screen shake");
    settings.shakeToggle = &Small(scene, shake, "Toggle", -90.0f, "", 180.0f);
    // The toggle's own caption serves as its value. It is taken as the button's first child, so
    // this line depends on how LabelButton orders its children.
    settings.shakeText = settings.shakeToggle->transform().GetChild(0)->GetComponent<Velmora::Text>();
    GameObject& format = Row(scene, settingsPanel, 3, "Numbers");
    settings.formatToggle = &Small(scene, format, "Toggle", -90.0f, "", 180.0f);
    settings.formatText = settings.formatToggle->transform().GetChild(0)->GetComponent<Velmora::Text>();
    // Reset and Back stand in opposite lower corners, their tops 86 above the panel's foot. With
    // the last row ending 376 down in a panel of 500, 38 units stay free; a fifth row of 72 would
    // not fit without a taller panel.
    settings.resetButton =
        &UI::LabelButton(scene, "Reset", settingsPanel.transform(), {0.0f, 0.0f}, {0.0f, 0.0f},
                         {30.0f, 26.0f}, {260.0f, 60.0f}, "Reset progress", kDanger);
    Velmora::Button& back = UI::LabelButton(scene, "Back", settingsPanel.transform(), {1.0f, 0.0f},
                                            {1.0f, 0.0f}, {-30.0f, 26.0f}, {200.0f, 60.0f}, "Back", kGo);

    // A panel of its own under the root, not a child of the settings panel, so either can be shown
    // without the other.
    GameObject& confirm = Panel(scene, "ConfirmReset", top, {600.0f, 280.0f}, "Reset progress?");
    UI::Label(UI::Box(scene, "Text", confirm.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -92.0f},
                      {560.0f, 70.0f}),
              "Your shop starts over. The current save is kept as a backup.", 24.0f, kText)
        .wordWrap = true;
    // Both answers are anchored to the middle of the lower edge, this one by its right corner and
    // the other by its left, which leaves a gap of 30 between them.
    settings.confirmYes = &UI::LabelButton(scene, "Yes", confirm.transform(), {0.5f, 0.0f}, {1.0f, 0.0f},
                                           {-15.0f, 26.0f}, {220.0f, 60.0f}, "Reset", kDanger);
    settings.confirmNo = &UI::LabelButton(scene, "No", confirm.transform(), {0.5f, 0.0f}, {0.0f, 0.0f},
                                          {15.0f, 26.0f}, {220.0f, 60.0f}, "Cancel", kGo);
    settings.panel = &settingsPanel;
    settings.confirmPanel = &confirm;
    // The Settings button stands in the pause panel but is handed to SettingsPanel, while
    // PauseMenu gets only the pause, resume and quit buttons.
    settings.openButton = &openSettings;

    auto& menu = root.AddComponent<PauseMenu>();
    menu.pausePanel = &pausePanel;
    menu.overlay = &overlay;
    menu.pauseButton = &pause;
    menu.resumeButton = &resume;
    menu.quitButton = &quit;
    // The settings need the menu's pointer, so this waits until the PauseMenu has been added.
    settings.menu = &menu;
    settings.backButton = &back;
    // The caller's panels come first in the list, followed by the two office panels if the scene
    // has them.
    for (GameObject* panel : panels)
        menu.closeFirst.emplace_back(panel);
    // Built later, an office panel would not be found here and would be missing from the list; a
    // shop without one simply adds nothing.
    if (auto* hr = scene.FindObjectOfType<OfficeHRUI>(true)) menu.closeFirst.emplace_back(&hr->gameObject());
    if (auto* up = scene.FindObjectOfType<OfficeUpgradeUI>(true))
        menu.closeFirst.emplace_back(&up->gameObject());
    // These cover the start banner's words but not its wide shade.
    if (auto* banner = scene.FindObjectOfType<YieldToPanels>(true)) {
        // The pause panel is not added, because it sits above the banner.
        banner->panels.emplace_back(&settingsPanel);
        banner->panels.emplace_back(&confirm);
    }
}
