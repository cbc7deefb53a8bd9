/*
 * Keeps a tiled walkable mesh in step with the boxes that are switched on, and drives the agents
 * over it. Each box is held as a NavSource, a snapshot of its pose and shape; a change turns the
 * old and new shapes into dirty tile ranges. The next frame step or query rebuilds those tiles, or
 * the whole mesh if there is none yet. TileBuilder makes tile data, MeshStore holds it, and
 * AgentCrowd must be told after each mesh change, because its agents keep references to polygons.
 * Unloading a scene drops the mesh.
 */
#include "engine/navigation/NavigationWorld.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/JsonText.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavSurface.hpp"
#include "engine/navigation/internal/WorldImpl.hpp"

namespace engine {

namespace {

// Tile builds run on at most this many threads: a phone has a few fast cores, not dozens.
constexpr unsigned kMaxBuildThreads = 8;
// Polygon references have 22 bits for tile and polygon; keeping 8 for polygons allows 256 per tile.
constexpr int kRefBits = 22;
constexpr int kMaxTileBits = 14;
// A walkable area too large for the cell budget is sampled with coarser cells, up to the coarsest that
// NavSettings allows, instead of taking minutes and gigabytes.
constexpr float kMaxCellSize = 2.0f;

// Rounds down, also below zero: -0.5 m with 32 m tiles gives tile -1, where a plain cast would
// give 0 and merge it with the tile beside it.
int floorDiv(float v, float size) { return static_cast<int>(std::floor(v / size)); }

// The number of bits needed to number n things: 1 gives 0, 5 gives 3, 64 gives 6.
int log2Ceil(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

// Visits parents before children, in scene order. The stack is filled in reverse so that the first
// root or child is popped first. A destroyed object is skipped together with everything below it.
template <class F>
void forEachObject(const Scene& scene, F&& f) {
    std::vector<SceneObject*> stack(scene.roots().rbegin(), scene.roots().rend());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed()) continue;
        f(*o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
}

}  // namespace

// ---- Impl ----------------------------------------------------------------------------------------

bool NavigationWorld::Impl::samePose(const NavSource& s) {
    // Compared exactly, without a tolerance: the smallest change of pose or box counts as a move
    // and rebuilds tiles.
    const SceneObject& o = s.box->object();
    return o.position() == s.position && o.rotation() == s.rotation && o.lossyScale() == s.scale &&
           s.box->size == s.size && s.box->center == s.center;
}

// Records the box as the mesh will see it. The warning flag follows the shape, so a box out of
// reach is reported once, and again only after it has been usable in between.
void NavigationWorld::Impl::takePose(NavSource& s) {
    const SceneObject& o = s.box->object();
    s.position = o.position();
    s.rotation = o.rotation();
    s.scale = o.lossyScale();
    s.size = s.box->size;
    s.center = s.box->center;
    s.shape = NavShape::of(*s.box);
    if (!s.shape.usable && !s.warnedOutOfReach)
        log::warning(std::string(s.box->typeName()) + " on " + clipped(o.path(), 200) + ": the box reaches past " +
                     std::to_string(static_cast<int>(NavBox::kMaxReach)) +
                     " m from the origin, further than a scene may use; it is left out of the mesh");
    s.warnedOutOfReach = !s.shape.usable;
}

// Tile indices with both ends included. The box is grown by the border because a tile also samples
// a margin outside itself. With 32 m tiles and a 2 m border, a box from x = 1 to 31 spans -1 to 33
// and so touches tiles -1, 0 and 1.
TileRange NavigationWorld::Impl::rangeOf(const NavShape& shape) const {
    if (!shape.usable) return {};
    const float size = builder.tileWorldSize();
    const float border = builder.borderWorldSize();
    return {floorDiv(shape.min.x - border, size), floorDiv(shape.min.z - border, size),
            floorDiv(shape.max.x + border, size), floorDiv(shape.max.z + border, size)};
}

// The rectangle around the tiles of all surfaces; tiles between two distant surfaces are inside it
// even if they have no ground.
TileRange NavigationWorld::Impl::surfaceRange() const {
    TileRange all;
    for (const NavSource& s : sources) {
        if (s.shape.obstacle) continue;
        const TileRange r = rangeOf(s.shape);
        if (r.empty()) continue;
        all = all.empty() ? r : TileRange{std::min(all.x0, r.x0), std::min(all.z0, r.z0), std::max(all.x1, r.x1),
                                          std::max(all.z1, r.z1)};
    }
    return all;
}

// Without a mesh there is nothing to patch: the full build reads every source anyway.
void NavigationWorld::Impl::markDirty(const NavShape& shape) {
    if (!built) return;
    TileRange r = rangeOf(shape);
    if (shape.obstacle) {
        // An obstacle may stretch far past the ground; only tiles with ground on them change.
        const TileRange ground = surfaceRange();
        // The overlap of the two ranges, which is empty when the obstacle stands clear of the
        // ground.
        r = {std::max(r.x0, ground.x0), std::max(r.z0, ground.z0), std::min(r.x1, ground.x1), std::min(r.z1, ground.z1)};
    }
    if (!r.empty()) dirty.push_back(r);
}

void NavigationWorld::Impl::followMovedSources() {
    for (NavSource& s : sources) {
        if (samePose(s)) continue;
        // The old shape must be marked before takePose overwrites it, or the tiles the box left
        // would keep its outline. The second call marks where it is now.
        markDirty(s.shape);
        takePose(s);
        markDirty(s.shape);
    }
}

// Tiles are given as (z, x) pairs. Building runs in parallel, but the mesh itself is changed only
// afterwards, on the calling thread and in the order of the list. False means the store refused a
// tile; the ones before it are already in place.
bool NavigationWorld::Impl::buildTiles(const std::vector<std::pair<int, int>>& tiles) {
    if (tiles.empty()) return true;
    // Each tile reads the boxes over it in the order they were switched on, whatever thread builds it.
    std::map<std::pair<int, int>, std::vector<const NavShape*>> shapesOf;
    TileRange asked{tiles.front().second, tiles.front().first, tiles.front().second, tiles.front().first};
    for (const auto& [z, x] : tiles) {
        // Makes an entry even for a tile that no box touches any more, so that it is built from an
        // empty list and its old ground goes away.
        shapesOf[{z, x}];
        asked = {std::min(asked.x0, x), std::min(asked.z0, z), std::max(asked.x1, x), std::max(asked.z1, z)};
    }
    for (const NavSource& s : sources) {
        // Only where the asked tiles are: a box may cover far more of the world than they do.
        TileRange r = rangeOf(s.shape);
        r = {std::max(r.x0, asked.x0), std::max(r.z0, asked.z0), std::min(r.x1, asked.x1), std::min(r.z1, asked.z1)};
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) {
                // Looked up without inserting: the rectangle around the asked tiles can contain
                // tiles nobody asked for.
                auto it = shapesOf.find({z, x});
                if (it != shapesOf.end()) it->second.push_back(&s.shape);
            }
    }
    std::vector<const std::vector<const NavShape*>*> jobs;
    jobs.reserve(tiles.size());
    // Pointers to map values stay valid because no entry is added from here on.
    for (const auto& t : tiles) jobs.push_back(&shapesOf[t]);

