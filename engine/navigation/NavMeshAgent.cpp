/*
 * Passes an agent's calls on to NavMesh::Impl, which keeps the walk's state in the agent's private
 * fields. While navMesh_ is null, requests return false and a reset does nothing.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Scene.h"
#include "engine/navigation/detail/NavMeshImpl.h"

namespace Velmora {

NavMeshAgent::NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    scene().System<NavMesh>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    if (navMesh_) navMesh_->Unregister(*this);
    // Left Pending or Valid, the status would make PreStep request the old path again after the
    // next enable.
    status_ = Status::None;
    requested_ = false;
    hasDestination_ = false;
    remainingDistance_ = 0.0f;
    velocity_ = glm::vec3(0.0f);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    return navMesh_ && navMesh_->impl_->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (navMesh_) navMesh_->impl_->ResetPath(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    return navMesh_ && navMesh_->impl_->Warp(*this, position);
}

glm::vec3 NavMeshAgent::destination() const {
    // A target whose planning failed is still returned, as Fail leaves hasDestination_ set.
    return hasDestination_ ? destination_ : transform().position();
}

} // namespace Velmora
