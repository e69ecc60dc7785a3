#include "app/ui/JoystickView.h"
#include "app/ui/UiModelView.h"
#include "app/window/GlRenderer.h"
#include "app/window/SceneView.h"
#include "app/window/Window.h"
#include "bench/app/ShopBenchKit.h"
#include "framework/Currency/CurrencyManager.h"
#include "game/progression/EntityUnlocker.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

// Needs a display: run under xvfb-run -a -s "-screen 0 1280x720x24" or with SDL_VIDEODRIVER=offscreen.
namespace {

using CoffeeShop::Window::Window;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One frame as the game draws it, in its two halves: laid out (no GL call), then drawn.
struct Frame {
    CoffeeShop::Window::SceneView view;
    CoffeeShop::Window::ViewSetup setup;
    std::vector<CoffeeShop::Window::DrawItem> items;

    void LayOut(Window& window, Velmora::Scene& scene) {
        view.Build(scene, window.width(), window.height(), 0.0f, setup, items);
        window.BeginUi();
        CoffeeShop::Ui::DrawUiModel(scene, float(window.width()), float(window.height()),
                                    [&] { CoffeeShop::Ui::DrawJoystick(scene, float(window.height())); });
        window.FinishUi();
    }
    void Draw(Window& window, CoffeeShop::Window::GlRenderer& renderer) {
        renderer.DrawScene();
        window.DrawUi();
    }
};

void Render(Window& window, CoffeeShop::Window::GlRenderer& renderer, Velmora::Scene& scene, Frame& frame) {
    frame.LayOut(window, scene);
    renderer.DrawShadows(frame.setup, frame.items, window.width(), window.height());
    frame.Draw(window, renderer);
}

// One simulated step plus one drawn and presented frame at 1280x720, 30 s into play; with arg 300, 300 s
// into play with money enough for the autopilot to buy every unlock on its way.
void BM_WindowFrame(benchmark::State& state) {
    BenchShop shop;
    // As a player's window: shown, so presenting copies to the screen, and MSAA unless the renderer is a
    // software one. (A hidden window read back instead cost 1 to 4 ms more a frame on 2 cores.)
    Window window({"Coffee Shop bench", 1280, 720, false});
    CoffeeShop::Window::GlRenderer renderer(window.gles());
    Frame frame;
    const bool rich = state.range(0) >= 300;
    if (rich) {
        shop.Frame();
        if (auto* currency = shop.scene().FindObjectOfType<Velmora::Currency::CurrencyManager>())
            currency->AddCurrency(std::int32_t{1'000'000});
    }
    shop.Play(static_cast<double>(state.range(0)));
    // Two frames first: the shaders' compiling (half a second) stays out of a figure whose first timed
    // round may be its only one.
    for (int i = 0; i < 2; ++i) {
        Render(window, renderer, shop.scene(), frame);
        window.Flush();
        window.Present();
    }
    // The game's order: the next frame steps, is laid out and draws its shadow map while the last one
    // rasterises.
    auto play = [&] {
        shop.Frame();
        frame.LayOut(window, shop.scene());
        renderer.DrawShadows(frame.setup, frame.items, window.width(), window.height());
        window.Present();
        frame.Draw(window, renderer);
        window.Flush();
    };
    // Then as long as a new renderer takes to find the casters that hold still, which a player's has long
    // since found: a round of 100 frames would otherwise spend a third of them settling in.
    for (int i = 0; i < CoffeeShop::Window::StillCasters::kSettleFrames + 10; ++i)
        play();
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state)
        play();
    window.Present();
    // All threads' CPU (the software renderer's included): steadier than wall time on a busy machine.
    state.counters["cpuMsPerFrame"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["drawItems"] = static_cast<double>(frame.items.size());
    state.counters["drawCalls"] = renderer.drawCalls();
    state.counters["stillShadowRedraws"] = renderer.stillShadowRedraws();
    state.counters["msaa"] = window.samples();
    if (rich) {
        int locked = 0;
        for (const EntityUnlocker* spot : shop.scene().FindObjectsOfType<EntityUnlocker>(true))
            locked += spot->IsPaid() ? 0 : 1;
        state.counters["spotsLocked"] = locked;
    }
}
BENCHMARK(BM_WindowFrame)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);

// The 3D picture alone, without the UI, of one still moment 300 s into play with every unlock bought, drawn
// again and again: the renderer's cost with nothing else changing (the simulation does not step).
void BM_SceneDraw(benchmark::State& state) {
    BenchShop shop;
    Window window({"Coffee Shop bench", 1280, 720, true});
    CoffeeShop::Window::GlRenderer renderer(window.gles());
    std::vector<CoffeeShop::Window::DrawItem> items;
    shop.Frame();
    if (auto* currency = shop.scene().FindObjectOfType<Velmora::Currency::CurrencyManager>())
        currency->AddCurrency(std::int32_t{1'000'000});
    shop.Play(300.0);
    CoffeeShop::Window::SceneView view;
    CoffeeShop::Window::ViewSetup setup;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        view.Build(shop.scene(), window.width(), window.height(), 0.0f, setup, items);
        renderer.Draw(setup, items, window.width(), window.height());
        (void)window.ReadPixels().size();
    }
    state.counters["cpuMsPerFrame"] =
        (ProcessCpuSeconds() - cpuStart) * 1000.0 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["drawCalls"] = renderer.drawCalls();
}
BENCHMARK(BM_SceneDraw)->Unit(benchmark::kMillisecond);

