/*
 * Registers the collider and body component types with the engine, then creates the physics world
 * and hands it over. The world's presence in the engine marks physics as installed, so a repeated
 * call stops before touching the type registry.
 */
#include "engine/physics/Physics.hpp"

#include <memory>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SegmentCaster.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/MeshCollider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"

namespace engine {

namespace {

template <class T>
void registerType(TypeRegistry& types, const char* name) {
    // A name already taken keeps its existing type; the error is logged and installation carries
    // on with the rest.
    if (types.find(name)) {
        log::error(std::string("installPhysics: a component type named ") + name + " is already registered");
        return;
    }
    types.add<T>(name);
}

}  // namespace

void installPhysics(Engine& engine) {
    if (engine.find<PhysicsWorld>()) {
        log::warning("installPhysics: physics is already installed");
        return;
    }
    TypeRegistry& types = engine.types();
    registerType<Rigidbody>(types, "Rigidbody");
    registerType<BoxCollider>(types, "BoxCollider");
    registerType<SphereCollider>(types, "SphereCollider");
    registerType<CapsuleCollider>(types, "CapsuleCollider");
    registerType<MeshCollider>(types, "MeshCollider");
    PhysicsWorld& world = engine.own(std::make_unique<PhysicsWorld>(engine));
    // The engine already owns the world here, so the caster is passed as a plain pointer into it.
    engine.provide<SegmentCaster>(&world.segmentCaster());
}

}  // namespace engine
