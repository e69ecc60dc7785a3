#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Velmora {
class Scene;
class SceneManager;
} // namespace Velmora

namespace CoffeeShop::Demos {

// One kit's demo: the scenes it adds to the build, the scripted play of a headless run and its summary.
// The scenes' builders may keep a pointer to the demo, which outlives every scene it adds.
class Demo {
public:
    virtual ~Demo() = default;
    virtual const char* name() const = 0;
    virtual void AddScenes(Velmora::SceneManager& scenes) = 0;
    // Simulated seconds of a headless run.
    virtual float scriptSeconds() const = 0;
    // Headless only: plays the next step of the script on the active scene, before each frame. It acts
    // through the input system and the UI model's buttons, as a player would.
    virtual void Script(Velmora::Scene& scene) = 0;
    // Kit-specific figures of the run so far.
    virtual nlohmann::ordered_json Summary() const = 0;
};

std::unique_ptr<Demo> MakeDialoguesDemo();
std::unique_ptr<Demo> MakeRunnerDemo();
std::unique_ptr<Demo> MakeActionDemo();

} // namespace CoffeeShop::Demos
