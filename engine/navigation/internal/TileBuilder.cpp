#include "engine/navigation/internal/TileBuilder.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

namespace {

// Polygons of the walkable area carry this area id and this flag; the query filter asks for it.
constexpr unsigned char kWalkArea = 0;
constexpr unsigned short kWalkFlag = 1;
constexpr int kVertsPerPoly = 6;
// Regions smaller than this many cells that touch nothing else are dropped (roof tops, slivers).
constexpr int kMinRegionCells = 8 * 8;

// Keeps Recast's first error so that the world can log it on the main thread.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string error;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && error.empty()) error.assign(msg, static_cast<std::size_t>(std::max(0, len)));
    }
};

struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Pushes a convex counter-clockwise outline out by `by` metres (square corners, never rounded off).
std::vector<float> grownOutline(const std::vector<Vec3>& outline, float by) {
    const std::size_t n = outline.size();
    std::vector<float> out;
    out.reserve(n * 3);
    auto normal = [&](std::size_t i) {
        const Vec3& a = outline[i];
        const Vec3& b = outline[(i + 1) % n];
        Vec3 d{b.x - a.x, 0.0f, b.z - a.z};
        return Vec3{d.z, 0.0f, -d.x}.normalized();
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 n0 = normal((i + n - 1) % n);
        Vec3 n1 = normal(i);
        // The mitre keeps both edges `by` away; sharp corners are capped at twice that.
        float k = std::min(2.0f, 1.0f / std::max(0.25f, 1.0f + dot(n0, n1)));
        Vec3 p = outline[i] + (n0 + n1) * (by * k);
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

}  // namespace

TileData& TileData::operator=(TileData&& other) noexcept {
    if (this != &other) {
        if (bytes_) dtFree(bytes_);
        bytes_ = other.bytes_;
        size_ = other.size_;
        other.bytes_ = nullptr;
    }
    return *this;
}

TileData::~TileData() {
    if (bytes_) dtFree(bytes_);
}

TileBuilder::TileBuilder(const NavSettings& settings) : settings_(settings) {
    const float cs = settings_.cellSize;
    const float ch = settings_.cellHeight;
    walkableHeight_ = static_cast<int>(std::ceil(settings_.agentHeight / ch));
    walkableClimb_ = static_cast<int>(std::floor(settings_.maxClimb / ch));
    walkableRadius_ = static_cast<int>(std::ceil(settings_.agentRadius / cs));
    borderCells_ = walkableRadius_ + 3;
}

void TileBuilder::readBounds(int tx, int tz, Vec3& lo, Vec3& hi) const {
    const float size = tileWorldSize();
    const float border = borderWorldSize();
    lo = {static_cast<float>(tx) * size - border, 0.0f, static_cast<float>(tz) * size - border};
    hi = {static_cast<float>(tx + 1) * size + border, 0.0f, static_cast<float>(tz + 1) * size + border};
}

TileResult TileBuilder::build(int tx, int tz, const std::vector<const NavShape*>& shapes) const {
    TileResult result;
    const float cs = settings_.cellSize;
    const float ch = settings_.cellHeight;

    float minY = 0.0f, maxY = 0.0f;
    bool anySurface = false;
    for (const NavShape* s : shapes) {
        if (s->obstacle) continue;
        minY = anySurface ? std::min(minY, s->min.y) : s->min.y;
        maxY = anySurface ? std::max(maxY, s->max.y) : s->max.y;
        anySurface = true;
    }
    if (!anySurface) return result;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = settings_.maxSlope;
    cfg.walkableHeight = walkableHeight_;
    cfg.walkableClimb = walkableClimb_;
    cfg.walkableRadius = walkableRadius_;
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    // Outlines may stray 0.3 m from the carved cells (within Recast's usual 0.5..1.3 cells): more and
    // the mesh cuts into the agent radius along walls.
    cfg.maxSimplificationError = std::clamp(0.3f / cs, 0.5f, 1.3f);
    cfg.minRegionArea = kMinRegionCells;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.tileSize = settings_.tileSize;
    cfg.borderSize = borderCells_;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cs * 6.0f;
    cfg.detailSampleMaxError = ch;

    Vec3 lo, hi;
    readBounds(tx, tz, lo, hi);
    // The vertical grid is anchored at whole cells from y = 0 on every tile, so that neighbouring tiles
    // agree. Recast puts a flat face's top one cell above the cell it starts in; anchoring just below a
    // cell boundary makes ground laid at a multiple of the cell height come out at its true height.
    const float baseY = (std::floor(minY / ch) - 3.0f) * ch + 0.01f * ch;
    float topY = maxY + settings_.agentHeight + 4.0f * ch;
    const float maxSpan = static_cast<float>(RC_SPAN_MAX_HEIGHT - 8) * ch;
    if (topY - baseY > maxSpan) {
        topY = baseY + maxSpan;
        result.error = "walkable surfaces on this tile spread over more than " + std::to_string(maxSpan) +
                       " m of height; the highest are left out";
    }
    cfg.bmin[0] = lo.x;
    cfg.bmin[1] = baseY;
    cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x;
    cfg.bmax[1] = topY;
    cfg.bmax[2] = hi.z;

    BuildContext ctx;
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch)) {
        result.error = "out of memory for the height field";
        return result;
    }

    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (const NavShape* s : shapes) {
        verts.clear();
        for (const Vec3& v : s->verts) verts.insert(verts.end(), {v.x, v.y, v.z});
        tris = s->tris;
        if (s->obstacle) {
            // Of an obstacle only the underside goes in, as an unwalkable face: it takes the headroom
            // from ground under an overhang. Its sides would blacken the cells they graze and carve a
            // cell more than the carving below; the carving does the rest.
            std::vector<int> under;
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const Vec3& a = s->verts[static_cast<std::size_t>(tris[t])];
                const Vec3 n = cross(s->verts[static_cast<std::size_t>(tris[t + 1])] - a,
                                     s->verts[static_cast<std::size_t>(tris[t + 2])] - a);
                if (n.y < -0.5f * n.length()) under.insert(under.end(), {tris[t], tris[t + 1], tris[t + 2]});
            }
            tris.swap(under);
        }
        const int nv = static_cast<int>(s->verts.size());
        const int nt = static_cast<int>(tris.size() / 3);
        if (nt == 0) continue;
        areas.assign(static_cast<std::size_t>(nt), RC_NULL_AREA);
        if (!s->obstacle)
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb)) {
            result.error = ctx.error.empty() ? "could not rasterize a box" : ctx.error;
            return result;
        }
    }

    // No ledge filter: the erosion below already keeps agents a radius back from every drop, and
    // leaving it out saves a tenth of the build.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        result.error = ctx.error.empty() ? "could not build the compact height field" : ctx.error;
        return result;
    }
    solid.reset();

    // Erode first: it keeps agents a radius back from the ground's edges and drops. Obstacles are
    // carved after, by their outline grown by the radius itself: erosion by whole cells would leave
    // building corners touching the mesh when the radius is about a cell. Half a cell more (just
    // under, so a cell centred on the line stays) puts every walkable cell a full radius away.
    // The inside and the roof both go: a roof must never offer a nearest point to walk to.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
        result.error = ctx.error.empty() ? "could not erode the walkable area" : ctx.error;
        return result;
    }
    for (const NavShape* s : shapes) {
        if (!s->obstacle || s->footprint.size() < 3) continue;
        std::vector<float> outline = grownOutline(s->footprint, settings_.agentRadius + cs * 0.49f);
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3), s->min.y - settings_.maxClimb,
                             s->max.y + settings_.maxClimb, RC_NULL_AREA, *chf);
    }

    // Layer partitioning: nearly as cheap as monotone (a quarter faster than watershed on a city) and
    // without monotone's long slivers, which make the planner pick roundabout corridors.
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) {
        result.error = ctx.error.empty() ? "could not build regions" : ctx.error;
        return result;
    }

    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        result.error = ctx.error.empty() ? "could not build contours" : ctx.error;
        return result;
    }
    if (cset->nconts == 0) return result;

    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        result.error = ctx.error.empty() ? "could not build polygons" : ctx.error;
        return result;
    }
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        result.error = ctx.error.empty() ? "could not build the height detail" : ctx.error;
        return result;
    }
    // Recast lifts the height samples it adds inside polygons by one cell, while Detour keeps the
    // polygons' corners as they are; taking the cell back puts a raised pavement at its true height.
    for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= ch;
    chf.reset();
    cset.reset();
    if (pmesh->npolys == 0) return result;

    for (int i = 0; i < pmesh->npolys; ++i) {
        const bool walk = pmesh->areas[i] == RC_WALKABLE_AREA;
        pmesh->areas[i] = walk ? kWalkArea : RC_NULL_AREA;
        pmesh->flags[i] = walk ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.maxClimb;
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* bytes = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &bytes, &size)) {
        result.error = "could not pack the tile (" + std::to_string(pmesh->nverts) + " vertices)";
        return result;
    }
    result.data = TileData(bytes, size);
    result.polys = pmesh->npolys;
    return result;
}

}  // namespace engine
