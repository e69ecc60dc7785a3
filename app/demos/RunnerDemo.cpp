/*
 * Plays a lane runner of two short levels, scripted or by hand. Build turns a Level into a scene
 * of floor, gates, pads, coins, runner, camera and screens; a PlatformMover carries the runner
 * forward, while RunnerPlayer handles lanes, falling, pickups and the finish, and CrowdView draws
 * its value as people. Script plays through the same buttons and pointer events a person would
 * use. The end panels lead to another load, which calls Build again, so the statistics live in the
 * demo while everything else belongs to the scene.
 */
#include "app/demos/Demo.h"
#include "app/demos/DemoKit.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Effects/EffectAutoDestruct.h"
#include "framework/Gameplay/ActionToStart.h"
#include "framework/Games/Runner/DecisionGates/DecisionGate.h"
#include "framework/Games/Runner/MultiplierPoint.h"
#include "framework/Games/Runner/Platforms/PlatformManager.h"
#include "framework/Games/Runner/Platforms/PlatformMover.h"
#include "framework/Games/Runner/Platforms/ProceduralObjectSpawner.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/LevelManager.h"
#include "framework/Managers/UIManager.h"
#include "framework/UI/UiBuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CoffeeShop::Demos {
namespace {

using namespace Velmora;
using Velmora::Games::Runner::MultiplierPoint;
using Velmora::Games::Runner::DecisionGates::DecisionGate;
using Velmora::Games::Runner::DecisionGates::MathOperation;
namespace RunnerPlatform = Velmora::Games::Runner::Platforms;

// The runner has a layer of its own so that its downward ray for the floor can leave out its own
// collider.
constexpr int kRunnerLayer = 1;
// Lane centres are at x = -1.5, 0 and 1.5.
constexpr float kLaneWidth = 1.5f;
constexpr float kRunSpeed = 8.0f;

// Owned by the demo and written through a pointer by the runner, so the figures add up over all
// loads and retries.
struct RunnerStats {
    int levelsLoaded = 0;
    int completions = 0;
    int falls = 0;
    int gatesPassed = 0;
    int coins = 0;
    int multipliersActivated = 0;
    int bestScore = 0;
    float spawnedToZ = 0.0f;
};

// A stretch of floor centred on x and running from zStart to zEnd. Where no stretch lies under the
// runner, it falls.
struct Ground {
    float x, zStart, zEnd, width;
};
struct GateChoice {
    MathOperation operation;
    int amount;
};
struct GateRow {
    float z;
    GateChoice left, right;
};
// padsZ is the centre of the first multiplier pad; the other four follow at steps of 2. finishZ
// ends the run even if no pad did.
struct Level {
    std::vector<Ground> ground;
    std::vector<GateRow> gates;
    float padsZ;
    float finishZ;
};

// In the second level the floor from z = 28 to 38 is a strip 1.4 wide around x = -1.5, covering
// -2.2 to -0.8. Only the left lane crosses it. AddScenes registers both entries by index, so a
// further level needs its loop bound raised too.
const Level kLevels[] = {
    {{{0, -5, 70, 5}},
     {{15, {MathOperation::Multiplication, 2}, {MathOperation::Subtraction, 3}},
      {32, {MathOperation::Addition, 2}, {MathOperation::Multiplication, 3}}},
     50,
     62},
    {{{0, -5, 28, 5}, {-kLaneWidth, 28, 38, 1.4f}, {0, 38, 75, 5}},
     {{15, {MathOperation::Addition, 5}, {MathOperation::Multiplication, 2}}},
     55,
     67},
};

// The runner: moved forward by its PlatformMover while the game runs, steered between three lanes by
// swipes or keys; gates change its crowd, coins add one, a missing floor makes it fall.
class RunnerPlayer : public Component {
public:
    // Must be set before the game runs, since Update and the trigger handler write through it.
    RunnerStats* stats = nullptr;
    Ref<Text> crowdLabel;
    Ref<Text> scoreLabel;
    // Must be filled before Awake, which sizes counted_ to match; index i means the same pad in
    // both lists.
    std::vector<Ref<MultiplierPoint>> pads;
    float finishZ = 60.0f;
    // The crowd size, kept as a float for the gates' arithmetic and cut to a whole number for
    // label, score and crowd.
    float value = 5.0f;
    int lane = 0;

