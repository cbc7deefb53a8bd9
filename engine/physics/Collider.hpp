// The base of every collider: a shape on an object that bodies bump into or, as a trigger, that
// reports who is inside it. A collider with a Rigidbody on its object or an ancestor is part of that
// body; any other collider is static.
#pragma once

#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/physics/ShapeDescription.hpp"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct PhysicsAccess;
struct ColliderSlot;
}  // namespace detail

class Collider : public Component {
public:
    // Designer values, shared by every kind.
    bool isTrigger = false;  // reports overlaps instead of pushing back
    Vec3 center;             // offset of the shape in the object's local space (scaled with it)

    // The nearest enabled Rigidbody on this object or an ancestor: the body this collider moves with.
    // Null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // The shape, for the physics world.
    virtual ShapeDescription shapeDescription() const = 0;

    // The collider is in the physics world exactly while it is enabled on an active object: these
    // hooks put it in and take it out (taking it out sends no exit).
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

protected:
    template <class T>
    static void describeCollider(TypeBuilder<T>& t) {
        t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    }

private:
    friend struct detail::PhysicsAccess;
    PhysicsWorld* world() const;

    detail::ColliderSlot* slot_ = nullptr;  // the world's record while in the world
    std::uint32_t id_ = 0;                  // assigned once, when first enabled: orders callbacks
    std::uint32_t generation_ = 0;          // bumps each time the collider leaves the world
    mutable std::uint32_t warned_ = 0;      // content warnings already given, one bit each
};

}  // namespace engine
