#include "app/WindowGame.h"

#include "app/QuietStderr.h"
#include "app/StartupReport.h"
#include "app/audio/MuteToggle.h"
#include "app/ui/NoticeView.h"
#include "app/ui/UiModelView.h"
#include "app/window/GlRenderer.h"
#include "app/window/SceneView.h"
#include "app/window/Screenshot.h"
#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace CoffeeShop {
namespace {

constexpr float kStep = 1.0f / 60.0f;

Velmora::Key MapKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_w:
        return Velmora::Key::W;
    case SDLK_a:
        return Velmora::Key::A;
    case SDLK_s:
        return Velmora::Key::S;
    case SDLK_d:
        return Velmora::Key::D;
    case SDLK_UP:
        return Velmora::Key::Up;
    case SDLK_DOWN:
        return Velmora::Key::Down;
    case SDLK_LEFT:
        return Velmora::Key::Left;
    case SDLK_RIGHT:
        return Velmora::Key::Right;
    case SDLK_SPACE:
        return Velmora::Key::Space;
    case SDLK_ESCAPE:
        return Velmora::Key::Escape;
    case SDLK_RETURN:
        return Velmora::Key::Return;
    default:
        return Velmora::Key::Unknown;
    }
}

// Feeds window events to the active scene and the platform.
class EventRouter {
public:
    EventRouter(Velmora::Platform& platform, Window::Window& window)
        : platform_(platform)
        , window_(window) {}

    bool screenshotRequested = false;
    bool redraw = false; // the window's content was lost or resized: draw it even while paused

    void Handle(const SDL_Event& e) {
        Velmora::Scene* scene = platform_.scenes().activeScene();
        Velmora::InputSystem* input = scene ? &scene->System<Velmora::InputSystem>() : nullptr;
        const auto h = static_cast<float>(window_.height());
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && input &&
                !window_.IsUiAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y))) {
                mouseDown_ = true;
                input->PointerDown(0, {static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && input)
                input->PointerMove(0, {static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ && input) {
                mouseDown_ = false;
                input->PointerUp(0, {static_cast<float>(e.button.x), h - static_cast<float>(e.button.y)});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input) break;
            const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
            const glm::vec2 p(e.tfinger.x * static_cast<float>(window_.width()), (1.0f - e.tfinger.y) * h);
            if (e.type == SDL_FINGERDOWN && !window_.IsUiAt(p.x, h - p.y))
                input->PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input->PointerMove(id, p);
            else if (e.type == SDL_FINGERUP)
                input->PointerUp(id, p);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_m) AudioOut::ToggleMute(platform_);
            if (e.key.keysym.sym == SDLK_F12) screenshotRequested = true;
            if (input && !window_.WantsKeyboard()) input->KeyDown(MapKey(e.key.keysym.sym));
            break;
        case SDL_KEYUP:
            if (input) input->KeyUp(MapKey(e.key.keysym.sym));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_FOCUS_LOST:
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                SetPaused(false);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                redraw = true;
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }

    // Only real changes are reported: the save runs on each report.
    void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        redraw = true; // the frame that shows the change
        platform_.ReportPause(paused);
    }
    bool paused() const { return paused_; }

private:
    Velmora::Platform& platform_;
    Window::Window& window_;
    bool mouseDown_ = false;
    bool paused_ = false;
};

// The GL libraries the last start loaded, one path a line: loaded early next time (see Window).
constexpr const char* kGlLibrariesKey = "gl_libraries";

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at) lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void SyncScreen(Velmora::Scene& scene, const Window::Window& window) {
    scene.System<Velmora::InputSystem>().screenSize =
        glm::vec2(static_cast<float>(window.width()), static_cast<float>(window.height()));
}

bool Screenshot(const Window::Window& window, const std::filesystem::path& path) {
    const auto pixels = window.ReadPixels();
    if (!Window::WritePng(path, pixels, window.width(), window.height())) {
        Velmora::Log::Error("cannot write " + path.string());
        return false;
    }
    if (!Window::HasContent(pixels)) {
        Velmora::Log::Error("the screenshot is blank");
        return false;
    }
    return true;
}

// F12: into the data folder's screenshots/, named for the time, with a toast that says where.
void PlayerScreenshot(Velmora::Platform& platform, const Window::Window& window) {
    const std::filesystem::path folder = platform.application().persistentDataPath() / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path path = Window::NewScreenshotPath(folder, std::time(nullptr));
    if (!ec && Screenshot(window, path)) {
        std::printf("screenshot: %s\n", path.c_str());
        platform.notices().Toast("Screenshot saved: " + path.string());
    } else {
        platform.notices().Toast("Screenshot not saved: cannot write " + folder.string());
    }
}

} // namespace