    std::vector<TileResult> results(tiles.size());
    std::atomic<std::size_t> next{0};
    // The shared counter hands each index to one thread, which writes only that result slot, so no
    // lock is needed.
    auto work = [&] {
        for (std::size_t i = next++; i < tiles.size(); i = next++)
            results[i] = builder.build(tiles[i].second, tiles[i].first, *jobs[i]);
    };
    // hardware_concurrency may return 0 when the count is unknown; at least one thread is used
    // then.
    const unsigned cores =
        buildThreads ? buildThreads : std::min(std::max(1u, std::thread::hardware_concurrency()), kMaxBuildThreads);
    // The count includes the calling thread, which is why the loop below starts at 1.
    const unsigned threads = std::min(cores, static_cast<unsigned>(tiles.size()));
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) {
        // Where no thread can be started (a page without threads), this thread builds every tile.
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    // The workers use local variables by reference, so they must all have ended before the results
    // are read or this function returns.
    for (std::thread& t : pool) t.join();

    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int tz = tiles[i].first, tx = tiles[i].second;
        TileResult& r = results[i];
        const std::string where = "navigation: tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ")";
        if (!r.error.empty()) log::warning(where + ": " + r.error);
        if (r.polys > store.maxPolysPerTile()) {
            log::error(where + " has " + std::to_string(r.polys) + " polygons, more than the " +
                       std::to_string(store.maxPolysPerTile()) + " a tile may hold; it is left out (lower tileSize)");
            r.data = TileData();
        }
        if (!store.replaceTile(tx, tz, std::move(r.data))) return false;
        ++stats.tilesBuilt;
    }
    return true;
}

