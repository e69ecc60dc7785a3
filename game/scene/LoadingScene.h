#pragma once

namespace Velmora {
class Scene;
}

inline constexpr const char* kLoadingSceneName = "Loading";
inline constexpr float kLoadingScreenMinimumSeconds = 0.5f;

// The start-up screen: a title and a loading bar; after kLoadingScreenMinimumSeconds the player's next level
// (the coffee shop) loads in the background and replaces this scene as soon as it is built.
void BuildLoadingScene(Velmora::Scene& scene);
