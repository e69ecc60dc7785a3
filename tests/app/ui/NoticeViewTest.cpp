#include "app/ui/NoticeView.h"

#include "app/window/Window.h"
#include "engine/ui/Notices.h"
#include "support/TestWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <imgui.h>
#include <memory>

using namespace CoffeeShop;

namespace {

constexpr int kWidth = 320, kHeight = 180;

void Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = x / float(kWidth);
    e.tfinger.y = y / float(kHeight);
    SDL_PushEvent(&e);
}

// A toast or a notice over a panel's button, as F12's toast lies over the pause panel's Resume.
TEST(NoticeView, AToastLetsAPressThroughToTheButtonUnderItANoticeTakesIt) {
    struct Case {
        bool toast;
        int clicks;
        std::size_t shownAfter;
    };
    for (const Case c : {Case{true, 1, 1}, Case{false, 0, 0}}) {
        auto window = CoffeeShop::Testing::OpenTestWindow(
            kWidth, kHeight); // its own, so no window order stays from the case before
        if (!window) GTEST_SKIP() << "no video device";
        Velmora::Notices notices;
        if (c.toast)
            notices.Toast("Screenshot saved", 60.0f);
        else
            notices.Show("Save kept aside");
        int clicks = 0;
        const auto frame = [&] {
            window->PollEvents(nullptr);
            window->BeginUi();
            ImGui::SetNextWindowPos(ImVec2(10, 80));
            ImGui::SetNextWindowSize(ImVec2(300, 60));
            // As the game's buttons are: a window that takes no focus when it appears.
            ImGui::Begin("##panel", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoFocusOnAppearing);
            clicks += ImGui::Button("Resume", ImVec2(280, 40));
            ImGui::End();
            Ui::DrawNotices(notices, float(kWidth), 1.0f / 60.0f);
            window->EndUi();
        };
        for (int i = 0; i < 3; ++i) // a box that sizes itself is placed over its first frames
            frame();
        Finger(SDL_FINGERDOWN, 160, 105);
        frame();
        Finger(SDL_FINGERUP, 160, 105);
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(clicks, c.clicks) << (c.toast ? "toast" : "notice");
        EXPECT_EQ(notices.shown().size(), c.shownAfter) << (c.toast ? "toast" : "notice");
    }
}

} // namespace
