// The navigation of the scene in play: the walkable mesh Recast builds from the active NavSurface and
// NavObstacle boxes, kept in tiles so that a district switched on later only rebuilds where it lies,
// and the Detour crowd that moves every NavMeshAgent at the frame step (after routines).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/navigation/NavSettings.hpp"

namespace engine {

class NavBox;
class NavMeshAgent;

class NavigationWorld : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Navigation; }
    struct Stats {
        int fullBuilds = 0;          // times the whole mesh was built (once per scene, as a rule)
        int tilesBuilt = 0;          // tiles built so far, full builds included
        int tiles = 0;               // tiles in the mesh now
        double lastBuildSeconds = 0; // wall time of the last full build
    };

    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // Rebuilds the tiles touched by boxes switched on, off or moved since the last step, then moves
    // the agents. After a scene loads, the first step with an agent about builds the mesh, unless a
    // query or an agent's call needed it earlier; a scene nobody walks in never builds one.
    void frameStep(float dt) override;
    void sceneUnloading(Scene& scene) override;

    // Builds the mesh now if the scene in play has none yet; agents and queries call it on first need.
    void build();
    // The settings the current mesh was built with (the scene's settings()["navigation"]).
    const NavSettings& settings() const;
    const Stats& stats() const;

    // The point of the mesh nearest p, searching up to `reach` metres away; false when none is.
    bool nearestPoint(const Vec3& p, Vec3& out, float reach = 20.0f);
    // Corners of the shortest walk from `from` to the reachable point nearest `to`, both ends
    // included; empty when either end is far from the mesh.
    std::vector<Vec3> findPath(const Vec3& from, const Vec3& to);

    // Worker threads for building tiles; 0 (the default) takes the machine's cores, at most 8. The
    // mesh comes out the same whatever the number.
    void setBuildThreads(unsigned threads);
    // The most height-field cells a full build samples (default 2^25: a few km² at half-metre cells,
    // about a second's build). A walkable area that needs more is sampled with coarser cells, up to
    // 2 m, with a warning; smaller devices may lower it.
    void setCellBudget(double cells);
    // A fingerprint of the mesh's polygons and heights, for checking that a build repeats exactly.
    std::uint64_t meshFingerprint() const;

    // Called by the components as they are switched on and off.
    void addSource(NavBox& box);
    void removeSource(NavBox& box);
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);

    // The Recast/Detour side, for this module's components; it is defined in internal/ only.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
