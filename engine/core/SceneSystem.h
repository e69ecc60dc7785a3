#pragma once

namespace Velmora {

class Scene;

// A per-scene service that joins the frame loop (physics, navigation, tweens). Created on first use through
// Scene::System<T>() and destroyed after every object of the scene, so components may still reach it in
// OnDestroy. Hooks run in ascending order().
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual int order() const { return 0; }
    virtual void FixedStep(Scene&) {}    // after every component's FixedUpdate, once per fixed step
    virtual void BeforeUpdate(Scene&) {} // after the fixed steps, before Update
    virtual void AfterUpdate(Scene&) {}  // after Update, before routines and LateUpdate
    virtual void EndOfFrame(Scene&) {}   // after LateUpdate, before destruction
    virtual void OnObjectDestroyed(Scene&) {}
};

} // namespace Velmora
