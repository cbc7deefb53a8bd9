#include "engine/physics/bullet/BulletScene.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/bullet/PairTracker.hpp"

namespace engine::detail {

namespace {

// Unity-like surface grip for every collider; the game sets no materials.
constexpr float kFriction = 0.6f;
// A body with no solid collider still needs some inertia to turn: that of a ball of radius 0.5.
constexpr float kLonelyInertiaPerKg = 0.4f * 0.25f;

enum ColliderWarning : unsigned { kMeshOnBody = 8, kBadColliderPose = 9 };
enum BodyWarning : unsigned {
    kBadMass = 0,
    kBadDrag = 1,
    kBadAngularDrag = 2,
    kBadConstraints = 3,
    kBadBodyPose = 4,
    kTwoBodies = 5,
    kBadSleepVelocity = 6,
    kBadSleepAngularVelocity = 7
};

// The message is only put together when it is given: some checks run every step.
template <class Message>
void warnOnce(std::uint32_t& warned, unsigned bit, Message&& message) {
    std::uint32_t flag = 1u << bit;
    if (warned & flag) return;
    warned |= flag;
    if constexpr (std::is_invocable_v<Message>)
        log::warning(message());
    else
        log::warning(std::string(message));
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Pose& p) {
    return finite(p.position) && finite(p.scale) && std::isfinite(p.rotation.x) && std::isfinite(p.rotation.y) &&
           std::isfinite(p.rotation.z) && std::isfinite(p.rotation.w);
}
Vec3 absolute(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet multiplies velocity by (1 − d)^dt each step; drag is read as 1 / (1 + drag·dt) per step.
float dampingFor(float drag, float step) {
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    float perStep = 1.0f / (1.0f + drag * step);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / step), 0.0f, 1.0f);
}

// Layer test between the child shapes of compounds: one body's solid colliders may sit on different
// layers, and the broadphase only saw the union.
bool childShapesMeet(const btCollisionShape* a, const btCollisionShape* b) {
    auto* sa = static_cast<const ColliderSlot*>(a->getUserPointer());
    auto* sb = static_cast<const ColliderSlot*>(b->getUserPointer());
    if (!sa || !sb) return true;
    return sa->scene->layers().collide(sa->layer, sb->layer);
}

void pointShapesAt(BuiltShape& shape, ColliderSlot* slot) {
    if (shape.shape) shape.shape->setUserPointer(slot);
    for (auto& part : shape.parts) part->setUserPointer(slot);
}

btTransform localTransform(const ColliderSlot& s) {
    return btTransform(toBt(s.pose.rotation), toBt(pointIn(s.pose, s.center)));
}

const ColliderSlot* colliderAt(const ObjectRef& ref, int childIndex) {
    if (ref.collider) return ref.collider;
    if (!ref.body || ref.body->solids.empty()) return nullptr;
    const auto& solids = ref.body->solids;
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size() ? solids[childIndex]
                                                                                   : solids.front();
}

// Whether the object, or an ancestor below `stop` (null: up to the root), changed after `since`.
bool changedSince(const SceneObject& object, const SceneObject* stop, std::uint64_t since) {
    for (const SceneObject* o = &object; o && o != stop; o = o->parent())
        if (o->changeStamp() > since) return true;
    return false;
}

bool namesOneCollider(const ObjectRef& ref) { return ref.collider || (ref.body && ref.body->solids.size() == 1); }

// Contact callbacks go to the collider's object and to its body's object.
bool hearsContacts(const ColliderSlot& s) {
    if (s.collider->object().componentHooks() & kHookCollision) return true;
    return s.body && (s.body->object->componentHooks() & kHookCollision);
}

template <class T>
void swapRemove(std::vector<std::unique_ptr<T>>& list, T& item) {
    std::size_t i = item.index;
    if (i + 1 != list.size()) {
        list[i] = std::move(list.back());
        list[i]->index = i;
    }
    list.pop_back();
}

// Ray and segment casts: solid colliders on the mask's layers only.
class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
public:
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask)
        : ClosestRayResultCallback(from, to), mask_(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectRef* r = refOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return r && !r->trigger && (r->layers & mask_) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const ObjectRef* r = refOf(result.m_collisionObject);
        // Compound children report their index here.
        int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderSlot* s = r ? colliderAt(*r, index) : nullptr;
        if (!s || s->trigger || (mask_ & (1u << s->layer)) == 0) return m_closestHitFraction;
        hit = s;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const ColliderSlot* hit = nullptr;

private:
    std::uint32_t mask_;
};

}  // namespace

