/*
 * Builds small shop floors in code for tests: managers, workers with a carried stack, the player,
 * and stations with trigger boxes. The constructor makes the managers but does not start the game,
 * so cooldowns stand still until StartGame or the first touch through Hold. Workers and the player
 * get their stack from the same helper, which lets Stack, Placer and Ready find the parts on
 * either. Builders that hold a DeferAwake guard fill in the fields of new components before those
 * components wake up.
 */
#pragma once

#include "engine/animation/AnimatorPresets.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "framework/AI/AIMovement.h"
#include "framework/Animations/AnimationControllerCarrier.h"
#include "framework/Gameplay/ActionToStart.h"
#include "framework/Managers/GameplayManager.h"
#include "framework/Managers/VibrationsManager.h"
#include "game/player/FreeJoystick.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovement.h"
#include "game/products/BaseProduct.h"
#include "game/products/ProductCollector.h"
#include "game/products/ProductPlacer.h"
#include "game/products/TogoPack.h"
#include "game/stations/CoffeeDispenserMachine.h"
#include "game/stations/GarbageBin.h"
#include "game/stations/ProductDropArea.h"
#include "game/stations/ProductPickupArea.h"
#include "game/workers/WorkerPlayer.h"
#include "support/SceneFixture.h"

#include <string>

namespace ShopFloor {

using Velmora::GameObject;
using Velmora::Prefab;
using Velmora::Scene;
using Velmora::Transform;

// A hired worker, as far as the stations can tell.
class StaffWorker final : public Worker {
public:
    // Keeps the last value given to SetSpeed so that a test can read it; the worker does not move
    // by it.
    float speed = 0.0f;
    void SetSpeed(float value) override { speed = value; }
};

// Returns a recipe, not an object: height and type are captured by value, so it can be stored, as
// the machine does, and run long after this call. Items of either type are named "Cup", which
// matters when searching the scene by name.
inline Prefab Cup(float height = 0.2f, ProductTypeEnum type = ProductTypeEnum::CoffeeCup) {
    return [height, type](Scene& scene) -> GameObject& {
        GameObject& go = scene.CreateObject("Cup");
        auto& product = go.AddComponent<BaseProduct>();
        product.height = height;
        product.productType = type;
        return go;
    };
}

// Tiny shop floors on the deterministic clock: managers, workers with their stacks, and the stations,
// with trigger zones 2 units wide unless told otherwise. Workers carry a character controller, as walking
// characters do; move them in and out of zones by hand.
class Fixture : public Velmora::Testing::SceneFixture {
protected:
    // Both managers sit on one object and are made before any worker or station a test adds.
    Fixture() {
        GameObject& managers = Make("Managers");
        gameplay = &managers.AddComponent<Velmora::Managers::GameplayManager>();
        vibrations = &managers.AddComponent<Velmora::Managers::VibrationsManager>();
    }

    // An exception in a hook is only logged by the engine; here it fails the test.
    void TearDown() override {
        for (const auto& line : log.lines)
            EXPECT_NE(line.level, Velmora::LogLevel::Error) << line.text;
    }

    void StartGame() { gameplay->StartGame(); }

    BaseProduct& MakeCup(float height = 0.2f, ProductTypeEnum type = ProductTypeEnum::CoffeeCup,
                         glm::vec3 position = {}) {
        // The item is created first and then put at its world position; it has no parent until
        // something takes it.
        GameObject& go = scene().Instantiate(Cup(height, type));
        go.transform().SetPosition(position);
        return *go.GetComponent<BaseProduct>();
    }

    // The offset is set as a local position after parenting, so it is measured from the parent
    // wherever that stands, not from the world origin.
    Transform& Child(const std::string& name, Transform& parent, glm::vec3 local = {}) {
        Transform& t = Make(name, {}, &parent).transform();
        t.SetLocalPosition(local);
        return t;
    }

    // A holder with `count` slots one unit apart along x.
    Transform& Slots(Transform& parent, int count, const std::string& name = "Slots") {
        // Slots are added in order, so child i sits at x = i. A count of zero gives a holder with
        // no children, which is a valid setup for testing something without room.
        Transform& holder = Child(name, parent);
        for (int i = 0; i < count; ++i)
            Child("Slot" + std::to_string(i), holder, {float(i), 0.0f, 0.0f});
        return holder;
    }

