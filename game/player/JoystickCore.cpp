#include "game/player/JoystickCore.hpp"

#include <string>

#include "engine/animation/Animator.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Quat.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/TypeRegistry.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiRect.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/common/Drivable.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "game/player/policemain.hpp"

namespace game {

namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kReach = 90.0f;      // canvas units: the knob stays within this of the touch
constexpr float kDeadZone = 5.0f;    // screen pixels: shorter drags leave the gait as it was
constexpr float kRunFrom = 50.0f;    // screen pixels
constexpr float kSteerFrom = 10.0f;  // screen pixels: shorter drags push vehicles but do not turn them
constexpr float kTurnRate = 15.0f;   // per second, the officer towards the drag
constexpr float kVehicleTurnRate = 6.0f;
constexpr float kWheelRoll = 1.0f;       // degrees per physics step
constexpr float kSkidAngle = 5.0f;       // degrees off the drag: the wheels steer and the tyres mark
constexpr float kPlaneHeight = 6.0f;     // units: the plane holds this height while steered
constexpr float kPlaneClimb = 10.0f;     // units per second

// The animation values of the weapon in hand (the weapon table's), or of empty hands.
struct Gait {
    float idle;  // "gunidle"
    float walk;  // "gunmove" from the dead zone to the run threshold
    float run;   // "gunmove" from the run threshold on
};
constexpr Gait kEmptyHanded{0.0f, 0.0f, 1.5f};

Gait gaitOf(const policemain& cop) {
    const Weapon* w = shownWeapon(cop);
    return w ? Gait{w->idle, w->walk, w->run} : kEmptyHanded;
}

// Where the joystick keeps each vehicle it took from the camera's targets, and whether it took it.
struct Seat {
    Vehicle vehicle;
    engine::Ref<engine::SceneObject> JoystickCore::*object;
    bool JoystickCore::*taken;
};
constexpr Seat kSeats[] = {
    {Vehicle::Boat, &JoystickCore::boat, &JoystickCore::one},
    {Vehicle::JetSki, &JoystickCore::jetski, &JoystickCore::one1},
    {Vehicle::Heli, &JoystickCore::heli, &JoystickCore::one2},
    {Vehicle::Heli1, &JoystickCore::heli1, &JoystickCore::one3},
    {Vehicle::Plane, &JoystickCore::plane, &JoystickCore::one4},
};

const Seat* seatOf(Vehicle vehicle) {
    for (const Seat& s : kSeats)
        if (s.vehicle == vehicle) return &s;
    return nullptr;
}

engine::Rigidbody* bodyOf(engine::SceneObject* vehicle) {
    return vehicle ? vehicle->getComponent<engine::Rigidbody>() : nullptr;
}

void pushAlong(engine::Rigidbody& body, const Vec3& direction, float amount) {
    body.addForce(direction.normalized() * amount, engine::ForceMode::Acceleration);
}

Quat turnedTowards(const engine::SceneObject& o, const Vec3& direction, float t) {
    Quat now = o.rotation();
    return engine::slerp(now, engine::lookRotation(direction, now), t);
}

}  // namespace

// ---- References ------------------------------------------------------------------------------------------

policemain* JoystickCore::officer() {
    if (!officer_ && player) officer_ = player->getComponent<policemain>();
    return officer_;
}

engine::Animator* JoystickCore::animator() {
    if (!animator_ && player) animator_ = player->getComponentInChildren<engine::Animator>(true);
    return animator_;
}

void JoystickCore::caron() {
    policemain* cop = officer();
    if (cop) car = cop->car;
}

void JoystickCore::start() {
    engine::SceneObject& base = object();
    baseRect_ = base.getComponent<engine::UiRect>();
    baseImage_ = base.getComponent<engine::Image>();
    if (stick) {
        stickRect_ = stick->getComponent<engine::UiRect>();
        stickImage_ = stick->getComponent<engine::Image>();
    }
    input_ = engine().find<engine::Input>();
    ui_ = engine().find<engine::UiSystem>();
    showImages(false);
    if (engine::Camera* main = engine::Camera::main(engine())) camera = main->getComponent<cameramovement>();
    if (!officer() && !warned_) {
        warned_ = true;
        engine::log::warning(std::string(typeName()) + " on " + base.path() +
                             ": `player` must name the officer (an object with policemain); the stick does nothing");
    }
    invoke("caron", 0.5f);
}

