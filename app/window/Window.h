#pragma once

#include "app/window/WindowPlacement.h"

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace CoffeeShop::Window {

class GlPreload;
class UiFonts;

struct WindowOptions {
    std::string title = "Coffee Shop";
    int width = 1280;
    int height = 720;
    bool hidden = false;                // screenshots and tests
    int samples = 4;                    // MSAA; falls back to none when the driver refuses
    bool msaaOnSoftware = false;        // keep MSAA on a software renderer too (screenshots)
    bool playerWindow = false;          // at least Placement's minimum size
    std::optional<Placement> placement; // where it stood last time, fitted to today's displays
    // Loaded on a worker while SDL sets up video: ListGlLibraries() of an earlier start on this machine (when
    // empty, LikelyGlLibraries()).
    std::vector<std::string> glLibraries;
};

// An SDL2 window with a GL 3.3 core context and Dear ImGui on it. Throws when no video device can be opened.
class Window {
public:
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Feeds every pending event to ImGui and then to the handler; false once the window was asked to close.
    // ImGui takes the first finger on the screen as its mouse: touch gives no mouse events here.
    bool PollEvents(const std::function<void(const SDL_Event&)>& handler);
    // Sleeps until an event is pending or timeoutMs has passed; the next PollEvents takes it.
    void WaitForEvent(int timeoutMs);
    // The whole frame's colour, for a frame of UI only: its depth is left alone, as the UI never reads it
    // (a software renderer's first frame would otherwise fault in and fill a screenful of depth).
    void Clear(const glm::vec4& color);
    void BeginUi();  // a new ImGui frame
    void EndUi();    // FinishUi, then DrawUi
    void FinishUi(); // lays the UI frame out: no GL call
    void DrawUi();   // draws the laid-out UI over the scene
    // Hands the frame drawn so far to the driver, which starts rasterising it (a software one on threads of
    // its own) while this thread goes on; Present shows it.
    void Flush();
    // Shows the frame handed over by the last Flush; nothing when none waits. Waits for its rasterising.
    void Present();

    int width() const { return width_; }
    int height() const { return height_; }
    bool gles() const { return gles_; }
    int samples() const { return samples_; } // 0 without MSAA
    bool WantsMouse() const;                 // ImGui holds the pointer
    // Whether the last frame drew one of ImGui's windows (a button, a notice) under this point, in window
    // pixels (y down). A press there is the UI's; anywhere else it is the game's, wherever the pointer was
    // before (a finger lifted over a button leaves ImGui's hover behind).
    bool IsUiAt(float x, float y) const;
    bool WantsKeyboard() const;
    void SetTitle(const std::string& title);
    // The system libraries loaded since this window began opening (GL's: the driver and what it needs), in
    // load order: the next start's WindowOptions::glLibraries. Empty when they were loaded before this
    // window. Ask once the first frame shows, before other work loads more (the sound); it takes about a
    // millisecond.
    std::vector<std::string> ListGlLibraries() const;
    // Where the window stands now (screen points), to be restored next time.
    Placement placement() const;

    // RGBA rows, top row first.
    std::vector<unsigned char> ReadPixels() const;

private:
    std::unique_ptr<GlPreload> preload_;
    std::vector<std::string> loadedBefore_; // names, unchecked
    std::unique_ptr<UiFonts> fonts_;        // outlives the ImGui context made on its atlas
    // The finger ImGui follows, in window points.
    struct Touch {
        long long finger = 0;
        float x = 0.0f, y = 0.0f;
        bool down = false;    // on the screen now
        bool pressed = false; // came down since the last UI frame: a tap between frames still clicks
        bool lifted = false;  // came up since the last UI frame: ImGui sees the release where it happened
    };
    void FollowTouch(const SDL_Event& event);

    Touch touch_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_, height_;
    bool gles_ = false;
    int samples_ = 0;
    bool flushed_ = false;     // a frame waits for Present
    unsigned fontTexture_ = 0; // the UI atlas's, ours rather than ImGui's backend's
};

} // namespace CoffeeShop::Window
