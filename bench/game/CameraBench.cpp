#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "game/camera/FollowCamera.h"
#include "game/player/PlayerController.h"
#include "game/scene/CoffeeShopScenes.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// The follow camera's resting place, worked out once a frame while the player walks: near the start (the
// machines already in view), at a table (a small slide) and by the drive-thru window (too far: the view
// leans as far as it can).
void BM_FollowCameraGoal(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("coffee-camera-bench-" + std::to_string(::getpid()));
    Velmora::PlatformOptions options;
    options.dataPath = dir;
    options.persistent = false;
    auto platform = std::make_unique<Velmora::Platform>(std::move(options));
    RegisterCoffeeShopScenes(*platform, COFFEE_ASSETS_DIR);
    platform->scenes().LoadScene(0);
    Velmora::Scene& scene = *platform->scenes().activeScene();
    const FollowCamera* follow = scene.FindObjectOfType<FollowCamera>();
    Velmora::Transform& player = scene.FindObjectOfType<PlayerController>()->transform();
    const glm::vec3 spots[] = {{-3.0f, 0.0f, 5.0f}, {9.8f, 0.0f, 3.1f}, {11.1f, 0.0f, 9.3f}};
    const glm::vec3 spot = spots[state.range(0)];
    float step = 0.0f;
    for (auto _ : state) {
        step = step > 0.5f ? 0.0f : step + 0.01f; // walking, so nothing is the same twice
        player.SetPosition(spot + glm::vec3(step, 0.0f, 0.0f));
        benchmark::DoNotOptimize(follow->Goal());
    }
    platform.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FollowCameraGoal)->Arg(0)->Arg(1)->Arg(2);

} // namespace
