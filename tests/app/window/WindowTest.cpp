#include "app/window/Window.h"

#include "app/window/Fonts.h"
#include "app/window/GlRenderer.h"
#include "app/window/Screenshot.h"
#include "support/TestWindow.h"
#include "support/UiFrame.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <imgui.h>
#include <memory>
#include <set>
#include <unistd.h>

using namespace CoffeeShop::Window;

namespace {

TEST(WindowTest, DrawsLitPrimitivesIntoTheFrame) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    GlRenderer renderer(window->gles());
    ViewSetup view;
    view.view = glm::lookAt(glm::vec3(3, 3, 3), glm::vec3(0), glm::vec3(0, 1, 0));
    view.projection = glm::perspective(glm::radians(50.0f), 320.0f / 180.0f, 0.1f, 100.0f);
    std::vector<DrawItem> items;
    for (int i = 0; i < static_cast<int>(Primitive::Count); ++i)
        items.push_back({static_cast<Primitive>(i), glm::translate(glm::mat4(1.0f), glm::vec3(i - 3, 0, 0)),
                         glm::vec4(0.8f, 0.3f, 0.2f, 1.0f)});
    window->PollEvents(nullptr);
    renderer.Draw(view, items, window->width(), window->height());
    const auto pixels = window->ReadPixels();
    EXPECT_TRUE(HasContent(pixels));
    if (const char* out = std::getenv("VELMORA_TEST_PNG"))
        WritePng(out, pixels, window->width(), window->height());
    // The centre shows a shape, not the sky.
    const std::size_t centre =
        (static_cast<std::size_t>(window->height() / 2) * window->width() + window->width() / 2) * 4;
    EXPECT_GT(pixels[centre], pixels[centre + 2]);
}

// The shop floor's authored colour.
const glm::vec4 kCream(0xe6 / 255.0f, 0xd3 / 255.0f, 0xb3 / 255.0f, 1.0f);

// The unit primitive scaled to size around a centre.
glm::mat4 Placed(glm::vec3 centre, glm::vec3 size) {
    return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}

// Red + green + blue of the pixel a world point lands on.
int BrightnessAt(const std::vector<unsigned char>& pixels, const Window& window, const glm::mat4& viewProj,
                 glm::vec3 at) {
    const glm::vec4 clip = viewProj * glm::vec4(at, 1.0f);
    const int x = int((clip.x / clip.w * 0.5f + 0.5f) * float(window.width()));
    const int y = int((0.5f - clip.y / clip.w * 0.5f) * float(window.height()));
    EXPECT_TRUE(x >= 0 && x < window.width() && y >= 0 && y < window.height()) << at.x << "," << at.z;
    if (x < 0 || x >= window.width() || y < 0 || y >= window.height()) return 0;
    const std::size_t i = (std::size_t(y) * std::size_t(window.width()) + std::size_t(x)) * 4;
    return int(pixels[i]) + pixels[i + 1] + pixels[i + 2];
}

// The shop's floor and its flat markers as the game builds them: coplanar tops a hundredth apart and equal.
std::vector<DrawItem> FloorWithMarkers() {
    std::vector<DrawItem> items{{Primitive::Box, Placed({0, -0.1f, 0}, {30, 0.2f, 30}), kCream}};
    for (float x = -8.0f; x <= 8.0f; x += 4.0f)
        items.push_back({Primitive::Box, Placed({x, 0.005f, 2.0f}, {2, 0.01f, 2}), {0.95f, 0.9f, 0.8f, 1}});
    items.push_back({Primitive::Box, Placed({-2.0f, 0.005f, 2.5f}, {5, 0.01f, 3}), {0.7f, 0.7f, 0.7f, 1}});
    items.push_back(
        {Primitive::Box, Placed({5.0f, 0.02f, 2.0f}, {1.5f, 0.02f, 1.5f}), {0.25f, 0.55f, 0.95f, 1}});
    items.push_back(
        {Primitive::Box, Placed({5.0f, 0.02f, 2.0f}, {1.2f, 0.025f, 1.2f}), {0.85f, 0.92f, 1, 1}});
    // Same height, other triangles: a round marker and a turned mat on the grey area.
    items.push_back(
        {Primitive::Cylinder, Placed({-3.0f, 0.005f, 2.5f}, {1.5f, 0.01f, 1.5f}), {0.75f, 0.6f, 0.45f, 1}});
    items.push_back({Primitive::Box,
                     glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(-0.5f, 0.005f, 2.5f)),
                                            0.5f, glm::vec3(0, 1, 0)),
                                {1.5f, 0.01f, 1.0f}),
                     {0.55f, 0.2f, 0.2f, 1}});
    return items;
}