    RunnerPlayer() { RequestHooks(HookUpdate); }

    // Sets only the lane to aim for; Update does the sliding. A step beyond an outer lane is
    // dropped, so one step back always leaves the edge.
    void Steer(int direction) { lane = std::clamp(lane + direction, -1, 1); }

protected:
    void Awake() override {
        gameplay_ = scene().FindObjectOfType<Managers::GameplayManager>(true);
        Listen(scene().System<InputSystem>().onKey, [this](Key key, bool down) {
            if (!down) return;
            if (key == Key::A || key == Key::Left) Steer(-1);
            if (key == Key::D || key == Key::Right) Steer(1);
        });
        counted_.assign(pads.size(), false);
        ShowCrowd();
    }

    // Does nothing until the game is started and after it has ended. While it runs the order is:
    // slide sideways, look for floor, apply the position, then test for a fall and for the finish.
    void Update() override {
        Managers::GameplayManager* gameplay = gameplay_.Get();
        if (!gameplay || !gameplay->IsGameRunning()) return;
        const float dt = time().deltaTime;
        glm::vec3 p = transform().position();
        const float targetX = static_cast<float>(lane) * kLaneWidth;
        // Moves at most 10 units a second sideways and never past the lane's centre. At 60 frames
        // a second that is a sixth of a unit per frame, so a change of lane takes 9 frames.
        p.x += std::clamp(targetX - p.x, -10.0f * dt, 10.0f * dt);
        RaycastHit hit;
        // The ray starts 0.3 above the feet and reaches 0.3 below them, enough to meet a floor
        // whose top is at 0. Triggers are ignored so that coins and gates don't count as floor.
        // Once falling_ is set the ray is no longer cast, so a runner that has dropped into a gap
        // can't land on the floor beyond it.
        const bool grounded = !falling_ && scene().System<PhysicsWorld>().Raycast(
                                               p + glm::vec3(0, 0.3f, 0), {0, -1, 0}, hit, 0.6f,
                                               ~LayerBit(kRunnerLayer), TriggerQuery::Ignore);
        if (grounded) {
            p.y = 0.0f;
        } else {
            falling_ = true;
            // The fall gathers speed at 25 units per second squared, which brings the runner to
            // the limit of -3 in about half a second.
            fallSpeed_ += 25.0f * dt;
            p.y -= fallSpeed_ * dt;
        }
        // The body is dynamic only so that solid pads feel it; this component alone moves it.
        transform().SetPosition(p);
        if (Rigidbody* body = GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0.0f));
        if (p.y < -3.0f) {
            // The early return keeps a fall from being scored as a finish in the same frame.
            ++stats->falls;
            gameplay->FailGame();
            return;
        }
        int best = 0;
        for (std::size_t i = 0; i < pads.size(); ++i) {
            const MultiplierPoint* pad = pads[i].Get();
            if (!pad || !pad->isActivated) continue;
            best = std::max(best, pad->multiplierValue);
            // A pad stays activated over many frames, so counted_ lets it into the statistics
            // once.
            if (!counted_[i]) {
                counted_[i] = true;
                ++stats->multipliersActivated;
            }
        }
        // The bigger the crowd, the further along the multipliers it gets.
        const int reach = std::clamp(static_cast<int>(value / 6.0f), 1, 5);
        // Ends at the pad the crowd can reach, or at the finish line with the best pad touched so
        // far. The lower bound of 1 keeps the score from becoming zero when no pad was activated.
        if ((best > 0 && best >= reach) || p.z >= finishZ) Finish(*gameplay, std::max(best, 1));
    }

