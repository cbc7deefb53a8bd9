// A small city for the officer's tests: the ad managers of the start scene, then a game scene built in
// code with the officer and his references, the follow camera with its rank-up effect, the screen
// canvas (money counter, rank bar, prompts) and the four police cars.
#pragma once

#include <array>
#include <string>

#include "engine/core/Content.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/ParticleEffect.hpp"
#include "engine/ui/Image.hpp"
#include "game/player/joystickmovement.hpp"
#include "game/player/cameramovement.hpp"
#include "game/player/policemain.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {

// Base for tests that need a whole game scene. The pointers at the end stay null until scene 1 is
// built, and each load points them at the new scene's objects, so a pointer copied before a
// restart must not be used after it. A derived fixture that needs more objects installs its own
// builder, which calls buildCity first because the additions refer to the officer.
class PlayerFixture : public AdsFixture {
protected:
    // The builder is only stored here and runs at play(). A derived constructor can therefore
    // still replace it, and a test can still change the designer values below.
    PlayerFixture() {
        startManagers();
        sceneContent[1] = [this](engine::Scene& s) { buildCity(s); };
    }

    // Loads the game scene and runs the officer's first frame.
    void play() {
        load(1);
        frames(1);
    }
    // A restart: the scene is built again from what was saved.
    void restart() { play(); }

    // Designer values of the scene to build.
    int capacity = 3;
    // Both starts are read while the scene is built, so a change shows from the next play() on.
    // With these defaults the camera stands at (0, 10, -8) relative to the officer, which is the
    // offset the camera tests expect.
    engine::Vec3 officerStart{0.0f, 0.0f, 0.0f};
    engine::Vec3 cameraStart{0.0f, 10.0f, -8.0f};

