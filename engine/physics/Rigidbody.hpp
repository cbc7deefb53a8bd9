// A body that the physics world moves: the officer, the vehicles, criminals thrown about, money bills.
// Its colliders are those on its object and on descendants that have no Rigidbody of their own.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "engine/core/Component.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {

class PhysicsWorld;

namespace detail {
struct PhysicsAccess;
struct BodySlot;
}  // namespace detail

// How addForce reads its vector. Acceleration and VelocityChange ignore the mass.
enum class ForceMode : std::uint8_t {
    Force,           // newtons, acting for one physics step
    Acceleration,    // metres per second², for one step
    Impulse,         // newton-seconds, at once
    VelocityChange,  // metres per second, at once
};

class Rigidbody final : public Component {
public:
    // Freeze bits for `constraints`, along or about the world axes.
    enum Constraint : int {
        kFreezeNone = 0,
        kFreezePositionX = 1 << 0,
        kFreezePositionY = 1 << 1,
        kFreezePositionZ = 1 << 2,
        kFreezeRotationX = 1 << 3,
        kFreezeRotationY = 1 << 4,
        kFreezeRotationZ = 1 << 5,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
        kFreezeAll = kFreezePosition | kFreezeRotation,
    };

    // Designer values. Game code may change them at any time; they take effect at the next step.
    float mass = 1.0f;          // kilograms, > 0
    float drag = 0.0f;          // per second, >= 0: velocity shrinks by 1 / (1 + drag·dt) each step
    float angularDrag = 0.05f;  // per second, >= 0, the same for spin
    bool useGravity = true;
    bool isKinematic = false;       // moved only by game code; pushes dynamic bodies, feels nothing
    int constraints = kFreezeNone;  // Constraint bits
    // A body left to itself falls asleep once it has moved slower than sleepVelocity (m/s) and turned
    // slower than sleepAngularVelocity (rad/s) for two seconds. Every push wakes it and keeps it awake
    // (forces, velocities, teleports, a touching body that is awake or kinematic), so these only decide
    // when a coasting body comes to rest. 0 keeps the body awake for good.
    float sleepVelocity = 0.8f;
    float sleepAngularVelocity = 1.0f;

    static void describe(TypeBuilder<Rigidbody>& t);

    // Drops every freeze ("free all constraints").
    void freeAllConstraints() { constraints = kFreezeNone; }

    // World velocity in metres per second. Setting it takes effect at once; frozen axes stay at 0.
    // Kinematic bodies ignore the setter (their velocity follows their moves).
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // World angular velocity in radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);

    // Queues a push through the centre (the object's origin), applied at the next physics step.
    // Ignored by kinematic bodies and by bodies that are not in the world (inactive objects).
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `centre` of force·(1 − d/radius) at distance d, nothing at or beyond the radius
    // (a radius of 0 reaches everywhere at full force). The direction is taken from the centre lowered
    // by `upwardsModifier`, which throws bodies upwards.
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Teleports: moves the object at once and the body with it at the next step, keeping the velocity.
    // Setting the object's transform directly does the same.
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    // Kinematic moves: the body travels there during the next step, pushing what is in the way, and
    // the object follows after the step. On a dynamic body these are teleports (and warn once).
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    // Bodies at rest fall asleep and cost nothing until something touches or pushes them.
    bool isSleeping() const;
    void wakeUp();

    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

private:
    friend struct detail::PhysicsAccess;
    PhysicsWorld* world() const;
    // Logs once and returns false when a value is NaN or infinite.
    bool checkFinite(std::initializer_list<float> values, const char* what) const;

    detail::BodySlot* slot_ = nullptr;  // the world's record while in the world
    // Kept while out of the world, so a body that comes back moves on as it left.
    Vec3 velocity_;
    Vec3 angularVelocity_;
    mutable std::uint32_t warned_ = 0;  // misuse warnings already given, one bit each
};

}  // namespace engine
