// The officer's small city with what the gang fights need: his body and health bar and a gun under
// him; gang members as the member prefab builds them (body, gun, health bar, money pickups); the
// emitters of every kind of shot (his gun, grenade and sniper, a gunman's revolver, the jet ski's
// guns); gang zones with their containers, panels and barrier.
#pragma once

#include <string>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "engine/ui/Slider.hpp"
#include "game/player/moneydrop.hpp"
#include "game/threats/enemyonfoot.hpp"
#include "game/threats/gunman.hpp"
#include "game/threats/waveGenerator.hpp"
#include "game/threats/wavekilled.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {

// Stands in for the missions the members call into until they arrive: the jet ski's chase, the plane
// mission, a guarded limousine, a SWAT dispatch. Counts each call.
struct Mission : engine::Component, JetSkiChase, PlaneChase, GuardedCar, SwatDispatch {
    int fired = 0, gangs = 0, targets = 0, escapes = 0;
    bool moving = false;
    void underfire() override { ++fired; }
    void gangkilled() override { ++gangs; }
    void targetkilled() override { ++targets; }
    void escape() override { ++escapes; }
    bool inmove() const override { return moving; }
};

class ThreatsFixture : public PlayerFixture {
protected:
    ThreatsFixture() {
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            armOfficer(s);
            if (extra) extra(s);
        };
    }
    std::function<void(engine::Scene&)> extra;  // more of the scene, per test

    void armOfficer(engine::Scene& s) {
        engine::SceneObject& o = officer->object();
        body = &standing(add<engine::CapsuleCollider>(o));
        add<engine::SkinnedMeshRenderer>(s.createObject("Body", &o));
        engine::SceneObject& display = s.createObject("HealthDisplay", &o);
        officer->health = &add<engine::Image>(s.createObject("Fill", &display));
        display.setActive(false);
        officerGun = &s.createObject("Gun", &o);
        officerGrenade = &s.createObject("GrenadeThrow", &o);
        officerGrenade->setTag("grenade");
        officerSnipe = &s.createObject("SnipeBullet", &o);
        officerSnipe->setTag("snipe");
    }

    // A body as tall as a figure, standing on the ground.
    static engine::CapsuleCollider& standing(engine::CapsuleCollider& c) {
        c.radius = 0.4f;
        c.height = 1.8f;
        c.center = {0.0f, 0.9f, 0.0f};
        return c;
    }

    // A gang member at `at` with the flags set by `flags`, under `parent` (a scene root when null).
    enemyonfoot& member(engine::Scene& s, const std::string& name, const engine::Vec3& at,
                        const std::function<void(enemyonfoot&)>& flags = {}, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& m = s.createObject(name, parent);
        m.setTag("enemyonfoot");
        m.setPosition(at);
        add<engine::Rigidbody>(m).useGravity = false;
        standing(add<engine::CapsuleCollider>(m));
        add<engine::Animator>(m).controller = "gang";
        engine::SceneObject& figure = s.createObject("Body", &m);
        add<engine::SkinnedMeshRenderer>(figure).material = "criminal";
        auto& e = add<enemyonfoot>(m);
        e.white = "white";
        engine::SceneObject& gun = s.createObject("Gun", &m);
        add<engine::ParticleEffect>(gun);
        e.gun = &gun;
        engine::SceneObject& bar = s.createObject("HealthBar", &m);
        e.health = &add<engine::Image>(s.createObject("Fill", &bar));
        bar.setActive(false);
        for (int k = 0; k < 2; ++k) {
            engine::SceneObject& bill = s.createObject("Bill" + std::to_string(k), &m);
            add<moneydrop>(bill);
            bill.setActive(false);
            e.money.push_back(&bill);
        }
        e.player = &officer->object();
        if (flags) flags(e);
        return e;
    }
    enemyonfoot& member(const std::string& name, const engine::Vec3& at, const std::function<void(enemyonfoot&)>& flags = {},
                        engine::SceneObject* parent = nullptr) {
        enemyonfoot& e = member(engine.scene(), name, at, flags, parent);
        frames(1);  // its first frame
        return e;
    }

    // A gunman (body tagged "gunman") with its revolver, whose effect's object is tagged too.
    gunman& hired(engine::Scene& s, const std::string& name, const engine::Vec3& at, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& g = s.createObject(name, parent);
        g.setTag("gunman");
        g.setPosition(at);
        standing(add<engine::CapsuleCollider>(g));
        add<engine::SkinnedMeshRenderer>(s.createObject("Body", &g));
        add<engine::Animator>(g).controller = "gunman";
        auto& shooter = add<gunman>(g);
        engine::SceneObject& revolver = s.createObject("Revolver", &g);
        engine::SceneObject& muzzle = s.createObject("Muzzle", &revolver);
        muzzle.setTag("gunman");
        add<engine::ParticleEffect>(muzzle).loop = true;
        shooter.revolver = &revolver;
        return shooter;
    }

    // The jet ski: its root tagged "policeski" carries the chase; its guns sit below.
    Mission& jetski(engine::Scene& s) {
        engine::SceneObject& ski = s.createObject("JetSki");
        ski.setTag("policeski");
        ski.setPosition({0.0f, 0.0f, -20.0f});
        add<engine::BoxCollider>(ski);
        add<engine::SkinnedMeshRenderer>(s.createObject("Hull", &ski));
        skiGun = &s.createObject("Gun", &ski);
        return ski.addComponent<Mission>();
    }

    // A shot of `emitter` reaching the member, as the particle system delivers it.
    static void hit(enemyonfoot& m, engine::SceneObject& emitter, int times = 1) {
        for (int k = 0; k < times; ++k) m.onParticleCollision(emitter);
    }
    static float hp(const enemyonfoot& m) { return m.health->fillAmount(); }
    // `other`'s collider entering or leaving the member's sensing volume.
    static void senses(enemyonfoot& m, engine::SceneObject& other) {
        m.onTriggerEnter(*other.getComponent<engine::Collider>());
    }
    static void loses(enemyonfoot& m, engine::SceneObject& other) {
        m.onTriggerExit(*other.getComponent<engine::Collider>());
    }
    static bool flag(const enemyonfoot& m, const char* name) {
        return m.object().getComponent<engine::Animator>()->getBool(name);
    }
    int savedMoney() const { return prefs->get("money", -999); }

    // A gang zone: root (wavekilled) > zone (waveGenerator, trigger volume) > three containers of
    // members, the countdown panel, the banner, the wave indicator with its count, the barrier and the
    // quit button.
    struct Zone {
        engine::SceneObject* root = nullptr;
        waveGenerator* waves = nullptr;
        std::vector<enemyonfoot*> shooters, melee, throwers;
    };
    Zone zone(engine::Scene& s, int shooters, int melee, int throwers, const engine::Vec3& at = {0.0f, 0.0f, 30.0f}) {
        Zone z;
        z.root = &s.createObject("GangSpot");
        z.root->setPosition(at);
        engine::SceneObject& area = s.createObject("Zone", z.root);
        area.setPosition(at);
        auto& volume = add<engine::BoxCollider>(area);
        volume.isTrigger = true;
        volume.size = {10.0f, 4.0f, 10.0f};
        z.waves = &add<waveGenerator>(area);
        add<wavekilled>(*z.root).wave = z.waves;
        auto container = [&](const char* name, int n, std::vector<enemyonfoot*>& into, auto flags) {
            engine::SceneObject& c = s.createObject(name, &area);
            for (int k = 0; k < n; ++k) {
                enemyonfoot& m = member(s, std::string(name) + std::to_string(k), at + engine::Vec3{static_cast<float>(k), 0.0f, 3.0f},
                                        flags, &c);
                m.object().setActive(false);
                into.push_back(&m);
            }
            c.setActive(false);
            return &c;
        };
        z.waves->warmEnemy = container("Shooters", shooters, z.shooters, [](enemyonfoot& m) { m.wave = true; });
        z.waves->coldEnemy = container("Melee", melee, z.melee, [](enemyonfoot& m) { m.wave = m.coldhit = true; });
        z.waves->throwEnemy = container("Throwers", throwers, z.throwers, [](enemyonfoot& m) { m.wave = m.molotov = true; });
        engine::SceneObject& ui = canvas(s, &area, "Hud");
        engine::SceneObject& countdown = uiObject(s, &ui, "Countdown");
        z.waves->timer = &label(s, countdown, "Timer");
        countdown.setActive(false);
        engine::SceneObject& banner = uiObject(s, &ui, "Banner");
        banner.setLocalScale(engine::Vec3::zero());
        z.waves->wavenumber = &label(s, banner, "Text");
        banner.setActive(false);
        engine::SceneObject& top = uiObject(s, &ui, "TopWave");
        z.waves->topwavenumber = &label(s, top, "Number");
        z.waves->casulties = &label(s, top, "Casulties");
        z.waves->deads = &add<engine::Slider>(uiObject(s, &top, "Progress"));
        top.setActive(false);
        z.waves->topwave = &top;
        z.waves->block = &s.createObject("Barrier", &area);
        z.waves->block->setActive(false);
        z.waves->quitbut = &uiObject(s, &ui, "Quit");
        z.waves->quitbut->setActive(false);
        return z;
    }

    engine::CapsuleCollider* body = nullptr;
    engine::SceneObject* officerGun = nullptr;
    engine::SceneObject* officerGrenade = nullptr;
    engine::SceneObject* officerSnipe = nullptr;
    engine::SceneObject* skiGun = nullptr;
};

}  // namespace game::testing