// The game's camera: left-handed, far plane far beyond the shop, looking down at 55 degrees from 17 units.
ViewSetup GameView(const Window& window, float drift) {
    ViewSetup view;
    const glm::vec3 eye = glm::vec3(drift, 13.9f, -7.7f);
    view.view = glm::lookAtLH(eye, glm::vec3(drift, 0.0f, 2.0f), glm::vec3(0, 1, 0));
    view.projection = glm::perspectiveLH_NO(glm::radians(45.0f),
                                            float(window.width()) / float(window.height()), 0.3f, 200.0f);
    return view;
}

TEST(WindowTest, FlatMarkersDoNotFlickerAsTheCameraDrifts) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    GlRenderer renderer(window->gles());
    const std::vector<DrawItem> items = FloorWithMarkers();
    window->PollEvents(nullptr);
    // Two frames 1/60 s apart while the follow camera glides at 1.2 units a second.
    std::vector<std::vector<unsigned char>> frames;
    std::vector<glm::mat4> viewProjs;
    for (const float drift : {0.0f, 0.02f}) {
        const ViewSetup view = GameView(*window, drift);
        renderer.Draw(view, items, window->width(), window->height());
        frames.push_back(window->ReadPixels());
        viewProjs.push_back(view.projection * view.view);
    }
    if (const char* out = std::getenv("VELMORA_TEST_PNG"))
        WritePng(out, frames[1], window->width(), window->height());

    // Inside each marker (away from its edges) both frames show the top layer's one colour throughout.
    struct Spot {
        glm::vec3 centre;
        float reach;
    };
    const Spot spots[] = {{{-3.0f, 0.01f, 2.5f}, 0.4f},  // round marker on the grey area
                          {{-0.5f, 0.01f, 2.5f}, 0.3f},  // turned mat on the grey area
                          {{-4.0f, 0.01f, 1.5f}, 0.3f},  // grey area over a tile
                          {{5.0f, 0.0325f, 2.0f}, 0.4f}, // inner square of an unlock spot
                          {{8.0f, 0.01f, 2.0f}, 0.6f}};  // a tile alone
    const int w = window->width(), h = window->height();
    for (const Spot& spot : spots) {
        std::vector<int> first;
        int off = 0;
        for (std::size_t f = 0; f < frames.size(); ++f)
            for (float dx = -spot.reach; dx <= spot.reach + 1e-4f; dx += spot.reach / 2)
                for (float dz = -spot.reach; dz <= spot.reach + 1e-4f; dz += spot.reach / 2) {
                    const glm::vec4 clip = viewProjs[f] * glm::vec4(spot.centre + glm::vec3(dx, 0, dz), 1.0f);
                    const int x = int((clip.x / clip.w * 0.5f + 0.5f) * float(w));
                    const int y = int((0.5f - clip.y / clip.w * 0.5f) * float(h));
                    ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h);
                    const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                    if (first.empty()) first = {frames[f][i], frames[f][i + 1], frames[f][i + 2]};
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(frames[f][i + std::size_t(c)] - first[std::size_t(c)]) > 10) {
                            ++off;
                            break;
                        }
                }
        EXPECT_EQ(off, 0) << "samples off the marker's colour near (" << spot.centre.x << ", "
                          << spot.centre.z << ")";
    }
}