// Which pairs the broadphase files at all; everything else never reaches the narrowphase.
class BulletScene::Filter : public btOverlapFilterCallback {
public:
    explicit Filter(const BulletScene& scene) : scene_(scene) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectRef* a = refOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectRef* b = refOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        // One body's colliders, or one object's, never meet each other.
        if (a->body && a->body == b->body) return false;
        if (a->object == b->object) return false;
        if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) return false;
        return scene_.layers().masksCollide(a->layers, b->layers);
    }

private:
    const BulletScene& scene_;
};

class BulletScene::Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, TriggerRegistry& triggers)
        : btCollisionDispatcher(config), triggers_(triggers) {}

    // Bullet skips pairs whose sides are both asleep; statics sleep unless they moved, so two statics
    // that stay put keep their last state, and a body asleep inside a volume stays inside it.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return a->isActive() || b->isActive();
    }

    // Pairs with a trigger get the overlap-only narrowphase; the rest Bullet's own.
    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                        btPersistentManifold* shared, ebtDispatcherQueryType type) override {
        if (type == BT_CONTACT_POINT_ALGORITHMS) {
            const ObjectRef* ra = refOf(a->getCollisionObject());
            const ObjectRef* rb = refOf(b->getCollisionObject());
            if (ra && rb && (ra->trigger || rb->trigger))
                return TriggerOverlap::create(*this, triggers_, a->getCollisionObject(), b->getCollisionObject());
        }
        return btCollisionDispatcher::findAlgorithm(a, b, shared, type);
    }

private:
    TriggerRegistry& triggers_;
};

