/*
 * Ties a collider's life cycle to the physics world: enabling joins it, disabling or destroying
 * leaves it. The hooks look the world up afresh through the engine, and without one they do
 * nothing beyond a single logged error. Finding the body a collider moves with works either way,
 * by asking the world or by walking up the hierarchy.
 */
#include "engine/physics/Collider.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/bullet/Slots.hpp"

namespace engine {

namespace {
constexpr std::uint32_t kWarnedNoWorld = 1u << 31;
}  // namespace

PhysicsWorld* Collider::world() const {
    PhysicsWorld* w = engine().find<PhysicsWorld>();
    if (!w && !(warned_ & kWarnedNoWorld)) {
        // Set before logging, so each collider complains once however often its hooks run.
        warned_ |= kWarnedNoWorld;
        log::error(std::string(typeName()) + " on " + object().path() +
                   ": physics is not installed (call installPhysics first); the collider does nothing");
    }
    return w;
}

void Collider::onEnable() {
    if (PhysicsWorld* w = world()) detail::PhysicsAccess::join(*w, *this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = world()) detail::PhysicsAccess::leave(*w, *this);
}

void Collider::onDestroy() {
    if (PhysicsWorld* w = world()) detail::PhysicsAccess::leave(*w, *this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world, the world's answer (it ignores a second Rigidbody on one object); otherwise the
    // hierarchy's.
    if (object().activeInHierarchy())
        if (PhysicsWorld* w = engine().find<PhysicsWorld>()) return w->bodyOf(object());
    // Starts at the collider's own object, so a body there wins over a parent's; disabled or
    // destroyed bodies are passed over.
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->enabled() && !body->destroyed())
                return body;
    return nullptr;
}

}  // namespace engine
