// Agents among agents: they keep apart, the crowd grows as more join, and a run repeats exactly.
#include "NavFixture.hpp"

#include <numbers>

namespace engine::testing {
namespace {

using NavCrowd = NavTest;

// n agents on a circle, each sent to the opposite side, so that all of them meet in the middle.
std::vector<NavMeshAgent*> crossing(Town& t, int n, float circle) {
    t.ground({0, 0, 0}, {60, 0, 60});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        const Vec3 at{circle * std::cos(a), 0, circle * std::sin(a)};
        NavMeshAgent& agent = t.agent("A" + std::to_string(i), at);
        EXPECT_TRUE(agent.setDestination(-at));
        agents.push_back(&agent);
    }
    return agents;
}

TEST_F(NavCrowd, AgentsCrossingOneSpotKeepApartAndAllArrive) {
    std::vector<NavMeshAgent*> agents = crossing(*this, 8, 8.0f);
    float closest = 1e9f;
    frames(1000, [&] {
        for (std::size_t i = 0; i < agents.size(); ++i)
            for (std::size_t j = i + 1; j < agents.size(); ++j)
                closest = std::min(closest,
                                   flatDistance(agents[i]->object().position(), agents[j]->object().position()));
        return false;
    });
    // Two radii of 0.5 touch at 1 m; squeezing in the middle may press them a little closer.
    EXPECT_GT(closest, 0.7f);
    for (NavMeshAgent* a : agents) EXPECT_LT(flatDistance(a->object().position(), a->destination()), 0.5f);
}

TEST_F(NavCrowd, MoreAgentsThanTheCrowdFirstHoldsAllWalk) {
    ground({0, 0, 0}, {80, 0, 80});
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        NavMeshAgent& a = agent("P" + std::to_string(i), {-30.0f + static_cast<float>(i % 15) * 2.0f, 0,
                                                          -30.0f + static_cast<float>(i / 15) * 2.0f});
        agents.push_back(&a);
    }
    frames(1);
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->setDestination(a->object().position() + Vec3{30, 0, 0}));
    frames(50);
    int walking = 0;
    for (NavMeshAgent* a : agents) walking += a->isOnNavMesh() && a->velocity().length() > 1.0f;
    EXPECT_EQ(walking, 150);
}

TEST_F(NavCrowd, SameSceneAndInputsGiveTheSameRunExactly) {
    auto run = [] {
        Town t;
        t.wall("Block", {0, 0, 3}, {3, 2, 3});
        std::vector<NavMeshAgent*> agents = crossing(t, 10, 9.0f);
        std::vector<Vec3> trace;
        for (int f = 0; f < 300; ++f) {
            t.frames(1);
            if (f % 10 == 0)
                for (NavMeshAgent* a : agents) trace.push_back(a->object().position());
        }
        return trace;
    };
    const std::vector<Vec3> first = run();
    const std::vector<Vec3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "sample " << i;
}

}  // namespace
}  // namespace engine::testing
