// The floating touch stick that joystickmovement and joystickmovement1 share: a finger put down outside
// the buttons places the base under it, and the drag away from that point walks and turns the officer,
// drives his walk and run animation and pushes whichever vehicle he is in. The two classes differ only
// in the Variant they hand over.
#pragma once

#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/TypeBuilder.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/input/Touch.hpp"
#include "game/player/VehicleMode.hpp"

namespace engine {
class Animator;
class Image;
class Input;
class Rigidbody;
class SceneObject;
class UiRect;
class UiSystem;
}  // namespace engine

namespace game {

class cameramovement;
class policemain;

class JoystickCore : public engine::Component {
public:
    // ---- Scene references --------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> stick;   // the knob image; this component's own object is the base
    engine::Ref<engine::SceneObject> player;  // the officer: policemain and his animation controller

    // ---- State (set by code) -------------------------------------------------------------------------
    engine::Vec3 pointA;      // screen pixels where the drag started; z is the base's own depth
    engine::Vec3 dir;         // screen pixels from pointA to the finger, at most 90 canvas units long
    engine::Vec3 dirrotlast;  // the last drag direction on the ground, (dir.x, 0, dir.y)
    bool move = false;        // a drag that started outside the buttons is in progress
    engine::Ref<engine::SceneObject> car;  // the police car to steer, from policemain.car (caron)
    // Taken from the follow camera's targets 2..6 the first time each is driven, then kept.
    engine::Ref<engine::SceneObject> boat;
    engine::Ref<engine::SceneObject> jetski;
    engine::Ref<engine::SceneObject> heli;
    engine::Ref<engine::SceneObject> heli1;
    engine::Ref<engine::SceneObject> plane;
    bool one = false, one1 = false, one2 = false, one3 = false, one4 = false;  // each of the above taken
    engine::Ref<cameramovement> camera;  // the main camera's follow camera, taken on the first frame
    engine::Touch touch;               // the first touch, while its finger is tested against the UI
    // Declared for the stick but used by nothing: no effect on play.
    float horizontalSpeed = 0.0f;
    float rotationY = 0.0f;
    float speed = 0.0f;

    // ---- Operations ------------------------------------------------------------------------------------
    // Takes the officer's selected car (policemain.car) as the car to steer. Safe at any time, also
    // before the first frame; the officer calls it whenever he selects a car.
    void caron();

    void start() override;
    void update() override;
    void fixedUpdate() override;

protected:
    // What sets the car-only variant apart.
    struct Variant {
        bool uiTestPerFinger;    // touch down tests the first touch's finger, else the default pointer
        bool turnWhileShooting;  // turns the officer even while he shoots
        bool weaponAnimation;    // "gunmove", "gunidle", "carryidle"; else "walk" between 5 and 50
        bool allVehicles;        // boat, jet ski, helicopters, plane and walking; else the car only
        float wheelYaw;          // degrees the front wheels steer
        float wheelEase;         // per second, towards the steered yaw
        float wheelReturn;       // per second, back to straight
    };
    explicit JoystickCore(const Variant& variant) : variant_(variant) {}

    template <class T>
    static void describeJoystick(engine::TypeBuilder<T>& t) {
        t.field("stick", &JoystickCore::stick).field("player", &JoystickCore::player).op("caron", &JoystickCore::caron);
        t.state("move", &JoystickCore::move).state("dir", &JoystickCore::dir).state("pointA", &JoystickCore::pointA);
    }

private:
    policemain* officer();
    engine::Animator* animator();
    float reach() const;
    bool overUi() const;
    void showImages(bool on);
    void release(policemain& cop);
    void begin();
    void drag(policemain& cop);

    void steerCar(float length, const engine::Vec3& g, float dt);
    void steerWheels(float yaw, float rate);
    void steerVehicle(Vehicle vehicle, float length, const engine::Vec3& g, float dt);
    void walk(policemain& cop, float length, const engine::Vec3& g, float dt);
    engine::Rigidbody* take(engine::Ref<engine::SceneObject>& vehicle, bool& taken, engine::SceneObject* target);

    Variant variant_;
    engine::Ref<policemain> officer_;
    engine::Ref<engine::Animator> animator_;
    engine::Input* input_ = nullptr;
    engine::UiSystem* ui_ = nullptr;
    engine::Ref<engine::UiRect> baseRect_;
    engine::Ref<engine::UiRect> stickRect_;
    engine::Ref<engine::Image> baseImage_;
    engine::Ref<engine::Image> stickImage_;
    // The wheels of the car last steered, looked up again when the car changes.
    engine::Ref<engine::SceneObject> wheelsOf_;
    std::array<engine::Ref<engine::SceneObject>, 2> wheels_{};
    bool warned_ = false;
};

}  // namespace game
