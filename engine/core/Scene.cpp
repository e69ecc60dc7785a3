/*
 * Owns the scene's objects and drives their components through each frame. Frame runs pending
 * Starts, fixed steps, Update, routines and LateUpdate, then carries out the destructions queued
 * meanwhile. Callbacks may create, disable or destroy things at almost any point, so loops go by
 * index, lists get null entries instead of being shortened under a running hook, and Refs guard
 * pointers that a callback could invalidate. Exceptions from component callbacks are logged and do
 * not stop the frame.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Velmora {

Scene::Scene(Platform* platform, std::string name, std::uint64_t seed)
    : random(seed)
    , platform_(platform)
    , name_(std::move(name)) {}

Scene::~Scene() {
    closing_ = true;
    // Roots last-created first would reverse creation order; keep creation order for OnDisable/OnDestroy.
    while (!objects_.empty()) {
        // Roots are collected again on each round because a callback may create objects. They are
        // held as Refs since destroying one root can also remove another.
        std::vector<Ref<GameObject>> roots;
        for (auto& o : objects_)
            if (!o->transform().parent()) roots.emplace_back(o.get());
        for (auto& r : roots)
            if (GameObject* go = r.Get()) DestroyNow(*go);
    }
    // Systems outlive the objects and routines, and go from the highest order() to the lowest.
    routines_.StopAll();
    while (!systems_.empty())
        systems_.pop_back();
}

Platform& Scene::platform() const {
    if (!platform_) throw std::logic_error("this scene runs without a platform");
    return *platform_;
}

// Inlined into the hook loops, which call it for every component every frame.
template <class F> [[gnu::always_inline]] inline void Scene::Guarded(Component& c, const char* hook, F&& f) {
    // An exception ends only this callback; the caller carries on with the next component.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(hook) + " of a component on '" + c.gameObject().name + "': " + e.what());
    } catch (...) {
        Log::Error(std::string(hook) + " of a component on '" + c.gameObject().name + "' failed");
    }
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(objectName)));
    GameObject& go = *owned;
    go.activeSelf_ = active;
    objects_.push_back(std::move(owned));
    go.transform_ = &go.AddComponent<Transform>();
    if (parent) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
    }
    // Worked out only after the parent link is set, because an active object under an inactive
    // parent is not active in the hierarchy.
    go.RefreshActiveInHierarchy();
    ++structureVersion_;
    return go;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    GameObject& go = prefab(*this);
    if (parent) go.transform().SetParent(parent, false);
    return go;
}

GameObject& Scene::Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    GameObject& go = prefab(*this);
    if (parent) go.transform().SetParent(parent, false);
    go.transform().SetPositionAndRotation(position, rotation);
    return go;
}

// The component enters the lists and find caches before it is activated, so its own Awake can
// already look it up. Appending keeps cached hits in registration order.
void Scene::RegisterComponent(Component& c) {
    allComponents_.push_back(&c);
    for (FindCache* cache : CachesOf(c))
        cache->hits.push_back(&c);
    ++structureVersion_;
    if (c.hooks_) RequestHooks(c, c.hooks_);
    if (c.gameObject().activeInHierarchy()) Activate(c);
}

void Scene::RequestHooks(Component& c, unsigned hooks) {
    if (hooks & HookUpdate) update_.items.push_back(&c);
    if (hooks & HookLateUpdate) lateUpdate_.items.push_back(&c);
    if (hooks & HookFixedUpdate) fixedUpdate_.items.push_back(&c);
}

// Takes a component through Awake, once in its life, and then OnEnable, once per enabling. Start
// is only queued here and runs in RunStarts. While deferAwake_ is above 0 nothing is called and
// the component waits for FlushDeferredAwake.
void Scene::Activate(Component& c) {
    if (c.destroying_) return;
    if (deferAwake_ > 0) {
        deferredAwake_.push_back(&c);
        return;
    }
    // Awake may destroy this very component, so c must not be touched again until this Ref has
    // been checked.
    Ref<Component> alive(&c);
    if (!c.awake_) {
        c.awake_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
        if (!alive || c.destroying_) return;
    }
    if (c.enabled_ && c.gameObject().activeInHierarchy() && !c.enabledCalled_) {
        // Set before the callback, so a nested Activate from inside OnEnable does not call it
        // twice, and a nested Deactivate is still paired with it.
        c.enabledCalled_ = true;
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
        Guarded(c, "OnEnable", [&] { c.OnEnable(); });
    }
}

void Scene::Deactivate(Component& c) {
    // OnDisable runs only after a matching OnEnable, which makes repeated calls harmless; the
    // destroy paths rely on that.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    routines_.StopOwnedBy(&c);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::FlushDeferredAwake() {
    // Awake may create components (queued again and handled in this same loop).
    for (std::size_t i = 0; i < deferredAwake_.size(); ++i) {
        Component* c = deferredAwake_[i];
        // An inactive component is dropped from the queue without Awake; it gets its Awake when
        // its object is activated later.
        if (c->destroying_ || !c->gameObject().activeInHierarchy()) continue;
        if (!c->awake_) {
            c->awake_ = true;
            Ref<Component> alive(c);
            Guarded(*c, "Awake", [&] { c->Awake(); });
            if (!alive) continue;
        }
    }
    // OnEnable only after every Awake of the build, like a scene load.
    std::vector<Component*> pending;
    // Taken out first, so anything Activate defers goes into a fresh list. Activate enables only
    // while deferAwake_ is 0; above that it would queue each component again.
    pending.swap(deferredAwake_);
    for (Component* c : pending)
        if (c->gameObject().activeInHierarchy()) Activate(*c);
}

void Scene::OnComponentEnabledChanged(Component& c) {
    // On an inactive object only the flag changes; Activate reads it once the object becomes
    // active.
    if (!c.gameObject().activeInHierarchy()) return;
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void Scene::OnActiveChanged(GameObject& go) {
    // Copy: callbacks may add components to this object.
    const std::size_t count = go.components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& c = *go.components_[i];
        if (go.activeInHierarchy_)
            Activate(c);
        else
            Deactivate(c);
        if (go.activeInHierarchy_ !=
            (go.activeSelf_ &&
             (!go.transform_->parent() || go.transform_->parent()->gameObject().activeInHierarchy_)))
            break; // a callback flipped the object again; that flip has done its own pass
    }
}

void Scene::Destroy(GameObject& object) {
    if (object.destroying_) return;
    // Only a request: the object stays usable until ProcessDestroyQueue runs at the end of the
    // frame. Asking twice is harmless, since by the second entry the Ref is null or the object is
    // already marked.
    destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    // Code throughout the scene follows transform_ without a null test, so it has to last as long
    // as its object.
    if (&component == component.gameObject().transform_) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    destroyComponentQueue_.emplace_back(&component);
}

void Scene::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // The delay runs in scaled time, so a timeScale of 0 holds it. A delay of 3 asked for at 12.0
    // falls due at the end of the first frame whose time reaches 15.0.
    delayedDestroy_.push_back({Ref<GameObject>(&object), time.time + delaySeconds});
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.destroying_) return;
    Deactivate(c);
    // Set after OnDisable and before OnDestroy: from here Activate refuses the component and a
    // nested destroy returns at once.
    c.destroying_ = true;
    c.gameObject().ForgetLookups();
    if (c.awake_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    RemoveFromLists(c);
    std::erase(allComponents_, &c);
    ForgetInFindCaches(c);
    GameObject& go = c.gameObject();
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    // Moved out before the erase, so the destructor runs at the end of this function, when no
    // scene list or object list holds the component any longer.
    std::unique_ptr<Component> dead = std::move(*it);
    go.components_.erase(it);
    ++structureVersion_;
    anyDestroyed_ = true;
}

void Scene::ForgetInFindCaches(const Component& c) {
    for (FindCache* cache : CachesOf(c))
        std::erase(cache->hits, &c);
}

// Remembers, per concrete type, which find caches its components belong to, so matches() runs only
// for the first component of a type. An existing entry is not rebuilt here: whoever adds a
// FindCache must also extend or clear cachesOfType_.
const std::vector<Scene::FindCache*>& Scene::CachesOf(const Component& c) const {
    auto [it, inserted] = cachesOfType_.try_emplace(&typeid(c));
    if (inserted)
        for (auto& [type, cache] : findCache_)
            if (cache.matches(&c)) it->second.push_back(&cache);
    return it->second;
}

// Hook and start entries are set to null, not erased, because RunHook or RunStarts may be indexing
// the same list further up the stack. CompactLists removes the hook nulls later.
void Scene::RemoveFromLists(Component& c) {
    auto clear = [&](HookList& list) {
        for (auto& item : list.items)
            if (item == &c) {
                item = nullptr;
                list.dirty = true;
            }
    };
    if (c.hooks_ & HookUpdate) clear(update_);
    if (c.hooks_ & HookLateUpdate) clear(lateUpdate_);
    if (c.hooks_ & HookFixedUpdate) clear(fixedUpdate_);
    for (auto& item : startQueue_)
        if (item == &c) item = nullptr;
    for (auto& item : deferredAwake_)
        if (item == &c) item = nullptr;
    std::erase(deferredAwake_, nullptr);
}

// Works in passes over the whole subtree: mark, OnDisable, OnDestroy, unlink, delete. Marking
// everything first turns a nested destroy of any of these objects into a no-op, and each component
// hears OnDisable before the first OnDestroy of the subtree.
void Scene::DestroyNow(GameObject& root) {
    if (root.destroying_) return;
    // The whole subtree, parents before children.
    std::vector<GameObject*> doomed{&root};
    // The list grows while it is walked, so each level adds the next: a root with children A and B
    // gives root, A, B, then the children of A.
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        doomed[i]->destroying_ = true;
        for (Transform* child : doomed[i]->transform_->children_)
            doomed.push_back(&child->gameObject());
    }
    for (GameObject* go : doomed)
        for (std::size_t i = 0; i < go->components_.size(); ++i)
            Deactivate(*go->components_[i]);
    for (GameObject* go : doomed)
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.destroying_) continue;
            c.destroying_ = true;
            go->ForgetLookups();
            if (c.awake_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    for (GameObject* go : doomed) {
        for (auto& c : go->components_)
            RemoveFromLists(*c);
        go->transform_->DetachFromParent();
        // A child that a callback attached after the walk is not in doomed; it is cut loose here
        // and lives on as a root.
        for (Transform* child : go->transform_->children_) {
            child->parent_ = nullptr;
            child->MarkPoseChanged();
        }
        go->transform_->children_.clear();
    }
    if (batchingDestroy_) {
        // Deleted together at the end of the batch: one pass over the scene's lists instead of one per root.
        batchDoomed_.insert(batchDoomed_.end(), doomed.begin(), doomed.end());
    } else {
        DeleteDoomed(doomed);
    }
    ++structureVersion_;
    anyDestroyed_ = true;
}

void Scene::DeleteDoomed(const std::vector<GameObject*>& doomed) {
    if (doomed.empty()) return;
    const auto doomedComponent = [](Component* c) { return c->gameObject().destroying_ && c->destroying_; };
    // The predicate reads both the component and its object, so every list must be pruned before
    // the first delete below.
    std::erase_if(allComponents_, doomedComponent);
    for (auto& [type, cache] : findCache_)
        std::erase_if(cache.hits, doomedComponent);
    std::vector<std::unique_ptr<GameObject>> dying;
    dying.reserve(doomed.size());
    std::erase_if(objects_, [&](std::unique_ptr<GameObject>& p) {
        if (!p->destroying_) return false;
        dying.push_back(std::move(p));
        return true;
    });
    // Lets the reverse walk over doomed find each owner directly instead of searching dying every
    // time.
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> byAddress;
    byAddress.reserve(dying.size());
    for (auto& p : dying)
        byAddress.emplace(p.get(), std::move(p));
    // Delete children before parents (doomed lists parents first) so that no parent pointer outlives its
    // target.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        auto found = byAddress.find(*it);
        if (found == byAddress.end()) continue;
        std::unique_ptr<GameObject> dead = std::move(found->second);
        // Components first (reverse attachment order), the Transform last.
        while (!dead->components_.empty())
            dead->components_.pop_back();
    }
}

void Scene::ProcessDestroyQueue() {
    for (std::size_t i = 0; i < delayedDestroy_.size();) {
        // The object was already destroyed some other way. Neither erase advances i, because the
        // next entry moves into its place.
        if (!delayedDestroy_[i].object) {
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (delayedDestroy_[i].at <= time.time) {
            destroyQueue_.push_back(delayedDestroy_[i].object);
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy may destroy more: loop until quiet. Objects destroyed here read as being destroyed until
    // the loop ends, then all are deleted at once.
    batchingDestroy_ = true;
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Ref<Component>> components;
        // Swapped out because callbacks may queue more while this batch runs; those wait for the
        // next round of the loop.
        components.swap(destroyComponentQueue_);
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects)
            if (GameObject* go = ref.Get()) DestroyNow(*go);
    }
    batchingDestroy_ = false;
    std::vector<GameObject*> doomed;
    doomed.swap(batchDoomed_);
    DeleteDoomed(doomed);
    if (anyDestroyed_) {
        // Cleared before the systems are told, so a destruction made by one of them is reported
        // next time. They hear once per call, however many objects went, and after these have been
        // deleted.
        anyDestroyed_ = false;
        for (auto& s : systems_)
            s.system->OnObjectDestroyed(*this);
    }
}

// Shifts indices, so it must not run while RunHook is walking a list.
void Scene::CompactLists() {
    for (HookList* list : {&update_, &lateUpdate_, &fixedUpdate_}) {
        if (!list->dirty) continue;
        std::erase(list->items, nullptr);
        list->dirty = false;
    }
}

void Scene::RunStarts() {
    // Start may create components, which join the queue and are started in this same pass. The
    // limit ends a chain in which each Start creates another component.
    for (std::size_t i = 0; i < startQueue_.size() && i < 1'000'000; ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enabledCalled_) continue; // disabled since: it queues again when re-enabled
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
    startQueue_.clear();
}

void Scene::RunHook(HookList& list, unsigned hook) {
    // One loop per hook, so the hook is chosen once, not for every component.
    const std::size_t count = list.items.size();
    auto runs = [&](std::size_t i) {
        Component* c = list.items[i];
        // A component created during Update gets no hooks until RunStarts has called its Start in
        // the next frame.
        return c && c->started_ && c->enabledCalled_ ? c : nullptr;
    };
    switch (hook) {
    case HookUpdate:
        for (std::size_t i = 0; i < count; ++i)
            if (Component* c = runs(i)) Guarded(*c, "Update", [&] { c->Update(); });
        break;
    case HookLateUpdate:
        for (std::size_t i = 0; i < count; ++i)
            if (Component* c = runs(i)) Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
        break;
    case HookFixedUpdate:
        for (std::size_t i = 0; i < count; ++i)
            if (Component* c = runs(i)) Guarded(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
        break;
    default:
        break;
    }
}

void Scene::AddSystem(const std::type_info* type, std::unique_ptr<SceneSystem> system) {
    systems_.push_back({type, std::move(system)});
    // Stable, so systems with equal order() keep the order in which they were added.
    std::stable_sort(systems_.begin(), systems_.end(), [](const SystemSlot& a, const SystemSlot& b) {
        return a.system->order() < b.system->order();
    });
}

void Scene::Frame(float dt) {
    // The negated test also catches NaN, for which every comparison is false; infinity needs the
    // second one.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += dt;
    ++time.frameCount;

    RunStarts();

    // The cap bounds the catch-up after a hitch: with a maximum of 0.1 and a step of 0.02, a
    // one-second frame adds 0.1 and runs about five steps, not fifty.
    fixedAccumulator_ += std::min(time.deltaTime, time.maximumDeltaTime);
    const float frameDelta = time.deltaTime;
    const double step = time.fixedDeltaTime;
    // What is left carries over: a frame of 0.05 with a step of 0.02 runs two steps and keeps
    // 0.01. The tolerance lets a sum that rounding left just short of a step count as one, and a
    // step of 0 would never use up the accumulator.
    while (step > 0.0 && fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        time.inFixedStep = true;
        // Code in FixedUpdate reads deltaTime as the step length; the frame's own value is put
        // back after each step.
        time.deltaTime = time.fixedDeltaTime;
        RunHook(fixedUpdate_, HookFixedUpdate);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i].system->FixedStep(*this);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }

    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->BeforeUpdate(*this);
    RunHook(update_, HookUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->AfterUpdate(*this);
    routines_.ResumeFrame();
    RunHook(lateUpdate_, HookLateUpdate);
    routines_.ResumeEndOfFrame();
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->EndOfFrame(*this);
    // Comes after every hook and routine, so objects destroyed during the frame stay valid until
    // here, and before CompactLists, which removes the nulls it leaves.
    ProcessDestroyQueue();
    CompactLists();
}

void Scene::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i)
        Frame(dt);
}

void Scene::Step(float seconds, float dt) {
    if (dt <= 0.0f) return;
    // Rounds up, so 0.25 s at 0.1 runs three frames. The small subtraction keeps a quotient such
    // as 60.000004 from becoming 61.
    const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
    StepFrames(frames, dt);
}

void Scene::BroadcastApplicationPause(bool paused) {
    const std::size_t count = allComponents_.size();
    // Tested against both sizes: components added by a callback are left out, and the list may
    // also shrink during the loop.
    for (std::size_t i = 0; i < count && i < allComponents_.size(); ++i) {
        Component* c = allComponents_[i];
        if (!c->enabledCalled_ || c->destroying_) continue;
        Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

GameObject* Scene::Find(std::string_view objectName) const {
    // Walks all objects and returns the first match in creation order; inactive objects are not
    // found.
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroying_ && o->name == objectName) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroying_ && !o->transform_->parent()) out.push_back(o.get());
    return out;
}

} // namespace Velmora
