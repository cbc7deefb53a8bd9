// The narrowphase of pairs with a trigger on one side. A trigger only needs to know which parts overlap,
// so instead of contact points and penetration depths (Bullet runs EPA for a ball deep inside a box:
// several microseconds per pair) it runs one GJK distance query per pair of parts. Each live algorithm
// is listed in a registry, read after the step. Internal to engine/physics.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine::detail {

class TriggerOverlap;

// The algorithms alive now: one per filed pair with a trigger.
class TriggerRegistry {
public:
    void add(TriggerOverlap& algorithm);
    void remove(TriggerOverlap& algorithm);
    const std::vector<TriggerOverlap*>& live() const { return live_; }

private:
    std::vector<TriggerOverlap*> live_;
};

class TriggerOverlap : public btCollisionAlgorithm {
public:
    // Child indices: the compound child of the object's top shape, or -1 for a single shape.
    using ChildPair = std::pair<int, int>;

    TriggerOverlap(const btCollisionAlgorithmConstructionInfo& info, TriggerRegistry& registry,
                   const btCollisionObject* first, const btCollisionObject* second);
    ~TriggerOverlap() override;

    // Builds one on memory Bullet frees with btAlignedFree, as it frees every algorithm.
    static TriggerOverlap* create(btDispatcher& dispatcher, TriggerRegistry& registry, const btCollisionObject* first,
                                  const btCollisionObject* second);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

    const btCollisionObject* first() const { return first_; }
    const btCollisionObject* second() const { return second_; }
    // The overlapping parts as of the last test: kept while both objects sleep and nothing is tested.
    const std::vector<ChildPair>& overlaps() const { return overlaps_; }

private:
    friend class TriggerRegistry;
    TriggerRegistry& registry_;
    std::size_t index_ = 0;
    const btCollisionObject* first_;
    const btCollisionObject* second_;
    std::vector<ChildPair> overlaps_;
};

}  // namespace engine::detail
