/*
 * Supplies the world for the AI tests: walkable slabs, obstacles and a fully equipped walker, plus
 * helpers to step time until a condition holds and to measure distance. Box and Floor only add
 * mesh sources to the scene; walkers then move over them as frames run.
 */
#pragma once

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorPresets.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "framework/AI/AIMovement.h"
#include "framework/Animations/AnimationController.h"
#include "support/SceneFixture.h"

#include <glm/geometric.hpp>

namespace Velmora::AI::Testing {

// A floor, optional obstacles and characters that walk with AIMovement.
class AIFixture : public Velmora::Testing::SceneFixture {
protected:
    NavMeshSource& Box(glm::vec3 center, glm::vec3 size,
                       NavMeshSourceKind kind = NavMeshSourceKind::Obstacle) {
        GameObject& go = scene().CreateObject(kind == NavMeshSourceKind::Walkable ? "Floor" : "Obstacle");
        go.transform().SetPosition(center);
        auto& s = go.AddComponent<NavMeshSource>();
        s.kind = kind;
        s.size = size;
        return s;
    }
    NavMeshSource& Floor(glm::vec3 center, glm::vec2 size) {
        // The slab is 0.1 thick and centred at -0.05, so its top lies at y = 0 whatever center.y
        // says.
        return Box({center.x, -0.05f, center.z}, {size.x, 0.1f, size.y}, NavMeshSourceKind::Walkable);
    }
    AIMovement& Walker(glm::vec3 position, float speed = 3.5f) {
        // Held until the function returns, so the guard covers all the components added here and
        // none has to wake before the others exist.
        auto guard = scene().DeferAwake();
        GameObject& go = Make("Walker", position);
        go.AddComponent<NavMeshAgent>().speed = speed;
        go.AddComponent<Velmora::Animator>().SetController(AnimatorPresets::Character());
        go.AddComponent<Animations::AnimationController>();
        return go.AddComponent<AIMovement>();
    }
    NavMeshAgent& AgentOf(AIMovement& m) { return *m.navMeshAgent; }
    // The condition is tested after each frame, not before the first, so at least one frame runs
    // when seconds is positive. False means time ran out.
    template <class P> bool RunUntil(P pred, float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (pred()) return true;
        }
        return false;
    }
    // Ignores height, so a difference in y between a character and its target does not count.
    static float Flat(glm::vec3 a, glm::vec3 b) {
        return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
    }
};

} // namespace Velmora::AI::Testing
