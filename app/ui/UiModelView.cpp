#include "app/ui/UiModelView.h"

#include "app/window/Fonts.h"
#include "app/window/Gl.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScreen.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <imgui.h>
#include <optional>
#include <string>

namespace CoffeeShop::Ui {
namespace {

constexpr float kUnderHudAlpha = 0.2f;
constexpr float kDisabledAlpha = 0.4f;
constexpr float kTitleSize = 48.0f; // pixels: text this big is a title
// A held button sinks a little and darkens, as a pressed key would; under a mouse it brightens a touch.
constexpr float kPressedScale = 0.94f;
constexpr float kPressedTone = -0.22f;
constexpr float kHoverTone = 0.12f;
constexpr float kScreenMargin = 8.0f; // pixels between a world label and the screen's edge
constexpr float kRoundCorner =
    32.0f; // canvas units: the most a "round" image's corners round (half a tall pill)

// tone < 0 darkens toward black by that fraction, tone > 0 lightens toward white.
ImU32 ToColor(const glm::vec4& c, float alpha = 1.0f, float tone = 0.0f) {
    const glm::vec3 rgb =
        tone < 0.0f ? glm::vec3(c) * (1.0f + tone) : glm::mix(glm::vec3(c), glm::vec3(1.0f), tone);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(rgb.r, rgb.g, rgb.b, c.a * alpha));
}

// How one canvas maps to the screen: canvas point -> ImGui pixel (y down).
struct Mapping {
    glm::vec2 origin{0.0f}; // screen pixels (y up) of canvas (0, 0)
    float scale = 1.0f;     // pixels per canvas unit
    float height = 0.0f;    // screen height, for the flip
    float alpha = 1.0f;     // a world label over a HUD control is drawn faint
    float tone = 0.0f;      // see ToColor: a pressed or hovered button's
    ImVec2 operator()(glm::vec2 p) const {
        const glm::vec2 s = origin + p * scale;
        return ImVec2(s.x, height - s.y);
    }
};

void ClearTo(const ImDrawList*, const ImDrawCmd* cmd) {
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(
        static_cast<ImU32>(reinterpret_cast<std::uintptr_t>(cmd->UserCallbackData)));
    glDisable(GL_SCISSOR_TEST);
    glClearColor(c.x, c.y, c.z, c.w);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
}

void DrawImage(ImDrawList& dl, const Velmora::Image& image, const Velmora::Rect& r, const Mapping& m) {
    const ImU32 col = ToColor(image.color, m.alpha, m.tone);
    glm::vec2 a = r.min, b = r.max();
    const float fill = image.type == Velmora::ImageType::Filled ? image.fillAmount() : 1.0f;
    if (fill <= 0.0f) return;
    if (image.type == Velmora::ImageType::Filled && image.fillMethod == Velmora::FillMethod::Radial360) {
        const ImVec2 c = m(r.center());
        const float radius = std::min(r.size.x, r.size.y) * 0.5f * m.scale;
        const float start = -3.14159265f * 0.5f;
        const float sweep = 2.0f * 3.14159265f * fill * (image.fillClockwise ? 1.0f : -1.0f);
        dl.PathLineTo(c);
        dl.PathArcTo(c, radius, start, start + sweep, 40);
        dl.PathFillConvex(col);
        return;
    }
    const bool circle = image.sprite.find("circle") != std::string::npos;
    const bool round = circle || image.sprite.find("round") != std::string::npos;
    if (image.type == Velmora::ImageType::Filled) {
        if (image.fillMethod == Velmora::FillMethod::Horizontal) {
            // A round bar grows from its round end, never narrower than it is tall: a load just begun shows
            // as the start of a bar, not as a square.
            const float cap = round ? std::min(r.size.x, r.size.y) : 0.0f;
            const float width = cap + (r.size.x - cap) * fill;
            if (image.fillOrigin == 0)
                b.x = a.x + width;
            else
                a.x = b.x - width;
        } else {
            if (image.fillOrigin == 0)
                b.y = a.y + r.size.y * fill;
            else
                a.y = b.y - r.size.y * fill;
        }
    }
    const ImVec2 p0 = m({a.x, b.y}), p1 = m({b.x, a.y});
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    if (dl.VtxBuffer.Size == 0 && !round && (col >> IM_COL32_A_SHIFT) == 0xff && p0.x <= 0.0f &&
        p0.y <= 0.0f && p1.x >= screen.x && p1.y >= screen.y) {
        // An opaque backdrop under everything the frame draws (a loading screen's): a clear, which a software
        // renderer does many times faster than shading and blending a screenful of pixels.
        dl.AddCallback(ClearTo, reinterpret_cast<void*>(static_cast<std::uintptr_t>(col)));
        return;
    }
    float radius = 4.0f;
    if (round) {
        radius = std::min(p1.x - p0.x, p1.y - p0.y) * 0.5f;
        // A big round box (an office panel, an upgrade card) was a stadium or a disc, with its Buy button
        // hanging out of it; its corners round as a button's ends do.
        if (!circle) radius = std::min(radius, kRoundCorner * m.scale);
    }
    dl.AddRectFilled(p0, p1, col, radius);
}

void DrawText(ImDrawList& dl, const Velmora::Text& text, const Velmora::Rect& r, const Mapping& m) {
    const std::string shown = text.richText ? StripTags(text.text) : text.text;
    if (shown.empty()) return;
    const float size = std::max(6.0f, text.fontSize * m.scale);
    ImFont* font = Window::FontFor(size);
    const float wrap = text.wordWrap ? r.size.x * m.scale : 0.0f;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, shown.c_str());
    const ImVec2 topLeft = m({r.min.x, r.max().y});
    const float w = r.size.x * m.scale, h = r.size.y * m.scale;
    const float hx = Velmora::HorizontalFactor(text.alignment), vy = Velmora::VerticalFactor(text.alignment);
    const ImVec2 pos(topLeft.x + (w - extent.x) * hx, topLeft.y + (h - extent.y) * (1.0f - vy));
    // A soft shadow keeps labels readable over the bright floor.
    dl.AddText(font, size, ImVec2(pos.x + 1, pos.y + 1), ToColor({0, 0, 0, 0.35f * text.color.a}, m.alpha),
               shown.c_str(), nullptr, wrap);
    dl.AddText(font, size, pos, ToColor(text.color, m.alpha, m.tone), shown.c_str(), nullptr, wrap);
}

