// The Bullet side of the physics world: the dynamics world, the records of the colliders and bodies in
// it, reading the scene into Bullet before a step and writing poses back after it. Internal to
// engine/physics; PhysicsWorld is its only user.
#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsLayers.hpp"
#include "engine/physics/RaycastHit.hpp"
#include "engine/physics/bullet/Slots.hpp"
#include "engine/physics/bullet/TriggerOverlap.hpp"

namespace engine {
class Scene;
}

namespace engine::detail {

class PairTracker;

class BulletScene {
public:
    BulletScene();
    ~BulletScene();
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);
    const PhysicsLayers& layers() const { return layers_; }
    // Pairs already found keep to the old matrix until the next sync re-files every object.
    void setLayers(const PhysicsLayers& layers);

    // Membership. A collider or body joins Bullet at the next sync and leaves it at once.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // The body an object's colliders belong to: the nearest registered one on it or an ancestor.
    BodySlot* bodyFor(const SceneObject& object) const;

    // Before a step: membership, transforms and designer values into Bullet (syncTransforms stops here).
    // Transforms are read again only where objects changed after `since` (see SceneObject::changeStamp).
    void syncScene(float step, std::uint64_t since);
    // Then the requests of the step: kinematic moves, forces, and where triggers are.
    void applyRequests();
    void step(float seconds);
    // After a step: dynamic bodies' poses onto their objects.
    void writeBack();
    // Every touching collider pair of the last step, into the tracker.
    void collectTouches(PairTracker& tracker) const;

    // The nearest solid collider on the segment whose layer is in the mask.
    std::optional<RaycastHit> castSegment(const Vec3& from, const Vec3& to, std::uint32_t layerMask) const;

    // Drops whatever of the scene is still in the world (normally nothing: its objects left on destroy).
    void dropScene(const Scene& scene);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }

    // A body whose compound must be rebuilt now: a part left it between steps.
    void rebuildBody(BodySlot& body);

private:
    class Filter;
    class Dispatcher;

    static bool usesShapeDirectly(const BodySlot& body);
    void syncCollider(ColliderSlot& slot, BodySlot* body, bool moved);
    void syncBody(BodySlot& body);
    void build(ColliderSlot& slot, BodySlot* body, const Pose& pose);
    void unbuild(ColliderSlot& slot, bool rebuildBodyNow);
    void place(ColliderSlot& slot);
    void wake(ColliderSlot& slot);
    void takeOutOfWorld(BodySlot& body);
    void refileAll();
    void addObject(btCollisionObject& object);
    void applyMass(BodySlot& body);
    void applyGravity(BodySlot& body);
    void applyDamping(BodySlot& body);
    void applyConstraints(BodySlot& body);
    void teleport(BodySlot& body, const Vec3& position, const Quat& rotation);
    void readDesignerValues(BodySlot& body, bool& kinematicChanged);
    btTransform followerTransform(const ColliderSlot& slot) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
    TriggerRegistry triggerPairs_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<Filter> filter_;

    PhysicsLayers layers_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    float step_ = 0.02f;
    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    std::unordered_map<const SceneObject*, BodySlot*> bodyByObject_;  // lookups only, never iterated
    std::vector<ColliderSlot*> woken_;
    std::vector<BuiltShape> retired_;  // shapes a compound may still point at until its rebuild
    bool refile_ = false;
    bool idle_ = false;  // no bodies and no triggers at the last syncScene
    bool bodiesChanged_ = false;  // a body joined or left: colliders look for theirs again
    mutable bool aabbsStale_ = false;
};

}  // namespace engine::detail