    void OnTriggerEnter(Collider& other) override {
        if (auto* gate = other.GetComponent<DecisionGate>()) {
            // At least one person is left: a crowd of 3 at a gate that takes 3 goes on as 1.
            value = std::max(1.0f, gate->GetNewValue(value));
            // Removed once it has been applied, so the same gate can't change the crowd twice.
            gate->Destroy();
            ++stats->gatesPassed;
            ShowCrowd();
        } else if (other.gameObject().tag == "Coin") {
            value += 1.0f;
            ++stats->coins;
            scene().Destroy(other.gameObject());
            ShowCrowd();
        }
    }

private:
    void ShowCrowd() {
        if (Text* t = crowdLabel.Get()) t->SetText("Crowd " + std::to_string(static_cast<int>(value)));
    }
    // The score is the whole part of the crowd times the multiplier, so 30.8 at x5 gives 150. The
    // label is filled before CompleteGame is called, so the end panel has its text by the time it
    // can be shown.
    void Finish(Managers::GameplayManager& gameplay, int multiplier) {
        const int score = static_cast<int>(value) * multiplier;
        stats->bestScore = std::max(stats->bestScore, score);
        ++stats->completions;
        if (Text* t = scoreLabel.Get())
            t->SetText("Level complete!\nCrowd " + std::to_string(static_cast<int>(value)) + " x" +
                       std::to_string(multiplier) + " = " + std::to_string(score));
        gameplay.CompleteGame();
    }

    Ref<Managers::GameplayManager> gameplay_;
    std::vector<bool> counted_;
    bool falling_ = false;
    float fallSpeed_ = 0.0f;
};

// Runs queued actions in the next frame's Update.
// Shows the runner's crowd as that many people packed around the leader (a sunflower pattern), walking while
// the game runs.
class CrowdView : public Component {
public:
    Ref<RunnerPlayer> runner;
    static constexpr int kMostShown = 300; // past this the label still counts; the screen is full anyway

    CrowdView() { RequestHooks(HookLateUpdate); }

protected:
    // Runs in LateUpdate, so a crowd changed by the runner earlier in the frame is shown in the
    // same frame.
    void LateUpdate() override {
        const RunnerPlayer* r = runner.Get();
        if (!r) return;
        const int count = std::clamp(static_cast<int>(r->value), 1, kMostShown);
        static constexpr std::array<glm::vec4, 5> shirts{{{0.95f, 0.55f, 0.25f, 1},
                                                          {0.30f, 0.60f, 0.90f, 1},
                                                          {0.85f, 0.35f, 0.40f, 1},
                                                          {0.40f, 0.75f, 0.45f, 1},
                                                          {0.95f, 0.80f, 0.30f, 1}}};
        // People are only ever added here. When the crowd shrinks the surplus is hidden below and
        // shown again later, so the list grows to the largest crowd seen, at most 300.
        while (static_cast<int>(members_.size()) < count) {
            const int i = static_cast<int>(members_.size());
            // The distance grows with the square root of the index, which keeps the spacing about
            // even however large the crowd: member 0 stands on the leader, member 4 at 0.84 and
            // member 299 at about 7.3 units. The angle turns by the same amount from one member to
            // the next.
            const float radius = 0.42f * std::sqrt(static_cast<float>(i));
            const float angle = static_cast<float>(i) * 2.39996f;
            GameObject& person =
                Kit::Person(scene(), "Member", {}, 0.0f, 1.6f,
                            shirts[static_cast<std::size_t>(i) % shirts.size()], &transform());
            // The absolute value folds the front half of the pattern back, so nobody stands ahead
            // of the leader. The place is local to the runner, which carries the crowd along.
            person.transform().SetLocalPosition(
                {radius * std::sin(angle), 0.0f, -radius * std::abs(std::cos(angle))});
            members_.emplace_back(&person);
        }
        const Managers::GameplayManager* gameplay = gameplay_.Get();
        const float walk = gameplay && gameplay->IsGameRunning() ? 1.0f : 0.0f;
        for (std::size_t i = 0; i < members_.size(); ++i) {
            GameObject* member = members_[i].Get();
            if (!member) continue;
            // Low indices are nearest the leader, so a shrinking crowd loses its outermost people
            // first.
            member->SetActive(static_cast<int>(i) < count);
            if (auto* animator = member->GetComponent<Animator>()) animator->SetFloat("forward", walk);
        }
    }
    void Awake() override { gameplay_ = scene().FindObjectOfType<Managers::GameplayManager>(true); }

private:
    std::vector<Ref<GameObject>> members_;
    Ref<Managers::GameplayManager> gameplay_;
};

