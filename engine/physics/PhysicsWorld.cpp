/*
 * Drives one Bullet scene for the engine. fixedStep reads the game scene in, applies queued
 * requests, steps, writes poses back and lets the pair tracker turn touches into events, which
 * dispatch hands to the components on both sides. Colliders and bodies come and go through join
 * and leave, which refuse to work while stepping_ is set. The delivery helpers hold dispatching_
 * by reference, so sceneUnloading can end a delivery from inside a callback by clearing it. seen_
 * marks how far scene changes have been read.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <cmath>
#include <exception>

#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/PhysicsSegmentCaster.hpp"
#include "engine/physics/PhysicsSettings.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/bullet/BulletScene.hpp"
#include "engine/physics/bullet/PairTracker.hpp"

namespace engine {

using detail::PairEvent;
using detail::PhysicsAccess;

namespace {

// A ray "without end" stops here: far beyond any city, near enough for float precision.
constexpr float kUnboundedRay = 1.0e5f;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Every component of the object gets the call, enabled or not, until the object goes inactive or is
// destroyed (a callback may do either) or its scene is swapped out (`live` turns false); components
// added meanwhile get it too.
template <class Call>
void deliver(SceneObject& object, const char* hook, const bool& live, const Call& call) {
    // Once `live` is false the object may be gone with its scene, so the flag is tested before the
    // object is read.
    if (!live) return;
    const auto& components = object.components();
    // An index and a fresh size() each round pick up components that a callback adds.
    for (std::size_t i = 0; live && i < components.size(); ++i) {
        if (object.destroyed() || !object.activeInHierarchy()) return;
        Component& c = *components[i];
        if (c.destroyed()) continue;
        // One component's exception is logged and the remaining components still get the call.
        try {
            call(c);
        } catch (const std::exception& e) {
            log::error(std::string(hook) + " of " + std::string(c.typeName()) + " on " + object.path() +
                       " failed: " + e.what());
        } catch (...) {
            log::error(std::string(hook) + " of " + std::string(c.typeName()) + " on " + object.path() + " failed");
        }
    }
}

// One side of a pair: the collider's object, then the object of the body the collider belongs to.
template <class Call>
void deliverToSide(Collider& self, Rigidbody* body, const char* hook, const bool& live, const Call& call) {
    // Callbacks of the other side may have swapped the scene already; self and body must not be
    // read then.
    if (!live) return;
    SceneObject& own = self.object();
    deliver(own, hook, live, call);
    // A body on the collider's own object is left out, or its components would hear the event
    // twice. The first delivery may have ended the scene or destroyed the body, hence the repeated
    // tests.
    if (live && body && &body->object() != &own && !body->destroyed()) deliver(body->object(), hook, live, call);
}

// Text for the error log only; sendTrigger picks the real call in a switch of its own, so a new
// phase has to be added in both.
const char* triggerHook(PairEvent::Phase phase) {
    switch (phase) {
        case PairEvent::Phase::Enter: return "onTriggerEnter";
        case PairEvent::Phase::Stay: return "onTriggerStay";
        case PairEvent::Phase::Exit: return "onTriggerExit";
    }
    return "onTrigger";
}

const char* collisionHook(PairEvent::Phase phase) {
    switch (phase) {
        case PairEvent::Phase::Enter: return "onCollisionEnter";
        case PairEvent::Phase::Stay: return "onCollisionStay";
        case PairEvent::Phase::Exit: return "onCollisionExit";
    }
    return "onCollision";
}

void sendTrigger(PairEvent::Phase phase, Collider& self, Rigidbody* body, Collider& other, const bool& live) {
    deliverToSide(self, body, triggerHook(phase), live, [&](Component& c) {
        switch (phase) {
            case PairEvent::Phase::Enter: c.onTriggerEnter(other); break;
            case PairEvent::Phase::Stay: c.onTriggerStay(other); break;
            case PairEvent::Phase::Exit: c.onTriggerExit(other); break;
        }
    });
}

// `collision` must describe the contact as `self` sees it; dispatch builds one for each side.
void sendCollision(PairEvent::Phase phase, Collider& self, Rigidbody* body, const Collision& collision,
                   const bool& live) {
    deliverToSide(self, body, collisionHook(phase), live, [&](Component& c) {
        switch (phase) {
            case PairEvent::Phase::Enter: c.onCollisionEnter(collision); break;
            case PairEvent::Phase::Stay: c.onCollisionStay(collision); break;
            case PairEvent::Phase::Exit: c.onCollisionExit(collision); break;
        }
    });
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      bullet_(std::make_unique<detail::BulletScene>()),
      pairs_(std::make_unique<detail::PairTracker>()),
      segmentCaster_(std::make_unique<PhysicsSegmentCaster>(*this)) {}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs the full types.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return bullet_->gravity(); }

void PhysicsWorld::setGravity(const Vec3& g) {
    if (!finite(g)) {
        log::warning("PhysicsWorld::setGravity: gravity must be finite; it stays as it was");
        return;
    }
    bullet_->setGravity(g);
}

const PhysicsLayers& PhysicsWorld::layers() const { return bullet_->layers(); }

void PhysicsWorld::setLayerName(int layer, std::string name) {
    if (!PhysicsLayers::valid(layer)) {
        log::warning("PhysicsWorld::setLayerName: layer " + std::to_string(layer) + " is outside 0..31");
        return;
    }
    // layers() gives read-only access, so the change is made on a copy and handed to the Bullet
    // scene as a whole.
    PhysicsLayers changed = layers();
    changed.setName(layer, std::move(name));
    bullet_->setLayers(changed);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!PhysicsLayers::valid(a) || !PhysicsLayers::valid(b)) {
        log::warning("PhysicsWorld::setLayerCollision: layers " + std::to_string(a) + " and " + std::to_string(b) +
                     " must both be in 0..31");
        return;
    }
    PhysicsLayers changed = layers();
    changed.setCollide(a, b, collide);
    bullet_->setLayers(changed);
}

void PhysicsWorld::setLayerCollision(std::string_view a, std::string_view b, bool collide) {
    int ia = layerIndex(a);
    int ib = layerIndex(b);
    if (ia < 0 || ib < 0) {
        // When both names are unknown, only the first is reported.
        log::warning("PhysicsWorld::setLayerCollision: no layer is named \"" + std::string(ia < 0 ? a : b) + "\"");
        return;
    }
    setLayerCollision(ia, ib, collide);
}

std::uint32_t PhysicsWorld::layerMask(std::initializer_list<std::string_view> names) const {
    // One bit per layer: names at layers 8 and 9 give 0x300. If no name is known the mask stays 0
    // and selects no layer.
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = layerIndex(name);
        if (layer < 0)
            log::warning("PhysicsWorld::layerMask: no layer is named \"" + std::string(name) + "\"");
        else
            mask |= 1u << layer;
    }
    return mask;
}

// Replaces rather than merges: fromJson starts from the defaults, so a key missing from the JSON
// resets that part.
void PhysicsWorld::applySettings(const nlohmann::json& physics, std::string_view context) {
    PhysicsSettings settings = PhysicsSettings::fromJson(physics, context);
    bullet_->setGravity(settings.gravity);
    bullet_->setLayers(settings.layers);
}

void PhysicsWorld::resetSettings() {
    PhysicsSettings defaults;
    bullet_->setGravity(defaults.gravity);
    bullet_->setLayers(defaults.layers);
}

// Scenes do not announce themselves: the first collider to join, or the first step, finds the new one.
void PhysicsWorld::takeSceneSettings() {
    const Scene& scene = engine_.scene();
    // Scenes are told apart by address, which makes the repeated calls from join, syncTransforms
    // and fixedStep cheap.
    if (&scene == seenScene_) return;
    // Noted before the settings are looked at, so each scene is read once, and values that game
    // code sets later are not overwritten by the next step.
    seenScene_ = &scene;
    const nlohmann::json& settings = scene.settings();
    if (!settings.is_object() || !settings.contains("physics")) return;
    applySettings(settings["physics"], "scene " + scene.name());
    // Noted only for a scene that brought physics settings; unloading another scene leaves the
    // current values alone.
    settingsScene_ = &scene;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask) const {
    // An infinite maxDistance is allowed, being the default; only NaN is refused.
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance)) {
        log::warning("PhysicsWorld::raycast: origin, direction and distance must be numbers; nothing is hit");
        return std::nullopt;
    }
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero()) {
        log::warning("PhysicsWorld::raycast: the direction is zero; nothing is hit");
        return std::nullopt;
    }
    if (maxDistance <= 0.0f) return std::nullopt;
    // An infinite length would put the end at infinity, or at NaN on an axis where dir is 0. With
    // the default distance the ray ends 100000 units from the origin.
    float length = std::min(maxDistance, kUnboundedRay);
    return bullet_->castSegment(origin, origin + dir * length, layerMask);
}

std::optional<RaycastHit> PhysicsWorld::castSegment(const Vec3& from, const Vec3& to, std::uint32_t layerMask) const {
    if (!finite(from) || !finite(to)) {
        log::warning("PhysicsWorld::castSegment: the ends must be finite; nothing is hit");
        return std::nullopt;
    }
    return bullet_->castSegment(from, to, layerMask);
}

void PhysicsWorld::syncTransforms() {
    if (stepping_) return;
    takeSceneSettings();
    // No step is running to supply a dt, so the fixed step length stands in for it.
    bullet_->syncScene(Time::kFixedStep, seen_);
    // Moving the mark forward keeps the next sync from taking these same changes for new ones.
    seen_ = engine_.tickChangeClock();
}

Rigidbody* PhysicsWorld::bodyOf(const SceneObject& object) const {
    detail::BodySlot* slot = bullet_->bodyFor(object);
    return slot ? slot->rigidbody : nullptr;
}

std::size_t PhysicsWorld::colliderCount() const { return bullet_->colliderCount(); }
std::size_t PhysicsWorld::bodyCount() const { return bullet_->bodyCount(); }
std::size_t PhysicsWorld::pairCount() const { return pairs_->size(); }

SegmentCaster& PhysicsWorld::segmentCaster() { return *segmentCaster_; }

void PhysicsWorld::fixedStep(float dt) {
    takeSceneSettings();
    bullet_->syncScene(dt, seen_);
    bullet_->applyRequests();
    // The flag covers only the Bullet step itself; by the time callbacks run it is false again, so
    // they may add and remove colliders.
    stepping_ = true;
    bullet_->step(dt);
    stepping_ = false;
    bullet_->writeBack();
    // What writeBack wrote is known; callbacks from here on change objects after the tick.
    seen_ = engine_.tickChangeClock();
    // The tracker needs this order: beginStep, then the touches, then finishStep in dispatch,
    // which compares and returns the events.
    pairs_->beginStep();
    bullet_->collectTouches(*pairs_);
    dispatch();
}

void PhysicsWorld::dispatch() {
    // Callbacks cannot start another step, and nothing else touches the tracker's event list.
    const std::vector<PairEvent>& events = pairs_->finishStep();
    dispatching_ = true;
    for (std::size_t i = 0; i < events.size() && dispatching_; ++i) {
        const PairEvent& e = events[i];
        const detail::Touch& t = e.touch;
        // A collider that left the world during an earlier callback of this step has nothing more to say.
        if (PhysicsAccess::generation(*t.a) != e.generationA || PhysicsAccess::generation(*t.b) != e.generationB)
            continue;
        // Generations are compared once per event, not between the two sides, so b still hears of
        // an event during which a left the world.
        if (t.trigger) {
            sendTrigger(e.phase, *t.a, t.bodyA, *t.b, dispatching_);
            sendTrigger(e.phase, *t.b, t.bodyB, *t.a, dispatching_);
        } else {
            // Each side gets the other's object, collider and body, and the other's velocity
            // relative to its own. With a at rest and b moving at (0, -3, 0), toA carries (0, -3,
            // 0) and toB (0, 3, 0); the normal is flipped in the same way.
            Collision toA{&t.b->object(), t.b, t.bodyB, t.point, t.normal, t.velocityB - t.velocityA};
            Collision toB{&t.a->object(), t.a, t.bodyA, t.point, -t.normal, t.velocityA - t.velocityB};
            sendCollision(e.phase, *t.a, t.bodyA, toA, dispatching_);
            sendCollision(e.phase, *t.b, t.bodyB, toB, dispatching_);
        }
    }
    dispatching_ = false;
}

void PhysicsWorld::sceneUnloading(Scene& scene) {
    // A scene swapped from inside a callback takes the rest of this step's events with it: they may
    // name its colliders.
    dispatching_ = false;
    // The flag is already false here, so the loops in dispatch and deliver end at their next test
    // instead of going on to colliders dropped now.
    bullet_->dropScene(scene);
    pairs_->dropScene(scene);
    if (&scene == settingsScene_) {
        resetSettings();
        settingsScene_ = nullptr;
    }
    // A later scene could be allocated at the same address; without this it would pass for one
    // already seen and its settings would be skipped.
    if (&scene == seenScene_) seenScene_ = nullptr;
}

// Bullet is only touched between steps; nothing in the game runs during one, so a change from inside a
// step is a bug in the engine.
void PhysicsWorld::join(Collider& collider) {
    if (stepping_) {
        log::error("physics: " + collider.object().path() + " joined the world during a physics step");
        return;
    }
    // 0 means no id yet. The id is given at the first join and kept when the collider leaves and
    // returns, so the order of events stays stable.
    if (PhysicsAccess::id(collider) == 0) PhysicsAccess::id(collider) = nextColliderId_++;
    // Settings come first, so the collider is added under its own scene's layers and not the
    // previous ones.
    takeSceneSettings();
    bullet_->addCollider(collider);
}

void PhysicsWorld::leave(Collider& collider) {
    if (!PhysicsAccess::slot(collider)) return;
    if (stepping_) {
        log::error("physics: " + collider.object().path() + " left the world during a physics step");
        return;
    }
    // Events of this step hold the generation they were made with. Raising it makes dispatch drop
    // the later ones, even when the collider joins again before they are reached.
    ++PhysicsAccess::generation(collider);
    bullet_->removeCollider(collider);
}

void PhysicsWorld::join(Rigidbody& body) {
    if (stepping_) {
        log::error("physics: " + body.object().path() + " joined the world during a physics step");
        return;
    }
    takeSceneSettings();
    bullet_->addBody(body);
}

void PhysicsWorld::leave(Rigidbody& body) {
    // Rigidbody calls this from both onDisable and onDestroy, so a body without a slot is an
    // ordinary case and passes silently.
    if (!PhysicsAccess::slot(body)) return;
    if (stepping_) {
        log::error("physics: " + body.object().path() + " left the world during a physics step");
        return;
    }
    // No generation is raised for a body: waiting events still go out, and deliverToSide tests
    // destroyed() on the body itself.
    bullet_->removeBody(body);
}

namespace detail {
// PhysicsAccess is a friend of PhysicsWorld, so components reach the private join and leave
// through these forwards.
void PhysicsAccess::join(PhysicsWorld& w, Collider& c) { w.join(c); }
void PhysicsAccess::leave(PhysicsWorld& w, Collider& c) { w.leave(c); }
void PhysicsAccess::join(PhysicsWorld& w, Rigidbody& r) { w.join(r); }
void PhysicsAccess::leave(PhysicsWorld& w, Rigidbody& r) { w.leave(r); }
}  // namespace detail

}  // namespace engine
