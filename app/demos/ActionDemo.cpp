/*
 * Builds a small scene with a sweeping laser, a ball to throw and a dummy that switches between
 * stiff and limp, then plays it by script when run headless. The demo object owns one tally, and
 * the scene's components write to it through raw pointers, so it has to outlive them. Script acts
 * through pointer input and a button press, while the components watch the resulting state frame
 * by frame and count what happened. Build must have run before Script finds a ball or a button to
 * act on.
 */
#include "app/demos/Demo.h"
#include "app/demos/DemoKit.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/Effects/EffectAutoDestruct.h"
#include "framework/Gameplay/Laser.h"
#include "framework/Gameplay/RagdollController.h"
#include "framework/Gameplay/SwipeThrower.h"
#include "framework/UI/UiBuild.h"

#include <cmath>
#include <vector>

namespace CoffeeShop::Demos {
namespace {

using namespace Velmora;

struct ActionStats {
    int laserHits = 0;
    int effectsSpawned = 0;
    int effectsRemoved = 0;
    int throws = 0;
    int ragdollToggles = 0;
};

// Counts the effects that took themselves away.
class RemovalProbe : public Component {
public:
    ActionStats* stats = nullptr;

protected:
    void OnDestroy() override {
        // Closing the scene also destroys effects that are still alive, and those must not count
        // as having removed themselves.
        if (stats && !scene().isClosing()) ++stats->effectsRemoved;
    }
};

// With a zero emission rate and no loop, the single burst of 16 is the whole effect. The probe
// sits on the same object as the auto-destruct component, so its OnDestroy marks the end of that
// effect.
void Sparks(Scene& scene, glm::vec3 at, glm::vec4 color, ActionStats& stats) {
    GameObject& go = scene.CreateObject("Sparks");
    go.transform().SetPosition(at);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.loop = false;
    ps.duration = 0.1f;
    ps.emissionRate = 0.0f;
    ps.burstCount = 16;
    ps.startLifetime = 0.6f;
    ps.startSpeed = 3.0f;
    ps.startColor = color;
    go.AddComponent<Effects::EffectAutoDestruct>().checkRate = 0.25f;
    go.AddComponent<RemovalProbe>().stats = &stats;
    ++stats.effectsSpawned;
}

// Sweeps the laser to and fro and leaves sparks where the beam starts touching something.
class LaserSweep : public Component {
public:
    ActionStats* stats = nullptr;
    Ref<Gameplay::Laser> laser;
    Ref<LineRenderer> line;
    float degreesPerSecond = 35.0f;
    float range = 60.0f;

    LaserSweep() { RequestHooks(HookLateUpdate); }

protected:
    void LateUpdate() override {
        // The phase runs over 4 * range and the next line folds it into a triangle wave. With a
        // range of 60, phases 0, 60, 120, 180 and 240 give yaws of -60, 0, 60, 0 and -60, so the
        // wrap at 240 causes no jump. At 35 degrees per second a full cycle takes about 6.9
        // seconds.
        angle_ = std::fmod(angle_ + degreesPerSecond * time().deltaTime, 4.0f * range);
        const float yaw = angle_ < 2.0f * range ? angle_ - range : 3.0f * range - angle_;
        transform().SetEulerAngles({0.0f, yaw, 0.0f});
        const Gameplay::Laser* l = laser.Get();
        const bool hitting = l && l->isActive && l->IsHitting();
        // Only the change from no hit to hit counts, so a beam resting on a pillar sparks once.
        // Passing from one object straight to another without a free frame between them does not
        // count again.
        if (hitting && !wasHitting_ && line) {
            ++stats->laserHits;
            Sparks(scene(), line->GetPosition(1), {1.0f, 0.3f, 0.2f, 1.0f}, *stats);
        }
        wasHitting_ = hitting;
    }

private:
    float angle_ = 0.0f;
    bool wasHitting_ = false;
};

// Puts the ball back on its stand once a throw is over.
class BallReset : public Component {
public:
    ActionStats* stats = nullptr;
    Ref<Rigidbody> body;
    glm::vec3 rest{0.0f};