    // Builds a worker of type W with a small character controller, a carried stack and a hidden
    // indicator. The name and position are those of the object itself, and the returned reference
    // belongs to the scene.
    template <class W = StaffWorker>
    W& MakeWorker(const std::string& name = "Worker", glm::vec3 position = {}) {
        W* worker = nullptr;
        {
            // The inner block ends this guard before SyncTransforms is called, so the components
            // are awake with their fields set by the time the physics world takes over the
            // positions.
            auto build = scene().DeferAwake();
            GameObject& go = Make(name, position);
            go.AddComponent<Velmora::CharacterController>().radius = 0.25f;
            AddStack(go);
            worker = &go.AddComponent<W>();
            worker->maxIndicator = &Child("Max", go.transform()).gameObject();
            worker->maxIndicator->SetActive(false);
        }
        scene().System<Velmora::PhysicsWorld>().SyncTransforms(); // joins the world where it was made
        return *worker;
    }

    // The player as the game builds it: joystick, camera, movement, controller and the worker.
    WorkerPlayer& MakePlayer(glm::vec3 position = {}) {
        // One guard covers the whole build, so the start screen, camera, joystick and player are
        // all in place before any of them wakes up and looks for the others.
        auto build = scene().DeferAwake();
        Make("StartScreen").AddComponent<Velmora::Gameplay::ActionToStart>();
        GameObject& cam = Make("Camera", {0.0f, 10.0f, -10.0f});
        cam.AddComponent<Velmora::Camera>();
        cam.transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
        // Kept in the fixture because Hold needs its handle range.
        joystick = &Make("Joystick").AddComponent<FreeJoystick>();
        // The touch area spans 1280 by 720, which makes (640, 360), the point Hold presses, its
        // middle.
        joystick->area = {{0.0f, 0.0f}, {1280.0f, 720.0f}};
        GameObject& go = Make("Player", position);
        go.AddComponent<Velmora::CharacterController>();
        AddStack(go);
        go.AddComponent<PlayerMovement>().movementEffect =
            &Child("Dust", go.transform()).gameObject().AddComponent<Velmora::ParticleSystem>();
        go.AddComponent<PlayerController>();
        WorkerPlayer& worker = go.AddComponent<WorkerPlayer>();
        worker.maxIndicator = &Child("Max", go.transform()).gameObject();
        worker.maxIndicator->SetActive(false);
        return worker;
    }
    // A finger on the joystick at a deflection of `stick`; the first touch starts the game.
    void Hold(glm::vec2 stick) {
        // MakePlayer must have been called, since the joystick pointer is null before that.
        const glm::vec2 centre{640.0f, 360.0f};
        auto& input = scene().System<Velmora::InputSystem>();
        input.PointerDown(1, centre);
        // The deflection is scaled by the handle range: a stick of (1, 0) puts the finger one full
        // range to the right of where it went down, and (0.5, 0) half of it. The press has to come
        // first to give the move its starting point.
        input.PointerMove(1, centre + stick * joystick->handleRange);
    }
    // Uses the same pointer id as Hold; another id would leave the first finger down.
    void Lift() { scene().System<Velmora::InputSystem>().PointerUp(1, {640.0f, 360.0f}); }

    CoffeeDispenserMachine& MakeMachine(glm::vec3 position, int slots = 2, int maxLayers = 3,
                                        float cupHeight = 0.2f, float productionRate = 2.0f) {
        // The prefab, limits and holders are assigned after the component is added, so waking is
        // held back until they are in place.
        auto build = scene().DeferAwake();
        GameObject& go = Make("Machine", position);
        Zone(go, {2.0f, 2.0f, 2.0f});
        auto& machine = go.AddComponent<CoffeeDispenserMachine>();
        machine.productPrefab = Cup(cupHeight);
        machine.maxLayers = maxLayers;
        machine.productionRate = productionRate;
        machine.underProduct = &Child("Pad", go.transform());
        machine.productWaitPoint = &Child("WaitPoint", go.transform(), {0.0f, 1.0f, 0.0f});
        machine.productPositionsHolder = &Slots(go.transform(), slots);
        return machine;
    }

