#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace Velmora {

class Collider;
struct Collision;
class GameObject;
class Scene;
class Transform;
class Random;
struct Time;

// Opt-in per-frame hooks: a component is called every frame only for the hooks it asks for, so idle
// components cost nothing per frame.
enum Hook : unsigned {
    HookUpdate = 1u << 0,
    HookLateUpdate = 1u << 1,
    HookFixedUpdate = 1u << 2,
};

// A behaviour attached to a GameObject. Lifecycle contract, in the order the scene calls it:
//
//  1. Construction (field defaults) by GameObject::AddComponent.
//  2. Awake(): once, when the component first exists on an object that is active in the hierarchy. For an
//     object created inactive, this waits for its first activation. While a scene is being built
//     (Scene::DeferAwake) every Awake waits until the build ends, so references set by the builder are in
//     place; then all run in creation order.
//  3. OnEnable(): after Awake, and again whenever it becomes enabled and active in the hierarchy.
//  4. Start(): once, at the beginning of the first frame in which it is enabled and active, before any of its
//     per-frame hooks run. Components created during a frame start in the next frame.
//  5. Each frame, for the hooks requested with RequestHooks: FixedUpdate() zero or more times at the fixed
//     step (0.02 s by default; time().deltaTime reads the fixed step inside it), then the physics step and
//     its OnTriggerEnter/Stay/Exit and OnCollisionEnter, then Update(), then tweens and routines, then
//     LateUpdate().
//  6. OnDisable(): when disabled, when its object leaves the active hierarchy, and before OnDestroy.
//  7. OnDestroy(): at the end of the frame in which Scene::Destroy was called (or when the scene closes),
//     only for components that were awoken. After it, every Ref to the component reads as none.
//
// OnApplicationPause(bool) is sent to every enabled component on an active object when the app's pause state
// changes. An exception escaping a hook is reported through Log and ends only that call.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    Time& time() const;
    Random& random() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isAwake() const { return awake_; }
    bool isStarted() const { return started_; }
    bool isBeingDestroyed() const { return destroying_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Runs the routine at once up to its first wait; it is stopped when this component is disabled, loses
    // its active object, or is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Scene-subscriptions that end with this component.
    template <class... A, class F> void Listen(Event<A...>& event, F&& callback) {
        connections_.emplace_back(event.Connect(std::forward<F>(callback)));
    }
    void DisconnectAll() { connections_.clear(); }

protected:
    friend class Scene;
    friend class GameObject;
    friend class PhysicsWorld; // sends the trigger and collision callbacks

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // Asks for per-frame hooks (a mask of Hook). May be called in the constructor or later.
    void RequestHooks(unsigned hooks);

private:
    GameObject* gameObject_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false; // OnEnable ran without a matching OnDisable
    bool destroying_ = false;
    std::vector<ScopedConnection> connections_;
};

} // namespace Velmora

// Component's find templates need GameObject; it defines them.
#include "engine/core/GameObject.h"
