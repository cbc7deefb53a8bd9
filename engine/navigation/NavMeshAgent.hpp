// A character that walks the navigation mesh: criminals roaming, robbers fleeing between shops, hired
// officers chasing, the dog following. It plans over the mesh, steers around other agents, moves its
// object's transform at the navigation frame step and turns it along the way.
#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class NavigationWorld;

class NavMeshAgent : public Component {
public:
    // Designer values; game code may change them at any time, they apply at the next frame step.
    float speed = 3.5f;             // metres per second, the most it walks
    float acceleration = 8.0f;      // metres per second², for speeding up and braking
    float angularSpeed = 120.0f;    // degrees per second it turns towards where it walks; 0 never turns it
    float stoppingDistance = 0.0f;  // metres: it starts braking once this close to its destination
    float radius = 0.5f;            // metres, how much room it takes among other agents
    float height = 2.0f;            // metres

    // Sends the agent to the reachable point nearest `point` (a point off the mesh is moved onto it;
    // an unreachable one ends where the mesh comes closest). Cheap to call every frame with a moving
    // target. False, with a warning, when the agent is disabled or no mesh lies near either end.
    bool setDestination(const Vec3& point);
    // The point the agent is heading to, on the mesh; its own position when it has no destination.
    Vec3 destination() const;
    // Forgets the destination; the agent brakes to a halt.
    void resetPath();

    // A stopped agent brakes and stands; resuming walks on to the destination, which stopping keeps.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);

    // Metres along the path to its end; 0 without a destination. While the path is still being
    // planned, the straight distance to the destination. Walks the whole route, so for "is it there
    // yet" every frame the transform distance to destination() is the cheaper test.
    float remainingDistance() const;
    // A destination is set and a path to it planned (kept while stopped or once arrived).
    bool hasPath() const;
    // A destination is set but its path is not planned yet (until the mesh exists, for instance).
    bool pathPending() const;
    // The corners of the path ahead, from the agent's position to the path's end (for debug drawing).
    std::vector<Vec3> pathCorners() const;

    // Puts the agent (and its object) at `point`, or the nearest point of the mesh to it, at once,
    // and plans on from there to the destination it had. False when the point is far from the mesh.
    bool warp(const Vec3& point);
    // Metres per second, as last moved; zero while not on the mesh.
    Vec3 velocity() const { return velocity_; }
    // On the mesh and steered by the crowd (enabled, active object, a mesh under it).
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    // Joining and leaving the crowd follows the component's and object's activation. Disabling drops
    // the destination (the stopped flag stays); re-enabled, the agent starts where its object stands.
    void onEnable() override;
    void onDisable() override;
    ~NavMeshAgent() override;

    static void describe(TypeBuilder<NavMeshAgent>& t) {
        t.field("speed", &NavMeshAgent::speed)
            .field("acceleration", &NavMeshAgent::acceleration)
            .field("angularSpeed", &NavMeshAgent::angularSpeed)
            .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .field("radius", &NavMeshAgent::radius)
            .field("height", &NavMeshAgent::height);
    }

private:
    friend class AgentCrowd;
    friend class NavigationWorld;
    // The one warning a disabled agent gives until it is enabled again.
    bool ignoredWhileDisabled(const char* call) const;

    NavigationWorld* world_ = nullptr;  // set while in the crowd's list
    int crowdIndex_ = -1;               // slot in the Detour crowd, -1 while not on the mesh
    Vec3 requested_;    // the point asked for; the mesh may come to reach it later (a district opens)
    Vec3 destination_;  // the nearest point of the mesh to it
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;        // braked within stoppingDistance; a new destination clears it
    bool needsPlan_ = false;      // plan at the next frame step (placed later, mesh changed)
    mutable bool warnedDisabled_ = false;
    mutable bool warnedOffMesh_ = false;
    bool warnedValues_ = false;
    bool finalApproach_ = false;  // walking the last straight stretch, wall avoidance off
    Vec3 lastWritten_;   // where the crowd last put the object; any other position is a teleport
    Vec3 lastCrowdPos_;  // the crowd's position when it last moved the object
    Vec3 velocity_;
    Vec3 triedAt_;         // where its object stood when placing last failed
    int triedVersion_ = -1;  // the mesh it was tried on; a new one (or a move) earns another try
    float appliedValues_[4] = {-1, -1, -1, -1};
};

}  // namespace engine