TEST(WindowTest, ALitCreamFloorReadsAsAuthored) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    GlRenderer renderer(window->gles());
    window->PollEvents(nullptr);
    renderer.Draw(GameView(*window, 0.0f), FloorWithMarkers(), window->width(), window->height());
    const auto pixels = window->ReadPixels();
    // Bottom middle: open floor, in the key light.
    const std::size_t i = (std::size_t(window->height() - 8) * std::size_t(window->width()) +
                           std::size_t(window->width() / 2)) *
                          4;
    EXPECT_NEAR(pixels[i], 0xe6, 24);
    EXPECT_NEAR(pixels[i + 1], 0xd3, 24);
    EXPECT_NEAR(pixels[i + 2], 0xb3, 24);
    EXPECT_GT(pixels[i], pixels[i + 2]); // warm, not grey
}

// A lawn filling the view is the clear colour, not drawn: it reads as a drawn ground of its colour does (a
// floor on it, whose sides it still hides below its top), and a caster's shadow still falls on it.
TEST(WindowTest, AGroundFillingTheViewReadsAsADrawnOne) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    GlRenderer renderer(window->gles());
    window->PollEvents(nullptr);
    const glm::vec4 grass(0.55f, 0.75f, 0.40f, 1.0f);
    const std::vector<DrawItem> items{{Primitive::Box, Placed({0, -0.1f, 0}, {400, 0.2f, 400}), grass},
                                      {Primitive::Box, Placed({0, -0.15f, 12}, {20, 0.4f, 20}), grass},
                                      {Primitive::Box, Placed({-3, 1.0f, -1}, {0.6f, 2.0f, 0.6f}), kCream}};
    const ViewSetup view = GameView(*window, 0.0f);
    renderer.Draw(view, items, window->width(), window->height());
    const auto pixels = window->ReadPixels();
    const glm::mat4 viewProj = view.projection * view.view;
    auto at = [&](glm::vec3 p) { return BrightnessAt(pixels, *window, viewProj, p); };
    const int lawn = at({0, 0.0f, 0});
    EXPECT_NEAR(at({2, 0.05f, 6}), lawn, 3) << "drawn and background alike";
    EXPECT_NEAR(at({6, 0.0f, 0}), lawn, 3);
    EXPECT_NEAR(at({2, 0.0f, 1.85f}), lawn, 3) << "before the floor's near side";
    EXPECT_LT(at({-3.6f, 0.0f, -1.6f}), lawn * 3 / 4) << "the post's shadow";
}

// The fonts are rasterised on a worker while the window comes up; the window's text must come from them.
TEST(WindowTest, TextIsDrawnFromTheSmallestLoadedSizeAtLeastAsLarge) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "no font";
    const float scale = 1.0f / ImGui::GetIO().FontGlobalScale;
    for (const auto& [size, points] :
         {std::pair{12.0f, 12.0f}, {13.0f, 14.0f}, {18.0f, 18.0f}, {90.0f, 104.0f}, {500.0f, 104.0f}})
        EXPECT_FLOAT_EQ(FontFor(size)->FontSize, points * scale) << size << " points";
    EXPECT_EQ(FontFor(18.0f), ImGui::GetIO().Fonts->Fonts[0]) << "18 points is ImGui's default";
}

// The atlas goes up as one channel with white swizzled in: a glyph takes its colour from the text and its
// shape from the atlas, so the hole of an "O" stays the background and its ring is the text's colour.
TEST(WindowTest, TextTakesItsColourFromTheTextAndItsShapeFromTheAtlas) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"))
        GTEST_SKIP() << "no font";
    window->PollEvents(nullptr);
    window->Clear({0.0f, 0.0f, 0.0f, 1.0f});
    window->BeginUi();
    ImFont* font = FontFor(104.0f);
    const float size = font->FontSize;
    const ImVec2 at(20.0f, 10.0f);
    ImGui::GetForegroundDrawList()->AddText(font, size, at, IM_COL32(0, 255, 0, 255), "O");
    window->EndUi();
    const auto pixels = window->ReadPixels(); // top row first, as ImGui's y
    const ImFontGlyph* o = font->FindGlyph('O');
    ASSERT_NE(o, nullptr);
    auto rgb = [&](float x, float y) {
        const std::size_t i = (std::size_t(y) * std::size_t(window->width()) + std::size_t(x)) * 4;
        return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
    };
    const float midY = at.y + (o->Y0 + o->Y1) * 0.5f;
    EXPECT_EQ(rgb(at.x + (o->X0 + o->X1) * 0.5f, midY), glm::ivec3(0)) << "the hole";
    glm::ivec3 brightest(0);
    for (float x = at.x + o->X0; x < at.x + o->X1; x += 1.0f)
        if (rgb(x, midY).g > brightest.g) brightest = rgb(x, midY);
    EXPECT_EQ(brightest, glm::ivec3(0, 255, 0)) << "the ring";
}

