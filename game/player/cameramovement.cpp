#include "game/player/cameramovement.hpp"

#include <algorithm>
#include <optional>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "game/city/building.hpp"
#include "game/player/VehicleMode.hpp"

namespace game {

namespace {

constexpr float kPunchDegrees = 5.0f;     // how far the field of view opens on a hit
constexpr float kPunchRate = 50.0f;       // degrees per second, out and back
constexpr float kOverviewFarClip = 200.0f;

}  // namespace

void cameramovement::describe(engine::TypeBuilder<cameramovement>& t) {
    t.field("target", &cameramovement::target)
        .field("target1", &cameramovement::target1)
        .field("target2", &cameramovement::target2)
        .field("target3", &cameramovement::target3)
        .field("target4", &cameramovement::target4)
        .field("target5", &cameramovement::target5)
        .field("target6", &cameramovement::target6)
        .field("caroffset", &cameramovement::caroffset, {.unit = "units"})
        .field("rain", &cameramovement::rain)
        .field("stargo1", &cameramovement::stargo1)
        .state("camout", &cameramovement::camout)
        .op("offanim", &cameramovement::offanim);
}

void cameramovement::offanim() {
    if (auto* animator = getComponent<engine::Animator>()) animator->setEnabled(false);
}

// The offset is the one the scene was designed with: taken before any start, since the officer's
// start may move him to a respawn point first (and the scene decides whose start runs first).
void cameramovement::awake() {
    if (target) {
        offset = object().position() - target->position();
        offsetTaken_ = true;
    }
}

void cameramovement::start() {
    if (rain) localrain = rain->object().position();
    if (target && !offsetTaken_) offset = object().position() - target->position();  // a target given later
    if (auto* camera = getComponent<engine::Camera>()) fov = camera->fieldOfView;
}

void cameramovement::fixedUpdate() {
    const float dt = time().deltaTime();

    if (rain) {
        engine::Vec3 p = rain->object().position();
        rain->object().setPosition({p.x, localrain.y, p.z});
    }

    seethrough();

    const std::optional<Vehicle> vehicle = VehicleMode::followed(*this);
    const bool onfoot = !vehicle && !camout && !extend1show && !extend2show && !extend3show;
    if (onfoot && target) {
        desiredposition = target->position() + offset;
        const float tilt = turnon ? 10.0f : (turnon1 ? -10.0f : 0.0f);
        ease(desiredposition, 6.5f * dt, {38.0f, tilt, 0.0f});
    }

    const engine::Vec3 behind{40.0f, 0.0f, 0.0f};
    if (vehicle) {
        const VehicleMode::Row& row = VehicleMode::row(*vehicle);
        if (engine::SceneObject* followed = this->*row.target) {
            desiredposition = followed->position() + row.offsetScale * caroffset - row.back * engine::Vec3::forward();
            ease(desiredposition, 35.0f * dt, behind);
        }
    }

    if (camout) {
        ease(camoutpos, 10.0f * dt, {45.0f, 0.0f, 0.0f});
        if (auto* camera = getComponent<engine::Camera>()) camera->farClip = kOverviewFarClip;
    }
    if (extend1show) ease(extpos, 5.0f * dt, behind);
    if (extend2show) ease(ext1pos, 5.0f * dt, behind);
    if (extend3show) ease(ext2pos, 5.0f * dt, behind);

    punch();
}

void cameramovement::ease(const engine::Vec3& to, float rate, const engine::Vec3& angles) {
    engine::SceneObject& self = object();
    self.setPosition(engine::lerp(self.position(), to, std::min(1.0f, rate)));
    self.setRotation(engine::slerp(self.rotation(), engine::Quat::euler(angles), 10.0f * time().deltaTime()));
}

void cameramovement::seethrough() {
    auto* physics = engine().find<engine::PhysicsWorld>();
    if (!physics || !target) return;
    const engine::Vec3 from = object().position();
    const engine::Vec3 towards = target->position() - from;
    if (towards.sqrLength() == 0.0f) return;
    auto hit = physics->raycast(from, towards);
    if (!hit) return;  // nothing in the way: whatever is see-through stays so

    // Rank gates share the "building" tag without being see-through buildings: those count as
    // anything else, and give the remembered building its look back.
    auto* seen = hit->object && hit->object->compareTag("building")
                     ? hit->object->getComponentInParent<game::building>()
                     : nullptr;
    if (!seen) {
        restorebuilding();
        return;
    }
    // Straight from one building onto the next: the first must not stay see-through for good.
    if (building && building != &seen->object()) restorebuilding();
    seen->seethrough(true);
    building = &seen->object();
}

void cameramovement::restorebuilding() {
    // A building destroyed meanwhile reads as unset: nothing to give back.
    if (building) {
        if (auto* held = building->getComponent<game::building>()) held->seethrough(false);
    }
    building = nullptr;
}

void cameramovement::punch() {
    if (!hit) return;
    auto* camera = getComponent<engine::Camera>();
    if (!camera) return;
    const float step = kPunchRate * time().deltaTime();
    if (!fovon) {
        camera->fieldOfView = engine::moveTowards(camera->fieldOfView, fov + kPunchDegrees, step);
        if (camera->fieldOfView == fov + kPunchDegrees) fovon = true;
    } else {
        camera->fieldOfView = engine::moveTowards(camera->fieldOfView, fov, step);
        if (camera->fieldOfView == fov) {
            hit = false;
            fovon = false;
        }
    }
}

}  // namespace game
