// Internal to engine/navigation: the Detour crowd and the NavMeshAgents it steers. Paths are planned
// here, at once, with the mesh's query (the crowd's own queue spreads long searches over many frames,
// which leaves a chasing agent walking a half-planned route); the crowd follows and avoids.
#pragma once

#include <memory>
#include <vector>

#include <DetourCrowd.h>

#include "engine/core/Vec3.hpp"
#include "engine/navigation/internal/MeshStore.hpp"

namespace engine {

class NavMeshAgent;

class AgentCrowd {
public:
    // How far from the mesh a destination, a warp or an agent's object may be and still find it.
    static constexpr float kReach = 100.0f;

    explicit AgentCrowd(MeshStore& store);
    ~AgentCrowd();
    AgentCrowd(const AgentCrowd&) = delete;
    AgentCrowd& operator=(const AgentCrowd&) = delete;

    // A new crowd over the store's mesh (just built); every listed agent is placed again where its
    // object stands and plans on to its destination.
    void reset();
    // The mesh is going: agents leave the crowd but stay listed.
    void clear();
    // Tiles of the mesh were replaced: agents whose ground or route went are placed and planned again.
    void meshChanged();

    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& agents() const { return agents_; }

    bool setDestination(NavMeshAgent& agent, const Vec3& point);
    bool warp(NavMeshAgent& agent, const Vec3& point);
    void stoppedChanged(NavMeshAgent& agent);
    void resetPath(NavMeshAgent& agent);
    float remainingDistance(const NavMeshAgent& agent) const;
    bool planning(const NavMeshAgent& agent) const;
    std::vector<Vec3> corners(const NavMeshAgent& agent) const;

    // Places agents that are waiting, follows teleports, applies changed values, steps the crowd and
    // writes positions and headings back to the objects.
    void update(float dt);

private:
    struct FreeCrowd {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };

    bool createCrowd(int capacity);
    // Puts the agent into the crowd at the point of the mesh nearest its object; false when none is near.
    bool place(NavMeshAgent& agent);
    bool placeAt(NavMeshAgent& agent, const MeshPoint& at);
    void leave(NavMeshAgent& agent);
    // Plans from where the agent stands to its destination and hands the route to the crowd.
    void plan(NavMeshAgent& agent);
    // The destination can move a little along the current route without a new search.
    bool nudgeTarget(NavMeshAgent& agent, const MeshPoint& to);
    // The agent's values as the crowd takes them: clamped to what steering can use.
    static dtCrowdAgentParams paramsOf(const NavMeshAgent& agent);
    // Hands changed designer values to the crowd, warning once about values out of range.
    void applyValues(NavMeshAgent& agent);
    // Switches wall avoidance off for the last straight stretch to the end of the route, back on after.
    void finalApproach(NavMeshAgent& agent);
    float routeLength(const NavMeshAgent& agent) const;
    const dtCrowdAgent* crowdAgent(const NavMeshAgent& agent) const;
    dtCrowdAgent* editable(NavMeshAgent& agent);

    MeshStore& store_;
    std::unique_ptr<dtCrowd, FreeCrowd> crowd_;
    int capacity_ = 0;
    int version_ = 0;  // bumped whenever the mesh changes, so waiting agents try again
    std::vector<NavMeshAgent*> agents_;
    std::vector<dtPolyRef> scratch_;
};

}  // namespace engine
