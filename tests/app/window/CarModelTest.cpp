#include "app/window/CarModel.h"

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_access.hpp>
#include <gtest/gtest.h>

using namespace CoffeeShop::Window;

namespace {

// A car as the drive-thru builds one: a root facing the lane, and its body box.
struct Car {
    Velmora::Scene scene;
    Velmora::GameObject* root;
    Velmora::MeshRenderer* body;
    Car() {
        root = &scene.CreateObject("Car");
        root->transform().SetEulerAngles({0.0f, -90.0f, 0.0f});
        Velmora::GameObject& go = scene.CreateObject("Body", &root->transform());
        body = &go.AddComponent<Velmora::MeshRenderer>();
        body->size = {1.7f, 1.25f, 3.4f};
        body->center = {0.0f, 0.625f, 0.0f};
        body->color = {0.75f, 0.22f, 0.17f, 1.0f};
        body->SetSharedMaterial(kCarMaterial);
    }
    std::vector<DrawItem> At(glm::vec3 position) {
        root->transform().SetPosition(position);
        std::vector<DrawItem> items;
        AddCar(*body, items);
        return items;
    }
};

// The lowest reach of an item's unit box below its centre, in world y.
float Bottom(const DrawItem& item) {
    const glm::mat4& m = item.model;
    return m[3].y - 0.5f * (std::abs(m[0].y) + std::abs(m[1].y) + std::abs(m[2].y));
}

TEST(CarModelTest, StandsOnItsWheelsInItsPaint) {
    Car car;
    const auto items = car.At({0.0f, 0.0f, 2.0f}); // wheels unturned: their boxes fit them
    ASSERT_GE(items.size(), 20u); // body, cabin, windows, bumpers, lights and four wheels with their spokes
    float lowest = 1e9f;
    int painted = 0;
    for (const DrawItem& item : items) {
        lowest = std::min(lowest, Bottom(item));
        painted += item.color == car.body->color;
    }
    EXPECT_NEAR(lowest, 0.0f, 0.02f) << "the tyres touch the road";
    EXPECT_GE(painted, 2) << "body and cabin in the car's colour";
}

// Spokes turn with the way the car has come along its nose, and only with that: a car waiting at the window
// keeps its wheels still however long it waits, and one moved sideways does not roll.
TEST(CarModelTest, WheelsTurnWithTheDistanceDriven) {
    Car car;
    const auto here = car.At({5.0f, 0.0f, 2.0f});
    auto turned = [&](const std::vector<DrawItem>& other) {
        float most = 0.0f;
        for (std::size_t i = 0; i < here.size(); ++i)
            for (int c = 0; c < 3; ++c)
                most =
                    std::max(most, glm::distance(glm::vec3(here[i].model[c]), glm::vec3(other[i].model[c])));
        return most;
    };
    EXPECT_EQ(turned(car.At({5.0f, 0.0f, 2.0f})), 0.0f);
    EXPECT_GT(turned(car.At({4.7f, 0.0f, 2.0f})), 0.05f) << "0.3 m along its nose (-x)";
    EXPECT_LT(turned(car.At({5.0f, 0.0f, 2.3f})), 1e-4f) << "0.3 m sideways";
}

} // namespace
