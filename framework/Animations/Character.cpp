/*
 * Passes the visibility question on to the mesh renderer, checking the scene-set reference on
 * every call.
 */
#include "framework/Animations/Character.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/Managers/RequiredReference.h"

namespace Velmora::Animations {

bool Character::IsVisible() const {
    return Managers::RequiredReference(meshRenderer, "Character", "meshRenderer").isVisible();
}

} // namespace Velmora::Animations