// Takes work from click handlers and does it in its own Update. Actions run in the order they were
// queued, and those still waiting when the component goes are dropped with it.
class NextFrameAction : public Component {
public:
    NextFrameAction() { RequestHooks(HookUpdate); }
    void Queue(std::function<void()> action) { queue_.push_back(std::move(action)); }

protected:
    void Update() override {
        std::vector<std::function<void()>> now;
        // The list is emptied before any action runs. An action may then queue another without
        // disturbing the loop, and that one waits for the next Update.
        now.swap(queue_);
        for (auto& action : now)
            action();
    }

private:
    std::vector<std::function<void()>> queue_;
};

// Subtraction is red and every other operation blue, the same split as the gate sprites chosen in
// Build.
glm::vec4 GateColor(MathOperation op) {
    return op == MathOperation::Subtraction ? glm::vec4(0.9f, 0.3f, 0.3f, 0.55f)
                                            : glm::vec4(0.3f, 0.6f, 0.95f, 0.55f);
}

// A world-space label of `width` x `height` world units, 100 canvas units per world unit.
Text& WorldLabel(Scene& scene, Transform& parent, glm::vec3 localPosition, glm::vec2 size,
                 Image** background) {
    GameObject& go = scene.CreateObject("Label", &parent);
    go.transform().SetLocalPosition(localPosition);
    // This scale undoes the factor of 100 on the canvas size: a label 2.2 wide is 220 canvas
    // units, drawn at 2.2 world units. It holds because Kit::Shape puts its size in the renderer
    // and leaves the parent's scale alone.
    go.transform().SetLocalScale(glm::vec3(0.01f));
    go.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    go.AddComponent<RectTransform>().sizeDelta = size * 100.0f;
    if (background) {
        *background = &go.AddComponent<Image>();
        (*background)->color = {1, 1, 1, 0.0f};
    }
    return UI::Label(UI::Stretch(scene, "Label", go.transform()), "", 90.0f, Kit::kTextColor);
}

// Builds the levels and plays them by script. The Refs to runner and buttons are replaced by each
// Build, so Script always works on the latest scene, while stats_ runs on through the whole demo.
class RunnerDemo final : public Demo {
public:
    const char* name() const override { return "runner"; }
    float scriptSeconds() const override { return 40.0f; }

    // The level index is captured by value, since the builders are called long after the loop has
    // ended.
    void AddScenes(SceneManager& scenes) override {
        for (int i = 0; i < 2; ++i)
            scenes.AddScene("Runner " + std::to_string(i + 1),
                            [this, i](Scene& scene) { Build(scene, kLevels[i]); });
    }

