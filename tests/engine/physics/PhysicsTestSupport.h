/*
 * Gives physics tests a scene stepped at a fixed rate and one shared, ordered record of callbacks.
 * Body creates an object with a collider and a CallbackLog that writes into the fixture's log, so
 * lines from different objects appear in the order they were raised. Tests step with Steps and
 * then read log directly or empty it with TakeLog.
 */
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/SceneFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace Velmora::Testing {

// Writes every trigger and collision callback of its object as "<frame> <object> <kind> <other>".
class CallbackLog final : public Component {
public:
    // Not owned. While it is null no line is written, but onCallback still runs.
    std::vector<std::string>* log = nullptr;
    std::function<void(const std::string& kind, Collider& other)> onCallback;

protected:
    void OnTriggerEnter(Collider& o) override { Write("enter", o); }
    void OnTriggerStay(Collider& o) override { Write("stay", o); }
    void OnTriggerExit(Collider& o) override { Write("exit", o); }
    void OnCollisionEnter(const Collision& c) override { Write("collide", *c.collider); }

private:
    // The line is written before onCallback runs, so a callback finds its own event already in the
    // log. An example is "3 zone enter visitor".
    void Write(const std::string& kind, Collider& other) {
        if (log)
            log->push_back(std::to_string(time().frameCount) + " " + gameObject().name + " " + kind + " " +
                           other.gameObject().name);
        if (onCallback) onCallback(kind, other);
    }
};

// A scene stepped one fixed step per frame (dt = the fixed delta).
class PhysicsFixture : public SceneFixture {
protected:
    // Fifty steps make one second, which the tests use to turn step counts into distances and
    // speeds.
    static constexpr float kStep = 0.02f;
    std::vector<std::string> log;

    PhysicsWorld& world() { return scene().System<PhysicsWorld>(); }
    void Steps(int n) { scene().StepFrames(n, kStep); }

    // Returns the collider and not the object; tests reach the object through gameObject() to add
    // a Rigidbody or set a layer.
    template <class C = BoxCollider>
    C& Body(const std::string& name, glm::vec3 position, bool trigger = false) {
        GameObject& go = Make(name, position);
        C& c = go.AddComponent<C>();
        c.SetIsTrigger(trigger);
        go.AddComponent<CallbackLog>().log = &log;
        return c;
    }
    // Leaves the log empty, so the next call returns only what happened since this one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

} // namespace Velmora::Testing
