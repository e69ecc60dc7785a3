/*
 * Keeps a component's enabled flag and hook mask, and passes what follows from them, along with
 * its routines, to the scene. The scene is reached through gameObject_, which is null until the
 * component is attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Scene.h"

#include <stdexcept>

namespace Velmora {

Component::~Component() = default;

Time& Component::time() const {
    return gameObject_->scene().time;
}
Random& Component::random() const {
    return gameObject_->scene().random;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    scene().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::RequestHooks(unsigned hooks) {
    // Only new bits go to the scene: holding 1 and asking for 3 adds 2. In a constructor there is
    // no object yet, so the mask is just stored.
    const unsigned added = hooks & ~hooks_;
    hooks_ |= hooks;
    if (added && gameObject_) scene().RequestHooks(*this, added);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled() || destroying_)
        throw std::logic_error("StartRoutine on a component that is inactive or disabled");
    return scene().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
    scene().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    scene().routines().StopOwnedBy(this);
}

} // namespace Velmora
