// Internal to engine/navigation: what the NavigationWorld keeps behind its public face.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Quat.hpp"
#include "engine/navigation/NavigationWorld.hpp"
#include "engine/navigation/internal/AgentCrowd.hpp"
#include "engine/navigation/internal/MeshStore.hpp"
#include "engine/navigation/internal/NavShape.hpp"
#include "engine/navigation/internal/TileBuilder.hpp"

namespace engine {

// Tiles (tx, tz) from x0..x1 and z0..z1, inclusive.
struct TileRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool empty() const { return x1 < x0 || z1 < z0; }
};

// A box the world counts, with the pose its shape was taken at (any change re-shapes it).
struct NavSource {
    NavBox* box = nullptr;
    NavShape shape;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    Vec3 size;
    Vec3 center;
    bool warnedOutOfReach = false;
};

struct NavigationWorld::Impl {
    explicit Impl(Engine& e) : engine(e), builder(settings), crowd(store) {}

    // Builds every tile under the active surfaces, from scratch.
    void fullBuild();
    // Rebuilds the tiles of the dirty ranges.
    void rebuildDirty();
    // Re-shapes boxes that moved or changed size since they were shaped.
    void followMovedSources();
    void ensureBuilt();

    // The tiles a shape touches, border included; none for a shape out of reach.
    TileRange rangeOf(const NavShape& shape) const;
    // The tiles any usable surface touches: outside them an obstacle changes nothing.
    TileRange surfaceRange() const;
    void markDirty(const NavShape& shape);
    static bool samePose(const NavSource& s);
    static void takePose(NavSource& s);
    // Builds the listed tiles (on worker threads when there are several) and puts them in the mesh.
    // False when the mesh ran out of room.
    bool buildTiles(const std::vector<std::pair<int, int>>& tiles);

    Engine& engine;
    NavSettings settings;
    TileBuilder builder;
    MeshStore store;
    AgentCrowd crowd;
    std::vector<NavSource> sources;
    std::vector<TileRange> dirty;
    bool built = false;
    unsigned buildThreads = 0;  // 0: the machine's cores
    double cellBudget = 1 << 25;
    Stats stats;
};

}  // namespace engine
