#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "support/SceneFixture.h"

namespace Velmora::Testing {

// A scene fixture with helpers for floors, obstacles and agents.
class NavFixture : public SceneFixture {
protected:
    NavMesh& nav() { return scene().System<NavMesh>(); }

    NavMeshSource& Box(glm::vec3 center, glm::vec3 size, NavMeshSourceKind kind = NavMeshSourceKind::Obstacle,
                       bool active = true) {
        GameObject& go =
            scene().CreateObject(kind == NavMeshSourceKind::Walkable ? "Floor" : "Obstacle", nullptr, active);
        go.transform().SetPosition(center);
        auto& s = go.AddComponent<NavMeshSource>();
        s.kind = kind;
        s.size = size;
        return s;
    }
    // A floor whose top face is at y = top.
    NavMeshSource& Floor(glm::vec3 center, glm::vec2 size, float top = 0.0f) {
        return Box({center.x, top - 0.05f, center.z}, {size.x, 0.1f, size.y}, NavMeshSourceKind::Walkable);
    }
    NavMeshAgent& Agent(glm::vec3 position, std::string name = "Agent") {
        GameObject& go = Make(std::move(name), position);
        return go.AddComponent<NavMeshAgent>();
    }
    // Runs frames until pred holds or the time is up; returns whether it held.
    template <class P> bool RunUntil(P pred, float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            if (pred()) return true;
        }
        return false;
    }
    static bool Arrived(const NavMeshAgent& a) {
        return !a.pathPending() && !a.hasPath() && a.remainingDistance() <= a.stoppingDistance;
    }
};

} // namespace Velmora::Testing
