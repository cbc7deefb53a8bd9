// The officer's city for the vehicle tests: the player fixture's officer, camera and four police cars,
// made physical (the officer a capsule body with his figure and sensing sphere, the cars kinematic
// boxes with the car component, its bars, sirens and explosion) on a ground box, the city hub with its
// screen buttons, tutorial prompts on the camera, and helpers for waypoints and fleeing cars.
#pragma once

#include <string>

#include "engine/animation/AnimatorLibrary.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/city/carcheck.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/city/points.hpp"
#include "game/city/seacheck.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/player/moneydrop.hpp"
#include "game/vehicles/car.hpp"
#include "game/vehicles/carchaseai.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {

using engine::Vec3;

// Stands in for the tutorial prompts on the camera: counts how often their controller is switched on.
struct VehiclePrompts : engine::Component, TutorialPrompts {
    // Starts at zero with every play, since the component is built anew with the scene.
    int activations = 0;
    // Left empty because the vehicle tests look only at activations.
    void checktut() override {}
    void activeanimator() override { ++activations; }
};

// The constructor only registers the content of scene 1; the pointers below are filled while that
// scene is built. They are null before play(), and each new build replaces them, so a test must
// not keep them across plays.
class VehiclesFixture : public PlayerFixture {
protected:
    VehiclesFixture() {
        // The controller knows the tut3 trigger but has no transition, so firing it leaves the
        // animator in idle.
        engine.get<engine::AnimatorLibrary>().add(
            "vehicle_prompts", R"({"parameters": [{"name": "tut3", "type": "trigger"}], "default": "idle",
                "states": [{"name": "idle", "length": 1.0, "loop": true}]})");
        saved(Key::rank, 2);  // the rank that brings the car
        // The order matters: buildVehicles() adds to the officer, camera, screen and cars that
        // buildCity() makes, and a test's own objects come last so that they can refer to all of
        // these.
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            buildVehicles(s);
            if (more) more(s);
        };
    }

    // Goes straight to the preferences, so a rank or sum that the scene reads at its start must be
    // stored before play().
    void saved(Key key, int value) { prefs->set(keyName(key), value); }
    // A key never written gives its regular default, so tests need not store a value before they
    // compare.
    int saved(Key key) { return prefs->get(keyName(key), keyDefault(key)); }

    void buildVehicles(engine::Scene& s) {
        engine::SceneObject& ground = s.createObject("Ground");
        // The box is one unit thick and centred half a unit down, so its top lies at y = 0, where
        // the cars and the officer stand.
        ground.setPosition({0.0f, -0.5f, 0.0f});
        add<engine::BoxCollider>(ground).size = {600.0f, 1.0f, 600.0f};

        engine::SceneObject& o = officer->object();
        auto& body = add<engine::Rigidbody>(o);
        body.mass = 70.0f;
        body.useGravity = false;
        // With no gravity and a fixed height he slides over the ground without sinking or tipping,
        // so contacts come only from where a test puts him.
        body.constraints = engine::Rigidbody::kFreezeRotation | engine::Rigidbody::kFreezePositionY;
        auto& capsule = add<engine::CapsuleCollider>(o);
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        // Half the height of 1.8 puts the capsule's lower end at y = 0, the officer's own origin.
        capsule.center = {0.0f, 0.9f, 0.0f};
        figure = &add<engine::SkinnedMeshRenderer>(s.createObject("Figure", &o));
        engine::SceneObject& sensorObject = s.createObject("Sensor", &o);
        auto& sense = add<engine::SphereCollider>(sensorObject);
        // A trigger reports what it overlaps but pushes nothing, so this wider sphere does not
        // hold him off the car he must touch.
        sense.isTrigger = true;
        sense.radius = 2.0f;
        sensor = &sense;

        hub = &add<cityupgrade>(o);
        // Relies on buildCity() having made the screen, since the result is dereferenced at once.
        engine::SceneObject& screen = *s.findByPath("/Screen");
        auto button = [&](const char* name) {
            engine::SceneObject& b = uiObject(s, &screen, name);
            return &b;
        };
        hub->helibut = button("HeliButton");
        hub->helibut1 = button("Heli1Button");
        hub->citybutton = button("CityButton");
        hub->carshopbutton = button("CarShopButton");

        engine::SceneObject& cam = camera->object();
        add<engine::Animator>(cam).controller = "vehicle_prompts";
        prompts = &cam.addComponent<VehiclePrompts>();

        for (std::size_t i = 0; i < 4; ++i) policeCar(s, car(i));
    }

    void policeCar(engine::Scene& s, engine::SceneObject& c) {
        c.setTag("policecar");
        auto& box = add<engine::BoxCollider>(c);
        box.size = {1.9f, 1.2f, 4.2f};
        // Half of the 1.2 height, so that the box rests on y = 0 rather than reaching into the
        // ground.
        box.center = {0.0f, 0.6f, 0.0f};
        auto& body = add<engine::Rigidbody>(c);
        body.mass = 1200.0f;
        body.drag = 1.5f;
        // A parked car is kinematic, so the officer leaning on it cannot push it away. Boarding
        // clears the flag and getting out sets it again.
        body.isKinematic = true;
        // Only rolling and pitching are barred; the car can still turn about its upright axis.
        body.constraints = engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ;
        auto& self = add<game::car>(c);
        self.wfl = &s.createObject("WheelFL", &c);
        self.wfr = &s.createObject("WheelFR", &c);
        engine::SceneObject& bars = canvas(s, &c, "Bars");
        engine::SceneObject& fillBox = uiObject(s, &bars, "FillBar");
        // The box is hidden, not the fill inside it. Tests therefore ask for the fill's parent
        // when they check whether a bar shows.
        fillBox.setActive(false);
        self.fillhop = &add<engine::Image>(uiObject(s, &fillBox, "Fill"));
        // Empty to begin with, because the boarding bar fills from 0 to 1 while he stands against
        // the car.
        self.fillhop->setFillAmount(0.0f);
        engine::SceneObject& healthBox = uiObject(s, &bars, "HealthBar");
        healthBox.setActive(false);
        self.health = &add<engine::Image>(uiObject(s, &healthBox, "Fill"));
        self.siren.push_back(&effect(s, &c, "Siren"));
        self.siren.back()->loop = true;
        self.expl = &effect(s, &c, "Explosion");
        self.arrow = &s.createObject("Arrow", &c);
        self.arrow->setActive(false);
    }

    // The point has no neighbours until link() is called or a test adds them by hand.
    points& waypoint(engine::Scene& s, const std::string& name, Vec3 at) {
        engine::SceneObject& w = s.createObject(name);
        w.setPosition(at);
        return add<points>(w);
    }
    // Enters each point in the other's list, so cars can travel both ways. For a one-way road a
    // test pushes a single neighbour itself.
    static void link(points& a, points& b) {
        a.neighbors.push_back(&b);
        b.neighbors.push_back(&a);
    }

    enum class Kind { Ordinary, Heavy, Limo, HeliTarget };
    // A fleeing car of `kind` at `at`, facing +z, with its bars, effects, two bills and (heavy) a turret
    // whose child effect is the "MG" fire.
    carchaseai& chaser(engine::Scene& s, const std::string& name, Vec3 at, Kind kind, points* first,
                       engine::SceneObject* parent = nullptr) {
        engine::SceneObject& c = s.createObject(name, parent);
        c.setPosition(at);
        auto& box = add<engine::BoxCollider>(c);
        box.size = {1.8f, 1.3f, 4.0f};
        // Half of the 1.3 height: the box's underside lies at y = 0, as with the police cars.
        box.center = {0.0f, 0.65f, 0.0f};
        auto& body = add<engine::Rigidbody>(c);
        body.mass = 1000.0f;
        body.drag = 14.0f;  // with 219 m/s² about 15 m/s at the top
        body.constraints = engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ;
        add<engine::MeshRenderer>(s.createObject("Body", &c)).material = "car_red";
        engine::SceneObject& range = s.createObject("Range", &c);
        auto& sphere = add<engine::SphereCollider>(range);
        sphere.isTrigger = true;
        // Eight units around the car's origin. The turret test puts the police car 5 units away to
        // be inside and far off to be outside.
        sphere.radius = 8.0f;
        auto& ai = add<carchaseai>(c);
        ai.gopoint = first;
        ai.black = "black";
        // At most one of the three flags is set here. A test that wants a mixture, such as a heavy
        // helicopter target, sets the second flag on the returned car.
        ai.heavy = kind == Kind::Heavy;
        ai.limo = kind == Kind::Limo;
        ai.helicar = kind == Kind::HeliTarget;
        engine::SceneObject& bars = canvas(s, &c, "Bars");
        engine::SceneObject& healthBox = uiObject(s, &bars, "HealthBar");
        healthBox.setActive(false);
        ai.health = &add<engine::Image>(uiObject(s, &healthBox, "Fill"));
        ai.explo = &effect(s, &c, "Explosion");
        ai.hitpo = &effect(s, &c, "Sparks");
        // The bills stay hidden until the car dies; the ram tests then expect both to be showing.
        for (int b = 0; b < 2; ++b) {
            engine::SceneObject& bill = s.createObject("Bill" + std::to_string(b), &c);
            add<moneydrop>(bill);
            bill.setActive(false);
            ai.money.push_back(&bill);
        }
        // Decided by the flag as it stands now: a car made heavy after this function returns has
        // no gun object.
        if (ai.heavy) {
            ai.gun = &s.createObject("Gun", &c);
            ai.gun->setLocalPosition({0.0f, 2.0f, 0.0f});
            engine::SceneObject& fire = s.createObject("Fire", ai.gun);
            // The same tag that car_test gives to its gunfire, by which a police car knows
            // machine-gun hits.
            fire.setTag("MG");
            add<engine::ParticleEffect>(fire);
        }
        if (ai.limo) {
            ai.shooter = &s.createObject("Shooter", &c);
            // Hidden from the start, while the Character of a helicopter target below starts
            // visible and goes when the target dies.
            ai.shooter->setActive(false);
        }
        if (ai.helicar) ai.character = &s.createObject("Character", &c);
        return ai;
    }

    // The officer walks against `target` and stays there (his body pushes into its side).
    void touch(engine::SceneObject& target) {
        // Half the police car's width is 0.95 and the capsule's radius 0.4, so they would just
        // touch at 1.35; at 1.32 they overlap by 0.03. The offset runs along the world's x axis,
        // so this fits a car that has not been turned.
        officer->object().setPosition(target.position() + Vec3{-1.32f, 0.0f, 0.0f});
        officer->object().getComponent<engine::Rigidbody>()->setVelocity({1.0f, 0.0f, 0.0f});
    }
    // The physics pushes the two apart again, so he is put back before every frame; a single
    // touch() would not keep the contact for the whole time. The loop ends on the first frame at
    // or after the limit.
    void keepTouching(engine::SceneObject& target, double seconds) {
        for (double end = now() + seconds; now() < end;) {
            touch(target);
            frames(1);
        }
    }
    // The target lies far off, and two frames pass so that the end of the contact is reported
    // before a test looks.
    void stepAway() {
        officer->object().setPosition({-30.0f, 0.0f, -30.0f});
        frames(2);
    }

    game::car& carOf(std::size_t i) { return *car(i).getComponent<game::car>(); }
    engine::Rigidbody& bodyOf(engine::SceneObject& o) { return *o.getComponent<engine::Rigidbody>(); }

    // Must be set before play(), because it is called while the scene is built.
    std::function<void(engine::Scene&)> more;  // a test's own objects, built after the city
    cityupgrade* hub = nullptr;
    VehiclePrompts* prompts = nullptr;
    engine::SkinnedMeshRenderer* figure = nullptr;
    engine::SphereCollider* sensor = nullptr;
};

}  // namespace game::testing