// A post on the floor: its shadow falls where the key light travels, and floor far beyond the shadow map's
// reach (the map covers only what casts) reads as lit as open floor next to the post.
TEST(WindowTest, ShadowsFallOnTheFloorAndFarFloorStaysLit) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    GlRenderer renderer(window->gles());
    window->PollEvents(nullptr);
    // The second, a tall mast right of the view, is out of sight; its shadow is not.
    const std::vector<DrawItem> items{
        {Primitive::Box, Placed({0, -0.1f, 0}, {60, 0.2f, 60}), kCream},
        {Primitive::Box, Placed({0, 1.0f, 2.0f}, {0.6f, 2.0f, 0.6f}), kCream},
        {Primitive::Box, Placed({14.5f, 6.0f, 2.0f}, {0.6f, 12.0f, 0.6f}), kCream}};
    const ViewSetup view = GameView(*window, 0.0f);
    renderer.Draw(view, items, window->width(), window->height());
    const auto pixels = window->ReadPixels();
    if (const char* out = std::getenv("VELMORA_TEST_PNG"))
        WritePng(out, pixels, window->width(), window->height());
    const glm::mat4 viewProj = view.projection * view.view;
    auto brightness = [&](glm::vec3 at) { return BrightnessAt(pixels, *window, viewProj, at); };
    // The light travels along (-0.45, -1, -0.3): the post's shadow lies about 0.5 units per unit of height
    // towards -x and -z.
    const int shadow = brightness({-0.6f, 0.0f, 1.4f});
    const int open = brightness({1.5f, 0.0f, 2.0f});
    EXPECT_LT(shadow, open * 3 / 4) << "the shadow shows";
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip =
            viewProj * glm::vec4(14.5f + ((corner & 1) ? 0.3f : -0.3f), (corner & 2) ? 12.0f : 0.0f,
                                 2.0f + ((corner & 4) ? 0.3f : -0.3f), 1.0f);
        ASSERT_GT(clip.x, clip.w) << "the mast is out of view";
    }
    // Its shadow falls along the light: from height 10 of the mast, at (10, 0, -1).
    EXPECT_LT(brightness({10.0f, 0.0f, -1.0f}), open * 3 / 4) << "an unseen caster's shadow shows";
    for (const glm::vec3 far : {glm::vec3(-7.5f, 0, 4.0f), glm::vec3(7.5f, 0, 4.0f), glm::vec3(0, 0, 7.0f)})
        EXPECT_NEAR(brightness(far), open, 12) << "beyond the map at " << far.x << ", " << far.z;
}

// A figure behind a wall shows through it faintly; in plain sight it looks just as it does without.
TEST(WindowTest, ASeeThroughItemShowsFaintlyOnlyWhereSomethingHidesIt) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    GlRenderer renderer(window->gles());
    window->PollEvents(nullptr);
    const DrawItem floor{Primitive::Box, Placed({0, -0.1f, 0}, {30, 0.2f, 30}), kCream};
    const DrawItem figure{Primitive::Box, Placed({0, 1.0f, 3.0f}, {0.8f, 2.0f, 0.8f}), {0.9f, 0.1f, 0.1f, 1}};
    const DrawItem wall{Primitive::Box, Placed({0, 1.5f, 2.2f}, {3.0f, 3.0f, 0.2f}), {0.1f, 0.2f, 0.9f, 1}};
    const auto redAt = [&](const ViewSetup& view, glm::vec3 at) {
        const auto pixels = window->ReadPixels();
        const glm::vec4 clip = view.projection * view.view * glm::vec4(at, 1.0f);
        const int x = int((clip.x / clip.w * 0.5f + 0.5f) * float(window->width()));
        const int y = int((0.5f - clip.y / clip.w * 0.5f) * float(window->height()));
        return int(pixels[(std::size_t(y) * std::size_t(window->width()) + std::size_t(x)) * 4]);
    };
    for (const bool walled : {true, false}) {
        std::vector<DrawItem> items{floor, figure};
        if (walled) items.push_back(wall);
        ViewSetup view = GameView(*window, 0.0f);
        renderer.Draw(view, items, window->width(), window->height());
        const int plain = redAt(view, {0, 1.0f, 3.0f});
        view.seeThrough = {{figure.primitive, figure.model, {0.9f, 0.1f, 0.1f, 0.5f}}};
        renderer.Draw(view, items, window->width(), window->height());
        const int seen = redAt(view, {0, 1.0f, 3.0f});
        if (walled)
            EXPECT_GT(seen, plain + 40) << "the hidden figure shows through the wall";
        else
            EXPECT_NEAR(seen, plain, 2) << "in plain sight it is drawn once";
    }
}

