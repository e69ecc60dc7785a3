#include "app/ui/JoystickView.h"
#include "app/ui/UiModelView.h"
#include "app/window/GlRenderer.h"
#include "app/window/SceneView.h"
#include "app/window/Window.h"
#include "bench/app/ShopBenchKit.h"

#include <benchmark/benchmark.h>
#include <chrono>

// Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24" or with SDL_VIDEODRIVER=offscreen.
namespace {

using CoffeeShop::Window::Window;

void Render(Window& window, CoffeeShop::Window::GlRenderer& renderer, Velmora::Scene& scene,
            std::vector<CoffeeShop::Window::DrawItem>& items) {
    CoffeeShop::Window::SceneView view;
    CoffeeShop::Window::ViewSetup setup;
    view.Build(scene, window.width(), window.height(), 0.0f, setup, items);
    renderer.Draw(setup, items, window.width(), window.height());
    window.BeginUi();
    CoffeeShop::Ui::DrawUiModel(scene, float(window.width()), float(window.height()));
    CoffeeShop::Ui::DrawJoystick(scene, float(window.height()));
    window.EndUi();
    (void)window.ReadPixels().size(); // waits for the frame, as presenting would
}

// One simulated step plus one drawn frame at 1280x720, 30 s into play.
void BM_WindowFrame(benchmark::State& state) {
    BenchShop shop;
    Window window({"Coffee Shop bench", 1280, 720, true});
    CoffeeShop::Window::GlRenderer renderer(window.gles());
    std::vector<CoffeeShop::Window::DrawItem> items;
    shop.Play(30.0);
    for (auto _ : state) {
        shop.Frame();
        Render(window, renderer, shop.scene(), items);
    }
    state.counters["drawItems"] = static_cast<double>(items.size());
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame: data, scene, window, GL and ImGui.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BenchShop shop;
        Window window({"Coffee Shop bench", 1280, 720, true});
        CoffeeShop::Window::GlRenderer renderer(window.gles());
        std::vector<CoffeeShop::Window::DrawItem> items;
        shop.Frame();
        Render(window, renderer, shop.scene(), items);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
