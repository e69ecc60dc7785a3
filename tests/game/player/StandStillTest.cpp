#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "game/player/PlayerController.h"
#include "game/products/ProductCollector.h"
#include "game/scene/CoffeeShopScenes.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace {

struct Shop {
    Velmora::Testing::TempDir dir;
    std::unique_ptr<Velmora::Platform> platform;
    Shop() { platform = OpenRealShop(dir.path()); }
    Velmora::Scene& scene() { return *platform->scenes().activeScene(); }
    void Wait(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) {
            scene().System<Velmora::InputSystem>().screenSize = {1280.0f, 720.0f};
            platform->scenes().Frame(1.0f / 60.0f);
        }
    }
    Velmora::InputSystem& input() { return scene().System<Velmora::InputSystem>(); }
    // Window pixels, y down, like the mouse.
    void Down(float x, float y) { input().PointerDown(0, {x, 720.0f - y}); }
    void MoveTo(float x, float y) { input().PointerMove(0, {x, 720.0f - y}); }
    void Up(float x, float y) { input().PointerUp(0, {x, 720.0f - y}); }
};

// A person's two drags: up-left to the machine and back a little, let go; then right onto the first table's
// counter, let go and stand there.
TEST(StandStill, ABaristaWhoStopsOnTheCounterServesItsCups) {
    Shop shop;
    shop.Wait(0.5f);
    shop.Down(640, 550);
    shop.Wait(0.2f);
    shop.MoveTo(560, 470);
    shop.Wait(0.3f);
    shop.MoveTo(540, 450);
    shop.Wait(1.2f);
    shop.MoveTo(560, 470);
    shop.Wait(0.3f);
    shop.Up(560, 470);
    shop.Wait(4.0f);
    auto* stack = shop.scene().FindObjectOfType<PlayerController>()->GetComponent<ProductCollector>();
    ASSERT_GT(stack->GetCollectedCount(), 0) << "cups taken at the machine";
    shop.Down(640, 550);
    shop.Wait(0.2f);
    shop.MoveTo(700, 560);
    shop.Wait(0.2f);
    shop.MoveTo(740, 560);
    shop.Wait(1.3f);
    shop.Up(740, 560);
    shop.Wait(16.0f); // standing still on the first table's counter
    EXPECT_EQ(stack->GetCollectedCount(), 0) << "every cup put down";
}

} // namespace
