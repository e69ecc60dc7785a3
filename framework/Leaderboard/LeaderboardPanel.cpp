/*
 * Builds the board's objects in code and wires their components together. BuildLeaderboardPanel
 * puts the data, the view and the manager on one root object and the visible parts in a panel
 * below it, so hiding the panel leaves the root's components active. The view gets
 * LeaderboardRowTemplate as its prefab, a function that makes one complete row per call with its
 * LeaderboardScore already linked to the texts and images. Sizes shared by the rows and the scroll
 * view come from the constants at the top.
 */
#include "framework/Leaderboard/LeaderboardPanel.h"

#include "engine/ui/Alignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/Leaderboard/LeaderboardManager.h"
#include "framework/Leaderboard/LeaderboardScore.h"
#include "framework/Leaderboard/LeaderboardUI.h"
#include "framework/UI/UiBuild.h"

namespace Velmora::Leaderboard {
namespace {
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kCream{1.0f, 0.92f, 0.75f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.3f, 1.0f};
constexpr glm::vec4 kPanel{0.1f, 0.12f, 0.18f, 1.0f};
constexpr glm::vec4 kRow{0.2f, 0.23f, 0.3f, 1.0f}; // opaque: the climbing row covers those it passes
constexpr glm::vec4 kPlayerRow{0.45f, 0.34f, 0.12f, 1.0f};
constexpr float kRowWidth = 560.0f;
// Together with kSpacing this sets the 64 units from one row to the next, used for the view's
// height and the scroll offset. The panel's own height is a plain number and has to be changed by
// hand along with it.
constexpr float kRowHeight = 56.0f;
constexpr float kSpacing = 8.0f;
} // namespace

Prefab LeaderboardRowTemplate() {
    return [](Scene& scene) -> GameObject& {
        GameObject& row = scene.CreateObject("Row");
        auto& rt = row.AddComponent<RectTransform>();
        rt.sizeDelta = {kRowWidth, kRowHeight};
        rt.pivot = {0.5f, 1.0f};
        Image& back = UI::Fill(row, kRow, "round");
        auto& score = row.AddComponent<LeaderboardScore>();
        score.background = &back;
        score.playerRowColor = kPlayerRow;
        // Columns across the 560 units: rank 14 to 114, flag 120 to 180, name 196 to 372, score
        // 374 to 544. Name and score nearly touch, so widening one means narrowing the other.
        GameObject& rank = UI::Box(scene, "Rank", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f},
                                   {100.0f, 48.0f});
        score.rankText = &UI::Label(rank, "#0", 28.0f, kCream);
        score.rankText->alignment = Alignment::MiddleLeft;
        GameObject& flag = UI::Box(scene, "Flag", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {120.0f, 0.0f},
                                   {60.0f, 38.0f});
        score.flagImage = &UI::Fill(flag, kWhite);
        GameObject& code = UI::Stretch(scene, "Code", flag.transform());
        score.flagLabel = &UI::Label(code, "", 22.0f, {0.05f, 0.05f, 0.08f, 1.0f});
        GameObject& name = UI::Box(scene, "Name", row.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {196.0f, 0.0f},
                                   {176.0f, 48.0f});
        score.nameText = &UI::Label(name, "", 28.0f, kWhite);
        score.nameText->alignment = Alignment::MiddleLeft;
        GameObject& points = UI::Box(scene, "Score", row.transform(), {1.0f, 0.5f}, {1.0f, 0.5f},
                                     {-16.0f, 0.0f}, {170.0f, 48.0f}); // "99,999,999"
        score.scoreText = &UI::Label(points, "", 28.0f, kGold);
        // Right-aligned, so that scores of different lengths line up on their last digit.
        score.scoreText->alignment = Alignment::MiddleRight;
        return row;
    };
}

LeaderboardPanel BuildLeaderboardPanel(Scene& scene, Transform& canvas, const LeaderboardContent& content) {
    LeaderboardPanel out;
    GameObject& root = UI::Stretch(scene, "Leaderboard", canvas);

    // As tall as the title and the seven rows in view, with a margin under them like the one over the title.
    GameObject& panel = UI::Box(scene, "LeaderboardPanel", root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.0f, 0.0f}, {620.0f, 550.0f}, false);
    UI::Fill(panel, kPanel);
    GameObject& title = UI::Box(scene, "Title", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f},
                                {460.0f, 60.0f});
    UI::Label(title, "Leaderboard", 44.0f, kCream);
    Button& close = UI::LabelButton(scene, "Close", panel.transform(), {1.0f, 1.0f}, {1.0f, 1.0f},
                                    {-14.0f, -14.0f}, {56.0f, 56.0f}, "X", {0.6f, 0.25f, 0.2f, 1.0f});

    // Seven rows in view; the content grows with its rows and starts at the view's top.
    const float viewHeight = 7.0f * kRowHeight + 6.0f * kSpacing;
    // Seven rows of 56 and six gaps of 8 make 440. The view starts 90 below the panel's top, clear
    // of the title that ends at 12 + 60 = 72, and ends at 530 of the panel's 550.
    GameObject& view = UI::Box(scene, "ScrollView", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f},
                               {0.0f, -90.0f}, {kRowWidth, viewHeight});
    auto& scroll = view.AddComponent<ScrollRect>();
    GameObject& list = UI::Box(scene, "Content", view.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f},
                               {kRowWidth, viewHeight});
    auto& layout = list.AddComponent<VerticalLayoutGroup>();
    layout.spacing = kSpacing;
    // Takes the height from the layout group's preferred size, so the viewHeight given to the box
    // is only a starting value.
    list.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    scroll.content = list.GetComponent<RectTransform>();

    auto& data = root.AddComponent<LeaderboardData>();
    data.names = content.names;
    data.flags = content.flags;
    // Added before the manager, whose Awake looks for a LeaderboardUI on this same object.
    auto& ui = root.AddComponent<LeaderboardUI>();
    ui.uiHolder = &panel;
    ui.rowTemplate = LeaderboardRowTemplate();
    ui.scrollRect = &scroll;
    ui.playerNameColor = kGold;
    // The jump puts the player's row at the fifth place of the view, where it settles after the climb.
    ui.scrollOffset = -static_cast<float>(ui.playerRowPosition - 1) * (kRowHeight + kSpacing);
    auto& manager = root.AddComponent<LeaderboardManager>();
    // The constraints have to be in place before the manager's Start, which makes the first draw
    // from them.
    manager.initialRankConstraints = content.initialRank;
    manager.rankChangeConstraints = content.rankChange;
    // The listener holds a Ref, not a plain reference to the view, and does nothing once Get()
    // returns null.
    const Ref<LeaderboardUI> uiRef(&ui);
    close.onClick.AddListener([uiRef] {
        if (LeaderboardUI* v = uiRef.Get()) v->ToggleUI(false);
    });

    out.manager = &manager;
    out.view = &ui;
    out.panel = &panel;
    out.closeButton = &close;
    return out;
}

} // namespace Velmora::Leaderboard
