#include "app/ui/NoticeView.h"

#include "app/window/Window.h"
#include "engine/ui/Notices.h"
#include "support/TestWindow.h"
#include "support/UiFrame.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <imgui.h>
#include <memory>
#include <vector>

using namespace CoffeeShop;

namespace {

constexpr int kWidth = 320, kHeight = 180;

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
            Ui::DrawNotices(notices, float(kWidth), float(kHeight), 1.0f / 60.0f);
            window->EndUi();
        };
        for (int i = 0; i < 3; ++i) // a box that sizes itself is placed over its first frames
            frame();
        Testing::PushFinger(*window, SDL_FINGERDOWN, 3, 160, 105);
        frame();
        Testing::PushFinger(*window, SDL_FINGERUP, 3, 160, 105);
        for (int i = 0; i < 3; ++i)
            frame();
        EXPECT_EQ(clicks, c.clicks) << (c.toast ? "toast" : "notice");
        EXPECT_EQ(notices.shown().size(), c.shownAfter) << (c.toast ? "toast" : "notice");
    }
}

// Panels as the shop's are on a 1280 x 720 screen, with the notices' column 560 wide (x 360 to 920).
TEST(NoticeView, NoticesGoNextToAPanelThatCoversTheirPlaceNeverOverItsTitle) {
    const struct {
        const char* name;
        std::vector<glm::vec4> panels;
        float y;
    } cases[] = {
        {"nothing open", {}, 96.0f},
        {"the store: below it", {{300, 80, 980, 640}}, 648.0f},
        {"welcome back", {{340, 120, 940, 410}}, 418.0f},
        {"an office panel under the place", {{280, 370, 1000, 690}}, 96.0f},
        {"beside the column", {{0, 0, 340, 720}}, 96.0f},
        {"between two panels", {{300, 80, 980, 300}, {300, 400, 980, 700}}, 308.0f},
        {"no room anywhere", {{300, 80, 980, 640}, {280, 370, 1000, 690}}, 96.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Ui::PlaceNotices(1280.0f, 720.0f, 560.0f, c.panels), c.y) << c.name;
}

// Ten pixels a character.
TEST(NoticeView, LongTextBreaksAfterSpacesAndPathSeparatorsKeepingAFileNameWhole) {
    const auto measure = [](std::string_view line) { return 10.0f * float(line.size()); };
    const struct {
        const char* text;
        float width;
        const char* lines;
    } cases[] = {
        {"Saved to /tmp/a.png", 1000.0f, "Saved to /tmp/a.png"},
        {"Screenshot saved: /home/ann/shots/coffee-2026-12-25.png", 190.0f,
         "Screenshot saved: /\nhome/ann/shots/\ncoffee-2026-12-25.png"},
        {"one\ntwo three", 50.0f, "one\ntwo\nthree"},
        {"see averyverylongword here", 80.0f, "see\naveryverylongword\nhere"},
        {"ends  with  spaces  ", 60.0f, "ends\nwith\nspaces"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ui::WrapAtBreaks(c.text, c.width, measure), c.lines) << c.text;
}

} // namespace
