/*
 * Finds which parts of two collision objects overlap when Bullet runs the narrowphase on their
 * pair. processCollision starts a recursive walk that opens compounds, discards parts whose bounds
 * are apart and tests the rest, convex against convex or convex against the triangles of a mesh.
 * The overlapping child pairs replace those of the previous test. An algorithm is listed in the
 * registry from construction to destruction, so the registry has to outlive it.
 */
#include "engine/physics/bullet/TriggerOverlap.hpp"

#include <algorithm>
#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::detail {

namespace {

// Shapes carry their margin outside their core, and Bullet's distance query measures between cores.
bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    // The starting direction for the search; coincident origins would give a zero vector, so the x
    // axis stands in.
    btVector3 guess = ta.getOrigin() - tb.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    // Success means the cores are apart. With margins of 0.04 on both sides a gap of 0.07 counts
    // as overlap and 0.09 does not; a sphere's core is its centre and its margin the radius.
    // Otherwise the status tells overlapping cores from a query that failed, which reads as no
    // overlap.
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r)) return r.distance <= a.getMargin() + b.getMargin();
    return r.status == btGjkEpaSolver2::sResults::Penetrating;
}

// A convex part against the triangles of a mesh near it.
class TriangleProbe : public btTriangleCallback {
public:
    TriangleProbe(const btConvexShape& convex, const btTransform& convexT, const btTransform& meshT)
        : convex_(convex), convexT_(convexT), meshT_(meshT) {}
    void processTriangle(btVector3* triangle, int, int) override {
        // The callback cannot stop Bullet's walk over the mesh, so triangles after the first hit
        // are skipped here.
        if (hit) return;
        btTriangleShape t(triangle[0], triangle[1], triangle[2]);
        // A new triangle shape starts with Bullet's default margin, which would report hits that
        // far off the surface.
        t.setMargin(0.0f);
        hit = convexOverlap(convex_, convexT_, t, meshT_);
    }
    bool hit = false;

private:
    const btConvexShape& convex_;
    const btTransform& convexT_;
    const btTransform& meshT_;
};

bool meshOverlap(const btConvexShape& convex, const btTransform& convexT, const btConcaveShape& mesh,
                 const btTransform& meshT) {
    btVector3 lo, hi;
    // processAllTriangles expects bounds in the mesh's own space, so the convex part is brought
    // into it first.
    convex.getAabb(meshT.inverse() * convexT, lo, hi);
    TriangleProbe probe(convex, convexT, meshT);
    mesh.processAllTriangles(&probe, lo, hi);
    return probe.hit;
}

struct Piece {
    const btCollisionShape* shape;
    btTransform transform;
    int child;  // top-level compound child, -1 until a compound is entered
};

void collide(const Piece& a, const Piece& b, std::vector<TriggerOverlap::ChildPair>& out);

// The children of a compound near the other part: through the compound's own tree when it is large (a
// box set of a whole district), one by one otherwise (the few parts of a body).
template <class Visit>
void nearChildren(const btCompoundShape& c, const btTransform& ct, const Piece& other, Visit&& visit) {
    const btDbvt* tree = c.getDynamicAabbTree();
    if (!tree || c.getNumChildShapes() <= 8) {
        for (int i = 0; i < c.getNumChildShapes(); ++i) visit(i);
        return;
    }
    struct Leaves : btDbvt::ICollide {
        std::vector<int> found;
        void Process(const btDbvtNode* leaf) override { found.push_back(leaf->dataAsInt); }
    } leaves;
    btVector3 lo, hi;
    other.shape->getAabb(ct.inverse() * other.transform, lo, hi);
    tree->collideTV(tree->m_root, btDbvtVolume::FromMM(lo, hi), leaves);
    // The tree returns leaves in an order that depends on its layout; sorting visits them by
    // rising child index, as the plain loop does.
    std::sort(leaves.found.begin(), leaves.found.end());
    for (int i : leaves.found) visit(i);
}