BulletScene::BulletScene()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      sphereBox_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      boxSphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      dispatcher_(std::make_unique<Dispatcher>(config_.get(), triggerPairs_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      filter_(std::make_unique<Filter>(*this)) {
    // Bullet's hooks are process-wide; ours only reads the shapes' own user pointers.
    gCompoundChildShapePairCallback = &childShapesMeet;
    gCompoundCompoundChildShapePairCallback = &childShapesMeet;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // A ball on a box (bills and wheels on the ground) has a closed form; Bullet's default runs the
    // general convex search for it.
    boxSphere_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
    // Statics get their bounds updated when they move, not every step.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(toBt(gravity_));
}

BulletScene::~BulletScene() {
    // Bullet's world must not outlive our objects, nor touch them after they are gone; components that
    // outlive the world must not point into it.
    for (auto& s : colliders_) {
        if (s->object) world_->removeCollisionObject(s->object.get());
        PhysicsAccess::slot(*s->collider) = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        PhysicsAccess::slot(*b->rigidbody) = nullptr;
    }
    world_.reset();
}

void BulletScene::setGravity(const Vec3& g) {
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (auto& b : bodies_)
        if (b->inWorld) applyGravity(*b);
}

void BulletScene::setLayers(const PhysicsLayers& layers) {
    bool matrixChanged = false;
    for (int i = 0; i < PhysicsLayers::kCount; ++i)
        matrixChanged = matrixChanged || layers.meets(i) != layers_.meets(i);
    layers_ = layers;
    if (matrixChanged) refile_ = true;
}

// --- membership -------------------------------------------------------------------------------------

void BulletScene::addCollider(Collider& collider) {
    if (PhysicsAccess::slot(collider)) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->scene = this;
    slot->collider = &collider;
    slot->index = colliders_.size();
    PhysicsAccess::slot(collider) = slot.get();
    colliders_.push_back(std::move(slot));
}

void BulletScene::removeCollider(Collider& collider) {
    ColliderSlot* s = PhysicsAccess::slot(collider);
    if (!s) return;
    unbuild(*s, true);
    PhysicsAccess::slot(collider) = nullptr;
    swapRemove(colliders_, *s);
}

void BulletScene::addBody(Rigidbody& rigidbody) {
    if (PhysicsAccess::slot(rigidbody)) return;
    SceneObject& o = rigidbody.object();
    if (bodyByObject_.count(&o)) {
        warnOnce(PhysicsAccess::warned(rigidbody), kTwoBodies,
                 "Rigidbody on " + o.path() + ": the object already has a Rigidbody; this one is ignored");
        return;
    }
    auto slot = std::make_unique<BodySlot>();
    slot->scene = this;
    slot->rigidbody = &rigidbody;
    slot->object = &o;
    slot->index = bodies_.size();
    PhysicsAccess::slot(rigidbody) = slot.get();
    bodyByObject_[&o] = slot.get();
    bodies_.push_back(std::move(slot));
    bodiesChanged_ = true;
}

void BulletScene::removeBody(Rigidbody& rigidbody) {
    BodySlot* b = PhysicsAccess::slot(rigidbody);
    if (!b) return;
    PhysicsAccess::velocity(rigidbody) = b->velocity();
    PhysicsAccess::angularVelocity(rigidbody) = b->angularVelocity();
    takeOutOfWorld(*b);
    bodyByObject_.erase(b->object);
    PhysicsAccess::slot(rigidbody) = nullptr;
    swapRemove(bodies_, *b);
    bodiesChanged_ = true;
}

// Its colliders stay registered and are built again at the next sync, as statics or on another body.
void BulletScene::takeOutOfWorld(BodySlot& b) {
    for (ColliderSlot* s : std::vector<ColliderSlot*>(b.triggers)) unbuild(*s, false);
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    for (ColliderSlot* s : b.solids) {
        s->shape = {};
        s->built = false;
        s->body = nullptr;
        s->childIndex = -1;
    }
    b.solids.clear();
    b.inWorld = false;
}

BodySlot* BulletScene::bodyFor(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        auto it = bodyByObject_.find(o);
        if (it != bodyByObject_.end()) return it->second;
    }
    return nullptr;
}

void BulletScene::dropScene(const Scene& scene) {
    for (std::size_t i = colliders_.size(); i-- > 0;) {
        Collider& c = *colliders_[i]->collider;
        if (&c.object().scene() != &scene) continue;
        ++PhysicsAccess::generation(c);
        removeCollider(c);
    }
    for (std::size_t i = bodies_.size(); i-- > 0;)
        if (&bodies_[i]->object->scene() == &scene) removeBody(*bodies_[i]->rigidbody);
}

// --- scene into Bullet -------------------------------------------------------------------------------

// Only objects changed since the last sync (their change stamps) are read again; bodies the step moved
// were read back by writeBack, and sleeping ones did not move.
void BulletScene::syncScene(float step, std::uint64_t since) {
    step_ = step;
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        b.dirty = !b.inWorld || changedSince(*b.object, nullptr, since);
        b.current = b.dirty ? worldPose(*b.object) : b.pose;
    }
    bool triggers = false;
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& c = *colliders_[i];
        if (!c.built || bodiesChanged_) {
            syncCollider(c, bodyFor(c.collider->object()), true);
        } else {
            // A change on the way up may also have taken the collider into or out of a body.
            const SceneObject& o = c.collider->object();
            bool moved = c.body ? c.body->dirty || changedSince(o, c.body->object, since) : changedSince(o, nullptr, since);
            syncCollider(c, moved ? bodyFor(o) : c.body, moved);
        }
        triggers = triggers || (c.built && c.trigger);
    }
    // Statics alone never meet (Filter): a world without bodies or triggers has nothing to step.
    idle_ = bodies_.empty() && !triggers;
    bodiesChanged_ = false;
    for (auto& b : bodies_) syncBody(*b);
    retired_.clear();
    if (refile_) refileAll();
    aabbsStale_ = true;  // teleported bodies
}

