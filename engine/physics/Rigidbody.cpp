/*
 * Lets game code use a body whether or not the physics world currently holds it. Enabling joins
 * the world and disabling or destroying leaves it; while slot_ is set, velocities, queued forces
 * and requested moves go through it. Without a slot, velocities are kept in the component, moves
 * go straight to the object and forces are dropped. Setters refuse values that are not finite
 * before doing anything else, and each kind of warning is logged once per body, remembered as a
 * bit in warned_.
 */
#include "engine/physics/Rigidbody.hpp"

#include <cmath>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/bullet/Slots.hpp"

namespace engine {

namespace {

// Bits of warned_; the low ones belong to the world's content warnings.
constexpr std::uint32_t kWarnedNoWorld = 1u << 31;
constexpr std::uint32_t kWarnedKinematicForce = 1u << 30;
// Shared by setVelocity and setAngularVelocity: a warning from one silences the other.
constexpr std::uint32_t kWarnedKinematicVelocity = 1u << 29;
// Shared by movePosition and moveRotation in the same way.
constexpr std::uint32_t kWarnedDynamicMove = 1u << 28;
constexpr std::uint32_t kWarnedNotFinite = 1u << 27;
constexpr std::uint32_t kWarnedRadius = 1u << 26;

// Tests and sets in one go: the first call for a bit returns true, later ones false. In a
// condition it must stand last, after the test for the problem, or the bit is used up without a
// message.
bool once(std::uint32_t& warned, std::uint32_t bit) {
    if (warned & bit) return false;
    warned |= bit;
    return true;
}

// `constraints` is a set of bits, one per frozen axis. With only the y bit set, (1, 2, 3) becomes
// (1, 0, 3).
Vec3 withoutFrozen(const Vec3& v, int constraints, int xBit, int yBit, int zBit) {
    return {(constraints & xBit) ? 0.0f : v.x, (constraints & yBit) ? 0.0f : v.y, (constraints & zBit) ? 0.0f : v.z};
}

}  // namespace

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("constraints", &Rigidbody::constraints)
        .field("sleepVelocity", &Rigidbody::sleepVelocity)
        .field("sleepAngularVelocity", &Rigidbody::sleepAngularVelocity)
        .op("freeAllConstraints", &Rigidbody::freeAllConstraints)
        .op("wakeUp", &Rigidbody::wakeUp);
}

// Looked up on each call, not cached. Callers must accept null, which means that physics is not
// installed.
PhysicsWorld* Rigidbody::world() const {
    PhysicsWorld* w = engine().find<PhysicsWorld>();
    if (!w && once(warned_, kWarnedNoWorld))
        log::error("Rigidbody on " + object().path() +
                   ": physics is not installed (call installPhysics first); the body does nothing");
    return w;
}

bool Rigidbody::checkFinite(std::initializer_list<float> values, const char* what) const {
    for (float v : values)
        if (!std::isfinite(v)) {
            // One bit serves all callers, so only the first bad value on a body is logged; later
            // ones are still refused, silently.
            if (once(warned_, kWarnedNotFinite))
                log::error(std::string("Rigidbody on ") + object().path() + ": " + what +
                           " got a value that is not finite; ignored");
            return false;
        }
    return true;
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = world()) detail::PhysicsAccess::join(*w, *this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* w = world()) detail::PhysicsAccess::leave(*w, *this);
}

void Rigidbody::onDestroy() {
    if (PhysicsWorld* w = world()) detail::PhysicsAccess::leave(*w, *this);
}

// The slot has the velocity as the simulation left it; the component's own field answers only
// while there is no slot.
Vec3 Rigidbody::velocity() const { return slot_ ? slot_->velocity() : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!checkFinite({v.x, v.y, v.z}, "setVelocity")) return;
    if (isKinematic) {
        if (once(warned_, kWarnedKinematicVelocity))
            log::warning("Rigidbody on " + object().path() + ": setVelocity on a kinematic body has no effect");
        return;
    }
    // Stored even without a slot, so velocity() returns it while the body is outside the world.
    // Frozen axes are cleared before storing, which gives the field and the slot the same value.
    velocity_ = withoutFrozen(v, constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
    if (slot_) slot_->setVelocity(velocity_);
}