// ---- Input, per frame ------------------------------------------------------------------------------------

float JoystickCore::reach() const { return kReach * (baseRect_ ? baseRect_->canvasScale() : 1.0f); }

bool JoystickCore::overUi() const {
    if (!ui_) return false;
    return variant_.uiTestPerFinger ? ui_->isPointerOverUi(touch.fingerId) : ui_->isPointerOverUi();
}

void JoystickCore::showImages(bool on) {
    if (baseImage_) baseImage_->setEnabled(on);
    if (stickImage_) stickImage_->setEnabled(on);
}

void JoystickCore::update() {
    policemain* cop = officer();
    if (!cop) return;
    const bool held = input_ && input_->touchCount() > 0;
    if (cop->dead || (camera && camera->camout) || !held) {
        release(*cop);
        return;
    }
    touch = input_->touch(0);
    if (touch.phase == engine::TouchPhase::Ended) {
        release(*cop);
        return;
    }
    if (touch.phase == engine::TouchPhase::Began) begin();
    // A touch that went down on a button never started a drag: it must neither turn the officer nor
    // set him running towards wherever the previous drag pointed.
    if (move) drag(*cop);
}

void JoystickCore::release(policemain& cop) {
    showImages(false);
    if (stickRect_) stickRect_->setLocalPosition({0.0f, 0.0f});
    move = false;
    engine::Animator* anim = animator();
    if (!anim) return;
    anim->setBool("run", false);
    if (!variant_.weaponAnimation) return;
    anim->setFloat("gunidle", gaitOf(cop).idle);
    if (cop.carry) anim->setBool("carryidle", true);
}

void JoystickCore::begin() {
    if (overUi()) return;
    const engine::Vec2 at = touch.position;
    if (baseRect_) baseRect_->setScreenPosition(at);
    if (stickRect_) stickRect_->setScreenPosition(at);
    pointA = {at.x, at.y, object().position().z};
    showImages(true);
    move = true;
}

void JoystickCore::drag(policemain& cop) {
    const Vec3 raw{touch.position.x - pointA.x, touch.position.y - pointA.y, 0.0f};
    dir = engine::clampMagnitude(raw, reach());
    const Vec3 g{dir.x, 0.0f, dir.y};
    if (!engine::approximately(g, Vec3::zero()) && (variant_.turnWhileShooting || !cop.oneshot)) {
        engine::SceneObject& body = cop.object();
        body.setRotation(turnedTowards(body, g, kTurnRate * time().deltaTime()));
    }
    if (stickRect_) stickRect_->setScreenPosition({pointA.x + dir.x, pointA.y + dir.y});
    dirrotlast = g;

    engine::Animator* anim = animator();
    if (!anim) return;
    const float length = dir.length();
    if (variant_.weaponAnimation) {
        const Gait gait = gaitOf(cop);
        if (length >= kRunFrom) {
            anim->setBool("run", true);
            anim->setFloat("gunmove", gait.run);
        } else if (length > kDeadZone) {
            anim->setBool("run", true);
            anim->setFloat("gunmove", gait.walk);
        }
        if (cop.carry) anim->setBool("carryidle", length <= kDeadZone);
    } else if (length >= kRunFrom) {
        anim->setBool("run", true);
    } else if (length > kDeadZone) {
        anim->setBool("walk", true);
    }
}

// ---- Motion, per physics step ----------------------------------------------------------------------------