// `body` is the body the collider belongs to now; `moved` says whether its pose must be read again.
// Designer values are compared every time: game code changes them without telling.
void BulletScene::syncCollider(ColliderSlot& s, BodySlot* body, bool moved) {
    Collider& c = *s.collider;
    const SceneObject& o = c.object();
    ShapeDescription desc = c.shapeDescription();
    if (!moved && finite(c.center)) {
        if (c.isTrigger != s.trigger || !(desc == s.desc)) {
            unbuild(s, false);
            build(s, body, s.pose);
        } else if (c.center != s.center) {
            s.center = c.center;
            place(s);
        }
        return;
    }
    if (body && desc.kind == ShapeDescription::Kind::Mesh) {
        warnOnce(PhysicsAccess::warned(c), kMeshOnBody, [&] {
            return "MeshCollider on " + o.path() + " is static level geometry and cannot move with the Rigidbody on " +
                   body->object->path() + "; it is left out";
        });
        unbuild(s, false);
        return;
    }
    Pose pose = body ? poseBelow(o, *body->object, body->current.scale) : worldPose(o);
    if (!finite(pose) || !finite(c.center)) {
        warnOnce(PhysicsAccess::warned(c), kBadColliderPose, [&] {
            return std::string(c.typeName()) + " on " + o.path() +
                   ": its transform or center is not finite; it stays where it was";
        });
        return;
    }
    Vec3 scale = absolute(pose.scale);
    int layer = o.layer();
    if (!s.built || body != s.body || c.isTrigger != s.trigger || layer != s.layer || !(desc == s.desc) ||
        scale != s.scale) {
        unbuild(s, false);
        build(s, body, pose);
        return;
    }
    if (pose == s.pose && c.center == s.center) return;
    s.pose = pose;
    s.center = c.center;
    place(s);
}

void BulletScene::build(ColliderSlot& s, BodySlot* body, const Pose& pose) {
    Collider& c = *s.collider;
    const SceneObject& o = c.object();
    s.built = true;
    s.body = body;
    s.trigger = c.isTrigger;
    s.layer = o.layer();
    s.desc = c.shapeDescription();
    s.scale = absolute(pose.scale);
    s.pose = pose;
    s.center = c.center;
    std::uint32_t& warned = PhysicsAccess::warned(c);
    s.shape = buildShape(c, s.desc, s.scale, [&](unsigned bit, const std::string& m) { warnOnce(warned, bit, m); });
    if (!s.shape) return;
    pointShapesAt(s.shape, &s);
    s.ref = ObjectRef{&s, body, &o, 1u << s.layer, s.trigger, false};

    if (body && !s.trigger) {
        s.childIndex = static_cast<int>(body->solids.size());
        body->solids.push_back(&s);
        body->needsRebuild = true;
        return;
    }
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.shape.get());
    s.object->setUserPointer(&s.ref);
    s.object->setFriction(kFriction);
    btTransform t;
    if (body) {
        // A trigger of a body follows it; Bullet only sees where it is put before each step.
        s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        s.object->forceActivationState(DISABLE_DEACTIVATION);
        body->triggers.push_back(&s);
        t = followerTransform(s);
    } else {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
        t = localTransform(s);
    }
    s.object->setWorldTransform(t);
    s.object->setInterpolationWorldTransform(t);
    addObject(*s.object);
    if (!body) wake(s);
}

void BulletScene::unbuild(ColliderSlot& s, bool rebuildBodyNow) {
    if (!s.built) return;
    if (s.awake) {
        std::erase(woken_, &s);
        s.awake = false;
    }
    if (s.object) {
        world_->removeCollisionObject(s.object.get());
        s.object.reset();
        if (s.body) std::erase(s.body->triggers, &s);
        s.shape = {};
    } else if (s.body && s.shape) {
        BodySlot& body = *s.body;
        std::erase(body.solids, &s);
        body.needsRebuild = true;
        // The compound still points at the shape until it is rebuilt.
        pointShapesAt(s.shape, nullptr);
        retired_.push_back(std::move(s.shape));
        s.shape = {};
        if (rebuildBodyNow && body.inWorld) {
            rebuildBody(body);
            retired_.clear();
        }
    } else {
        s.shape = {};
    }
    s.built = false;
    s.body = nullptr;
    s.childIndex = -1;
}

