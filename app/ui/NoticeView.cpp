#include "app/ui/NoticeView.h"

#include "engine/ui/Notices.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <imgui.h>
#include <optional>
#include <string>
#include <vector>

namespace CoffeeShop::Ui {

namespace {
constexpr float kUnderBalance = 96.0f; // the notices' place below the balance display
constexpr float kGap = 8.0f;           // between a panel and the notices
constexpr float kOneLine = 44.0f;      // a one-line box
} // namespace

float PlaceNotices(float screenWidth, float screenHeight, float width, std::span<const glm::vec4> panels) {
    const float x0 = (screenWidth - width) * 0.5f, x1 = x0 + width;
    // Whether a one-line box from `top` down is clear of every panel in the column and on screen.
    const auto clear = [&](float top) {
        if (top + kOneLine > screenHeight - kGap) return false;
        return std::none_of(panels.begin(), panels.end(), [&](const glm::vec4& p) {
            return p.x < x1 && x0 < p.z && p.y < top + kOneLine && top < p.w;
        });
    };
    if (clear(kUnderBalance)) return kUnderBalance;
    std::optional<float> best;
    for (const glm::vec4& p : panels)
        if (const float below = p.w + kGap; below > kUnderBalance && clear(below) && (!best || below < *best))
            best = below;
    return best.value_or(kUnderBalance);
}

void DrawNotices(Velmora::Notices& notices, float screenWidth, float screenHeight, float dt,
                 std::span<const glm::vec4> panels) {
    notices.Update(dt);
    const float width = std::min(screenWidth - 40.0f, 560.0f);
    float y = PlaceNotices(screenWidth, screenHeight, width, panels);
    // ImGui would break a path inside its file name; the lines are broken here instead, and its own wrap only
    // splits a piece that fits no line.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float wrapAt = width - 16.0f;
    struct Box {
        const Velmora::Notices::Notice* notice;
        std::string lines;
        bool shown;
    };
    std::vector<Box> boxes;
    for (const Velmora::Notices::Notice& notice : notices.shown())
        boxes.push_back(
            {&notice,
             WrapAtBreaks(notice.text, wrapAt - style.WindowPadding.x,
                          [](std::string_view line) {
                              return ImGui::CalcTextSize(line.data(), line.data() + line.size()).x;
                          }),
             true});
    // Where the room runs out (under a panel), older toasts wait off screen for the newer ones to go; a
    // notice always shows.
    float room = screenHeight - kGap - y;
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        float height = ImGui::CalcTextSize(box->lines.c_str()).y + 2.0f * style.WindowPadding.y;
        if (!box->notice->toast) height += style.ItemSpacing.y + ImGui::GetTextLineHeight();
        box->shown = !box->notice->toast || height <= room;
        if (box->shown) room -= height + 6.0f;
    }
    std::vector<std::uint64_t> dismissed;
    for (const Box& box : boxes) {
        if (!box.shown) continue;
        const Velmora::Notices::Notice& notice = *box.notice;
        // Toasts fade out over their last half second.
        const float alpha = notice.toast ? std::clamp(notice.remaining * 2.0f, 0.0f, 1.0f) : 1.0f;
        // As wide as its text, up to the column, centred: "Sound off" is a small box, not a bar.
        ImGui::SetNextWindowPos(ImVec2(screenWidth * 0.5f, y), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
        ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, 0.0f), ImVec2(width, FLT_MAX));
        ImGui::SetNextWindowBgAlpha(0.85f * alpha);
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, alpha);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f);
        ImGui::PushStyleColor(ImGuiCol_WindowBg,
                              notice.toast ? IM_COL32(30, 30, 34, 255) : IM_COL32(120, 44, 30, 255));
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
        ImGui::PushStyleColor(ImGuiCol_TextDisabled, IM_COL32(240, 200, 190, 255));
        const std::string id = "##notice" + std::to_string(notice.id);
        // A toast goes by itself and takes no press: one over a panel's button must not swallow its click.
        ImGui::Begin(id.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_AlwaysAutoResize | (notice.toast ? ImGuiWindowFlags_NoInputs : 0));
        ImGui::PushTextWrapPos(wrapAt);
        ImGui::TextUnformatted(box.lines.c_str());
        ImGui::PopTextWrapPos();
        if (!notice.toast) ImGui::TextDisabled("(click to dismiss)");
        if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
            dismissed.push_back(notice.id);
        y += ImGui::GetWindowHeight() + 6.0f;
        ImGui::End();
        ImGui::PopStyleColor(3);
        ImGui::PopStyleVar(2);
    }
    for (std::uint64_t id : dismissed)
        notices.Dismiss(id);
}

std::string WrapAtBreaks(std::string_view text, float width,
                         const std::function<float(std::string_view)>& measure) {
    std::string out;
    std::string line;
    const auto endLine = [&] {
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line;
        line.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            endLine();
            out += '\n';
            ++at;
            continue;
        }
        // One piece: up to and including the next space or separator.
        std::size_t end = text.find_first_of(" /\n", at);
        end = end == std::string_view::npos ? text.size() : end + (text[end] == '\n' ? 0 : 1);
        const std::string_view piece = text.substr(at, end - at);
        at = end;
        std::string trial = line;
        trial += piece;
        while (!trial.empty() && trial.back() == ' ')
            trial.pop_back();
        if (!line.empty() && measure(trial) > width) {
            endLine();
            out += '\n';
            if (piece == " ") continue;
        }
        line += piece;
    }
    endLine();
    return out;
}

} // namespace CoffeeShop::Ui