int RunWindowGame(Velmora::Platform& platform, const WindowGameOptions& options) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::unique_ptr<Window::Window> window;
    try {
        QuietStderr quiet; // display servers that are not there announce it
        const bool shot = options.screenshot.has_value();
        Window::WindowOptions windowOptions{"Coffee Shop", options.width, options.height, shot, 4, shot};
        if (!shot) {
            windowOptions.playerWindow = true;
            windowOptions.placement = Window::Placement::Load(platform.preferences());
        }
        windowOptions.glLibraries = SplitLines(platform.preferences().GetString(kGlLibrariesKey));
        window = std::make_unique<Window::Window>(windowOptions);
    } catch (const std::exception& e) {
        Velmora::Log::Error(e.what());
        return 2;
    }
    // Made when the first frame with something in 3D needs it, or once the first frame shows: the loading
    // screen is all UI and goes up without waiting for the 3D shaders.
    std::optional<Window::GlRenderer> renderer;
    auto makeRenderer = [&] {
        if (renderer) return;
        renderer.emplace(window->gles());
        StartupReport::Mark("3D shaders");
    };
    auto rememberGlLibraries = [&] {
        if (const std::string loaded = JoinLines(window->ListGlLibraries());
            !loaded.empty() && loaded != platform.preferences().GetString(kGlLibrariesKey))
            platform.preferences().SetString(kGlLibrariesKey, loaded);
    };
    Window::SceneView sceneView;
    EventRouter router(platform, *window);
    Window::ViewSetup view;
    std::vector<Window::DrawItem> items;

    // A frame in two halves: laying it out makes no GL call, so it can run while the driver still rasterises
    // the frame before; drawing hands it to the driver.
    auto layOut = [&](Velmora::Scene& scene, float dt) {
        const float shake = options.shake ? options.shake(kStep) : 0.0f;
        sceneView.Build(scene, window->width(), window->height(), shake, view, items);
        window->BeginUi();
        if (options.drawUi) options.drawUi(scene);
        const auto w = static_cast<float>(window->width()), h = static_cast<float>(window->height());
        Ui::DrawNotices(platform.notices(), w, h, dt, Ui::PanelBoxes(scene, w, h));
        window->FinishUi();
    };
    // The shadow map goes first: it draws nothing into the window's framebuffer, so it may be drawn before
    // the last frame is shown.
    auto drawShadows = [&] {
        if (!items.empty()) makeRenderer();
        if (renderer) renderer->DrawShadows(view, items, window->width(), window->height());
    };
    auto draw = [&] {
        if (renderer)
            renderer->DrawScene();
        else
            window->Clear(view.clearColor);
        window->DrawUi();
    };
    auto render = [&](Velmora::Scene& scene, float dt) {
        layOut(scene, dt);
        drawShadows();
        draw();
    };
    auto step = [&] {
        if (Velmora::Scene* scene = platform.scenes().activeScene()) {
            SyncScreen(*scene, *window);
            if (options.beforeFrame) options.beforeFrame(*scene);
        }
        platform.scenes().Frame(kStep);
        if (options.afterStep) options.afterStep(kStep);
    };

    if (options.screenshot) {
        // At least one step: before it no component has started, and locked spots still show unlocked.
        const int frames = std::max(1, static_cast<int>(options.screenshotSeconds / kStep + 0.5f));
        for (int i = 0; i < frames; ++i) {
            if (i % 30 == 0) window->PollEvents(nullptr);
            step();
        }
        window->PollEvents(nullptr);
        Velmora::Scene* scene = platform.scenes().activeScene();
        if (!scene) return 1;
        // Two frames: the first lets ImGui lay its windows out.
        for (int i = 0; i < 2; ++i)
            render(*scene, 0.0f);
        rememberGlLibraries();
        const bool ok = Screenshot(*window, *options.screenshot);
        platform.ReportPause(true);
        return ok ? 0 : 1;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    double lag = 0.0;
    bool open = true;
    bool shown = false; // a frame is on screen
    // In the background the game holds still; a scene that keeps going there (a loading screen) does not.
    const auto holds = [&] {
        return router.paused() &&
               !(options.runsInBackground && options.runsInBackground(platform.scenes().activeSceneName()));
    };
    while (open && !platform.application().quitRequested()) {
        // Input and panels run between frames: a load they ask for waits for the next frame.
        auto deferral = platform.scenes().DeferLoads();
        open = window->PollEvents([&](const SDL_Event& e) { router.Handle(e); });
        // Minimised or in the background nothing moves: draw what changed, then sleep until the window
        // hears something (a quarter second at most, so a quit request is seen).
        if (holds() && !router.redraw && !router.screenshotRequested) {
            window->Present(); // the frame that showed the pause
            window->WaitForEvent(250);
            last = Clock::now();
            continue;
        }
        router.redraw = false;
        const auto now = Clock::now();
        const double frameSeconds = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
        lag += frameSeconds;
        last = now;
        // Fixed simulation steps at 60 Hz, whatever the display does.
        int steps = 0;
        while (lag >= kStep && steps < 4) {
            if (!holds()) step();
            lag -= kStep;
            ++steps;
        }
        if (steps == 4) lag = 0.0;
        Velmora::Scene* scene = platform.scenes().activeScene();
        if (scene &&
            scene->time.frameCount == 0) { // never show a scene not yet started, even in the background
            step();
            scene = platform.scenes().activeScene();
        }
        // This frame is laid out and its shadows drawn while the last one rasterises; it shows one frame
        // later: the input read above is on screen after the next one's is read.
        if (scene) {
            layOut(*scene, static_cast<float>(frameSeconds));
            drawShadows();
        }
        window->Present();
        if (scene) {
            draw();
            window->Flush();
        }
        if (router.screenshotRequested) {
            router.screenshotRequested = false;
            PlayerScreenshot(platform, *window);
        }
        const bool first = !shown;
        if (first) {
            StartupReport::Mark("first frame drawn");
            window->Present(); // at once: nothing to lay out meanwhile
        }
        shown = true;
        if (first) {
            StartupReport::Mark("first frame shown");
            rememberGlLibraries();
            if (options.quitAfterFirstFrame) {
                StartupReport::Print();
                break;
            }
            if (options.afterFirstFrame) options.afterFirstFrame();
            makeRenderer();
        }
        const double spare = kStep - std::chrono::duration<double>(Clock::now() - now).count();
        if (spare > 0.002) SDL_Delay(static_cast<Uint32>(spare * 1000.0) - 1);
    }
    window->placement().Save(platform.preferences()); // where the player left it, for next time
    router.SetPaused(true);                           // quitting saves, like going to the background
    return 0;
}

} // namespace CoffeeShop