void BulletScene::place(ColliderSlot& s) {
    if (s.object && !s.body) {
        btTransform t = localTransform(s);
        s.object->setWorldTransform(t);
        s.object->setInterpolationWorldTransform(t);
        world_->updateSingleAabb(s.object.get());
        wake(s);
    } else if (!s.object && s.body && !s.body->needsRebuild && s.childIndex >= 0) {
        BodySlot& body = *s.body;
        // A part that moves off the body's origin, or onto it, may change how the body is built.
        if (!body.compound || usesShapeDirectly(body)) {
            body.needsRebuild = true;
            return;
        }
        body.compound->updateChildTransform(s.childIndex, localTransform(s), true);
        applyMass(body);
        body.body->activate(true);
    }
    // A body's triggers are put in place with it, in applyRequests.
}

void BulletScene::wake(ColliderSlot& s) {
    if (s.awake || !s.object) return;
    s.object->setActivationState(ACTIVE_TAG);
    s.awake = true;
    woken_.push_back(&s);
}

void BulletScene::addObject(btCollisionObject& object) {
    // The filter decides every pair, so Bullet's own group bits must let everything through.
    world_->addCollisionObject(&object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

// The layer matrix decides at filing time, so a new matrix re-files every object. Pairs come back in
// the same step, so nothing sees an exit.
void BulletScene::refileAll() {
    refile_ = false;
    for (auto& s : colliders_) {
        if (!s->object) continue;
        world_->removeCollisionObject(s->object.get());
        addObject(*s->object);
        if (!s->body) wake(*s);
    }
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        world_->removeRigidBody(b->body.get());
        world_->addRigidBody(b->body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        applyGravity(*b);
        if (!b->kinematic) b->body->activate(true);
    }
}

void BulletScene::readDesignerValues(BodySlot& b, bool& kinematicChanged) {
    Rigidbody& r = *b.rigidbody;
    std::uint32_t& warned = PhysicsAccess::warned(r);
    auto where = [&] { return "Rigidbody on " + b.object->path(); };
    float mass = r.mass;
    if (!std::isfinite(mass) || mass <= 0.0f) {
        warnOnce(warned, kBadMass,
                 [&] { return where() + ": mass must be positive, got " + std::to_string(r.mass) + "; using 0.001"; });
        mass = 0.001f;
    }
    auto nonNegative = [&](float v, unsigned bit, const char* name) {
        if (std::isfinite(v) && v >= 0.0f) return v;
        warnOnce(warned, bit, [&] {
            return where() + ": " + name + " must not be negative, got " + std::to_string(v) + "; using 0";
        });
        return 0.0f;
    };
    float drag = nonNegative(r.drag, kBadDrag, "drag");
    float angularDrag = nonNegative(r.angularDrag, kBadAngularDrag, "angularDrag");
    float sleepVelocity = nonNegative(r.sleepVelocity, kBadSleepVelocity, "sleepVelocity");
    float sleepAngularVelocity = nonNegative(r.sleepAngularVelocity, kBadSleepAngularVelocity, "sleepAngularVelocity");
    int constraints = r.constraints & Rigidbody::kFreezeAll;
    if (constraints != r.constraints)
        warnOnce(warned, kBadConstraints, [&] {
            return where() + ": constraints " + std::to_string(r.constraints) +
                   " has bits outside the freeze flags; they are ignored";
        });

    kinematicChanged = r.isKinematic != b.kinematic;
    bool massChanged = mass != b.mass;
    bool dampingChanged = drag != b.drag || angularDrag != b.angularDrag;
    bool gravityChanged = r.useGravity != b.gravity;
    bool constraintsChanged = constraints != b.constraints;
    bool sleepChanged = sleepVelocity != b.sleepVelocity || sleepAngularVelocity != b.sleepAngularVelocity;
    b.mass = mass;
    b.sleepVelocity = sleepVelocity;
    b.sleepAngularVelocity = sleepAngularVelocity;
    b.drag = drag;
    b.angularDrag = angularDrag;
    b.gravity = r.useGravity;
    b.kinematic = r.isKinematic;
    b.constraints = constraints;
    if (b.needsRebuild || kinematicChanged || !b.inWorld) return;
    if (massChanged) applyMass(b);
    if (dampingChanged) applyDamping(b);
    if (gravityChanged) applyGravity(b);
    if (constraintsChanged) applyConstraints(b);
    if (sleepChanged) {
        b.body->setSleepingThresholds(b.sleepVelocity, b.sleepAngularVelocity);
        if (!b.kinematic) b.body->activate(true);  // judged afresh by the new thresholds
    }
}

void BulletScene::syncBody(BodySlot& b) {
    if (!finite(b.current)) {
        warnOnce(PhysicsAccess::warned(*b.rigidbody), kBadBodyPose, [&] {
            return "Rigidbody on " + b.object->path() + ": its transform is not finite; the body stays where it was";
        });
        return;
    }
    bool kinematicChanged = false;
    readDesignerValues(b, kinematicChanged);
    bool entering = !b.inWorld;
    if (b.needsRebuild || kinematicChanged || entering) {
        if (kinematicChanged && b.inWorld) {
            // Switching either way starts from rest, as a body let go or taken over by game code.
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        rebuildBody(b);
    }
    if (entering || b.current.position != b.pose.position || b.current.rotation != b.pose.rotation)
        teleport(b, b.current.position, b.current.rotation);
    b.pose = b.current;
}

// A body of one solid collider at its own origin uses that collider's shape; any other gets a compound
// of its solid colliders (none: an empty compound, so that the body still moves).
bool BulletScene::usesShapeDirectly(const BodySlot& b) {
    if (b.solids.size() != 1) return false;
    const ColliderSlot& s = *b.solids.front();
    return s.pose.position == Vec3::zero() && s.pose.rotation == Quat::identity() && s.center == Vec3::zero();
}

void BulletScene::rebuildBody(BodySlot& b) {
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = nullptr;
    std::uint32_t layers = 0;
    if (usesShapeDirectly(b)) {
        ColliderSlot& s = *b.solids.front();
        s.childIndex = 0;
        shape = s.shape.shape.get();
        layers = 1u << s.layer;
    } else {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            ColliderSlot& s = *b.solids[i];
            s.childIndex = static_cast<int>(i);
            compound->addChildShape(localTransform(s), s.shape.shape.get());
            layers |= 1u << s.layer;
        }
        shape = compound.get();
    }
    bool first = !b.body;
    btTransform t = first ? toBt(b.current.position, b.current.rotation) : b.body->getWorldTransform();
    if (first) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.ref);
    } else {
        if (b.inWorld) world_->removeRigidBody(b.body.get());
        b.body->setCollisionShape(shape);
    }
    b.compound = std::move(compound);
    b.ref = ObjectRef{nullptr, &b, b.object, layers, false, !b.kinematic};

    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    applyMass(b);
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->setSleepingThresholds(b.sleepVelocity, b.sleepAngularVelocity);
    b.body->setFriction(kFriction);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    applyDamping(b);
    applyGravity(b);
    if (first && !b.kinematic) {
        b.body->setLinearVelocity(toBt(PhysicsAccess::velocity(*b.rigidbody)));
        b.body->setAngularVelocity(toBt(PhysicsAccess::angularVelocity(*b.rigidbody)));
    }
    applyConstraints(b);
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // addRigidBody hands out the world's gravity again.
    applyGravity(b);
    b.inWorld = true;
    b.needsRebuild = false;
    for (ColliderSlot* s : b.triggers) s->ref.body = &b;
}

