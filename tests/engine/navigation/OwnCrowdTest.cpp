/*
 * Runs the same busy scene with different thread counts and compares a hash of the whole crowd
 * frame by frame. Busy builds its own scene on each call, so runs share no state and start alike.
 * Destinations are drawn while stepping, in agent order on the calling thread, so a single
 * differing arrival would shift the later draws and show up in the hashes that follow.
 */
#include "NavTestScene.h"
#include "engine/core/JobSystem.h"

#include <cstdint>
#include <glm/geometric.hpp>
#include <vector>

namespace Velmora::Testing {
namespace {

struct BusyRun {
    std::vector<std::uint64_t> frameHashes; // every agent's pose and velocity, per frame
    // Counts every finished walk, so one agent can add many; agentsThatArrived counts an agent
    // once.
    int arrivals = 0;
    int agentsThatArrived = 0;
};

// Works on raw bytes, so even 0.0 and -0.0 give different hashes, which a comparison of floats
// would miss. The result depends on the order of the bytes, so callers must mix agents in a fixed
// order.
void Mix(std::uint64_t& h, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ bytes[i]) * 1099511628211ull;
}

// 240 agents among tables on a 30 x 30 floor, each sent to a random point within 6 m and on again when it
// gets there; a stretch of the crowd is held with isStopped and let go again.
class OwnCrowd : public NavFixture {
protected:
    BusyRun Busy(int threads, int frames) {
        // Declared before the scene so that it is destroyed after it: the navigation system keeps
        // a pointer to it.
        JobSystem jobs(threads);
        Scene scene(nullptr, "Busy", 11);
        NavMesh& nav = scene.System<NavMesh>();
        nav.crowdKind = CrowdKind::Own;
        nav.jobs = &jobs;
        auto box = [&](glm::vec3 at, glm::vec3 size, NavMeshSourceKind kind) {
            GameObject& go = scene.CreateObject("Box");
            go.transform().SetPosition(at);
            auto& s = go.AddComponent<NavMeshSource>();
            s.kind = kind;
            s.size = size;
        };
        box({0, -0.05f, 0}, {30, 0.1f, 30}, NavMeshSourceKind::Walkable);
        for (int i = 0; i < 12; ++i)
            box({-10.0f + 6.0f * static_cast<float>(i % 4), 0.5f, -8.0f + 8.0f * static_cast<float>(i / 4)},
                {1.5f, 1.0f, 1.5f}, NavMeshSourceKind::Obstacle);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 240; ++i) {
            GameObject& go = scene.CreateObject("Agent");
            go.transform().SetPosition(
                {-13.0f + 1.3f * static_cast<float>(i % 20), 0, -13.0f + 2.2f * static_cast<float>(i / 20)});
            agents.push_back(&go.AddComponent<NavMeshAgent>());
        }
        std::vector<bool> arrived(agents.size(), false);
        auto sendOn = [&](NavMeshAgent& a) {
            const glm::vec3 p = a.transform().position();
            // The elements of a braced list are evaluated left to right, so x is drawn before z on
            // every compiler. The clamp keeps goals 1 m inside the floor's edge: from x = 12 a
            // draw of 5 gives 17, which becomes 14.
            a.SetDestination({glm::clamp(p.x + scene.random.Range(-6.0f, 6.0f), -14.0f, 14.0f), 0,
                              glm::clamp(p.z + scene.random.Range(-6.0f, 6.0f), -14.0f, 14.0f)});
        };
        scene.StepFrames(1);
        for (NavMeshAgent* a : agents)
            sendOn(*a);
        BusyRun run;
        for (int f = 0; f < frames; ++f) {
            // Every third agent, 80 in all, is held from frame 60 and released at frame 120; the
            // comparison yields true at the first and false at the second.
            if (f == 60 || f == 120)
                for (std::size_t i = 0; i < agents.size(); i += 3)
                    agents[i]->isStopped = f == 60;
            scene.StepFrames(1);
            std::uint64_t h = 1469598103934665603ull;
            for (std::size_t i = 0; i < agents.size(); ++i) {
                NavMeshAgent& a = *agents[i];
                const glm::vec3 p = a.transform().position(), v = a.velocity();
                Mix(h, &p, sizeof p);
                Mix(h, &v, sizeof v);
                // A held agent is left out so that standing still does not count as arriving.
                // Unlike Arrived, this ignores the remaining distance, so a walk that ended short
                // of its goal counts and the agent is sent on.
                if (!a.isStopped && !a.pathPending() && !a.hasPath()) {
                    ++run.arrivals;
                    arrived[i] = true;
                    sendOn(a);
                }
            }
            run.frameHashes.push_back(h);
        }
        for (bool b : arrived)
            run.agentsThatArrived += b ? 1 : 0;
        return run;
    }
};

TEST_F(OwnCrowd, ABusyCrowdStepsBitForBitTheSameOnAnyNumberOfThreads) {
    // The single-thread run is the reference and is the longer one, so the index f stays in range
    // for the 300 frames of the others. Both lengths take in the hold and the release.
    const BusyRun one = Busy(1, 600);
    for (int threads : {2, 5}) {
        const BusyRun many = Busy(threads, 300);
        for (std::size_t f = 0; f < many.frameHashes.size(); ++f)
            ASSERT_EQ(many.frameHashes[f], one.frameHashes[f])
                << threads << " threads differ from frame " << f;
    }
    // And it is a crowd that gets somewhere, as well as Detour's does (227 agents, 441 arrivals).
    EXPECT_GE(one.agentsThatArrived, 220);
    EXPECT_GE(one.arrivals, 400);
}

} // namespace
} // namespace Velmora::Testing
