#include "app/ui/JoystickView.h"
#include "app/ui/UiModelView.h"
#include "app/window/GlRenderer.h"
#include "app/window/SceneView.h"
#include "app/window/Window.h"
#include "bench/app/ShopBenchKit.h"
#include "framework/Currency/CurrencyManager.h"
#include "game/progression/EntityUnlocker.h"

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

// One simulated step plus one drawn frame at 1280x720, 30 s into play; with arg 300, 300 s into play with
// money enough for the autopilot to buy every unlock on its way.
void BM_WindowFrame(benchmark::State& state) {
    BenchShop shop;
    // As a player's window: MSAA unless the renderer is a software one.
    Window window({"Coffee Shop bench", 1280, 720, true});
    CoffeeShop::Window::GlRenderer renderer(window.gles());
    std::vector<CoffeeShop::Window::DrawItem> items;
    const bool rich = state.range(0) >= 300;
    if (rich) {
        shop.Frame();
        if (auto* currency = shop.scene().FindObjectOfType<Velmora::Currency::CurrencyManager>())
            currency->AddCurrency(std::int32_t{1'000'000});
    }
    shop.Play(static_cast<double>(state.range(0)));
    for (auto _ : state) {
        shop.Frame();
        Render(window, renderer, shop.scene(), items);
    }
    state.counters["drawItems"] = static_cast<double>(items.size());
    state.counters["drawCalls"] = renderer.drawCalls();
    state.counters["msaa"] = window.samples();
    if (rich) {
        int locked = 0;
        for (const EntityUnlocker* spot : shop.scene().FindObjectsOfType<EntityUnlocker>(true))
            locked += spot->IsPaid() ? 0 : 1;
        state.counters["spotsLocked"] = locked;
    }
}
BENCHMARK(BM_WindowFrame)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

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