    // The officer is created before the camera, and the respawn camera test relies on that order:
    // he starts, and may be moved, before the camera does.
    void buildCity(engine::Scene& s) {
        engine::SceneObject& o = s.createObject("Officer");
        o.setTag("police");
        o.setPosition(officerStart);
        officer = &add<policemain>(o);
        officer->capacity = capacity;
        add<engine::Animator>(o).controller = "officer";

        engine::SceneObject& cam = s.createObject("MainCamera");
        cam.setTag("MainCamera");
        cam.setPosition(cameraStart);
        camera = &add<engine::Camera>(cam);
        follow = &add<cameramovement>(cam);
        follow->target = &o;
        // Both effects are children of the camera and travel with it. The rain is also handed to
        // the camera script, which has to hold its height when the camera flies up.
        rankup = &effect(s, &cam, "RankUp");
        rain = &effect(s, &cam, "Rain");
        follow->rain = rain;

        engine::SceneObject& ui = canvas(s, nullptr, "Screen");
        engine::SceneObject& base = uiObject(s, &ui, "JoystickBase");
        add<engine::Image>(base);
        engine::SceneObject& knob = uiObject(s, &base, "Knob");
        add<engine::Image>(knob);
        stick = &add<joystickmovement>(base);
        stick->stick = &knob;
        stick->player = &o;
        officer->joystick = stick;
        officer->moneycounter = &label(s, ui, "Money");
        officer->ranking = &add<engine::Image>(uiObject(s, &ui, "Rank"));
        officer->ranking->setFillAmount(0.0f);
        officer->walkbutton = &uiObject(s, &ui, "WalkButton");
        officer->walkbutton->setActive(false);
        engine::SceneObject& fade = uiObject(s, &ui, "FadeRV");
        // Part 3 is the one with a text and the one whose own flag stays active. The parent is
        // switched off below, so nothing of the fade is visible until both the parent and a part
        // are on.
        for (int i = 0; i < 6; ++i) {
            engine::SceneObject& part = uiObject(s, &fade, "Part" + std::to_string(i));
            if (i == 3) add<engine::Text>(part);
            if (i != 3) part.setActive(false);
        }
        fade.setActive(false);
        officer->fadeRV = &fade;
        officer->followtut = &s.createObject("FollowTut");
        officer->followtut->setActive(false);

        officer->arrow = &s.createObject("Arrow", &o);
        officer->arrow->setActive(false);
        engine::SceneObject& cars = s.createObject("Cars");
        for (int i = 0; i < 4; ++i) {
            engine::SceneObject& c = s.createObject("Car" + std::to_string(i), &cars);
            // The cars stand 5 apart along x at z 10, from Car0 at x 10 to Car3 at x 25. Their
            // creation order is the index that car() takes.
            c.setPosition({10.0f + 5.0f * static_cast<float>(i), 0.0f, 10.0f});
        }
        officer->carparent = &cars;
        officer->cargetout = &s.createObject("CarGetOut");
        officer->cargetout->setActive(false);
        officer->minigunrw = &s.createObject("MinigunReward");
        officer->minigunrw->setActive(false);
        officer->point1 = &s.createObject("Point1");
        // Each car point lies 5 further out than the point of the same number: 55 against 50, and
        // -55 against -50.
        officer->point1->setPosition({50.0f, 0.0f, 0.0f});
        officer->point2 = &s.createObject("Point2");
        officer->point2->setPosition({-50.0f, 0.0f, 0.0f});
        officer->carpoint1 = &s.createObject("CarPoint1");
        officer->carpoint1->setPosition({55.0f, 0.0f, 0.0f});
        officer->carpoint2 = &s.createObject("CarPoint2");
        officer->carpoint2->setPosition({-55.0f, 0.0f, 0.0f});
        officer->basepoint = &s.createObject("Base");
        officer->basepoint->setPosition({0.0f, 0.0f, -30.0f});
        officer->ammopoint = &s.createObject("Ammo");
        officer->ammopoint->setPosition({30.0f, 0.0f, 0.0f});
        for (int i = 0; i < 2; ++i) {
            auto& indicator = add<engine::OffscreenIndicator>(s.createObject("Target" + std::to_string(i)));
            indicator.setEnabled(false);
            officer->targets.push_back(&indicator);
        }
        officer->moneycase = &s.createObject("MoneyCase");
        officer->moneycase->setActive(false);

        // batonhit and maxhit hang on the officer and move with him, while thiefmoney and the
        // emoji effects are root objects with positions of their own.
        officer->batonhit = &effect(s, &o, "BatonHit");
        officer->thiefmoney = &effect(s, nullptr, "ThiefMoney");
        officer->maxhit = &effect(s, &o, "MaxHit");
        for (int i = 0; i < 3; ++i) officer->thugemoji.push_back(&effect(s, nullptr, "Emoji" + std::to_string(i)));
        officer->baton = &s.createObject("Baton", &o);
        officer->baton->setActive(false);
        officer->taser = &s.createObject("Taser", &o);
        // The spark is a child of the taser, so switching the taser off takes the spark out of the
        // scene with it.
        effect(s, officer->taser, "Spark");
        officer->taser->setActive(false);
    }

    // A null parent gives a root object. Looping is off, so an effect ends by itself; a test that
    // needs a lasting one turns loop on afterwards.
    engine::ParticleEffect& effect(engine::Scene& s, engine::SceneObject* parent, const std::string& name) {
        auto& e = add<engine::ParticleEffect>(s.createObject(name, parent));
        e.loop = false;
        return e;
    }
    // The index must be 0 to 3, the cars that buildCity creates.
    engine::SceneObject& car(std::size_t i) { return *officer->carparent->child(i); }
    std::string moneyShown() const { return officer->moneycounter->text(); }
    // Looks at the object's own flag only, so an object under an inactive parent can still count
    // as shown. Null counts as not shown.
    bool shown(const engine::SceneObject* o) const { return o && o->activeSelf(); }
    // Runs until the game clock has passed `t` seconds since the run started.
    void until(double t) {
        while (now() < t) frames(1);
    }

    policemain* officer = nullptr;
    cameramovement* follow = nullptr;
    joystickmovement* stick = nullptr;
    engine::Camera* camera = nullptr;
    engine::ParticleEffect* rankup = nullptr;
    engine::ParticleEffect* rain = nullptr;
};

}  // namespace game::testing
