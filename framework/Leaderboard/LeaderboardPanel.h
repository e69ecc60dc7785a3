#pragma once

#include "engine/core/Scene.h"
#include "framework/Leaderboard/LeaderboardData.h"

namespace Velmora {
class Button;
class Transform;
} // namespace Velmora

namespace Velmora::Leaderboard {

class LeaderboardManager;
class LeaderboardUI;

// The board's look, made in code: a row template and the panel with its scroll view.
Prefab LeaderboardRowTemplate();

struct LeaderboardPanel {
    LeaderboardManager* manager = nullptr; // with the view and the data, on an always-active object
    LeaderboardUI* view = nullptr;
    GameObject* panel = nullptr;   // the view's uiHolder, built hidden
    Button* closeButton = nullptr; // hides the board at once
};

// Builds the board under `canvas` (a screen canvas's transform) from checked content; the manager draws
// once before the first frame.
LeaderboardPanel BuildLeaderboardPanel(Scene& scene, Transform& canvas, const LeaderboardContent& content);

} // namespace Velmora::Leaderboard
