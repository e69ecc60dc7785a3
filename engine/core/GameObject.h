#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Velmora {

class Scene;
class Transform;

// A node of the scene: a name, an active flag, a Transform (always its first component) and further
// components in attachment order. Created and destroyed only through its Scene.
class GameObject : public Object {
public:
    std::string name;
    int layer = 0;   // physics layer, 0..31
    std::string tag; // free-form label for finds by tag

    Scene& scene() const { return *scene_; }
    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes components not yet awoken and sends OnEnable/OnDisable down the hierarchy.
    void SetActive(bool active);
    bool isBeingDestroyed() const { return destroying_; }

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }

    // Finds on this object, in attachment order.
    // Remembers the answer per type (misses too) until this object's components change, so trigger
    // handlers that ask every physics step pay for the casts once.
    template <class T> T* GetComponent() const {
        const std::type_info* key = &typeid(T);
        for (const Memo& m : memo_)
            if (m.type == key) return static_cast<T*>(m.found);
        T* found = nullptr;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) {
                found = t;
                break;
            }
        Remember(key, found);
        return found;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <class T> bool TryGetComponent(T*& out) const { return (out = GetComponent<T>()) != nullptr; }

    // Depth-first, this object first, children in sibling order. Inactive objects are skipped unless asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    GameObject(Scene& scene, std::string name);

    // The find templates walk the hierarchy here; callers use transform()'s children and parent.
    std::size_t childObjectCount() const;
    GameObject& GetChildObject(std::size_t index) const;
    GameObject* parentObject() const;

    void Attach(std::unique_ptr<Component> component);
    struct Memo {
        const std::type_info* type; // by address: every library of ours links into one binary
        void* found;                // a T*, or null for "none"
    };
    void Remember(const std::type_info* type, void* found) const;
    void ForgetLookups() const { memo_.clear(); }
    mutable std::vector<Memo> memo_;
    void RefreshActiveInHierarchy();

    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;

public:
    ~GameObject() override;
};

} // namespace Velmora

namespace Velmora {

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (std::size_t i = 0, n = childObjectCount(); i < n; ++i) {
        if (T* t = GetChildObject(i).GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<const GameObject*> stack{this};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->activeInHierarchy_) continue;
        for (T* t : go->GetComponents<T>())
            out.push_back(t);
        for (std::size_t i = go->childObjectCount(); i-- > 0;)
            stack.push_back(&go->GetChildObject(i));
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->parentObject())
        if (T* found = go->GetComponent<T>()) return found;
    return nullptr;
}

// Inline: game code asks for these many times a frame.
inline Transform& Component::transform() const {
    return gameObject_->transform();
}
inline Scene& Component::scene() const {
    return gameObject_->scene();
}

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace Velmora