// Casters that hold still cast from a cached map. A table that appears shadows the floor the frame it shows,
// one that goes takes its shadow along at once, and a renderer that has cached draws what a fresh one does.
TEST(WindowTest, StillShadowsFollowTheStillSetAtOnce) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    GlRenderer renderer(window->gles());
    window->PollEvents(nullptr);
    const DrawItem floor{Primitive::Box, Placed({0, -0.1f, 0}, {60, 0.2f, 60}), kCream};
    // The post stands on a plinth, which is no floor: it looks its shadow up everywhere, ghosts included.
    const DrawItem plinth{Primitive::Box, Placed({0, 0.1f, 2.0f}, {3.0f, 0.2f, 3.0f}), kCream};
    const DrawItem post{Primitive::Box, Placed({0, 1.2f, 2.0f}, {0.6f, 2.0f, 0.6f}), kCream};
    const DrawItem table{Primitive::Box, Placed({-3.0f, 1.0f, 3.0f}, {0.6f, 2.0f, 0.6f}), kCream};
    const ViewSetup view = GameView(*window, 0.0f);
    const glm::mat4 viewProj = view.projection * view.view;
    std::vector<unsigned char> pixels;
    auto brightness = [&](glm::vec3 at) { return BrightnessAt(pixels, *window, viewProj, at); };
    int frame = 0;
    // A box that sways and now and then jumps keeps some caster moving throughout, its shadow gone from
    // where it was; two far masts hold the light's view still, so only the changed part of the cached map is
    // redrawn.
    auto draw = [&](std::vector<DrawItem> items) {
        const float jump = frame % 8 < 4 ? 0.0f : 1.5f;
        items.push_back({Primitive::Box,
                         Placed({2.0f + jump + 0.01f * float(frame++), 0.5f, 4.0f}, glm::vec3(0.5f)),
                         kCream});
        items.push_back({Primitive::Box, Placed({-8.0f, 1.5f, -3.0f}, {0.4f, 3.0f, 0.4f}), kCream});
        items.push_back({Primitive::Box, Placed({8.0f, 1.5f, 9.0f}, {0.4f, 3.0f, 0.4f}), kCream});
        renderer.Draw(view, items, window->width(), window->height());
        pixels = window->ReadPixels();
        GlRenderer fresh(window->gles());
        fresh.Draw(view, items, window->width(), window->height());
        const auto expected = window->ReadPixels();
        int differing = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            differing += std::abs(int(pixels[i]) - int(expected[i])) > 2;
        return differing;
    };
    // The shadows lie about 0.5 units per unit of height towards -x and -z of each post.
    const glm::vec3 postShadow(-0.6f, 0.2f, 1.4f), tableShadow(-3.6f, 0.0f, 2.4f), open(1.0f, 0.2f, 2.5f);
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(draw({floor, plinth, post}), 0) << "frame " << i;
    const int redraws = renderer.stillShadowRedraws();
    EXPECT_GE(redraws, 1) << "the post settled into the cached map";
    EXPECT_LT(brightness(postShadow), brightness(open) * 3 / 4);

    EXPECT_EQ(draw({floor, plinth, post, table}), 0) << "the frame the table shows";
    EXPECT_LT(brightness(tableShadow), brightness(open) * 3 / 4) << "the new table's shadow shows at once";
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(draw({floor, plinth, post, table}), 0) << "while the table settles, frame " << i;
    EXPECT_GT(renderer.stillShadowRedraws(), redraws) << "the table joined the cached map";
    EXPECT_LT(brightness(tableShadow), brightness(open) * 3 / 4);

    EXPECT_EQ(draw({floor, plinth, table}), 0) << "the frame the post goes";
    EXPECT_NEAR(brightness(postShadow), brightness(open), 12) << "its shadow went with it";
    EXPECT_LT(brightness(tableShadow), brightness(open) * 3 / 4);
}

