#include "app/ui/NoticeView.h"

#include "engine/ui/Notices.h"

#include <algorithm>
#include <cstdint>
#include <imgui.h>
#include <string>
#include <vector>

namespace CoffeeShop::Ui {

void DrawNotices(Velmora::Notices& notices, float screenWidth, float dt) {
    notices.Update(dt);
    const float width = std::min(screenWidth - 40.0f, 560.0f);
    float y = 96.0f; // below the balance display
    std::vector<std::uint64_t> dismissed;
    for (const Velmora::Notices::Notice& notice : notices.shown()) {
        // Toasts fade out over their last half second.
        const float alpha = notice.toast ? std::clamp(notice.remaining * 2.0f, 0.0f, 1.0f) : 1.0f;
        ImGui::SetNextWindowPos(ImVec2((screenWidth - width) * 0.5f, y));
        ImGui::SetNextWindowSize(ImVec2(width, 0.0f));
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
        // ImGui would break a path inside its file name; the lines are broken here instead, and its own
        // wrap only splits a piece that fits no line.
        const float wrapAt = width - 16.0f;
        const std::string lines =
            WrapAtBreaks(notice.text, wrapAt - ImGui::GetCursorPosX(), [](std::string_view line) {
                return ImGui::CalcTextSize(line.data(), line.data() + line.size()).x;
            });
        ImGui::PushTextWrapPos(wrapAt);
        ImGui::TextUnformatted(lines.c_str());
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
