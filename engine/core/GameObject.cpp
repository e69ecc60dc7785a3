/*
 * Keeps an object's components, its remembered lookups and its effective active state, and tells
 * its scene when components or activity change. The active state is a stored result, worked out
 * from the object's own flag and its parent's and pushed down the tree.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Velmora {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName))
    , scene_(&scene) {}

GameObject::~GameObject() = default;

void GameObject::Remember(const std::type_info* type, void* found) const {
    // At twelve entries the oldest is dropped, so a thirteenth type displaces the first.
    if (memo_.size() >= 12) memo_.erase(memo_.begin());
    memo_.push_back({type, found});
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // A remembered miss would otherwise hide the new component.
    ForgetLookups();
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->RegisterComponent(c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_ ? transform_->parent() : nullptr;
    const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    // Children depend on this result alone, so nothing below can change either; activating a child
    // of an inactive parent ends here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    scene_->OnActiveChanged(*this);
    // Copy: a callback may reparent children.
    const std::vector<Transform*> children = transform_->children();
    // A child that a callback moved elsewhere no longer takes its state from here.
    for (Transform* child : children)
        if (child->parent() == transform_) child->gameObject().RefreshActiveInHierarchy();
}

std::size_t GameObject::childObjectCount() const {
    return transform_->childCount();
}
GameObject& GameObject::GetChildObject(std::size_t index) const {
    return transform_->children()[index]->gameObject();
}
GameObject* GameObject::parentObject() const {
    return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

} // namespace Velmora
