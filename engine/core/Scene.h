#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Velmora {

class Platform;

// A template: a function that builds an object tree in a scene and returns its root. Instantiating runs it.
using Prefab = std::function<GameObject&(Scene&)>;

// Owns every GameObject of one loaded scene, the clock, the random generator and the frame loop.
//
// One frame (Frame(dt)): advance the clock; Start pending components; fixed steps by accumulator (component
// FixedUpdate, then systems' FixedStep: physics and trigger callbacks); systems' BeforeUpdate; Update;
// systems' AfterUpdate (tweens); routines; LateUpdate; end-of-frame routines; systems' EndOfFrame; deferred
// destruction.
class Scene {
public:
    explicit Scene(Platform* platform = nullptr, std::string name = "Scene", std::uint64_t seed = 1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Platform& platform() const;
    bool hasPlatform() const { return platform_ != nullptr; }
    bool isClosing() const { return closing_; } // true while the destructor tears the objects down

    Time time;
    Random random;
    RoutineScheduler& routines() { return routines_; }

    // Creates an object (active unless told otherwise) under parent, or at the root.
    GameObject& CreateObject(std::string name = "GameObject", Transform* parent = nullptr,
                             bool active = true);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);

    // Deferred to the end of the frame; children go with their parent. Destroying twice is harmless.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void Destroy(GameObject& object, float delaySeconds);

    // While the returned guard lives, Awake/OnEnable of new components wait; when it ends they run, in
    // creation order. Use it to build a whole scene before any component looks for its collaborators.
    class AwakeGuard {
    public:
        explicit AwakeGuard(Scene& scene)
            : scene_(&scene) {
            ++scene.deferAwake_;
        }
        AwakeGuard(AwakeGuard&& o) noexcept
            : scene_(std::exchange(o.scene_, nullptr)) {}
        ~AwakeGuard() {
            if (scene_ && --scene_->deferAwake_ == 0) scene_->FlushDeferredAwake();
        }

    private:
        Scene* scene_;
    };
    [[nodiscard]] AwakeGuard DeferAwake() { return AwakeGuard(*this); }

    // The deterministic clock: one frame of dt seconds (scaled by time.timeScale).
    void Frame(float dt);
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Runs frames of dt until at least `seconds` more have passed.
    void Step(float seconds, float dt = 1.0f / 60.0f);

    // Sends OnApplicationPause to every enabled component on an active object, in creation order.
    void BroadcastApplicationPause(bool paused);

    // Finds in creation order, disabled components included. Objects being destroyed are skipped; those on
    // inactive objects only when asked.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    GameObject* Find(std::string_view objectName) const; // active objects only
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& allObjects() const { return objects_; }

    template <class S> S& System() {
        const std::type_info* key = &typeid(S);
        for (auto& s : systems_)
            if (s.type == key) return static_cast<S&>(*s.system);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        AddSystem(key, std::move(owned));
        return ref;
    }
    template <class S> S* FindSystem() const {
        const std::type_info* key = &typeid(S);
        for (auto& s : systems_)
            if (s.type == key) return static_cast<S*>(s.system.get());
        return nullptr;
    }

    // Bumped whenever components or parents change.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void MarkHierarchyChanged() { ++structureVersion_; }
    std::size_t componentCount() const { return allComponents_.size(); }

    // Engine internals used by GameObject and Component.
    void RegisterComponent(Component& component);
    void OnComponentEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object);
    void RequestHooks(Component& component, unsigned hooks);

private:
    struct SystemSlot {
        const std::type_info* type; // by address, like the find caches
        std::unique_ptr<SceneSystem> system;
    };
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
    };

    void AddSystem(const std::type_info* type, std::unique_ptr<SceneSystem> system);
    void FlushDeferredAwake();
    void Activate(Component& c); // Awake + OnEnable as needed
    void Deactivate(Component& c);
    void RunStarts();
    void RunHook(HookList& list, unsigned hook);
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& object);
    void DeleteDoomed(const std::vector<GameObject*>& doomed);
    void DestroyComponentNow(Component& component);
    void RemoveFromLists(Component& component);
    void CompactLists();
    template <class F> void Guarded(Component& c, const char* hook, F&& f);

    Platform* platform_;
    std::string name_;
    RoutineScheduler routines_{time};
    std::vector<SystemSlot> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_; // creation order
    std::vector<Component*> allComponents_;            // creation order
    HookList update_, lateUpdate_, fixedUpdate_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> deferredAwake_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    struct Delayed {
        Ref<GameObject> object;
        double at;
    };
    std::vector<Delayed> delayedDestroy_;
    double fixedAccumulator_ = 0.0;
    int deferAwake_ = 0;
    bool closing_ = false;
    bool anyDestroyed_ = false;
    bool batchingDestroy_ = false;
    std::vector<GameObject*> batchDoomed_; // destroyed in this frame's destroy phase, deleted at its end
    std::uint64_t structureVersion_ = 0;

    // Per-type find lists in creation order, kept up to date as components come and go, so finds cost no
    // casts. Keyed by type_info address: every library of ours links into one binary, so it is unique.
    struct FindCache {
        bool (*matches)(const Component*) = nullptr;
        std::vector<Component*> hits;
    };
    mutable std::unordered_map<const std::type_info*, FindCache> findCache_;
    // The find caches that components of one dynamic type belong to, so a new component costs a lookup
    // instead of a cast per cache. Cleared when a cache is added.
    mutable std::unordered_map<const std::type_info*, std::vector<FindCache*>> cachesOfType_;
    template <class T> const std::vector<Component*>& FindAll() const;
    const std::vector<FindCache*>& CachesOf(const Component& component) const;
    void ForgetInFindCaches(const Component& component);
    template <class T> static T* AsFound(Component* c);
};

template <class T> const std::vector<Component*>& Scene::FindAll() const {
    auto [it, inserted] = findCache_.try_emplace(&typeid(T));
    FindCache& cache = it->second;
    if (inserted) {
        cachesOfType_.clear();
        cache.matches = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        for (Component* c : allComponents_)
            if (cache.matches(c)) cache.hits.push_back(c);
    }
    return cache.hits;
}

// Every hit is a T: a plain downcast will do, except for interfaces that are not components.
template <class T> T* Scene::AsFound(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(c);
    else
        return dynamic_cast<T*>(c);
}

template <class T> T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Component* c : FindAll<T>()) {
        if (c->isBeingDestroyed()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        return AsFound<T>(c);
    }
    return nullptr;
}

template <class T> std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    const std::vector<Component*>& hits = FindAll<T>();
    std::vector<T*> out;
    out.reserve(hits.size());
    for (Component* c : hits) {
        if (c->isBeingDestroyed()) continue;
        if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
        out.push_back(AsFound<T>(c));
    }
    return out;
}

} // namespace Velmora