Vec3 Rigidbody::angularVelocity() const { return slot_ ? slot_->angularVelocity() : angularVelocity_; }

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!checkFinite({w.x, w.y, w.z}, "setAngularVelocity")) return;
    if (isKinematic) {
        if (once(warned_, kWarnedKinematicVelocity))
            log::warning("Rigidbody on " + object().path() + ": setAngularVelocity on a kinematic body has no effect");
        return;
    }
    angularVelocity_ = withoutFrozen(w, constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
    if (slot_) slot_->setAngularVelocity(angularVelocity_);
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!checkFinite({force.x, force.y, force.z}, "addForce")) return;
    // An inactive body is not in the world; like a body at rest elsewhere, it does not store pushes.
    if (!slot_) return;
    if (isKinematic) {
        if (once(warned_, kWarnedKinematicForce))
            log::warning("Rigidbody on " + object().path() + ": addForce on a kinematic body has no effect");
        return;
    }
    // Pushes add up per mode and take effect when the next fixedStep applies its requests, so
    // several calls before a step combine.
    switch (mode) {
        case ForceMode::Force: slot_->force += force; break;
        case ForceMode::Acceleration: slot_->acceleration += force; break;
        case ForceMode::Impulse: slot_->impulse += force; break;
        case ForceMode::VelocityChange: slot_->velocityChange += force; break;
    }
}

void Rigidbody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // The radius is checked for NaN only. An infinite one passes and gives every distance the full
    // force, since d / radius is then 0.
    if (!checkFinite({centre.x, centre.y, centre.z, force, upwardsModifier, std::isnan(radius) ? radius : 0.0f},
                     "addExplosionForce"))
        return;
    if (radius < 0.0f) {
        if (once(warned_, kWarnedRadius))
            log::warning("Rigidbody on " + object().path() + ": addExplosionForce radius must not be negative, got " +
                         std::to_string(radius) + "; nothing happens");
        return;
    }
    Vec3 position = object().position();
    float falloff = 1.0f;
    // Radius 0 means no limit and no falloff: the full force applies at any distance.
    if (radius > 0.0f) {
        float d = distance(position, centre);
        if (d >= radius) return;
        // Falls linearly from 1 at the centre to 0 at the radius. With radius 10, distance 4 and
        // force 500 the push is 500 * 0.6 = 300. The distance is taken from the true centre, not
        // the lowered one.
        falloff = 1.0f - d / radius;
    }
    // A centre lowered by the modifier tilts every push upwards.
    Vec3 from = centre - Vec3{0.0f, upwardsModifier, 0.0f};
    // With the centre at (0, 0, 0), a modifier of 1 and the body at (1, 0, 0), the difference is
    // (1, 1, 0), a push 45 degrees upwards.
    Vec3 direction = (position - from).normalized();
    // A body exactly at the lowered centre has no direction away from it and is pushed straight
    // up.
    if (direction == Vec3::zero()) direction = Vec3::up();
    // Bodies that are kinematic or outside the world are turned away in addForce.
    addForce(direction * (force * falloff), mode);
}

void Rigidbody::setPosition(const Vec3& p) {
    if (!checkFinite({p.x, p.y, p.z}, "setPosition")) return;
    // The object moves at once; the world learns of it when it next reads the scene.
    object().setPosition(p);
    wakeUp();
}

void Rigidbody::setRotation(const Quat& q) {
    if (!checkFinite({q.x, q.y, q.z, q.w}, "setRotation")) return;
    object().setRotation(q.normalized());
    wakeUp();
}

void Rigidbody::movePosition(const Vec3& p) {
    if (!checkFinite({p.x, p.y, p.z}, "movePosition")) return;
    if (!isKinematic && once(warned_, kWarnedDynamicMove))
        log::warning(
            "Rigidbody on " + object().path() +
            ": movePosition/moveRotation on a dynamic body teleports it; make it kinematic to move it smoothly");
    // Outside the world no step would carry out the request, so the object is moved directly.
    if (!slot_) {
        object().setPosition(p);
        return;
    }
    // Overwrites an earlier request: of several calls before a step the last one wins, unlike
    // addForce, which sums them.
    slot_->movePosition = p;
}

void Rigidbody::moveRotation(const Quat& q) {
    if (!checkFinite({q.x, q.y, q.z, q.w}, "moveRotation")) return;
    if (!isKinematic && once(warned_, kWarnedDynamicMove))
        log::warning(
            "Rigidbody on " + object().path() +
            ": movePosition/moveRotation on a dynamic body teleports it; make it kinematic to move it smoothly");
    if (!slot_) {
        object().setRotation(q.normalized());
        return;
    }
    slot_->moveRotation = q.normalized();
}

// A body outside the world counts as not sleeping.
bool Rigidbody::isSleeping() const { return slot_ && slot_->sleeping(); }

void Rigidbody::wakeUp() {
    if (slot_) slot_->wake();
}

}  // namespace engine
