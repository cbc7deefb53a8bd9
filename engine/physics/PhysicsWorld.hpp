// The physics world: moves the scene's rigid bodies with Bullet once per fixed step, then tells
// components about trigger overlaps and contacts, and answers ray and segment casts.
//
// Each fixed step, after every fixedUpdate:
//   1. the scene is read into the world: colliders and bodies enabled since the last step join it,
//      transforms that game code changed become teleports, changed designer values take effect,
//      queued forces are applied;
//   2. Bullet steps 0.02 s;
//   3. dynamic bodies write their poses back to their objects;
//   4. overlapping and touching collider pairs are compared with the last step's, and enter, stay and
//      exit callbacks go out, ordered by the colliders' ids (the order in which they first joined).
// Callbacks run with the world unlocked: they may move, disable, deactivate or destroy objects, add
// forces and teleport. A pair whose collider left the world (disabled, deactivated, destroyed) sends no
// exit, and its later events of the step are dropped; when it comes back inside a volume it sends a
// fresh enter. An event that has begun still reaches the other side, so a pickup that hides itself in
// its enter does not keep the officer from hearing of it. Each side hears in turn: the components of
// the collider's object, then those of the object of the body it belongs to.
//
// Who meets whom: a pair with a trigger on either side always reports overlaps (trigger against
// trigger and static against static too), unless the layer matrix says its layers never meet or both
// colliders belong to one object or one body. A pair of solid colliders touches only when at least
// one side is a dynamic (non-kinematic) body. Trigger pairs overlap when the shapes do; solid pairs
// touch from Bullet's contact distance on (about 2% of the smaller shape's size), so a resting body
// does not flicker between touching and not.
//
// Pairs are of colliders: a body with three colliders inside a volume makes three pairs. Trigger pairs
// are always tracked; a solid pair only while a component on either side overrides a collision hook
// (on the collider's object or its body's object), so a listener added during a contact hears a
// fresh enter.
//
// Queries see the world as of the last step: colliders enabled or moved since then are seen at the
// next one, or after syncTransforms(); disabled ones are gone at once. Trigger colliders are never hit.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/physics/PhysicsLayers.hpp"
#include "engine/physics/RaycastHit.hpp"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class SegmentCaster;

namespace detail {
class BulletScene;
class PairTracker;
struct PhysicsAccess;
}  // namespace detail

class PhysicsWorld : public EngineSystem {
public:
    FrameSlot slot() const override { return FrameSlot::Physics; }
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Gravity in metres per second², (0, -9.81, 0) unless the scene or game code says otherwise.
    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Layer names and the layer matrix. Changes apply from the next step.
    const PhysicsLayers& layers() const;
    void setLayerName(int layer, std::string name);
    // Unknown names log a warning and change nothing.
    void setLayerCollision(int a, int b, bool collide);
    void setLayerCollision(std::string_view a, std::string_view b, bool collide);
    bool layersCollide(int a, int b) const { return layers().collide(a, b); }
    // The layer numbered by name, or -1.
    int layerIndex(std::string_view name) const { return layers().index(name); }
    // A query mask of the named layers; unknown names log a warning and add nothing.
    std::uint32_t layerMask(std::initializer_list<std::string_view> names) const;

    // Replaces gravity and layers with a scene file's "physics" settings (format in PhysicsSettings.hpp).
    // The active scene's settings are applied by themselves when it comes into play and dropped for the
    // defaults when it unloads; game code may change them afterwards.
    void applySettings(const nlohmann::json& physics, std::string_view context);
    // Back to the defaults: standard gravity, layer 0 "Default", every pair meets.
    void resetSettings();

    // The nearest solid collider along the ray within maxDistance whose object's layer is in the mask.
    // Empty when nothing is hit (and for a zero direction, which also warns).
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers) const;
    // The first solid collider on the segment from `from` to `to`: one projectile's path in one step.
    std::optional<RaycastHit> castSegment(const Vec3& from, const Vec3& to, std::uint32_t layerMask = kAllLayers) const;

    // Reads the scene into the world now, as the start of a step does, without stepping: colliders
    // enabled and objects moved since the last step become visible to queries.
    void syncTransforms();

    // The Rigidbody an object's colliders belong to (on it or an ancestor), or null; only bodies in the
    // world (enabled on active objects) count.
    Rigidbody* bodyOf(const SceneObject& object) const;

    // Counts, for tools and benchmarks: colliders and bodies in the world, collider pairs tracked.
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;
    std::size_t pairCount() const;

    // The service particle effects use for projectiles (see SegmentCaster).
    SegmentCaster& segmentCaster();

    void fixedStep(float dt) override;
    void sceneUnloading(Scene& scene) override;

private:
    friend struct detail::PhysicsAccess;

    void join(Collider& collider);
    void leave(Collider& collider);
    void join(Rigidbody& body);
    void leave(Rigidbody& body);
    void takeSceneSettings();
    void dispatch();

    Engine& engine_;
    std::unique_ptr<detail::BulletScene> bullet_;
    std::unique_ptr<detail::PairTracker> pairs_;
    std::unique_ptr<SegmentCaster> segmentCaster_;
    std::uint32_t nextColliderId_ = 1;
    std::uint64_t seen_ = 0;  // the change clock when the world last read the scene
    // The scene whose "physics" settings are in force; cleared when that scene unloads.
    const Scene* settingsScene_ = nullptr;
    const Scene* seenScene_ = nullptr;
    bool stepping_ = false;
    bool dispatching_ = false;
};

}  // namespace engine
