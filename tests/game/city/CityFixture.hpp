// A small city for the city hub, pads, zones and traffic: the ad managers of the start scene, then a
// game scene built in code with the officer (a kinematic body and a sensing trigger) carrying the city
// hub, the hub's screen buttons and panel, the two districts and what they replace, the helicopters,
// and region 1's two traffic groups. Tests add their own pads and zones through `more`.
#pragma once

#include <functional>
#include <string>

#include "engine/animation/AnimatorLibrary.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/Camera.hpp"
#include "game/city/carcheck.hpp"
#include "game/city/cityupgrade.hpp"
#include "game/city/seacheck.hpp"
#include "game/common/RankFollowers.hpp"
#include "game/services/reportevent.hpp"
#include "game/services/ServiceLookup.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {

// Stands in for the tutorial prompts on the camera: counts how often their controller is switched on.
struct Prompts : engine::Component, TutorialPrompts {
    int activations = 0;
    void checktut() override {}
    void activeanimator() override { ++activations; }
};

class CityFixture : public AdsFixture {
protected:
    CityFixture() {
        engine.get<engine::AnimatorLibrary>().add(
            "tut_prompts", R"({"parameters": [{"name": "tut9", "type": "trigger"}], "default": "idle",
                "states": [{"name": "idle", "length": 1.0, "loop": true}]})");
        startManagers();
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            if (more) more(s);
        };
    }

    // Saved keys before the game scene starts (as a player's earlier runs left them).
    void saved(Key key, int value) { prefs->set(keyName(key), value); }
    int saved(Key key) { return prefs->get(keyName(key), keyDefault(key)); }

    // Loads the game scene and runs its first frame; again for a restart.
    void play() {
        load(1);
        frames(1);
    }

    // Puts the officer at `at` and lets the physics see him there.
    void stand(engine::Vec3 at) {
        officerObject->setPosition(at);
        frames(2);
    }

    engine::SceneObject& box(engine::Scene& s, const std::string& name, engine::Vec3 at, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = s.createObject(name, parent);
        o.setPosition(at);
        auto& volume = add<engine::BoxCollider>(o);
        volume.isTrigger = true;
        volume.size = {2.0f, 2.0f, 2.0f};
        volume.center = {0.0f, 1.0f, 0.0f};
        return o;
    }
    engine::SceneObject& hidden(engine::Scene& s, const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = s.createObject(name, parent);
        o.setActive(false);
        return o;
    }

    void buildCity(engine::Scene& s) {
        engine::SceneObject& o = s.createObject("Officer");
        o.setTag("police");
        o.setPosition({0.0f, 0.0f, -50.0f});
        auto& body = add<engine::Rigidbody>(o);
        body.isKinematic = true;
        body.useGravity = false;
        add<engine::CapsuleCollider>(o);
        engine::SceneObject& sensor = s.createObject("Sensor", &o);
        auto& sense = add<engine::SphereCollider>(sensor);
        sense.isTrigger = true;
        sense.radius = 4.0f;
        officerObject = &o;
        add<reportevent>(o);
        hub = &add<cityupgrade>(o);

        engine::SceneObject& cam = s.createObject("MainCamera");
        cam.setTag("MainCamera");
        cam.setPosition({0.0f, 20.0f, -70.0f});
        add<engine::Camera>(cam);
        prompts = &add<engine::Animator>(cam);
        prompts->controller = "tut_prompts";
        tut = &cam.addComponent<Prompts>();

        engine::SceneObject& ui = canvas(s, nullptr, "Screen");
        auto button = [&](const char* name, int markers) {
            engine::SceneObject& b = uiObject(s, &ui, name);
            for (int i = 0; i < markers; ++i) uiObject(s, &b, "Marker" + std::to_string(i)).setActive(false);
            b.setActive(false);
            return &b;
        };
        hub->citybutton = button("CityButton", 1);
        hub->helibut = button("HeliButton", 2);
        hub->helibut1 = button("Heli1Button", 2);
        hub->carshopbutton = button("CarShopButton", 0);
        hub->cityupgradepanel = button("CityPanel", 0);
        hub->iheli = button("IconHeli", 0);
        hub->iheavycar = button("IconHeavy", 0);
        hub->cityupmoney = &label(s, ui, "Price");
        hub->cityupmoney->setText("scene price");
        hub->cityuplvl = &label(s, ui, "Level");
        hub->cityuplvl->setText("scene level");

        hub->level1active = &hidden(s, "East");
        hub->level1deactive = &s.createObject("EastLot");
        hub->level2active = &hidden(s, "West");
        hub->level2deactive = &s.createObject("WestLot");
        hub->heli = &hidden(s, "Heli");
        hub->heli1 = &hidden(s, "Heli1");

        engine::SceneObject& normal = hidden(s, "Region1Cars");
        normalCars = &add<carcheck>(normal);
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& entry = s.createObject("Entry" + std::to_string(i), &normal);
            hidden(s, "Car", &entry);
            normalCars->cars.push_back(&entry);
        }
        engine::SceneObject& heavy = s.createObject("Region1Heavy");
        heavyCars = &add<seacheck>(heavy);
        for (int i = 0; i < 3; ++i) heavyCars->seas.push_back(&hidden(s, "Heavy" + std::to_string(i), &heavy));
        hub->region1cars = normalCars;
        hub->region1heavy = heavyCars;
        hub->region2cars = &s.createObject("Region2Cars");
    }

    // Cars of a group switched on so far.
    static int running(TrafficGroup& group) {
        int n = 0;
        for (auto& entry : group.vehicles())
            if (entry && group.vehicleOf(*entry) && group.vehicleOf(*entry)->activeSelf()) ++n;
        return n;
    }
    static bool shown(const engine::SceneObject* o) { return o && o->activeSelf(); }

    std::function<void(engine::Scene&)> more;  // a test's own objects, built after the city
    engine::SceneObject* officerObject = nullptr;
    cityupgrade* hub = nullptr;
    carcheck* normalCars = nullptr;
    seacheck* heavyCars = nullptr;
    engine::Animator* prompts = nullptr;
    Prompts* tut = nullptr;
};

}  // namespace game::testing
