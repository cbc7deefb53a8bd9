// Installs the physics module: the component types scenes may use (Rigidbody, BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider) and one PhysicsWorld, which the engine owns, steps
// in every fixed step and provides as a service (also as the SegmentCaster particle effects use).
#pragma once

namespace engine {

class Engine;

// Call once, before scenes that use physics are built; a second call warns and changes nothing.
void installPhysics(Engine& engine);

}  // namespace engine
