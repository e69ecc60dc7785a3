#pragma once

namespace Velmora {
class Scene;
}

inline constexpr const char* kLoadingSceneName = "Loading";

// The start-up screen: a title and a timed loading bar; when the bar is full the player's next level (the
// coffee shop) loads in the background and replaces this scene.
void BuildLoadingScene(Velmora::Scene& scene);
