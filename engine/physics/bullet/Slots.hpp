// The world's records of the colliders and bodies in it, and what each Bullet object points back to.
// Internal to engine/physics.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/ShapeDescription.hpp"
#include "engine/physics/bullet/Pose.hpp"
#include "engine/physics/bullet/ShapeFactory.hpp"

namespace engine::detail {

class BulletScene;
struct BodySlot;
struct ColliderSlot;

// The user pointer of every Bullet collision object: one collider (statics and triggers) or one body
// (the compound of its solid colliders).
struct ObjectRef {
    ColliderSlot* collider = nullptr;
    BodySlot* body = nullptr;
    const SceneObject* object = nullptr;
    std::uint32_t layers = 0;  // one bit per layer of the collider, or of the body's solid colliders
    bool trigger = false;
    bool dynamic = false;  // a non-kinematic body's compound
};

inline const ObjectRef* refOf(const btCollisionObject* o) { return static_cast<const ObjectRef*>(o->getUserPointer()); }

// A collider while it is in the world. Three ways to be represented: a static collision object, a
// trigger object that follows its body, or a child shape of its body's compound.
struct ColliderSlot {
    BulletScene* scene = nullptr;
    Collider* collider = nullptr;
    std::size_t index = 0;  // in BulletScene's collider list

    // What Bullet has, compared with the scene every step.
    bool built = false;
    BodySlot* body = nullptr;
    bool trigger = false;
    int layer = 0;
    ShapeDescription desc;
    Vec3 scale;
    Vec3 center;
    Pose pose;  // world pose for statics; pose in the body's frame for parts of a body

    BuiltShape shape;
    std::unique_ptr<btCollisionObject> object;  // statics and triggers
    ObjectRef ref;
    int childIndex = -1;  // solid part of a body: its place in the compound
    bool awake = false;   // a static woken for this step so it meets other statics

    bool ownsObject() const { return object != nullptr; }
};

// A Rigidbody while it is in the world.
struct BodySlot {
    BulletScene* scene = nullptr;
    Rigidbody* rigidbody = nullptr;
    SceneObject* object = nullptr;
    std::size_t index = 0;  // in BulletScene's body list

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // null when the body uses its one collider's shape
    ObjectRef ref;
    std::vector<ColliderSlot*> solids;    // compound child i is solids[i]
    std::vector<ColliderSlot*> triggers;  // followers, moved with the body
    bool inWorld = false;
    bool needsRebuild = true;

    // Designer values as Bullet has them.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    bool gravity = true;
    bool kinematic = false;
    int constraints = 0;
    float sleepVelocity = 0.0f;
    float sleepAngularVelocity = 0.0f;

    Pose pose;     // the object's world pose when last read or written: a difference is a teleport
    Pose current;  // this step's reading
    bool dirty = true;  // this step read the pose again: it, or an ancestor, changed

    // Requests for the next step.
    Vec3 force, acceleration, impulse, velocityChange;
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
    bool moved = false;      // a kinematic move ran this step: write the pose back after it
    bool wasActive = false;  // awake when the step began
    Vec3 preStepVelocity;    // for contacts' relative velocity: how the bodies met

    bool sleeping() const;
    void wake();
    Vec3 velocity() const;
    Vec3 angularVelocity() const;
    void setVelocity(const Vec3& v);
    void setAngularVelocity(const Vec3& w);
};

// The world's private state on the components.
struct PhysicsAccess {
    static ColliderSlot*& slot(Collider& c) { return c.slot_; }
    static std::uint32_t& id(Collider& c) { return c.id_; }
    static std::uint32_t id(const Collider& c) { return c.id_; }
    static std::uint32_t& generation(Collider& c) { return c.generation_; }
    static std::uint32_t generation(const Collider& c) { return c.generation_; }
    static std::uint32_t& warned(Collider& c) { return c.warned_; }

    static BodySlot*& slot(Rigidbody& r) { return r.slot_; }
    static BodySlot* slot(const Rigidbody& r) { return r.slot_; }
    static Vec3& velocity(Rigidbody& r) { return r.velocity_; }
    static Vec3& angularVelocity(Rigidbody& r) { return r.angularVelocity_; }
    static std::uint32_t& warned(Rigidbody& r) { return r.warned_; }

    static void join(PhysicsWorld& w, Collider& c);
    static void leave(PhysicsWorld& w, Collider& c);
    static void join(PhysicsWorld& w, Rigidbody& r);
    static void leave(PhysicsWorld& w, Rigidbody& r);
};

}  // namespace engine::detail
