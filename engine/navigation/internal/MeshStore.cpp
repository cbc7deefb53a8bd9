/*
 * Holds a tiled Detour navigation mesh together with the query that searches it, and swaps tiles
 * in and out. Once `init` has succeeded, `replaceTile` fills the grid. Searches then run in steps:
 * `nearestWithin` turns a world position into a point with its polygon, `plan` joins two such
 * points into a corridor of polygons, and `corners` pulls that corridor into straight stretches
 * that `length` can add up. Nearest-point and path searches share one filter, so a point found on
 * the mesh is one the planner may also use.
 */
#include "engine/navigation/internal/MeshStore.hpp"

#include <algorithm>
#include <cmath>

#include <DetourCommon.h>

namespace engine {

MeshStore::MeshStore() {
    // A polygon passes when its flags contain bit 0; with no excluded bits, nothing else can rule
    // it out.
    filter_.setIncludeFlags(1);
    filter_.setExcludeFlags(0);
}

MeshStore::~MeshStore() = default;

bool MeshStore::init(float tileWorldSize, int maxTiles, int maxPolys) {
    // The old mesh goes first and the new pair is built in locals, so a failure at any step leaves
    // the store empty rather than half set up.
    clear();
    std::unique_ptr<dtNavMesh, FreeMesh> mesh(dtAllocNavMesh());
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query(dtAllocNavMeshQuery());
    if (!mesh || !query) return false;
    dtNavMeshParams params{};
    // Tiles sit on a grid anchored at the world origin, so a tile's coordinates never change when the
    // mesh is rebuilt with more room.
    params.orig[0] = params.orig[1] = params.orig[2] = 0.0f;
    params.tileWidth = tileWorldSize;
    params.tileHeight = tileWorldSize;
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    if (dtStatusFailed(mesh->init(&params))) return false;
    // The query keeps a plain pointer to the mesh. Moving the unique_ptr afterwards leaves the
    // mesh at the same address, so the pointer stays good.
    if (dtStatusFailed(query->init(mesh.get(), kSearchNodes))) return false;
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    maxPolys_ = maxPolys;
    return true;
}

void MeshStore::clear() {
    // The query goes before the mesh because it points into it.
    query_.reset();
    mesh_.reset();
    tiles_ = 0;
    maxPolys_ = 0;
}

bool MeshStore::replaceTile(int tx, int tz, TileData data) {
    if (!mesh_) return false;
    // Detour refuses a tile where one already stands, so the old one must go first. If adding then
    // fails, the spot stays empty and `tiles_` already reflects that.
    if (dtTileRef old = mesh_->getTileRefAt(tx, tz, 0)) {
        mesh_->removeTile(old, nullptr, nullptr);
        --tiles_;
    }
    if (data.empty()) return true;
    const int size = data.size();
    unsigned char* bytes = data.release();
    // With DT_TILE_FREE_DATA the mesh frees the bytes when the tile is removed, but it takes them
    // over only on success. After a failure they still belong to this function.
    if (dtStatusFailed(mesh_->addTile(bytes, size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(bytes);
        return false;
    }
    ++tiles_;
    return true;
}

MeshPoint MeshStore::nearest(const Vec3& p, const Vec3& halfExtents) const {
    MeshPoint out;
    if (!query_) return out;
    const float center[3] = {p.x, p.y, p.z};
    const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    float found[3];
    // Detour reports success with a zero polygon when the box holds none, so the status alone is
    // not enough.
    if (dtStatusFailed(query_->findNearestPoly(center, extents, &filter_, &out.ref, found)) || !out.ref) {
        out.ref = 0;
        return out;
    }
    out.pos = {found[0], found[1], found[2]};
    return out;
}

MeshPoint MeshStore::nearestWithin(const Vec3& p, float reach) const {
    // Most points asked for stand on the mesh or just above it: a small box finds them quickly. A
    // box only vouches for hits within its half size; a polygon just outside it may be nearer still.
    for (float h = std::min(0.5f, reach);; h = std::min(h * 4.0f, reach)) {
        // The height never drops below 2 either way, so ground somewhat above or below p is found
        // even by the smallest box.
        MeshPoint hit = nearest(p, {h, std::max(h, 2.0f), h});
        if (hit && (h >= reach || std::hypot(hit.pos.x - p.x, hit.pos.z - p.z) <= h)) return hit;
        if (h >= reach) return {};
    }
}

bool MeshStore::plan(const MeshPoint& from, const MeshPoint& to, std::vector<dtPolyRef>& polys, Vec3& end) const {
    polys.resize(kMaxPath);
    int count = 0;
    const float a[3] = {from.pos.x, from.pos.y, from.pos.z};
    const float b[3] = {to.pos.x, to.pos.y, to.pos.z};
    dtStatus status = query_->findPath(from.ref, to.ref, a, b, &filter_, polys.data(), &count, kMaxPath);
    if (dtStatusFailed(status) || count == 0) {
        polys.clear();
        return false;
    }
    // Trimmed to the polygons really written, so that `back()` is the end of the route.
    polys.resize(static_cast<std::size_t>(count));
    end = to.pos;
    // A route cut off at kMaxPath polygons also counts as success in Detour and lands here, ending
    // on its last stored polygon.
    if (polys.back() != to.ref) {
        // Partial: the target cannot be reached (or lies beyond the search); end as close as we can.
        float closest[3];
        if (dtStatusFailed(query_->closestPointOnPoly(polys.back(), b, closest, nullptr))) return false;
        end = {closest[0], closest[1], closest[2]};
    }
    return true;
}

std::vector<Vec3> MeshStore::corners(const Vec3& from, const Vec3& to, const dtPolyRef* polys, int count) const {
    std::vector<Vec3> out;
    if (!query_ || count <= 0) return out;
    std::vector<float> pts(static_cast<std::size_t>(kMaxPath) * 3);
    int n = 0;
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    if (dtStatusFailed(query_->findStraightPath(a, b, polys, count, pts.data(), nullptr, nullptr, &n, kMaxPath, 0)))
        return out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back({pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]});
    return out;
}

std::uint64_t MeshStore::fingerprint() const {
    if (!mesh_) return 0;
    const dtNavMesh& m = *mesh_;
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < m.getMaxTiles(); ++i)
        if (const dtMeshTile* t = m.getTile(i); t && t->header) tiles.push_back(t);
    // Slot order depends on the history of adding and removing tiles; sorting by grid position
    // makes equal meshes hash alike.
    std::sort(tiles.begin(), tiles.end(), [](const dtMeshTile* a, const dtMeshTile* b) {
        return a->header->y != b->header->y ? a->header->y < b->header->y : a->header->x < b->header->x;
    });
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    for (const dtMeshTile* t : tiles) {
        const dtMeshHeader& hd = *t->header;
        mix(&hd.x, sizeof hd.x);
        mix(&hd.y, sizeof hd.y);
        mix(t->verts, sizeof(float) * 3 * static_cast<std::size_t>(hd.vertCount));
        // Fields are mixed one by one because dtPoly also holds the index of its first link, which
        // changes as neighbouring tiles connect.
        for (int i = 0; i < hd.polyCount; ++i) {
            const dtPoly& p = t->polys[i];
            mix(p.verts, sizeof p.verts);
            mix(p.neis, sizeof p.neis);
            mix(&p.flags, sizeof p.flags);
            mix(&p.vertCount, sizeof p.vertCount);
            mix(&p.areaAndtype, sizeof p.areaAndtype);
        }
        mix(t->detailMeshes, sizeof(dtPolyDetail) * static_cast<std::size_t>(hd.detailMeshCount));
        mix(t->detailVerts, sizeof(float) * 3 * static_cast<std::size_t>(hd.detailVertCount));
        mix(t->detailTris, 4 * static_cast<std::size_t>(hd.detailTriCount));
    }
    return h;
}

float MeshStore::length(const std::vector<Vec3>& corners) {
    float total = 0.0f;
    // Starting at 1 makes an empty list or a single corner give 0.
    for (std::size_t i = 1; i < corners.size(); ++i) total += distance(corners[i - 1], corners[i]);
    return total;
}

}  // namespace engine