    // Looks at the game's state in a fixed order and stops at the first match: start screen, end
    // panel, a swipe still held down, and finally the next steering step. Screens come first so
    // that no swipe is begun beneath them.
    void Script(Scene& scene) override {
        const double now = scene.time.time;
        if (Button* start = start_.Get(); start && start->gameObject().activeInHierarchy()) {
            if (now > 0.5) Kit::Press(start);
            return;
        }
        // At most one of the two panels is up at a time. It stays for a second before its button
        // is pressed, and the timer is cleared so that the next panel gets a full second too.
        for (const Ref<Button>& endButton : {next_, retry_})
            if (Button* b = endButton.Get(); b && b->gameObject().activeInHierarchy()) {
                if (!endShownAt_) endShownAt_ = now;
                if (now - *endShownAt_ > 1.0) {
                    endShownAt_.reset();
                    Kit::Press(b);
                }
                return;
            }
        InputSystem& input = scene.System<InputSystem>();
        // A swipe is spread over two calls: the press in the middle of the screen in one, the
        // release in the next. The release is 200 pixels to the side, well over the 60 that
        // SwipeArea asks for.
        if (releaseDirection_ != 0) {
            input.PointerUp(0, {640.0f + 200.0f * static_cast<float>(releaseDirection_), 360.0f});
            releaseDirection_ = 0;
            return;
        }
        const RunnerPlayer* runner = runner_.Get();
        if (!runner) return;
        // Per attempt: first level left then right; second level straight on (a fall), then the bridge.
        static const std::vector<std::pair<float, int>> plans[] = {
            {{8.0f, -1}, {24.0f, 1}, {25.0f, 1}}, {}, {{20.0f, -1}}};
        // Build has already counted the current load, so the first load uses plan 0, the second
        // plan 1, the third plan 2, and the fourth starts over. A swipe moves one lane, which is
        // why the first plan needs two to cross from left to right before the gates at z = 32.
        const auto& plan = plans[(stats_.levelsLoaded - 1) % 3];
        // The size test must come first: it guards the index once all steps are done, and for the
        // plan that has none.
        if (swipeStep_ < plan.size() && runner->transform().position().z >= plan[swipeStep_].first) {
            input.PointerDown(0, {640.0f, 360.0f});
            releaseDirection_ = plan[swipeStep_].second;
            ++swipeStep_;
        }
    }

