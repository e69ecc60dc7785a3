#include "game/camera/FollowCamera.h"

#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIScreen.h"
#include "game/player/PlayerController.h"
#include "game/scene/CoffeeShopScenes.h"
#include "game/scene/ShopData.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "kit/RealShop.h"
#include "support/SceneFixture.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Where the player's middle stays on screen (viewport units, to a hair).
bool InTargetRectangle(glm::vec3 v) {
    constexpr float e = 1e-3f;
    return v.x >= 0.15f - e && v.x <= 0.85f + e && v.y >= 0.12f - e && v.y <= 0.8f + e;
}

// The shop as built from its data, with the camera snapped behind wherever the test puts the player.
struct Shop {
    Velmora::Testing::TempDir dir;
    std::unique_ptr<Velmora::Platform> platform;
    ShopData data = LoadShopData(std::filesystem::path(COFFEE_ASSETS_DIR) / "shop");
    FollowCamera* follow = nullptr;
    Velmora::Camera* camera = nullptr;
    Velmora::Transform* player = nullptr;

    Shop() {
        platform = OpenRealShop(dir.path());
        Velmora::Scene& scene = *platform->scenes().activeScene();
        follow = scene.FindObjectOfType<FollowCamera>();
        camera = follow->GetComponent<Velmora::Camera>();
        player = &scene.FindObjectOfType<PlayerController>()->transform();
    }
    void PlayerAt(glm::vec3 p) {
        player->SetPosition(p);
        follow->Snap();
    }
    glm::vec3 Viewport(glm::vec3 world) const { return camera->WorldToViewportPoint(world); }
    glm::vec3 PlayerMiddle() const { return Viewport(player->position() + glm::vec3(0.0f, 1.0f, 0.0f)); }
    // Corners of the machines' parts that fall outside the screen.
    int MachineCornersOff() const {
        int off = 0;
        for (const auto* machine :
             platform->scenes().activeScene()->FindObjectsOfType<CoffeeDispenserMachine>())
            for (const auto* part : machine->GetComponentsInChildren<Velmora::Renderer>()) {
                const Velmora::Bounds b = part->bounds();
                for (int c = 0; c < 8; ++c) {
                    const glm::vec3 s((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, (c & 4) ? 1.0f : -1.0f);
                    const glm::vec3 v = Viewport(b.center + b.extents * s);
                    off += v.z <= 0.0f || v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f;
                }
            }
        return off;
    }
    // Where the player works in the shop: the tables and their unlock spots, the tutorial's marks, the bin
    // and the start. (The drive-thru's corner is too far from the machines to show both.)
    std::vector<glm::vec3> WorkSpots() const {
        std::vector<glm::vec3> spots{data.layout.binPosition, data.layout.playerPosition};
        for (const auto& t : data.layout.tables)
            spots.push_back(t.position);
        for (const auto& u : data.layout.unlockSpots)
            if (u.table >= 0) spots.push_back(u.position);
        for (const auto& m : data.layout.tutorial.markers)
            spots.push_back(m.position);
        return spots;
    }
};

TEST(FollowCamera, KeepsEveryMachineOnScreenWhereverThePlayerWorks) {
    Shop shop;
    for (const glm::vec3 spot : shop.WorkSpots()) {
        shop.PlayerAt(spot);
        EXPECT_EQ(shop.MachineCornersOff(), 0) << "player at " << spot.x << ", " << spot.z;
        const glm::vec3 v = shop.PlayerMiddle();
        EXPECT_TRUE(InTargetRectangle(shop.PlayerMiddle())) << v.x << ", " << v.y;
    }
}

TEST(FollowCamera, FollowsPlainlyWhileTheMachinesAreInView) {
    Shop shop;
    shop.PlayerAt(shop.data.layout.playerPosition);
    const glm::vec3 plain =
        shop.player->position() - shop.camera->transform().forward() * shop.follow->distance;
    EXPECT_LT(glm::distance(shop.camera->transform().position(), plain), 1e-3f);
}

// By the drive-thru and in the offices both cannot fit: the player keeps its place on screen and the view
// leans as far toward the machines as that allows.
TEST(FollowCamera, FarFromTheMachinesLeansTowardThemKeepingThePlayer) {
    Shop shop;
    const auto& d = shop.data.layout.driveThru;
    std::vector<glm::vec3> far{d.window, d.pile, d.counter};
    for (const auto& area : shop.data.layout.reserved)
        far.push_back(area.center);
    for (const glm::vec3 spot : far) {
        shop.PlayerAt(spot);
        const int leaning = shop.MachineCornersOff();
        const glm::vec3 v = shop.PlayerMiddle();
        EXPECT_TRUE(InTargetRectangle(shop.PlayerMiddle())) << v.x << ", " << v.y;
        const std::vector<glm::vec3> kept = std::exchange(shop.follow->keepInView, {});
        shop.follow->Snap();
        EXPECT_LT(leaning, shop.MachineCornersOff()) << "player at " << spot.x << ", " << spot.z;
        shop.follow->keepInView = kept;
    }
}

// An office's panel covers the lower half of a landscape window: standing anywhere in the office, in its
// corner too, the player shows above the panel, and the view goes back once the panel closes.
TEST(FollowCamera, KeepsThePlayerAboveAnOpenOfficePanel) {
    Shop shop;
    Velmora::Scene& scene = *shop.platform->scenes().activeScene();
    scene.System<Velmora::UIScreen>().size = {1280.0f, 720.0f};
    shop.camera->pixelSize = {1280.0f, 720.0f};
    ASSERT_EQ(shop.follow->panels.size(), 2u);
    const ShopStaffData::Office offices[] = {shop.data.staff.hr, shop.data.staff.upgrades};
    for (std::size_t k = 0; k < 2; ++k) {
        Velmora::GameObject& panel = shop.follow->panels[k]->transform().parent()->gameObject();
        const ShopStaffData::Office& office = offices[k];
        for (const glm::vec2 at : {glm::vec2(0.0f), glm::vec2(-0.4f), glm::vec2(0.4f, -0.4f)}) {
            const glm::vec3 spot = office.center + glm::vec3(at.x, 0.0f, at.y) * office.size;
            shop.PlayerAt(spot);
            const glm::vec3 closed = shop.camera->transform().position();
            panel.SetActive(true);
            const float covered = shop.follow->CoveredBelow();
            EXPECT_GT(covered, 0.3f);
            shop.follow->Snap();
            const glm::vec3 feet = shop.Viewport(shop.player->position());
            EXPECT_GT(feet.y, covered) << office.id << " at " << spot.x << ", " << spot.z;
            EXPECT_GT(feet.x, 0.15f) << office.id;
            EXPECT_LT(feet.x, 0.85f) << office.id;
            panel.SetActive(false);
            shop.follow->Snap();
            EXPECT_LT(glm::distance(shop.camera->transform().position(), closed), 1e-3f);
        }
    }
}

// The view keeps the kept points sorted between frames: a change to them must show at once, and repeated
// points (exact ties) must change nothing.
TEST(FollowCamera, SeesChangedKeptPointsAtOnceAndRepeatsChangeNothing) {
    Shop shop, fresh;
    const glm::vec3 spot = shop.data.layout.tables.front().position;
    shop.player->SetPosition(spot);
    fresh.player->SetPosition(spot);
    const glm::vec3 before = shop.follow->Goal();
    std::vector<glm::vec3> moved = shop.follow->keepInView;
    ASSERT_FALSE(moved.empty());
    moved.front() = shop.data.layout.driveThru.window + glm::vec3(0.0f, 2.0f, 0.0f);
    shop.follow->keepInView = moved;
    fresh.follow->keepInView = moved;
    const glm::vec3 after = shop.follow->Goal();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh.follow->Goal());
    std::vector<glm::vec3> twice = moved;
    twice.insert(twice.end(), moved.begin(), moved.end());
    shop.follow->keepInView = twice;
    EXPECT_EQ(shop.follow->Goal(), after);
}

// Walking across the whole floor in small steps, the view never leaps (a leap reads as a jitter or a cut).
TEST(FollowCamera, TheViewMovesSmoothlyWhereverThePlayerWalks) {
    Shop shop;
    const glm::vec2 half = shop.data.layout.floorSize * 0.5f - 0.5f;
    constexpr float kStep = 0.05f;
    float steepest = 0.0f;
    for (int axis = 0; axis < 2; ++axis)
        for (float across = -half[1 - axis]; across <= half[1 - axis]; across += 2.0f) {
            glm::vec3 last{0.0f};
            for (float along = -half[axis]; along <= half[axis]; along += kStep) {
                glm::vec3 p{0.0f};
                p[axis * 2] = along;
                p[2 - axis * 2] = across;
                shop.player->SetPosition(p);
                const glm::vec3 goal = shop.follow->Goal();
                if (along > -half[axis]) steepest = std::max(steepest, glm::distance(goal, last) / kStep);
                last = goal;
            }
        }
    EXPECT_LT(steepest, 4.0f);
}

} // namespace