    ProductDropArea& MakeCounter(glm::vec3 position, int slots = 3,
                                 ProductTypeEnum type = ProductTypeEnum::CoffeeCup) {
        GameObject& go = Make("Counter", position);
        Zone(go, {2.0f, 2.0f, 2.0f});
        // No guard is held here, so anything the component does while it is being added sees the
        // default fields; the kind and the slots are set right after.
        auto& counter = go.AddComponent<ProductDropArea>();
        counter.productType = type;
        counter.positionsHolder = &Slots(go.transform(), slots);
        return counter;
    }

    ProductPickupArea& MakePickup(glm::vec3 position) {
        GameObject& go = Make("Pickup", position);
        Zone(go, {2.0f, 2.0f, 2.0f});
        auto& area = go.AddComponent<ProductPickupArea>();
        // A pick-up area gets one holder for a column of items, where the counter has a row of
        // slots.
        area.productHolder = &Child("Column", go.transform());
        return area;
    }

    // The zone size can be chosen, unlike that of the other stations here, for tests that need a
    // wider or narrower reach.
    GarbageBin& MakeBin(glm::vec3 position, glm::vec3 size = {2.0f, 2.0f, 2.0f}) {
        GameObject& go = Make("Bin", position);
        Zone(go, size);
        auto& bin = go.AddComponent<GarbageBin>();
        bin.productHolder = &Child("Inside", go.transform(), {0.0f, 0.5f, 0.0f});
        return bin;
    }

    // A walkable floor for staff that walk with their navigation mover.
    void Box(glm::vec3 center, glm::vec3 size, Velmora::NavMeshSourceKind kind) {
        // Objects are named "Floor" whatever kind is passed in; the kind and the size alone tell
        // the sources apart.
        auto& source = Make("Floor", center).AddComponent<Velmora::NavMeshSource>();
        source.kind = kind;
        source.size = size;
    }
    // Adds a navigation agent and the mover to a worker that already exists, waking them together.
    // Call it once per worker, because each call adds another pair.
    Velmora::AI::AIMovement& WalkerOf(Worker& worker) {
        auto build = scene().DeferAwake();
        worker.gameObject().AddComponent<Velmora::NavMeshAgent>();
        return worker.gameObject().AddComponent<Velmora::AI::AIMovement>();
    }
    // Steps one frame at a time and asks after each. At least one frame runs before the first
    // check, even if the condition already holds. It returns false when the time is up, and with
    // zero seconds it does so without running a frame. Half a second is about 30 frames.
    template <class P> bool RunUntil(P done, float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (done()) return true;
        }
        return false;
    }

    // The component pointer is dereferenced without a check, so the worker must have been built
    // with AddStack. The same goes for Placer and Ready.
    static ProductCollector& Stack(const Worker& worker) { return *worker.GetComponent<ProductCollector>(); }
    static ProductPlacer& Placer(const Worker& worker) { return *worker.GetComponent<ProductPlacer>(); }
    // Lets the next pick-up and the next drop happen without waiting, which is needed when the
    // game has not been started.
    static void Ready(const Worker& worker) {
        Stack(worker).timer = 0.0f;
        Placer(worker).timer = 0.0f;
    }
    // Sets the position directly, so the worker does not pass through the zones in between.
    static void MoveTo(Worker& worker, glm::vec3 position) { worker.transform().SetPosition(position); }

    Velmora::Testing::LogCapture log;
    Velmora::Managers::GameplayManager* gameplay = nullptr;
    Velmora::Managers::VibrationsManager* vibrations = nullptr;
    // Null until MakePlayer has run.
    FreeJoystick* joystick = nullptr;

private:
    // Makes the box a trigger, so characters can walk into it instead of being stopped at its
    // edge.
    static void Zone(GameObject& go, glm::vec3 size) {
        auto& box = go.AddComponent<Velmora::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
    }
    // Adds the animator, the carry animation, the collector and the placer. The animator comes
    // with its controller before the carrier that works with it. Both callers hold a DeferAwake
    // guard, which the holder assignment relies on, as it follows the adding of the collector.
    void AddStack(GameObject& go) {
        auto& animator = go.AddComponent<Velmora::Animator>();
        animator.SetController(Velmora::AnimatorPresets::Character());
        go.AddComponent<Velmora::Animations::AnimationControllerCarrier>();
        auto& collector = go.AddComponent<ProductCollector>();
        collector.productHolder = &Child("Holder", go.transform(), {0.0f, 1.0f, 0.5f});
        go.AddComponent<ProductPlacer>();
    }
};

} // namespace ShopFloor