// Builds the mesh from nothing: reads the settings, measures the ground, coarsens the grid until
// it fits, sizes the store, builds the tiles under surfaces and puts the agents on them.
void NavigationWorld::Impl::fullBuild() {
    const auto started = std::chrono::steady_clock::now();
    Scene& scene = engine.scene();
    const auto& all = scene.settings();
    auto nav = all.find("navigation");
    NavSettings wanted = NavSettings::fromJson(nav == all.end() ? nlohmann::json() : *nav, scene.name());

    // Room for every surface the scene has, switched on or not, so that a district opening later
    // patches tiles instead of rebuilding everything.
    builder = TileBuilder(wanted);
    // Boxes may have moved while there was no mesh, since frameStep follows them only once one is
    // built.
    for (NavSource& s : sources) takePose(s);
    bool any = false;
    Vec3 lo, hi;
    auto cover = [&](const NavShape& shape) {
        // Only x and z matter for the extent; the height is dropped.
        lo = any ? Vec3{std::min(lo.x, shape.min.x), 0.0f, std::min(lo.z, shape.min.z)} : shape.min;
        hi = any ? Vec3{std::max(hi.x, shape.max.x), 0.0f, std::max(hi.z, shape.max.z)} : shape.max;
        any = true;
    };
    for (const NavSource& s : sources)
        if (!s.shape.obstacle && s.shape.usable) cover(s.shape);
    // The persistent scene counts too, as its surfaces are part of the same mesh.
    for (Scene* sc : {&scene, &engine.scenes().persistent()})
        forEachObject(*sc, [&](SceneObject& o) {
            for (const auto& c : o.components())
                if (auto* surface = dynamic_cast<NavSurface*>(c.get()); surface && !surface->destroyed())
                    if (NavShape shape = NavShape::of(*surface); shape.usable) cover(shape);
        });
    int tileCount = 1;
    // Each pass starts with a new builder, because tile and border sizes depend on the settings
    // being adjusted. It ends because tileSize stops at 256 and cellSize at kMaxCellSize.
    for (;;) {
        builder = TileBuilder(wanted);
        double cells = 0.0;
        if (any) {
            NavShape box;
            box.min = lo;
            box.max = hi;
            TileRange r = rangeOf(box);
            tileCount = (r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
            // Cells along one side of a tile with its border on both ends. For 64 cells and a
            // border of 4, that is 72, so 100 tiles cost 518,400 cells.
            const double side = wanted.tileSize + 2.0 * builder.borderWorldSize() / wanted.cellSize;
            cells = tileCount * side * side;
        }
        // Bigger tiles are tried first for a high tile count, since they keep the detail of the
        // grid. Doubling the side leaves about a quarter of the tiles.
        if (log2Ceil(tileCount) > kMaxTileBits && wanted.tileSize < 256) {
            // So many tiles would leave too few polygon ids per tile: take bigger tiles instead.
            wanted.tileSize = std::min(256, wanted.tileSize * 2);
            log::info("navigation: scene " + scene.name() + " is large; using tiles of " +
                      std::to_string(wanted.tileSize) + " cells");
        } else if ((cells > cellBudget || log2Ceil(tileCount) > kMaxTileBits) && wanted.cellSize < kMaxCellSize) {
            // Doubling the cell cuts the samples to about a quarter: 0.5 m goes to 1 m, then 2 m.
            wanted.cellSize = std::min(kMaxCellSize, wanted.cellSize * 2.0f);
            log::warning("navigation: scene " + scene.name() + ": the walkable area spans " +
                         std::to_string(static_cast<int>(hi.x - lo.x)) + " x " +
                         std::to_string(static_cast<int>(hi.z - lo.z)) + " m, too much to sample finely; using cells of " +
                         std::to_string(wanted.cellSize) + " m");
        } else {
            break;
        }
    }
    settings = wanted;
    // 300 tiles need 9 bits, which gives room for 512 tiles and leaves 13 bits, or 8192 polygons
    // in each. The minimum matters when even the coarsest grid has too many tiles.
    const int tileBits = std::min(log2Ceil(tileCount), kMaxTileBits);
    const int polyBits = kRefBits - tileBits;

    dirty.clear();
    // Set before the store is made, so a failure is not tried again by the next ensureBuilt.
    built = true;
    if (!store.init(builder.tileWorldSize(), 1 << tileBits, 1 << polyBits)) {
        log::error("navigation: could not create a mesh of " + std::to_string(1 << tileBits) + " tiles");
        crowd.clear();
        return;
    }
    // A set, so that ground under several surfaces is built once. Obstacles ask for no tiles,
    // having no ground of their own.
    std::set<std::pair<int, int>> under;
    for (const NavSource& s : sources) {
        if (s.shape.obstacle) continue;
        const TileRange r = rangeOf(s.shape);
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) under.insert({z, x});
    }
    if (!buildTiles({under.begin(), under.end()}))
        log::error("navigation: the mesh ran out of room while building scene " + scene.name());
    // After the tiles, because this makes a new crowd on the new mesh and looks for ground under
    // each agent.
    crowd.reset();

    ++stats.fullBuilds;
    stats.tiles = store.tileCount();
    stats.lastBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The build's wall time stays in stats(): a log line goes into traces, which must repeat exactly.
    log::debug("navigation: scene " + scene.name() + " built, " + std::to_string(stats.tiles) + " tiles");
}

