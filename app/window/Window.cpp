#include "app/window/Window.h"

#include "app/StartupReport.h"
#include "app/window/Fonts.h"
#include "app/window/Gl.h"
#include "app/window/GlPreload.h"
#include "engine/core/JobSystem.h"

#include <SDL.h>
#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <imgui.h>
#include <imgui_internal.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace CoffeeShop::Window {
namespace {

bool SoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "";
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("Software") != std::string::npos;
}

// ImGui's GL backend uploads the font atlas as RGBA, of which only alpha varies: 3 MB for our sizes, which a
// software renderer zeroes, copies and faults in during the first frame (about 5 ms of it on two cores). The
// backend is given one white texel instead, and the atlas goes up at one byte a texel with white swizzled
// in, which samples the same.
unsigned CreateUiDeviceObjects() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* fonts = io.Fonts;
    ImFontAtlas white; // frees its pixels with IM_FREE
    white.TexPixelsRGBA32 = static_cast<unsigned int*>(IM_ALLOC(sizeof(unsigned int)));
    *white.TexPixelsRGBA32 = 0xffffffffu;
    white.TexWidth = white.TexHeight = 1;
    io.Fonts = &white;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    io.Fonts = fonts;

    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    fonts->GetTexDataAsAlpha8(&alpha, &width, &height);
    GLint bound = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows of any width
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture)));
    return texture;
}

} // namespace

Window::Window(const WindowOptions& options)
    : width_(options.width)
    , height_(options.height) {
    // SDL's video start opens an X input method, for which libX11 parses the locale's whole compose table: 15
    // ms of a 2-core start, and the preload waits for it. The game takes no typed text, all that table
    // serves. Set before any thread of ours reads the environment, and left so.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    // Mesa pairs each of the display's GL configs with each of its driver's, a few hundred thousand compares
    // that are most of GLX's set-up. Configs of 10-bit colour or without depth, which no window of ours asks
    // for, make up half the driver's list: left out, the set-up is 6 ms shorter on two cores.
    setenv("allow_rgb10_configs", "false", 0);
    setenv("always_have_depth_buffer", "true", 0);
    // A software GL driver rasterises on one worker per core. The scheduler was often seen leaving two of
    // them on one core for a whole frame while another sat idle (4 ms of a 20 ms frame on 2 cores); with one
    // worker more than there are cores, whichever runs takes the work.
    setenv("LP_NUM_THREADS", std::to_string(Velmora::JobSystem::UsableCores() + 1).c_str(), 0);
    // SDL's first step loads a library too (D-Bus's): the preload starts after it, as the loader runs one
    // load at a time.
    if (SDL_Init(SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    loadedBefore_ = LoadedLibraryNames();
    preload_ =
        std::make_unique<GlPreload>(options.glLibraries.empty() ? LikelyGlLibraries() : options.glLibraries);
    // The fonts, for the one pixel per point nearly every display has, rasterise on a core of their own where
    // there is one; with two, on this thread while the preload ends (the window needs the GL libraries): a
    // worker would take a core from the window's set-up and the display server.
    std::future<std::unique_ptr<UiFonts>> fontsAside;
    if (Velmora::JobSystem::UsableCores() > 2)
        fontsAside = std::async(std::launch::async, [] {
            auto rasterised = std::make_unique<UiFonts>(1.0f);
            StartupReport::Mark("fonts rasterised");
            return rasterised;
        });
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot start SDL video: " + error);
    }
    StartupReport::Mark("SDL video");
    // With no display server answering (a stale DISPLAY), SDL quietly falls back to an offscreen driver and
    // the game would run where nobody sees it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!options.hidden && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        const char* display = std::getenv("DISPLAY");
        SDL_Quit();
        throw std::runtime_error(std::string("no display answers") +
                                 (display && *display ? std::string(" at DISPLAY=") + display : "") +
                                 ": unset DISPLAY to play headless");
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    if (!fontsAside.valid()) {
        fonts_ = std::make_unique<UiFonts>(1.0f);
        StartupReport::Mark("fonts rasterised");
    }
    preload_->Wait();
    StartupReport::Mark("GL libraries preloaded");
    // Hidden until its framebuffer is settled: a window given up for another never flashes on screen.
    const Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (options.placement) {
        std::vector<Placement::Rect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
            if (SDL_Rect r; SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
        if (const auto fitted = options.placement->FitTo(displays)) {
            x = fitted->x;
            y = fitted->y;
            width_ = fitted->width;
            height_ = fitted->height;
        }
    }
    // Named apart in the report: SDL opens a context of its own here to learn GLX's extensions.
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        const std::string error = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot load GL: " + error);
    }
    StartupReport::Mark("GLX set-up");
    std::string error;
    auto open = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window_ = SDL_CreateWindow(options.title.c_str(), x, y, width_, height_, flags);
        StartupReport::Mark("window");
        if (!window_) {
            error = "cannot open a window: " + std::string(SDL_GetError());
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        StartupReport::Mark("GL context");
        if (context_) return true;
        error = "cannot create a GL 3.3 context: " + std::string(SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    };
    auto close = [&] {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    };
    // 4x MSAA where the driver gives it, else none. A software renderer pays for every sample (4x MSAA
    // tripled llvmpipe's frame time, and its first multisampled context compiles for 200 ms): there only
    // screenshots, where time does not matter, keep it. Others learn which renderer they have from a
    // context without samples, and reopen with them only on hardware, where a context is cheap.
    if (options.samples > 0 && options.msaaOnSoftware) {
        if (!open(options.samples)) open(0);
    } else if (open(0) && options.samples > 0 && !SoftwareRenderer()) {
        close();
        if (!open(options.samples)) open(0);
    }
    if (!context_) {
        SDL_GL_UnloadLibrary();
        SDL_Quit();
        throw std::runtime_error(error);
    }
    if (!options.hidden) SDL_ShowWindow(window_);
    if (options.playerWindow) SDL_SetWindowMinimumSize(window_, Placement::kMinWidth, Placement::kMinHeight);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_);
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1); // "not supported" under Xvfb; harmless

    int pointsWide = 0, pixelsWide = 0, tall = 0;
    SDL_GetWindowSize(window_, &pointsWide, &tall);
    SDL_GL_GetDrawableSize(window_, &pixelsWide, &tall);
    const float scale =
        pointsWide > 0 ? static_cast<float>(pixelsWide) / static_cast<float>(pointsWide) : 1.0f;
    if (fontsAside.valid()) fonts_ = fontsAside.get();
    if (fonts_->scale() != scale) fonts_ = std::make_unique<UiFonts>(scale);
    StartupReport::Mark("window shown");
    IMGUI_CHECKVERSION();
    ImGui::CreateContext(fonts_->atlas());
    fonts_->Use();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ImGui::StyleColorsLight();
    ImGui::GetStyle().WindowRounding = 8.0f;
    ImGui::GetStyle().FrameRounding = 6.0f;
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    StartupReport::Mark("ImGui");
}