// F12's names: the time, then a number while the name is taken, so no screenshot overwrites another.
TEST(WindowTest, ScreenshotNamesNeverRepeat) {
    const auto folder = std::filesystem::temp_directory_path() / ("shots-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::time_t when = 1'798'000'000;
    std::set<std::filesystem::path> names;
    for (int i = 0; i < 3; ++i) {
        const auto path = NewScreenshotPath(folder, when);
        EXPECT_EQ(path.parent_path(), folder);
        EXPECT_TRUE(path.filename().string().starts_with("coffee-shop-20")) << path;
        EXPECT_EQ(path.extension(), ".png");
        std::ofstream(path) << "x";
        names.insert(path);
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(NewScreenshotPath(folder, when + 60), *names.begin()) << "a minute later, a new time";
    std::filesystem::remove_all(folder);
}

// Presses belong to the UI only where it drew a window last frame, whatever the pointer hovered before.
TEST(WindowTest, APressIsTheUisOnlyOnWhatItDrew) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    window->PollEvents(nullptr);
    window->BeginUi();
    ImGui::SetNextWindowPos(ImVec2(20, 30));
    ImGui::SetNextWindowSize(ImVec2(60, 40));
    ImGui::Begin("##button", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
    ImGui::End();
    window->EndUi();
    EXPECT_TRUE(window->IsUiAt(50, 50));
    EXPECT_FALSE(window->IsUiAt(50, 120)) << "below it: the joystick's";
    EXPECT_FALSE(window->IsUiAt(200, 50));
}

// Touch makes no mouse events in the game: a tap on a panel's button still clicks it, even a tap that comes
// down and up between two frames, and a second finger is not the UI's.
TEST(WindowTest, ATapClicksAnImGuiButton) {
    auto window = CoffeeShop::Testing::OpenTestWindow();
    if (!window) GTEST_SKIP() << "no video device";
    const auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        CoffeeShop::Testing::PushFinger(*window, type, id, x, y);
    };
    int clicks = 0;
    const auto frame = [&] {
        window->PollEvents(nullptr);
        window->BeginUi();
        ImGui::SetNextWindowPos(ImVec2(20, 30));
        ImGui::SetNextWindowSize(ImVec2(120, 60));
        ImGui::Begin("##buy", nullptr, ImGuiWindowFlags_NoDecoration);
        clicks += ImGui::Button("Buy", ImVec2(100, 40));
        ImGui::End();
        window->EndUi();
    };
    frame();
    finger(SDL_FINGERDOWN, 7, 70, 55);
    frame();
    finger(SDL_FINGERUP, 7, 70, 55);
    frame();
    frame();
    EXPECT_EQ(clicks, 1) << "held over a frame";
    finger(SDL_FINGERDOWN, 8, 70, 55);
    finger(SDL_FINGERUP, 8, 70, 55);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(clicks, 2) << "down and up between frames";
    finger(SDL_FINGERDOWN, 9, 250, 150); // holds the joystick
    finger(SDL_FINGERDOWN, 10, 70, 55);
    finger(SDL_FINGERUP, 10, 70, 55);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(clicks, 2) << "a second finger";
}

// A DISPLAY with no X server behind it: the window fails at once and says why, instead of playing unseen.
TEST(WindowTest, AStaleDisplayFailsAtOnceNamingIt) {
    setenv("DISPLAY", ":4242", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    try {
        Window window(WindowOptions{"test", 320, 180, false});
        GTEST_SKIP() << "a video device other than a display server took the window";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("no display answers at DISPLAY=:4242"), std::string::npos)
            << e.what();
    }
}

} // namespace