// From nothing to the first drawn frame: data, scene, window, GL and ImGui.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        BenchShop shop;
        Window window({"Coffee Shop bench", 1280, 720, true});
        CoffeeShop::Window::GlRenderer renderer(window.gles());
        Frame frame;
        shop.Frame();
        Render(window, renderer, shop.scene(), frame);
        (void)window.ReadPixels().size(); // waits for the frame, as presenting would
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

// Mesa keeps the shaders it compiled in a cache of the user's (~/.cache): the bench and the games it starts
// keep to one of their own, made before any GL loads and removed at exit.
std::filesystem::path BenchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("coffee-window-bench-" + std::to_string(::getpid()) + "-" + name);
}
const std::filesystem::path kShaderCache = [] {
    const std::filesystem::path folder = BenchFolder("mesa-cache");
    setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
    std::atexit([] {
        for (const char* name : {"mesa-cache", "data-1"}) // a later start's folder stays between repetitions
            std::filesystem::remove_all(BenchFolder(name));
    });
    return folder;
}();

struct Start {
    double shownAt = 0.0; // seconds from the spawn to the first frame on screen
    double inGame = 0.0;  // milliseconds, as the game reports them
    std::string report;
};

// One start of the game on `data`, with Mesa's shader cache in `shaderCache`; quits once its first frame
// shows.
Start StartOnce(const char* exe, const std::filesystem::path& data,
                const std::filesystem::path& shaderCache) {
    Start result;
    int out[2];
    if (pipe(out) != 0) return result;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with("MESA_SHADER_CACHE_DIR=")) env.emplace_back(*e);
    env.push_back("MESA_SHADER_CACHE_DIR=" + shaderCache.string());
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string dataArg = data.string();
    const char* argv[] = {exe, "--data-dir", dataArg.c_str(), "--startup-report", nullptr};
    pid_t child = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&child, exe, &actions, nullptr, const_cast<char**>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The report's last line comes the moment the first frame is presented.
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        result.report.append(buffer, static_cast<std::size_t>(n));
        if (const auto at = result.report.find("first frame shown");
            result.shownAt == 0.0 && at != std::string::npos &&
            result.report.find('\n', at) != std::string::npos) {
            result.shownAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            result.inGame =
                std::strtod(result.report.c_str() + result.report.find_first_of("0123456789", at), nullptr);
        }
    } // to the end: the game saves as it quits, and a closed pipe would stop it
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    return result;
}

// A player's start: from launching the game to its first frame (the loading screen) on screen, in a process
// of its own each time, so the GL driver and the fonts load as they do for a player. Run it pinned
// (taskset -c 0,1) for the 2-core figure. inGame_ms is the part the game itself reports, from its first
// static initialiser; the rest is the loader linking the libraries. Arg 0: a first start (a new data folder
// each time) on a machine whose shader cache knows the game; arg 1: a later start (the same folder every
// time, after one untimed start); arg 2: the very first start on a machine (a new data folder and an empty
// shader cache each time). COFFEE_SHOP_EXE picks another build of the game, for a before-and-after. Pass
// --benchmark_enable_random_interleaving=true when comparing the kinds: run one after the other, they see
// different stretches of a busy machine's load (later starts once looked 8 ms slower than first ones; mixed,
// they are within a millisecond).
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const std::filesystem::path data = BenchFolder("data-" + std::to_string(kind));
    const std::filesystem::path coldCache = BenchFolder("mesa-cold");
    const char* exe = std::getenv("COFFEE_SHOP_EXE") ? std::getenv("COFFEE_SHOP_EXE") : COFFEE_SHOP_EXE;
    // Repetitions are calls of their own: the untimed start comes once, and leaves the folders warm.
    static bool warmed[3] = {};
    if (kind != 2 && !std::exchange(warmed[kind], true)) {
        std::filesystem::remove_all(data);
        StartOnce(exe, data, kShaderCache);
    }
    Start last;
    for (auto _ : state) {
        if (kind != 1) std::filesystem::remove_all(data);
        if (kind == 2) std::filesystem::remove_all(coldCache);
        last = StartOnce(exe, data, kind == 2 ? coldCache : kShaderCache);
        if (last.shownAt == 0.0) {
            state.SkipWithError(("the game showed no frame (needs a display): " + last.report).c_str());
            break;
        }
        state.SetIterationTime(last.shownAt);
    }
    if (kind != 1) std::filesystem::remove_all(data);
    std::filesystem::remove_all(coldCache);
    state.counters["inGame_ms"] = last.inGame;
    state.counters["nproc"] = static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN));
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

} // namespace
