// Internal to engine/navigation: the Detour mesh made of tiles, and the query that plans on it.
// Owned by the navigation world; the crowd steers agents over the same mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Vec3.hpp"
#include "engine/navigation/internal/TileBuilder.hpp"

namespace engine {

// A point on the mesh and the polygon it lies on.
struct MeshPoint {
    dtPolyRef ref = 0;
    Vec3 pos;
    explicit operator bool() const { return ref != 0; }
};

class MeshStore {
public:
    // Nodes the planner may open per search: enough to cross a few kilometres of city.
    static constexpr int kSearchNodes = 8192;
    // Polygons a planned path holds; the crowd extends a longer route as the agent goes.
    static constexpr int kMaxPath = 256;

    MeshStore();
    ~MeshStore();
    MeshStore(const MeshStore&) = delete;
    MeshStore& operator=(const MeshStore&) = delete;

    // A fresh, empty mesh with room for `maxTiles` tiles of at most `maxPolys` polygons each.
    bool init(float tileWorldSize, int maxTiles, int maxPolys);
    void clear();
    bool ready() const { return mesh_ != nullptr; }
    int maxPolysPerTile() const { return maxPolys_; }

    // Puts a tile at (tx, tz), replacing what was there; empty data only removes it. False when the
    // mesh has no room left (the world then rebuilds it larger).
    bool replaceTile(int tx, int tz, TileData data);
    int tileCount() const { return tiles_; }

    dtNavMesh* mesh() const { return mesh_.get(); }
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& filter() const { return filter_; }

    // Nearest point on the mesh in a box of the given half size around p; falsy when there is none.
    MeshPoint nearest(const Vec3& p, const Vec3& halfExtents) const;
    // Tries a tight box first (cheap, the usual case), then ever wider ones up to `reach` metres.
    MeshPoint nearestWithin(const Vec3& p, float reach) const;
    // The shortest path's corners from `from` to the reachable point nearest `to`; false when the
    // search fails. `polys` (optional) receives the corridor.
    bool plan(const MeshPoint& from, const MeshPoint& to, std::vector<dtPolyRef>& polys, Vec3& end) const;
    // Corners of the straight path through a corridor, start and end included.
    std::vector<Vec3> corners(const Vec3& from, const Vec3& to, const dtPolyRef* polys, int count) const;
    static float length(const std::vector<Vec3>& corners);
    // Hash of every tile's polygons, vertices and height detail in tile order; Detour's run-time
    // links are left out, as they depend on the order tiles were added in.
    std::uint64_t fingerprint() const;

private:
    struct FreeMesh {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct FreeQuery {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    std::unique_ptr<dtNavMesh, FreeMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query_;
    dtQueryFilter filter_;
    int maxPolys_ = 0;
    int tiles_ = 0;
};

}  // namespace engine