void BulletScene::applyMass(BodySlot& b) {
    if (b.kinematic) {
        b.body->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (!b.solids.empty())
            b.body->getCollisionShape()->calculateLocalInertia(b.mass, inertia);
        else
            inertia.setValue(kLonelyInertiaPerKg * b.mass, kLonelyInertiaPerKg * b.mass, kLonelyInertiaPerKg * b.mass);
        b.body->setMassProps(b.mass, inertia);
    }
    b.body->updateInertiaTensor();
}

void BulletScene::applyGravity(BodySlot& b) {
    int flags = b.body->getFlags();
    if (b.gravity)
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        flags |= BT_DISABLE_WORLD_GRAVITY;
    b.body->setFlags(flags);
    b.body->setGravity(b.gravity ? toBt(gravity_) : btVector3(0, 0, 0));
}

void BulletScene::applyDamping(BodySlot& b) {
    b.body->setDamping(dampingFor(b.drag, step_), dampingFor(b.angularDrag, step_));
}

void BulletScene::applyConstraints(BodySlot& b) {
    int c = b.constraints;
    auto free = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
    btVector3 linear(free(Rigidbody::kFreezePositionX), free(Rigidbody::kFreezePositionY),
                     free(Rigidbody::kFreezePositionZ));
    btVector3 angular(free(Rigidbody::kFreezeRotationX), free(Rigidbody::kFreezeRotationY),
                      free(Rigidbody::kFreezeRotationZ));
    b.body->setLinearFactor(linear);
    b.body->setAngularFactor(angular);
    b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
}