void NavigationWorld::Impl::rebuildDirty() {
    // Ground switched on far beyond what the mesh was sized for could ask for more tiles than a full
    // build would ever sample: build afresh, which coarsens the cells to fit.
    const double side = settings.tileSize + 2.0 * builder.borderWorldSize() / settings.cellSize;
    // Summed as a double so that huge ranges cannot overflow. Overlapping ranges count more than
    // once, so the estimate errs on the high side.
    double asked = 0.0;
    for (const TileRange& r : dirty) asked += (r.x1 - r.x0 + 1.0) * (r.z1 - r.z0 + 1.0);
    if (asked * side * side > cellBudget) {
        built = false;
        fullBuild();
        return;
    }
    // Merges the ranges: a box that moved a little marks nearly the same tiles twice.
    std::set<std::pair<int, int>> tiles;
    for (const TileRange& r : dirty)
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x) tiles.insert({z, x});
    // Emptied even if the store is not ready, so that ranges do not pile up.
    dirty.clear();
    if (!store.ready()) return;
    if (!buildTiles({tiles.begin(), tiles.end()})) {
        // A box beyond the room the mesh was made with: start over with the new extent.
        built = false;
        fullBuild();
        return;
    }
    stats.tiles = store.tileCount();
    // Only after every tile is replaced: the crowd checks its polygon references against the
    // finished mesh and marks stale routes for planning.
    crowd.meshChanged();
}

// Covers boxes switched on or off since the last step. Moved boxes are found by
// followMovedSources, which runs in frameStep.
void NavigationWorld::Impl::ensureBuilt() {
    if (!built) fullBuild();
    else if (!dirty.empty()) rebuildDirty();
}

// ---- NavigationWorld -----------------------------------------------------------------------------

NavigationWorld::NavigationWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavigationWorld::~NavigationWorld() {
    // Components may outlive this world, so their pointers back to it are cleared.
    for (NavSource& s : impl_->sources) s.box->world_ = nullptr;
    for (NavMeshAgent* a : impl_->crowd.agents()) a->world_ = nullptr;
}

// Tiles are brought up to date before the crowd moves, so agents walk on the mesh as the boxes
// stand in this frame.
void NavigationWorld::frameStep(float dt) {
    Impl& w = *impl_;
    if (!w.built) {
        // Nothing walks yet: the mesh waits until an agent or a query needs it.
        if (w.crowd.agents().empty()) return;
        w.fullBuild();
    } else {
        w.followMovedSources();
        if (!w.dirty.empty()) w.rebuildDirty();
    }
    w.crowd.update(dt);
}