std::vector<std::string> Window::ListGlLibraries() const {
    std::vector<std::string> loaded;
    for (std::string& name : LoadedSystemLibraries())
        if (std::find(loadedBefore_.begin(), loadedBefore_.end(), name) == loadedBefore_.end())
            loaded.push_back(std::move(name));
    return loaded;
}

Window::~Window() {
    const auto fontTexture = static_cast<GLuint>(fontTexture_);
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_GL_UnloadLibrary(); // the constructor's load
    SDL_Quit();
    preload_.reset(); // after SDL let go of the GL libraries: the last hold on them goes
}

bool Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        FollowTouch(event);
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            width_ = event.window.data1;
            height_ = event.window.data2;
        }
        if (handler) handler(event);
    }
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    return open;
}

void Window::WaitForEvent(int timeoutMs) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

void Window::Clear(const glm::vec4& color) {
    glViewport(0, 0, width_, height_);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Window::FollowTouch(const SDL_Event& event) {
    if (event.type != SDL_FINGERDOWN && event.type != SDL_FINGERMOTION && event.type != SDL_FINGERUP) return;
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (event.type == SDL_FINGERDOWN) {
        if (touch_.down) return; // a second finger is the game's
        touch_.finger = static_cast<long long>(f.fingerId);
        touch_.down = touch_.pressed = true;
    } else if (!touch_.down || touch_.finger != static_cast<long long>(f.fingerId)) {
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    touch_.x = f.x * static_cast<float>(w);
    touch_.y = f.y * static_cast<float>(h);
    if (event.type == SDL_FINGERUP) {
        touch_.down = false;
        touch_.lifted = true;
    }
}

void Window::BeginUi() {
    if (!fontTexture_) {
        fontTexture_ = CreateUiDeviceObjects();
        StartupReport::Mark("UI shaders and font texture");
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame(); // reads the mouse, which a finger does not move
    if (touch_.down || touch_.pressed || touch_.lifted) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(touch_.x, touch_.y);
        // Down for at least one frame, then up for one, however quick the tap.
        io.MouseDown[0] = touch_.pressed || (touch_.down && !touch_.lifted);
        if (touch_.pressed) {
            touch_.pressed = false;
        } else {
            touch_.lifted = false;
        }
    }
    ImGui::NewFrame();
}

void Window::EndUi() {
    FinishUi();
    DrawUi();
}

void Window::FinishUi() {
    ImGui::Render();
}

void Window::DrawUi() {
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Flush() {
    glFlush();
    flushed_ = true;
}

void Window::Present() {
    if (!flushed_) return;
    flushed_ = false;
    SDL_GL_SwapWindow(window_);
}

bool Window::WantsMouse() const {
    return ImGui::GetIO().WantCaptureMouse;
}
bool Window::IsUiAt(float x, float y) const {
    const ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g) return false;
    for (const ImGuiWindow* w : g->Windows)
        if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_NoMouseInputs) &&
            !(w->Flags & ImGuiWindowFlags_ChildWindow) && w->OuterRectClipped.Contains(ImVec2(x, y)))
            return true;
    return false;
}

bool Window::WantsKeyboard() const {
    return ImGui::GetIO().WantCaptureKeyboard;
}
Placement Window::placement() const {
    Placement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    return p;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

std::vector<unsigned char> Window::ReadPixels() const {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                                      4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one.
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(height_ - 1 - y) * row, row,
                    flipped.data() + static_cast<std::size_t>(y) * row);
    return flipped;
}

} // namespace CoffeeShop::Window
