/*
 * Runs one demo chosen by name from start to exit code. The demo registers its scenes with a
 * platform, the first scene is loaded, and control then goes either to a fixed-step loop that
 * prints a summary or to the game window. Headless is tested first, so it wins over a screenshot
 * request.
 */
#include "app/demos/RunDemo.h"

#include "app/WindowGame.h"
#include "app/demos/Demo.h"
#include "app/ui/UiModelView.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"

#include <chrono>
#include <cstdio>

namespace CoffeeShop::Demos {
namespace {

std::unique_ptr<Demo> MakeDemo(const std::string& name) {
    if (name == "dialogues") return MakeDialoguesDemo();
    if (name == "runner") return MakeRunnerDemo();
    if (name == "action") return MakeActionDemo();
    return nullptr;
}

int RunHeadless(Demo& demo, Velmora::Platform& platform) {
    constexpr float dt = 1.0f / 60.0f;
    // The added half rounds to the nearest frame, since the float division can land just under a
    // whole number: 30 seconds give 1800 frames.
    const auto frames = static_cast<long long>(demo.scriptSeconds() / dt + 0.5f);
    const auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < frames; ++i) {
        // The script acts before the frame, so the frame sees its input. The scene is asked for
        // anew each time because a frame may have loaded another.
        if (Velmora::Scene* scene = platform.scenes().activeScene()) demo.Script(*scene);
        platform.scenes().Frame(dt);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nlohmann::ordered_json summary;
    summary["demo"] = demo.name();
    const nlohmann::ordered_json figures = demo.Summary();
    for (const auto& [key, value] : figures.items())
        summary[key] = value;
    summary["frames"] = frames;
    summary["simulatedSeconds"] = static_cast<double>(frames) * dt;
    summary["wallSeconds"] = wall;
    std::printf("%s\n", summary.dump().c_str());
    return 0;
}

} // namespace

int RunDemo(const DemoOptions& options) {
    // Declared before the platform and so destroyed after it: the scene builders held there point
    // back to the demo.
    std::unique_ptr<Demo> demo = MakeDemo(options.name);
    if (!demo) {
        Velmora::Log::Error("unknown demo '" + options.name + "' (dialogues, runner or action)");
        return 2;
    }
    Velmora::PlatformOptions platformOptions;
    platformOptions.persistent = false;
    platformOptions.dataPath = options.dataDir;
    Velmora::Platform platform(std::move(platformOptions));
    platform.scenes().SetSeed(options.seed);
    demo->AddScenes(platform.scenes());
    if (!platform.scenes().LoadScene(0)) return 1;
    if (options.headless) return RunHeadless(*demo, platform);

    WindowGameOptions window;
    // Without a screenshot no script is attached, and the person at the window plays.
    if (options.screenshot) {
        window.screenshot = options.screenshot;
        window.screenshotSeconds = options.screenshotSeconds;
        window.beforeFrame = [&demo](Velmora::Scene& scene) { demo->Script(scene); };
    }
    window.drawUi = [](Velmora::Scene& scene) {
        const auto size = scene.System<Velmora::InputSystem>().screenSize;
        Ui::DrawUiModel(scene, size.x, size.y);
    };
    return RunWindowGame(platform, window);
}

} // namespace CoffeeShop::Demos