void NavigationWorld::sceneUnloading(Scene& scene) {
    Impl& w = *impl_;
    std::erase_if(w.sources, [&](NavSource& s) {
        if (&s.box->scene() != &scene) return false;
        s.box->world_ = nullptr;
        return true;
    });
    // Collected first, because remove erases from the very list being walked.
    std::vector<NavMeshAgent*> leaving;
    for (NavMeshAgent* a : w.crowd.agents())
        if (&a->scene() == &scene) leaving.push_back(a);
    for (NavMeshAgent* a : leaving) {
        w.crowd.remove(*a);
        a->world_ = nullptr;
    }
    // The mesh belonged to the scene in play; the next one builds its own on first need.
    w.built = false;
    w.dirty.clear();
    // The crowd was created on the store's mesh, so it goes first. Agents of other scenes stay
    // listed and are placed again by the next full build.
    w.crowd.clear();
    w.store.clear();
    w.stats.tiles = 0;
}

void NavigationWorld::build() { impl_->ensureBuilt(); }

void NavigationWorld::setBuildThreads(unsigned threads) { impl_->buildThreads = threads; }

void NavigationWorld::setCellBudget(double cells) { impl_->cellBudget = cells; }

std::uint64_t NavigationWorld::meshFingerprint() const { return impl_->store.fingerprint(); }

const NavSettings& NavigationWorld::settings() const { return impl_->settings; }

const NavigationWorld::Stats& NavigationWorld::stats() const { return impl_->stats; }

// out is left as it was when no point is found.
bool NavigationWorld::nearestPoint(const Vec3& p, Vec3& out, float reach) {
    impl_->ensureBuilt();
    MeshPoint m = impl_->store.nearestWithin(p, reach);
    if (m) out = m.pos;
    return static_cast<bool>(m);
}

// Both ends are moved onto the mesh first, so the path starts at the mesh point near `from`, not
// at `from` itself. end is where the planned route stops, which may be short of `to`.
std::vector<Vec3> NavigationWorld::findPath(const Vec3& from, const Vec3& to) {
    impl_->ensureBuilt();
    const MeshStore& store = impl_->store;
    MeshPoint a = store.nearestWithin(from, AgentCrowd::kReach);
    MeshPoint b = store.nearestWithin(to, AgentCrowd::kReach);
    std::vector<dtPolyRef> polys;
    Vec3 end;
    if (!a || !b || !store.plan(a, b, polys, end)) return {};
    return store.corners(a.pos, end, polys.data(), static_cast<int>(polys.size()));
}

void NavigationWorld::addSource(NavBox& box) {
    if (box.world_ == this) return;
    const Vec3& s = box.size;
    // Written as a negated test so that NaN is refused as well. A refused box keeps its world_ and
    // is not listed.
    if (!(s.x > 0.0f && s.z > 0.0f && s.y >= 0.0f)) {
        log::warning(std::string(box.typeName()) + " on " + box.object().path() +
                     ": size must be positive across (x and z) and not negative in height; the box is ignored");
        return;
    }
    box.world_ = this;
    NavSource source;
    source.box = &box;
    Impl::takePose(source);
    impl_->markDirty(source.shape);
    impl_->sources.push_back(std::move(source));
}

// Marks the recorded shape, which is the one the mesh was built with, wherever the box stands now.
// This must come before the erase, which destroys it.
void NavigationWorld::removeSource(NavBox& box) {
    auto& sources = impl_->sources;
    auto it = std::find_if(sources.begin(), sources.end(), [&](const NavSource& s) { return s.box == &box; });
    box.world_ = nullptr;
    if (it == sources.end()) return;
    impl_->markDirty(it->shape);
    sources.erase(it);
}

// Without a mesh the agent is only listed; the first build places it.
void NavigationWorld::addAgent(NavMeshAgent& agent) {
    agent.world_ = this;
    impl_->crowd.add(agent);
}

void NavigationWorld::removeAgent(NavMeshAgent& agent) {
    impl_->crowd.remove(agent);
    agent.world_ = nullptr;
}

}  // namespace engine