void BulletScene::teleport(BodySlot& b, const Vec3& position, const Quat& rotation) {
    btTransform t = toBt(position, rotation);
    b.body->setWorldTransform(t);
    // Both transforms, so that a kinematic body's jump is not read as a huge velocity.
    b.body->setInterpolationWorldTransform(t);
    if (!b.kinematic) b.body->activate(true);
}

btTransform BulletScene::followerTransform(const ColliderSlot& s) const {
    const BodySlot& b = *s.body;
    btTransform bodyT = b.inWorld ? b.body->getWorldTransform() : toBt(b.current.position, b.current.rotation);
    return bodyT * localTransform(s);
}

void BulletScene::applyRequests() {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.inWorld) continue;
        btRigidBody& rb = *b.body;
        // A sleeping body with nothing asked of it stays where it is, its triggers with it.
        if (!rb.isActive() && !b.movePosition && !b.moveRotation && b.force == Vec3::zero() &&
            b.acceleration == Vec3::zero() && b.impulse == Vec3::zero() && b.velocityChange == Vec3::zero()) {
            b.wasActive = false;
            b.preStepVelocity = Vec3::zero();
            continue;
        }
        if (b.movePosition || b.moveRotation) {
            btTransform t = rb.getWorldTransform();
            if (b.movePosition) t.setOrigin(toBt(*b.movePosition));
            if (b.moveRotation) t.setRotation(toBt(b.moveRotation->normalized()));
            if (b.kinematic) {
                // Only the target: Bullet reads the move as the body's velocity for this step.
                rb.setWorldTransform(t);
                b.moved = true;
            } else {
                teleport(b, fromBt(t.getOrigin()), fromBt(t.getRotation()));
            }
            b.movePosition.reset();
            b.moveRotation.reset();
        }
        if (!b.kinematic) {
            btVector3 force = toBt(b.force + b.acceleration * b.mass);
            btVector3 impulse = toBt(b.impulse + b.velocityChange * b.mass);
            if (!force.isZero()) {
                rb.applyCentralForce(force);
                rb.activate(true);
            }
            if (!impulse.isZero()) {
                rb.applyCentralImpulse(impulse);
                rb.activate(true);
            }
        }
        b.force = b.acceleration = b.impulse = b.velocityChange = Vec3::zero();
        b.wasActive = rb.isActive();
        b.preStepVelocity = fromBt(rb.getLinearVelocity());
        for (ColliderSlot* s : b.triggers) {
            btTransform t = rb.getWorldTransform() * localTransform(*s);
            s->object->setWorldTransform(t);
            s->object->setInterpolationWorldTransform(t);
        }
    }
}

void BulletScene::step(float seconds) {
    if (idle_) return;
    // No substeps: the engine's fixed step is the simulation step.
    world_->stepSimulation(seconds, 0, seconds);
}

// --- Bullet into the scene ---------------------------------------------------------------------------

void BulletScene::writeBack() {
    for (auto& bp : bodies_) {
        BodySlot& b = *bp;
        if (!b.inWorld) continue;
        // A body that fell asleep in this step still moved in it.
        bool write = b.kinematic ? b.moved : (b.wasActive || b.body->isActive());
        b.moved = false;
        if (!write) continue;
        const btTransform& t = b.body->getWorldTransform();
        b.object->setPosition(fromBt(t.getOrigin()));
        b.object->setRotation(fromBt(t.getRotation()));
        // Read back through the hierarchy, so that the next step sees no difference unless game code
        // moves the object.
        Pose p = worldPose(*b.object);
        b.pose.position = p.position;
        b.pose.rotation = p.rotation;
    }
    for (ColliderSlot* s : woken_) {
        s->object->setActivationState(ISLAND_SLEEPING);
        s->awake = false;
    }
    woken_.clear();
    aabbsStale_ = true;
}