// Walks both shapes down to single parts, opening a before b. A compound whose third child touches
// a single box yields {2, -1}.
void collide(const Piece& a, const Piece& b, std::vector<TriggerOverlap::ChildPair>& out) {
    btVector3 aLo, aHi, bLo, bHi;
    a.shape->getAabb(a.transform, aLo, aHi);
    b.shape->getAabb(b.transform, bLo, bHi);
    if (!TestAabbAgainstAabb2(aLo, aHi, bLo, bHi)) return;
    if (a.shape->isCompound()) {
        auto& c = *static_cast<const btCompoundShape*>(a.shape);
        nearChildren(c, a.transform, b, [&](int i) {
            // Once inside a compound the top-level index sticks: part 1 of a compound that is
            // itself child 3 still reports 3.
            collide({c.getChildShape(i), a.transform * c.getChildTransform(i), a.child >= 0 ? a.child : i}, b, out);
        });
        return;
    }
    if (b.shape->isCompound()) {
        auto& c = *static_cast<const btCompoundShape*>(b.shape);
        nearChildren(c, b.transform, a, [&](int i) {
            collide(a, {c.getChildShape(i), b.transform * c.getChildTransform(i), b.child >= 0 ? b.child : i}, out);
        });
        return;
    }
    // The colliders of one body may sit on different layers, as for solid contacts.
    if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(a.shape, b.shape)) return;
    TriggerOverlap::ChildPair children{a.child, b.child};
    // Several nested parts can map to one pair, so a pair already found needs no further query and
    // is listed once.
    if (std::find(out.begin(), out.end(), children) != out.end()) return;
    bool hit = false;
    if (a.shape->isConvex() && b.shape->isConvex())
        hit = convexOverlap(*static_cast<const btConvexShape*>(a.shape), a.transform,
                            *static_cast<const btConvexShape*>(b.shape), b.transform);
    else if (a.shape->isConvex() && b.shape->isConcave())
        hit = meshOverlap(*static_cast<const btConvexShape*>(a.shape), a.transform,
                          *static_cast<const btConcaveShape*>(b.shape), b.transform);
    else if (a.shape->isConcave() && b.shape->isConvex())
        hit = meshOverlap(*static_cast<const btConvexShape*>(b.shape), b.transform,
                          *static_cast<const btConcaveShape*>(a.shape), a.transform);
    // Mesh against mesh: Bullet cannot tell either; level geometry never moves into level geometry.
    if (hit) out.push_back(children);
}

}  // namespace

void TriggerRegistry::add(TriggerOverlap& algorithm) {
    algorithm.index_ = live_.size();
    live_.push_back(&algorithm);
}

// Fills the gap with the last entry instead of shifting: removing A from [A, B, C] leaves [C, B]
// and sets C's index to 0, so the order of live() changes. An algorithm not at its recorded place
// is ignored.
void TriggerRegistry::remove(TriggerOverlap& algorithm) {
    std::size_t i = algorithm.index_;
    if (i >= live_.size() || live_[i] != &algorithm) return;
    live_[i] = live_.back();
    live_[i]->index_ = i;
    live_.pop_back();
}

TriggerOverlap::TriggerOverlap(const btCollisionAlgorithmConstructionInfo& info, TriggerRegistry& registry,
                               const btCollisionObject* first, const btCollisionObject* second)
    : btCollisionAlgorithm(info), registry_(registry), first_(first), second_(second) {
    registry_.add(*this);
}

TriggerOverlap::~TriggerOverlap() { registry_.remove(*this); }

TriggerOverlap* TriggerOverlap::create(btDispatcher& dispatcher, TriggerRegistry& registry,
                                       const btCollisionObject* first, const btCollisionObject* second) {
    btCollisionAlgorithmConstructionInfo info(&dispatcher, 0);
    void* memory = btAlignedAlloc(sizeof(TriggerOverlap), 16);
    return new (memory) TriggerOverlap(info, registry, first, second);
}

void TriggerOverlap::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                      const btDispatcherInfo&, btManifoldResult*) {
    // Keep the parts in the order of first_ and second_, whichever way Bullet hands them over.
    const btCollisionObjectWrapper* a = body0->getCollisionObject() == first_ ? body0 : body1;
    const btCollisionObjectWrapper* b = a == body0 ? body1 : body0;
    // Without this, old pairs would survive and collide would skip them as already found. The
    // manifold result is left untouched, so the pair gets no contact points from here.
    overlaps_.clear();
    collide({a->getCollisionShape(), a->getWorldTransform(), -1}, {b->getCollisionShape(), b->getWorldTransform(), -1},
            overlaps_);
}

}  // namespace engine::detail
