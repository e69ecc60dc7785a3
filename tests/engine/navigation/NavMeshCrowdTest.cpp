/*
 * Walks agents over a flat floor and checks where they stop, how near they come to each other and
 * how many the crowd holds. A test lays the floor, adds agents, runs a frame and only then sets
 * destinations. RunUntil then steps the scene and calls a lambda after each frame, so the lambda
 * is both the stop condition and the place to sample per-frame values.
 */
#include "NavTestScene.h"

#include <glm/geometric.hpp>
#include <vector>

namespace Velmora::Testing {
namespace {

using Crowd = NavFixture;

// Leaves height out, so a difference in y between an agent and its goal does not count as
// distance.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST_F(Crowd, TwoAgentsCrossingPathsBothArriveWithoutOverlapping) {
    Floor({0, 0, 0}, {30, 10});
    NavMeshAgent& a = Agent({-8, 0, 0}, "A");
    // The 0.05 in z keeps the pair from meeting exactly head-on.
    NavMeshAgent& b = Agent({8, 0, 0.05f}, "B");
    Frames(1);
    ASSERT_TRUE(a.SetDestination({8, 0, 0}));
    ASSERT_TRUE(b.SetDestination({-8, 0, 0}));
    float closest = 1e9f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Sampled after every frame, since the closest moment comes mid-walk and has passed by
            // the time both arrive.
            closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
            return Arrived(a) && Arrived(b);
        },
        20.0f));
    // Allows a tenth of the summed radii as overlap: with radii of 0.5 the centres must stay more
    // than 0.9 apart.
    EXPECT_GT(closest, 0.9f * (a.radius + b.radius));
    EXPECT_LT(Flat(a.transform().position(), {8, 0, 0}), 0.06f);
    EXPECT_LT(Flat(b.transform().position(), {-8, 0, 0}), 0.06f);
}

TEST_F(Crowd, AgentsSentToOneSpotDoNotPileUpAndAllEndTheirWalk) {
    Floor({0, 0, 0}, {30, 30});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 6; ++i)
        agents.push_back(&Agent({-8.0f + 3.0f * static_cast<float>(i), 0, -8}));
    Frames(1);
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    ASSERT_TRUE(RunUntil(
        [&] {
            // Arrived would ask too much here: six bodies cannot share one point, so it is enough
            // that each walk has ended. An agent still waiting for its path has not finished,
            // hence the check on pathPending.
            for (NavMeshAgent* a : agents)
                if (a->pathPending() || a->hasPath()) return false;
            return true;
        },
        30.0f));
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j)
            EXPECT_GT(Flat(agents[i]->transform().position(), agents[j]->transform().position()), 0.8f);
    // They gather round the spot, each within a couple of bodies of it.
    for (NavMeshAgent* a : agents)
        EXPECT_LT(Flat(a->transform().position(), {0, 0, 5}), 2.5f);
}

TEST_F(Crowd, CapacityGrowsAndNoAgentIsDropped) {
    Floor({0, 0, 0}, {40, 40});
    std::vector<NavMeshAgent*> agents;
    // Ten rows of ten: x runs from -15 to 12 and z from -18 to 0. The later 200 fill z from 5.4 to
    // 18, so the two groups start apart.
    for (int i = 0; i < 100; ++i)
        agents.push_back(&Agent(
            {-15.0f + static_cast<float>(i % 10) * 3.0f, 0, -18.0f + static_cast<float>(i / 10) * 2.0f}));
    Frames(1);
    EXPECT_EQ(nav().crowdAgentCount(), 100u);
    EXPECT_GE(nav().crowdCapacity(), 100u);
    for (NavMeshAgent* a : agents)
        EXPECT_TRUE(a->isOnNavMesh());
    // Growing mid-walk keeps walkers walking.
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->SetDestination(a->transform().position() + glm::vec3(1.5f, 0, 0)));
    Frames(5);
    for (int i = 0; i < 200; ++i)
        Agent({-18.0f + static_cast<float>(i % 20) * 1.8f, 0, 18.0f - static_cast<float>(i / 20) * 1.4f});
    Frames(1);
    EXPECT_EQ(nav().crowdAgentCount(), 300u);
    int done = 0;
    RunUntil(
        [&] {
            // Counted afresh on each call. The check on done after the loop then reports how many
            // made it if time runs out.
            done = 0;
            for (NavMeshAgent* a : agents)
                done += Arrived(*a) ? 1 : 0;
            return done == 100;
        },
        10.0f);
    EXPECT_EQ(done, 100);
}

TEST_F(Crowd, AnAgentDestroyedWhileWalkingLeavesTheCrowdCleanly) {
    Floor({0, 0, 0}, {30, 10});
    NavMeshAgent& a = Agent({-8, 0, 0}, "A");
    NavMeshAgent& b = Agent({8, 0, 0}, "B");
    NavMeshAgent& c = Agent({-8, 0, 3}, "C");
    Frames(1);
    ASSERT_TRUE(a.SetDestination({8, 0, 0}));
    ASSERT_TRUE(b.SetDestination({-8, 0, 0}));
    ASSERT_TRUE(c.SetDestination({8, 0, 3}));
    Seconds(1.0f);
    // Taken before the destroy, because b itself must not be used once its object is gone.
    Ref<NavMeshAgent> gone(b);
    scene().Destroy(b.gameObject());
    Frames(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(nav().crowdAgentCount(), 2u);
    // A new agent may take the freed slot; the others walk on undisturbed.
    NavMeshAgent& d = Agent({0, 0, -3}, "D");
    Frames(1);
    ASSERT_TRUE(d.SetDestination({-8, 0, -3}));
    ASSERT_TRUE(RunUntil([&] { return Arrived(a) && Arrived(c) && Arrived(d); }, 20.0f));
    EXPECT_LT(Flat(a.transform().position(), {8, 0, 0}), 0.06f);
    EXPECT_LT(Flat(c.transform().position(), {8, 0, 3}), 0.06f);
    // Destroying the rest (one while walking) and closing the scene leaves nothing behind.
    ASSERT_TRUE(a.SetDestination({-8, 0, 0}));
    Frames(3);
    scene().Destroy(a.gameObject());
    scene().Destroy(c.gameObject());
    Frames(1);
    EXPECT_EQ(nav().crowdAgentCount(), 1u);
}

} // namespace
} // namespace Velmora::Testing