void BulletScene::collectTouches(PairTracker& tracker) const {
    for (const TriggerOverlap* pair : triggerPairs_.live()) {
        const ObjectRef* ra = refOf(pair->first());
        const ObjectRef* rb = refOf(pair->second());
        for (const TriggerOverlap::ChildPair& children : pair->overlaps()) {
            const ColliderSlot* ca = colliderAt(*ra, children.first);
            const ColliderSlot* cb = colliderAt(*rb, children.second);
            if (!ca || !cb || (ca->body && ca->body == cb->body)) continue;
            Touch t;
            t.a = ca->collider;
            t.b = cb->collider;
            t.bodyA = ca->body ? ca->body->rigidbody : nullptr;
            t.bodyB = cb->body ? cb->body->rigidbody : nullptr;
            t.trigger = true;
            tracker.touch(t);
        }
    }
    // Solid pairs: the contact manifolds Bullet's solver used.
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const ObjectRef* ra = refOf(m->getBody0());
        const ObjectRef* rb = refOf(m->getBody1());
        if (!ra || !rb) continue;
        // Between two single colliders every point names the same pair; compounds name theirs per point.
        if (namesOneCollider(*ra) && namesOneCollider(*rb)) points = 1;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            const ColliderSlot* ca = colliderAt(*ra, p.m_index0);
            const ColliderSlot* cb = colliderAt(*rb, p.m_index1);
            if (!ca || !cb || (ca->body && ca->body == cb->body) || !layers_.collide(ca->layer, cb->layer)) continue;
            // A contact nobody listens to is not tracked: most bodies only need the solver's push.
            if (!hearsContacts(*ca) && !hearsContacts(*cb)) continue;
            Touch t;
            t.a = ca->collider;
            t.b = cb->collider;
            t.bodyA = ca->body ? ca->body->rigidbody : nullptr;
            t.bodyB = cb->body ? cb->body->rigidbody : nullptr;
            t.point = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            t.normal = fromBt(p.m_normalWorldOnB);
            t.velocityA = ca->body ? ca->body->preStepVelocity : Vec3::zero();
            t.velocityB = cb->body ? cb->body->preStepVelocity : Vec3::zero();
            tracker.touch(t);
        }
    }
}

// --- queries -----------------------------------------------------------------------------------------

std::optional<RaycastHit> BulletScene::castSegment(const Vec3& from, const Vec3& to, std::uint32_t layerMask) const {
    float length = distance(from, to);
    if (length <= 0.0f || layerMask == 0) return std::nullopt;
    // The step moved bodies after Bullet last measured their bounds.
    if (aabbsStale_) {
        world_->updateAabbs();
        aabbsStale_ = false;
    }
    RayCallback ray(toBt(from), toBt(to), layerMask);
    world_->rayTest(toBt(from), toBt(to), ray);
    if (!ray.hasHit() || !ray.hit) return std::nullopt;
    RaycastHit hit;
    hit.collider = ray.hit->collider;
    hit.object = &ray.hit->collider->object();
    hit.point = fromBt(ray.m_hitPointWorld);
    hit.normal = fromBt(ray.m_hitNormalWorld).normalized();
    hit.distance = ray.m_closestHitFraction * length;
    return hit;
}

// --- bodies' velocities ------------------------------------------------------------------------------

Vec3 BodySlot::velocity() const {
    return inWorld ? fromBt(body->getLinearVelocity()) : PhysicsAccess::velocity(*rigidbody);
}

Vec3 BodySlot::angularVelocity() const {
    return inWorld ? fromBt(body->getAngularVelocity()) : PhysicsAccess::angularVelocity(*rigidbody);
}

bool BodySlot::sleeping() const { return inWorld && !body->isActive(); }

void BodySlot::wake() {
    if (inWorld && !kinematic) body->activate(true);
}

void BodySlot::setVelocity(const Vec3& v) {
    if (!inWorld) return;
    body->setLinearVelocity(toBt(v) * body->getLinearFactor());
    body->activate(true);
}

void BodySlot::setAngularVelocity(const Vec3& w) {
    if (!inWorld) return;
    body->setAngularVelocity(toBt(w) * body->getAngularFactor());
    body->activate(true);
}

}  // namespace engine::detail