    BallReset() { RequestHooks(HookUpdate); }

protected:
    // The body's kinematic flag serves as the state: kinematic means resting on the stand, and the
    // first frame found without it starts a throw. This class sets the flag but never clears it,
    // so the throw itself has to come from elsewhere.
    void Update() override {
        Rigidbody* b = body.Get();
        if (!b) return;
        if (b->isKinematic()) {
            thrownAt_ = -1.0;
            return;
        }
        // A negative time means the current throw has not been counted yet, which keeps the count
        // and the sparks to one per throw.
        if (thrownAt_ < 0.0) {
            thrownAt_ = time().time;
            ++stats->throws;
            Sparks(scene(), transform().position(), {0.6f, 0.8f, 1.0f, 1.0f}, *stats);
        }
        // The height test cuts the wait short for a ball that has dropped off the floor, whose top
        // is at y = 0.
        if (time().time - thrownAt_ > 3.0 || transform().position().y < -5.0f) {
            // Both velocities are cleared before the body is frozen, so no speed from this throw
            // is left for the next one. The kinematic branch above resets thrownAt_ on the
            // following update.
            b->SetVelocity(glm::vec3(0.0f));
            b->SetAngularVelocity(glm::vec3(0.0f));
            b->SetIsKinematic(true);
            transform().SetPositionAndRotation(rest, glm::quat(1, 0, 0, 0));
        }
    }

private:
    double thrownAt_ = -1.0;
};

class ActionDemo final : public Demo {
public:
    const char* name() const override { return "action"; }
    float scriptSeconds() const override { return 30.0f; }

    void AddScenes(SceneManager& scenes) override {
        scenes.AddScene("Action", [this](Scene& scene) { Build(scene); });
    }

    // Two independent timers on scene time drive the play. A swipe spans several calls: one call
    // presses and stores the start point, and a later one releases. The first press falls at about
    // 1.0 s, its release at 1.2 s and the next press at 5.0 s, which leaves time for the ball's
    // 3-second return in between.
    void Script(Scene& scene) override {
        const double now = scene.time.time;
        InputSystem& input = scene.System<InputSystem>();
        // A swipe up and to the right every four seconds, 0.2 s long.
        if (swipeUntil_ > 0.0 && now >= swipeUntil_) {
            // The release is measured from the stored press point, so the swipe keeps its length
            // and direction even if the ball has moved since.
            input.PointerUp(0, swipeFrom_ + glm::vec2(80.0f, 160.0f));
            swipeUntil_ = 0.0;
        } else if (swipeUntil_ == 0.0 && now >= nextSwipe_) {
            const Camera* camera = Camera::Main(scene);
            const Transform* ball = ball_.Get();
            if (camera && ball) {
                swipeFrom_ = glm::vec2(camera->WorldToScreenPoint(ball->position()));
                input.PointerDown(0, swipeFrom_);
                swipeUntil_ = now + 0.2;
            }
            // The timer also moves on when the camera or ball is missing, so the next attempt
            // comes four seconds later instead of on the next frame.
            nextSwipe_ = now + 4.0;
        }
        // Presses fall at about 3, 10, 17 and 24 seconds in a 30-second run, so the dummy is
        // switched both ways.
        if (now >= nextRagdoll_) {
            Kit::Press(ragdollButton_.Get());
            nextRagdoll_ = now + 7.0;
        }
    }

