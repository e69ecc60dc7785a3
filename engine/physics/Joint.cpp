/*
 * Enters a joint in the scene's physics world while it is enabled and removes it afterwards.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace Velmora {

void Joint::OnEnable() {
    scene().System<PhysicsWorld>().AddJoint(*this);
}

void Joint::OnDisable() {
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>()) world->RemoveJoint(*this);
}

} // namespace Velmora