// How a button responds to the pointer this frame.
struct ButtonLook {
    bool held = false;    // pressed and still over it: a release now clicks
    bool hovered = false; // the pointer over it, not pressed
};

// The button's hit area, an ImGui window of its own so a press on it never reaches the joystick; a click
// calls Button::Click. Drawn before what the button shows, so that looks as the press is now.
ButtonLook DrawButton(const Velmora::Button& button, const Velmora::Rect& r, const Mapping& m, int& serial) {
    const ImVec2 p0 = m({r.min.x, r.max().y}), p1 = m({r.max().x, r.min.y});
    ImGui::SetNextWindowPos(p0);
    ImGui::SetNextWindowSize(ImVec2(std::max(1.0f, p1.x - p0.x), std::max(1.0f, p1.y - p0.y)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const std::string id = "##button" + std::to_string(serial++);
    ImGui::Begin(id.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    if (ImGui::InvisibleButton("hit", ImVec2(std::max(1.0f, p1.x - p0.x), std::max(1.0f, p1.y - p0.y))) &&
        const_cast<Velmora::Button&>(button).Click() && button.scene().hasPlatform())
        button.scene().platform().audio().PlayOneShot({"click"}, 0.6f);
    ButtonLook look;
    if (button.interactable) {
        const bool over = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
        look.held = over && ImGui::IsItemActive();
        // A finger lifted leaves the pointer where it was: only a mouse hovers.
        look.hovered = over && !ImGui::IsItemActive() && SDL_GetNumTouchDevices() == 0;
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
    return look;
}

void DrawTree(ImDrawList& dl, const Velmora::GameObject& go, const Mapping& parent, bool interactive,
              int& serial) {
    if (!go.activeInHierarchy()) return;
    Mapping m = parent;
    const auto* button = go.GetComponent<Velmora::Button>();
    // A button that cannot be pressed now (maxed, too dear) looks it, with all it holds.
    if (button && !button->interactable) m.alpha *= kDisabledAlpha;
    const auto* rt = go.GetComponent<Velmora::RectTransform>();
    if (rt && button && button->enabled() && interactive) {
        const Velmora::Rect r = rt->canvasRect();
        const ButtonLook look = DrawButton(*button, r, m, serial);
        if (look.held) {
            // Shrunk about its centre, with all it holds; the hit area stays whole, so the press holds.
            const glm::vec2 centre = m.origin + r.center() * m.scale;
            m.origin = centre + (m.origin - centre) * kPressedScale;
            m.scale *= kPressedScale;
            m.tone = kPressedTone;
        } else if (look.hovered) {
            m.tone = kHoverTone;
        }
    }
    if (rt) {
        const Velmora::Rect r = rt->canvasRect();
        for (const auto& c : go.components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Velmora::Image*>(c.get()))
                DrawImage(dl, *image, r, m);
            else if (auto* text = dynamic_cast<const Velmora::Text*>(c.get()))
                DrawText(dl, *text, r, m);
        }
    }
    // A scroll view shows its content only inside its viewport.
    const Velmora::ScrollRect* scroll = go.GetComponent<Velmora::ScrollRect>();
    const Velmora::RectTransform* viewport = scroll ? scroll->viewRect() : nullptr;
    if (viewport) {
        const Velmora::Rect r = viewport->canvasRect();
        dl.PushClipRect(m({r.min.x, r.max().y}), m({r.max().x, r.min.y}), true);
    }
    for (const Velmora::Transform* child : go.transform().children())
        DrawTree(dl, child->gameObject(), m, interactive, serial);
    if (viewport) dl.PopClipRect();
}

// Screen rectangles (ImGui pixels: min x, min y, max x, max y).
using Box = glm::vec4;

Box ScreenBox(const Velmora::Rect& r, const Mapping& m) {
    const ImVec2 a = m({r.min.x, r.max().y}), b = m({r.max().x, r.min.y});
    return {a.x, a.y, b.x, b.y};
}

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

// The HUD's controls: buttons and small images of the screen canvases (the balance, the panel buttons),
// not backdrops that cover much of the screen.
void CollectHud(const Velmora::GameObject& go, const Mapping& m, float screenArea, std::vector<Box>& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* rt = go.GetComponent<Velmora::RectTransform>()) {
        const Box box = ScreenBox(rt->canvasRect(), m);
        const bool small = (box.z - box.x) * (box.w - box.y) < screenArea / 8.0f;
        const auto* image = go.GetComponent<Velmora::Image>();
        if (go.GetComponent<Velmora::Button>() || (small && image && image->enabled())) out.push_back(box);
    }
    for (const Velmora::Transform* child : go.transform().children())
        CollectHud(child->gameObject(), m, screenArea, out);
}

void CollectPanels(const Velmora::GameObject& go, const Mapping& m, float screenArea, std::vector<Box>& out) {
    if (!go.activeInHierarchy()) return;
    const auto* rt = go.GetComponent<Velmora::RectTransform>();
    const auto* image = go.GetComponent<Velmora::Image>();
    if (rt && image && image->enabled() && image->color.a > 0.0f) {
        const Box box = ScreenBox(rt->canvasRect(), m);
        const float area = (box.z - box.x) * (box.w - box.y);
        // The pause menu's box is an eighth of the screen, less a little.
        if (area >= screenArea / 16.0f && area < screenArea * 0.9f) out.push_back(box);
    }
    // A title over a shade ("Paused") is no image, but nothing should cover it either.
    const auto* text = go.GetComponent<Velmora::Text>();
    if (rt && text && text->enabled() && !text->text.empty() && text->fontSize * m.scale >= kTitleSize)
        out.push_back(ScreenBox(rt->canvasRect(), m));
    for (const Velmora::Transform* child : go.transform().children())
        CollectPanels(child->gameObject(), m, screenArea, out);
}

// The screen box of what a world canvas draws: its images and texts. The canvas's own rectangle is the
// whole canvas, far larger than the label on it.
void GrowDrawnBox(const Velmora::GameObject& go, const Mapping& m, std::optional<Box>& out) {
    if (!go.activeInHierarchy()) return;
    const auto* rt = go.GetComponent<Velmora::RectTransform>();
    const auto* image = go.GetComponent<Velmora::Image>();
    const auto* text = go.GetComponent<Velmora::Text>();
    if (rt && ((image && image->enabled()) || (text && text->enabled()))) {
        const Box b = ScreenBox(rt->canvasRect(), m);
        out = out ? Box{glm::min(glm::vec2(*out), glm::vec2(b)),
                        glm::max(glm::vec2(out->z, out->w), glm::vec2(b.z, b.w))}
                  : b;
    }
    for (const Velmora::Transform* child : go.transform().children())
        GrowDrawnBox(child->gameObject(), m, out);
}

// How far (ImGui pixels) to move a box so it stands kScreenMargin inside the screen, where it fits.
glm::vec2 IntoScreen(const Box& box, float width, float height) {
    const auto axis = [](float lo, float hi, float size) {
        if (hi - lo > size - 2.0f * kScreenMargin) return 0.0f; // too big to fit: left as it is
        if (lo < kScreenMargin) return kScreenMargin - lo;
        if (hi > size - kScreenMargin) return size - kScreenMargin - hi;
        return 0.0f;
    };
    return {axis(box.x, box.z, width), axis(box.y, box.w, height)};
}

} // namespace

std::string StripTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                i = close;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<glm::vec4> PanelBoxes(const Velmora::Scene& scene, float screenWidth, float screenHeight) {
    std::vector<Box> panels;
    for (const Velmora::Canvas* canvas : scene.FindObjectsOfType<Velmora::Canvas>())
        if (canvas->enabled() && canvas->renderMode == Velmora::CanvasRenderMode::ScreenSpaceOverlay) {
            Mapping m;
            m.height = screenHeight;
            m.scale = canvas->scaleFactor();
            CollectPanels(canvas->gameObject(), m, screenWidth * screenHeight, panels);
        }
    return panels;
}

void DrawUiModel(Velmora::Scene& scene, float screenWidth, float screenHeight,
                 const std::function<void()>& underScreen) {
    scene.System<Velmora::UIScreen>().size = glm::vec2(screenWidth, screenHeight);
    Velmora::LayoutRebuilder::RebuildAll(scene);
    std::vector<Velmora::Canvas*> canvases = scene.FindObjectsOfType<Velmora::Canvas>();
    std::stable_sort(
        canvases.begin(), canvases.end(),
        [](const Velmora::Canvas* a, const Velmora::Canvas* b) { return a->sortOrder < b->sortOrder; });
    ImDrawList& background = *ImGui::GetBackgroundDrawList();
    const Velmora::Camera* camera = Velmora::Camera::Main(scene);
    std::vector<Box> hud;
    for (const Velmora::Canvas* canvas : canvases)
        if (canvas->enabled() && canvas->renderMode == Velmora::CanvasRenderMode::ScreenSpaceOverlay) {
            Mapping m;
            m.height = screenHeight;
            m.scale = canvas->scaleFactor();
            CollectHud(canvas->gameObject(), m, screenWidth * screenHeight, hud);
        }
    int serial = 0;
    // World-space canvases first: labels and bubbles belong to the scene, under every screen canvas.
    std::stable_partition(canvases.begin(), canvases.end(), [](const Velmora::Canvas* c) {
        return c->renderMode != Velmora::CanvasRenderMode::ScreenSpaceOverlay;
    });
    bool underDrawn = false;
    for (Velmora::Canvas* canvas : canvases) {
        if (!canvas->enabled()) continue;
        Mapping m;
        m.height = screenHeight;
        if (canvas->renderMode == Velmora::CanvasRenderMode::ScreenSpaceOverlay) {
            if (!underDrawn && underScreen) underScreen();
            underDrawn = true;
            m.scale = canvas->scaleFactor();
            DrawTree(background, canvas->gameObject(), m, true, serial);
            continue;
        }
        if (!camera) continue;
        // World space: the canvas's pivot projected, scaled by its world size at that distance.
        const Velmora::Transform& t = canvas->transform();
        const glm::vec3 centre = camera->WorldToScreenPoint(t.position());
        if (centre.z <= camera->nearClipPlane) continue;
        const glm::vec3 side =
            camera->WorldToScreenPoint(t.position() + camera->transform().right() * t.lossyScale().x);
        m.scale = glm::length(glm::vec2(side) - glm::vec2(centre));
        const auto* rt = canvas->GetComponent<Velmora::RectTransform>();
        const glm::vec2 pivot =
            rt ? rt->canvasRect().min + rt->canvasRect().size * rt->pivot : glm::vec2(0.0f);
        m.origin = glm::vec2(centre) - pivot * m.scale;
        // A label whose spot is off the screen goes with it; one whose spot shows is kept whole on the
        // screen, slid in from the edge it would be cut by.
        if (centre.x < 0.0f || centre.x > screenWidth || centre.y < 0.0f || centre.y > screenHeight) continue;
        std::optional<Box> drawn;
        GrowDrawnBox(canvas->gameObject(), m, drawn);
        if (drawn) {
            const glm::vec2 shift = IntoScreen(*drawn, screenWidth, screenHeight);
            m.origin += glm::vec2(shift.x, -shift.y);
            *drawn += glm::vec4(shift, shift);
        }
        // A label or bubble that slides under the HUD fades there instead of fighting its controls.
        if (drawn && std::any_of(hud.begin(), hud.end(), [&](const Box& h) { return Overlap(*drawn, h); }))
            m.alpha = kUnderHudAlpha;
        DrawTree(background, canvas->gameObject(), m, false, serial);
    }
    if (!underDrawn && underScreen) underScreen();
}

} // namespace CoffeeShop::Ui