    nlohmann::ordered_json Summary() const override {
        // Spawned can exceed removed, as effects still alive when the figures are read, or dropped
        // with a closing scene, are missing from the second count.
        return {{"laserHits", stats_.laserHits},
                {"effectsSpawned", stats_.effectsSpawned},
                {"effectsRemoved", stats_.effectsRemoved},
                {"throws", stats_.throws},
                {"ragdollToggles", stats_.ragdollToggles}};
    }

private:
    void Build(Scene& scene) {
        // Held until Build returns, so that components awake with the references and settings
        // assigned after AddComponent already in place.
        auto guard = scene.DeferAwake();
        GameObject& camera = scene.CreateObject("Camera");
        camera.AddComponent<Camera>();
        camera.transform().SetPosition({0, 6, -12});
        camera.transform().LookAt({0, 0.5f, 1});
        // Centred at -0.25 with a height of 0.5, the floor has its top at y = 0, the level on
        // which the pillars and the dummy stand.
        Kit::Shape(scene, "Floor", PrimitiveType::Box, {0, -0.25f, 0}, {16, 0.5f, 16}, {0.8f, 0.8f, 0.75f, 1},
                   true);
        for (float x : {-3.0f, 0.0f, 3.0f})
            Kit::Shape(scene, "Pillar", PrimitiveType::Box, {x, 1.0f, 5.0f}, {1, 2, 1}, {0.5f, 0.5f, 0.6f, 1},
                       true);

        // The laser on its turret.
        GameObject& turret = Kit::Shape(scene, "Turret", PrimitiveType::Cylinder, {0, 1, -1},
                                        {0.5f, 0.4f, 0.5f}, {0.2f, 0.2f, 0.25f, 1}, false);
        auto& line = turret.AddComponent<LineRenderer>();
        line.SetPositionCount(2);
        line.color = {1.0f, 0.1f, 0.1f, 1.0f};
        line.width = 0.06f;
        auto& laser = turret.AddComponent<Gameplay::Laser>();
        laser.lineRenderer = &line;
        laser.isSelfUpdating = true;
        // The outer pillars are 6 units away along z and 3 aside, about 6.7 in all, so a length of
        // 12 reaches them.
        laser.SetLength(12.0f);
        auto& sweep = turret.AddComponent<LaserSweep>();
        sweep.stats = &stats_;
        sweep.laser = &laser;
        sweep.line = &line;

        // A dummy of boxes: animated (stiff) until the ragdoll switch.
        GameObject& dummy = scene.CreateObject("Dummy");
        dummy.transform().SetPosition({4.5f, 0, 1});
        auto& animator = dummy.AddComponent<Animator>();
        auto& rootCollider = dummy.AddComponent<BoxCollider>();
        // One box around the standing figure: 1.9 high and centred at 0.95, it spans from the
        // soles at 0 to the top of the head at 1.75 + 0.15 = 1.9.
        rootCollider.SetSize({0.9f, 1.9f, 0.5f});
        rootCollider.SetCenter({0, 0.95f, 0});
        struct Limb {
            const char* name;
            glm::vec3 at, size;
        };
        const Limb limbs[] = {{"Hips", {0, 0.95f, 0}, {0.5f, 0.3f, 0.3f}},
                              {"Torso", {0, 1.3f, 0}, {0.55f, 0.5f, 0.3f}},
                              {"Head", {0, 1.75f, 0}, {0.3f, 0.3f, 0.3f}},
                              {"ArmL", {-0.4f, 1.3f, 0}, {0.15f, 0.55f, 0.15f}},
                              {"ArmR", {0.4f, 1.3f, 0}, {0.15f, 0.55f, 0.15f}},
                              {"LegL", {-0.15f, 0.4f, 0}, {0.18f, 0.8f, 0.18f}},
                              {"LegR", {0.15f, 0.4f, 0}, {0.18f, 0.8f, 0.18f}}};
        // Keeps each limb's standing position for the button handler below, which needs it to
        // rebuild the figure after a fall.
        std::vector<std::pair<Ref<Transform>, glm::vec3>> pose;
        std::vector<Rigidbody*> bodies;
        for (const Limb& limb : limbs) {
            GameObject& go = Kit::Shape(scene, limb.name, PrimitiveType::Box, {}, limb.size,
                                        {0.95f, 0.75f, 0.55f, 1}, true, &dummy.transform());
            go.transform().SetLocalPosition(limb.at);
            bodies.push_back(&go.AddComponent<Rigidbody>());
            bodies.back()->SetMass(2.0f);
            pose.emplace_back(&go.transform(), limb.at);
        }
        // Joints at the neck, shoulders and hips (anchors in the limb's own space), so the ragdoll stays in
        // one piece when it falls.
        struct Socket {
            int limb, parent;
            glm::vec3 anchor;
        };
        // The first two numbers index limbs and bodies, which share one order, so reordering the
        // limbs means renumbering these. Hips, at index 0, are the root and have no joint of their
        // own. A leg centred at 0.4 with its anchor 0.38 higher is held at 0.78, just below the
        // hips' lower edge at 0.8.
        const Socket sockets[] = {{1, 0, {0, -0.22f, 0}}, {2, 1, {0, -0.17f, 0}}, {3, 1, {0, 0.25f, 0}},
                                  {4, 1, {0, 0.25f, 0}},  {5, 0, {0, 0.38f, 0}},  {6, 0, {0, 0.38f, 0}}};
        for (const Socket& s : sockets) {
            auto& joint = bodies[static_cast<std::size_t>(s.limb)]->gameObject().AddComponent<Joint>();
            joint.connectedBody = bodies[static_cast<std::size_t>(s.parent)];
            joint.anchor = s.anchor;
        }
        auto& ragdoll = dummy.AddComponent<Gameplay::RagdollController>();
        ragdoll.animator = &animator;
        ragdoll.rootCollider = &rootCollider;
        ragdoll.ragdollRoot = &dummy.transform();

        // The ball to throw.
        const glm::vec3 rest{-3.0f, 0.6f, -6.0f};
        GameObject& ball = Kit::Shape(scene, "Ball", PrimitiveType::Sphere, rest, glm::vec3(0.8f),
                                      {0.3f, 0.5f, 0.95f, 1}, false);
        ball.AddComponent<SphereCollider>().SetRadius(0.4f);
        auto& body = ball.AddComponent<Rigidbody>();
        // Starts out kinematic because BallReset reads that as resting, and because the ball's
        // stand is only a point in the air: its underside is at 0.6 - 0.4 = 0.2, above the floor.
        body.SetIsKinematic(true);
        auto& thrower = ball.AddComponent<Gameplay::SwipeThrower>();
        thrower.rigidBody = &body;
        thrower.throwForceXY = 2.5f;
        thrower.throwForceZ = 40.0f;
        auto& reset = ball.AddComponent<BallReset>();
        reset.stats = &stats_;
        reset.body = &body;
        reset.rest = rest;
        ball_ = &ball.transform();

        GameObject& hud = Kit::ScreenCanvas(scene, "HUD");
        GameObject& hint =
            UI::Box(scene, "Hint", hud.transform(), {0.5f, 0.93f}, {0.5f, 0.93f}, {0.0f, 0.0f}, {1000, 120});
        UI::Label(UI::Stretch(scene, "Label", hint.transform()), "Swipe the blue ball to throw it", 48.0f,
                  Kit::kTextColor);
        Button& toggle = UI::LabelButton(scene, "Ragdoll", hud.transform(), {0.5f, 0.08f}, {0.5f, 0.08f},
                                         {0.0f, 0.0f}, {420, 120}, "Ragdoll", Kit::kButtonColor);
        // The handler outlives this function, so it holds its own copy of the pose and checks its
        // references before using them.
        toggle.onClick.AddListener([this, r = Ref<Gameplay::RagdollController>(ragdoll), pose] {
            Gameplay::RagdollController* c = r.Get();
            if (!c) return;
            const bool on = !c->IsRagdoll();
            // When going stiff again, the limbs return to their standing places first, so the
            // dummy is upright before the ragdoll is switched off. Identity rotation fits because
            // Build gives the limbs no rotation.
            if (!on)
                for (const auto& [limb, at] : pose)
                    if (Transform* t = limb.Get()) {
                        t->SetLocalPosition(at);
                        t->SetLocalRotation(glm::quat(1, 0, 0, 0));
                    }
            // The push applies only when going limp, and tips the dummy over instead of letting it
            // sink on the spot.
            c->ToggleRagdoll(on, on ? glm::vec3(-1.5f, 2.0f, 1.0f) : glm::vec3(0.0f));
            ++stats_.ragdollToggles;
        });
        ragdollButton_ = &toggle;
    }

    ActionStats stats_;
    Ref<Transform> ball_;
    Ref<Button> ragdollButton_;
    glm::vec2 swipeFrom_{0.0f};
    // Zero means no swipe is in progress; otherwise it is the scene time at which to release.
    double swipeUntil_ = 0.0;
    double nextSwipe_ = 1.0;
    double nextRagdoll_ = 3.0;
};

} // namespace

std::unique_ptr<Demo> MakeActionDemo() {
    return std::make_unique<ActionDemo>();
}

} // namespace CoffeeShop::Demos
