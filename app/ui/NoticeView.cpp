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
        ImGui::PushTextWrapPos(width - 16.0f);
        ImGui::TextUnformatted(notice.text.c_str());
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

} // namespace CoffeeShop::Ui