    nlohmann::ordered_json Summary() const override {
        return {{"levelsLoaded", stats_.levelsLoaded},
                {"completions", stats_.completions},
                {"falls", stats_.falls},
                {"gatesPassed", stats_.gatesPassed},
                {"coins", stats_.coins},
                {"multipliersActivated", stats_.multipliersActivated},
                {"bestScore", stats_.bestScore},
                {"spawnedToZ", stats_.spawnedToZ}};
    }

private:
    // Called for every load, retries included. What belongs to one attempt is reset here, while
    // the statistics carry on.
    void Build(Scene& scene, const Level& level) {
        ++stats_.levelsLoaded;
        swipeStep_ = 0;
        releaseDirection_ = 0;
        endShownAt_.reset();
        // While this guard lives no Awake runs, which the runner depends on: its pads and crowd
        // label are assigned well after it is added.
        auto guard = scene.DeferAwake();

        GameObject& managers = scene.CreateObject("Managers");
        auto& gameplay = managers.AddComponent<Managers::GameplayManager>();
        auto& ui = managers.AddComponent<Managers::UIManager>();
        auto& levels = managers.AddComponent<Managers::LevelManager>();
        gameplay.uiManager = &ui;
        gameplay.levelManager = &levels;

        // Track.
        GameObject& track = scene.CreateObject("Track");
        track.AddComponent<RunnerPlatform::PlatformManager>();
        for (const Ground& g : level.ground) {
            const float length = g.zEnd - g.zStart;
            // Half a unit thick and centred at -0.25, so the top is at y = 0, where the runner's
            // feet are. A stretch from -5 to 70 is 75 long with its centre at 32.5.
            Kit::Shape(scene, "Ground", PrimitiveType::Box, {g.x, -0.25f, g.zStart + length * 0.5f},
                       {g.width, 0.5f, length}, {0.55f, 0.75f, 0.55f, 1}, true, &track.transform());
        }
        for (const GateRow& row : level.gates) {
            GameObject& group = scene.CreateObject("GateGroup", &track.transform());
            group.transform().SetPosition({0, 0, row.z});
            for (int side = 0; side < 2; ++side) {
                const GateChoice& choice = side == 0 ? row.left : row.right;
                GameObject& holder =
                    scene.CreateObject(side == 0 ? "LeftHolder" : "RightHolder", &group.transform());
                // A gate 2.4 wide around 1.25 covers 0.05 to 2.45, so an outer lane meets one
                // gate. A runner in the middle lane, 0.8 wide, overlaps both.
                holder.transform().SetLocalPosition({side == 0 ? -1.25f : 1.25f, 0, 0});
                GameObject& go = Kit::Shape(scene, "Gate", PrimitiveType::Box, {}, {2.4f, 2.2f, 0.2f},
                                            GateColor(choice.operation), false, &holder.transform());
                go.transform().SetLocalPosition({0, 1.1f, 0});
                // Added here because the collider that Shape can add is a solid one, and the
                // runner has to pass through.
                auto& collider = go.AddComponent<BoxCollider>();
                collider.SetSize({2.4f, 2.2f, 0.2f});
                collider.SetIsTrigger(true);
                Image* picture = nullptr;
                // The gate's front face is at -0.1, so -0.15 puts the label just before it, on the
                // side the runner comes from.
                Text& label = WorldLabel(scene, go.transform(), {0, 0.4f, -0.15f}, {2.2f, 1.0f}, &picture);
                auto& gate = go.AddComponent<DecisionGate>();
                gate.gateText = &label;
                gate.image = picture;
                gate.gateSprite = choice.operation == MathOperation::Subtraction ? "gate_bad" : "gate_good";
                gate.mathOperation = choice.operation;
                gate.gateAmount = choice.amount;
            }
        }
        std::vector<Ref<MultiplierPoint>> pads;
        // Pads are 1.8 deep at steps of 2, leaving gaps of 0.2. In the first level they are
        // centred at 50 to 58, ahead of the finish at 62. They are solid, unlike the gates.
        for (int i = 0; i < 5; ++i) {
            const float shade = 0.5f + 0.1f * static_cast<float>(i);
            GameObject& go =
                Kit::Shape(scene, "Multiplier", PrimitiveType::Box,
                           {0, 0.05f, level.padsZ + 2.0f * static_cast<float>(i)}, {5, 0.2f, 1.8f},
                           {shade, 0.4f, 0.9f - 0.1f * static_cast<float>(i), 1}, true, &track.transform());
            // Seen along the track the pads' labels would stack into one: each stands a step further
            // across, so that from any distance they sit side by side.
            Text& label = WorldLabel(scene, go.transform(), {0.9f * static_cast<float>(i - 2), 0.6f, 0},
                                     {0.9f, 0.7f}, nullptr);
            label.fontSize = 64.0f;
            GameObject& confetti = scene.CreateObject("Confetti", &go.transform(), false);
            confetti.transform().SetLocalPosition({0, 0.5f, 0});
            auto& burst = confetti.AddComponent<ParticleSystem>();
            // No loop and no steady emission: one puff of 40 particles. It is only hidden
            // afterwards, so the object the pad refers to remains.
            burst.loop = false;
            burst.duration = 0.2f;
            burst.burstCount = 40;
            burst.emissionRate = 0.0f;
            burst.startLifetime = 1.2f;
            burst.startSpeed = 4.0f;
            burst.startColor = {1.0f, 0.8f, 0.2f, 1};
            confetti.AddComponent<Effects::EffectAutoDestruct>().onlyHide = true;
            auto& pad = go.AddComponent<MultiplierPoint>();
            pad.multiplierValue = i + 1;
            pad.raiseAmount = 0.3f;
            pad.raiseSpeed = 3.0f;
            pad.confettiParent = &confetti;
            pads.emplace_back(&pad);
        }
        Kit::Shape(scene, "FinishLine", PrimitiveType::Box, {0, 0.01f, level.finishZ}, {5, 0.02f, 0.4f},
                   {1, 1, 1, 1}, false, &track.transform());

        // Coins scattered along the track.
        GameObject& coins = scene.CreateObject("Coins", &track.transform());
        auto& spawner = coins.AddComponent<RunnerPlatform::ProceduralObjectSpawner>();
        spawner.objectsHolder = &coins.transform();
        spawner.spawnAmount = 6;
        spawner.initialZ = 6.0f;
        spawner.minDistance = 5.0f;
        spawner.maxDistance = 8.0f;
        spawner.horizontalConstraint = 1.8f;
        // Mesh and trigger are both raised by 0.6 while the object's origin stays at floor level.
        // The trigger's radius of 0.4 is a little more than the 0.3 that is drawn, so a near miss
        // still collects. The tag is what RunnerPlayer looks for.
        spawner.objectToSpawn = [](Scene& s) -> GameObject& {
            GameObject& coin = Kit::Shape(s, "Coin", PrimitiveType::Cylinder, {}, {0.6f, 0.1f, 0.6f},
                                          {1.0f, 0.85f, 0.1f, 1}, false);
            coin.tag = "Coin";
            coin.GetComponent<MeshRenderer>()->center = {0, 0.6f, 0};
            auto& trigger = coin.AddComponent<SphereCollider>();
            trigger.SetCenter({0, 0.6f, 0});
            trigger.SetRadius(0.4f);
            trigger.SetIsTrigger(true);
            return coin;
        };
        spawner.onSpawnComplete.AddListener([this](float z) { stats_.spawnedToZ = z; });

        // Runner.
        GameObject& runnerObject = Kit::Shape(scene, "Runner", PrimitiveType::Capsule, {0, 0, 0},
                                              {0.8f, 1.6f, 0.8f}, {0.95f, 0.55f, 0.25f, 1}, false);
        runnerObject.layer = kRunnerLayer;
        runnerObject.GetComponent<MeshRenderer>()->center = {0, 0.8f, 0};
        auto& body = runnerObject.AddComponent<BoxCollider>();
        body.SetSize({0.8f, 1.6f, 0.8f});
        body.SetCenter({0, 0.8f, 0});
        // Gravity and turning are switched off because RunnerPlayer works out the fall itself and
        // keeps the runner upright.
        auto& runnerBody = runnerObject.AddComponent<Rigidbody>();
        runnerBody.useGravity = false;
        runnerBody.SetFreezeRotation(true);
        runnerObject.AddComponent<RunnerPlatform::PlatformMover>().speed = kRunSpeed;
        auto& runner = runnerObject.AddComponent<RunnerPlayer>();
        runner.stats = &stats_;
        runner.pads = pads;
        runner.finishZ = level.finishZ;
        runner_ = &runner;
        runnerObject.GetComponent<MeshRenderer>()->SetEnabled(false); // the crowd draws it
        runnerObject.AddComponent<CrowdView>().runner = &runner;

        GameObject& camera = scene.CreateObject("Camera");
        camera.AddComponent<Camera>();
        auto& follow = camera.AddComponent<Kit::Follow>();
        follow.target = &runnerObject.transform();
        follow.offset = {0, 5, -7};
        // Puts the camera in place for the start, before Follow has run; it equals the offset
        // because the runner starts at the origin.
        camera.transform().SetPosition({0, 5, -7});

        // Screens: start, play-time HUD, and the two end panels of the game managers.
        GameObject& hud = Kit::ScreenCanvas(scene, "HUD", 1);
        GameObject& crowd =
            UI::Box(scene, "Crowd", hud.transform(), {0.5f, 0.92f}, {0.5f, 0.92f}, {0.0f, 0.0f}, {600, 120});
        runner.crowdLabel =
            &UI::Label(UI::Stretch(scene, "Label", crowd.transform()), "", 64.0f, Kit::kTextColor);
        auto& swipes = hud.AddComponent<Kit::SwipeArea>();
        // The swipe area accepts a press anywhere, so it has to rank below the buttons or it would
        // take their clicks.
        swipes.sortOrder = -100;
        swipes.onSwipe = [r = Ref<RunnerPlayer>(runner)](int direction) {
            if (RunnerPlayer* p = r.Get()) p->Steer(direction);
        };

        GameObject& startScreen = Kit::ScreenCanvas(scene, "StartScreen", 2);
        auto& starter = startScreen.AddComponent<Gameplay::ActionToStart>();
        Button& start = UI::LabelButton(scene, "Start", startScreen.transform(), {0.5f, 0.3f}, {0.5f, 0.3f},
                                        {0.0f, 0.0f}, {560, 140}, "Tap to run", Kit::kButtonColor);
        start.onClick.AddListener([s = Ref<Gameplay::ActionToStart>(starter)] {
            if (Gameplay::ActionToStart* a = s.Get()) a->StartGame();
        });
        start_ = &start;

        // Builds an end panel and leaves it inactive until the UI manager needs it. The lookups
        // below therefore pass true, to include inactive objects.
        auto endPanel = [&](const char* name, const std::string& text,
                            const char* buttonText) -> GameObject& {
            GameObject& panel = Kit::ScreenCanvas(scene, name, 3);
            GameObject& box = UI::Box(scene, "Box", panel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0.0f, 0.0f}, {800, 600});
            box.AddComponent<Image>().color = {0.1f, 0.1f, 0.15f, 0.85f};
            GameObject& title = UI::Box(scene, "Title", box.transform(), {0.5f, 0.75f}, {0.5f, 0.75f},
                                        {0.0f, 0.0f}, {760, 260});
            UI::Label(UI::Stretch(scene, "Label", title.transform()), text, 56.0f, Kit::kTextColor);
            UI::LabelButton(scene, "Action", box.transform(), {0.5f, 0.2f}, {0.5f, 0.2f}, {0.0f, 0.0f},
                            {500, 130}, buttonText, Kit::kButtonColor);
            panel.SetActive(false);
            return panel;
        };
        GameObject& complete = endPanel("CompleteUI", "Level complete!", "Next level");
        GameObject& fail = endPanel("FailUI", "You fell off the track!", "Try again");
        // Relies on the title being made before the button, whose caption is a text as well. A
        // text added ahead of the title would receive the score instead.
        runner.scoreLabel = complete.GetComponentInChildren<Text>(true);
        Button* nextButton = complete.GetComponentsInChildren<Button>(true).front();
        Button* retryButton = fail.GetComponentsInChildren<Button>(true).front();
        // Clicks arrive between frames; a load then would replace the scene under the click. The loads run
        // in the next frame instead, where the scene manager defers them to its end.
        auto& deferred = managers.AddComponent<NextFrameAction>();
        nextButton->onClick.AddListener(
            [d = Ref<NextFrameAction>(deferred), l = Ref<Managers::LevelManager>(levels)] {
                // The level manager is looked up again when the action runs, a frame after the
                // click, and nothing is loaded if it has gone by then.
                if (d)
                    d->Queue([l] {
                        if (Managers::LevelManager* m = l.Get()) m->LoadNextLevel();
                    });
            });
        retryButton->onClick.AddListener(
            [d = Ref<NextFrameAction>(deferred), l = Ref<Managers::LevelManager>(levels)] {
                if (d)
                    d->Queue([l] {
                        if (Managers::LevelManager* m = l.Get()) m->ReloadLevel();
                    });
            });
        next_ = nextButton;
        retry_ = retryButton;
        ui.completeUI = &complete;
        ui.failUI = &fail;
        // Hiding the HUD also takes away the swipe area, which is a component on it.
        ui.objectsToHideOnEnd = {&hud};
    }

    RunnerStats stats_;
    Ref<RunnerPlayer> runner_;
    Ref<Button> start_, next_, retry_;
    // Empty while no end panel is up; otherwise the time Script first saw one.
    std::optional<double> endShownAt_;
    std::size_t swipeStep_ = 0;
    // Nonzero between the press and the release of a scripted swipe: -1 to the left, 1 to the
    // right.
    int releaseDirection_ = 0;
};

} // namespace

std::unique_ptr<Demo> MakeRunnerDemo() {
    return std::make_unique<RunnerDemo>();
}

} // namespace CoffeeShop::Demos