void JoystickCore::fixedUpdate() {
    policemain* cop = officer();
    if (!cop) return;
    if (!move || cop->dead) {
        // Letting go of the stick drops the plane.
        if (one4)
            if (engine::Rigidbody* body = bodyOf(plane)) body->useGravity = true;
        return;
    }
    const float dt = time().deltaTime();
    const float length = dir.length();
    const Vec3 g{dir.x, 0.0f, dir.y};
    const std::optional<Vehicle> vehicle = VehicleMode::boarded(*cop);
    if (vehicle == Vehicle::Car) steerCar(length, g, dt);
    else if (vehicle && variant_.allVehicles) steerVehicle(*vehicle, length, g, dt);
    if (variant_.allVehicles && !cop->nowalk()) walk(*cop, length, g, dt);
}

void JoystickCore::steerCar(float length, const Vec3& g, float dt) {
    engine::Rigidbody* body = bodyOf(car);
    if (!body) return;
    pushAlong(*body, g, length * VehicleMode::row(Vehicle::Car).push);
    if (engine::approximately(g, Vec3::zero()) || length <= kSteerFrom) return;

    engine::SceneObject& c = *car;
    const Quat wanted = engine::lookRotation(g, c.rotation());
    body->setRotation(engine::slerp(c.rotation(), wanted, kVehicleTurnRate * dt));
    if (wheelsOf_ != car) {
        // The car's own component (a Drivable) knows its wheels; a car without one turns none.
        wheelsOf_ = car;
        Drivable* drivable = c.getComponent<Drivable>();
        wheels_ = drivable ? drivable->frontWheels() : std::array<engine::Ref<engine::SceneObject>, 2>{};
    }
    for (engine::SceneObject* wheel : wheels_)
        if (wheel) wheel->rotate(Vec3::right(), kWheelRoll);

    const bool turning = engine::angle(c.rotation(), wanted) > kSkidAngle;
    if (turning) {
        // Which way the car still has to turn, measured on the ground against its own right side.
        const float side = dot(g, c.right());
        if (!engine::approximately(side, 0.0f))
            steerWheels(side > 0.0f ? variant_.wheelYaw : -variant_.wheelYaw, variant_.wheelEase * dt);
    } else {
        steerWheels(0.0f, variant_.wheelReturn * dt);
    }
    for (engine::TrailRenderer* tyre : c.getComponentsInChildren<engine::TrailRenderer>(true)) tyre->emitting = turning;
}

void JoystickCore::steerWheels(float yaw, float t) {
    for (engine::SceneObject* wheel : wheels_) {
        if (!wheel) continue;
        const Quat steered = Quat::euler(wheel->localEulerAngles().x, yaw, 0.0f);
        wheel->setLocalRotation(engine::slerp(wheel->localRotation(), steered, t));
    }
}

engine::Rigidbody* JoystickCore::take(engine::Ref<engine::SceneObject>& vehicle, bool& taken, engine::SceneObject* target) {
    // Taken once a camera target is there to take, so a target wired later is still found.
    if (!taken && target) {
        vehicle = target;
        taken = true;
    }
    return bodyOf(vehicle);
}

void JoystickCore::steerVehicle(Vehicle vehicle, float length, const Vec3& g, float dt) {
    const VehicleMode::Row& row = VehicleMode::row(vehicle);
    const Seat* seat = seatOf(vehicle);
    if (!seat) return;
    engine::SceneObject* target = camera ? (camera.get()->*row.target).get() : nullptr;
    engine::Rigidbody* body = take(this->*seat->object, this->*seat->taken, target);
    if (!body) return;
    if (vehicle == Vehicle::Plane) {
        body->useGravity = false;
        const Vec3 at = body->object().position();
        body->setPosition(engine::moveTowards(at, {at.x, kPlaneHeight, at.z}, kPlaneClimb * dt));
    }
    pushAlong(*body, g, length * row.push);
    const Vec3 facing = row.facing * g;
    if (length > kSteerFrom && !engine::approximately(facing, Vec3::zero()))
        body->setRotation(turnedTowards(body->object(), facing, kVehicleTurnRate * dt));
}

void JoystickCore::walk(policemain& cop, float length, const Vec3& g, float dt) {
    engine::SceneObject& body = cop.object();
    const Vec3 at = body.position();
    body.setPosition(engine::moveTowards(at, at + g, length * cop.speed * dt));
}

}  // namespace game
