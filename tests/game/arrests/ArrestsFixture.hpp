// The officer's small city with what arrests need: a body and a detainee stack on the officer, the
// cleared-group stars on the main camera, criminals in groups, robbers on a walkable street and the
// first station's prison with its cells, panel, prisoner figures and bills. Contacts and trigger
// entries come from the physics world as the officer is moved about.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Scene.hpp"
#include "engine/navigation/NavMeshAgent.hpp"
#include "engine/navigation/NavSurface.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CapsuleCollider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SkinnedMeshRenderer.hpp"
#include "game/arrests/SATRS.hpp"
#include "game/arrests/prison.hpp"
#include "game/arrests/thief.hpp"
#include "game/arrests/thiefcount.hpp"
#include "game/arrests/thiefrunner.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {

class ArrestsFixture : public PlayerFixture {
protected:
    ArrestsFixture() {
        sceneContent[1] = [this](engine::Scene& s) {
            buildCity(s);
            buildArrests(s);
            if (extra) extra(s);
        };
    }

    // Designer values of the scene to build.
    int cells = 8;
    int maxlimit = 6;
    int bills = 4;
    engine::Vec3 prisonAt{20.0f, 0.0f, 0.0f};
    std::function<void(engine::Scene&)> extra;  // more of the scene, per test

    void buildArrests(engine::Scene& s) {
        engine::SceneObject& o = officer->object();
        auto& body = add<engine::Rigidbody>(o);
        body.useGravity = false;
        body.constraints = engine::Rigidbody::kFreezeAll;  // moved only by the tests
        add<engine::CapsuleCollider>(o);
        // The sensing trigger: a prison must not take it for the officer walking in.
        auto& sense = add<engine::SphereCollider>(o);
        sense.isTrigger = true;
        sense.radius = 1.5f;
        engine::SceneObject& carry = s.createObject("Carry", &o);
        carry.setLocalPosition({0.0f, 1.0f, -0.5f});
        officer->detainpoint = &s.createObject("DetainPoint", &carry);
        officer->detainpoint->setLocalEulerAngles({0.0f, 90.0f, 0.0f});
        for (int k = 1; k < 4; ++k) s.createObject("Strap" + std::to_string(k), &carry);
        s.createObject("Stack", &carry);  // child 4: the stack holder
        officer->detainscore = &effect(s, &o, "DetainScore");
        officer->susScore = &effect(s, &o, "SusScore");

        stars = &add<SATRS>(camera->object());
        for (int k = 0; k < 2; ++k) {
            engine::SceneObject& star = s.createObject("MainStar" + std::to_string(k), &camera->object());
            star.setActive(false);
            stars->mainstars.push_back(&star);
        }
        for (int k = 0; k < 2; ++k) {
            engine::SceneObject& star = s.createObject("StayStar" + std::to_string(k));
            star.setActive(false);
            stars->staystars.push_back(&star);
        }

        engine::SceneObject& p = s.createObject("Prison");
        p.setPosition(prisonAt);
        auto& volume = add<engine::BoxCollider>(p);
        volume.isTrigger = true;
        volume.size = {4.0f, 4.0f, 4.0f};
        jail = &add<prison>(p);
        jail->maxlimit = maxlimit;
        engine::SceneObject& panel = s.createObject("Panel", &p);
        add<engine::Canvas>(panel).worldSpace = true;
        label(s, panel, "Label");
        panel.setActive(false);
        jail->canvas = &panel;
        for (int k = 0; k < cells; ++k) {
            engine::SceneObject& cell = s.createObject("Cell" + std::to_string(k), &p);
            cell.setPosition(prisonAt + engine::Vec3{-3.0f + static_cast<float>(k), 0.0f, 5.0f});
            jail->points.push_back(&cell);
        }
        for (int k = 0; k < 4; ++k) {
            engine::SceneObject& figure = s.createObject("Prisoner" + std::to_string(k), &p);
            figure.setActive(false);
            jail->prisoners.push_back(&figure);
        }
        for (int k = 0; k < bills; ++k) {
            engine::SceneObject& bill = s.createObject("Bill" + std::to_string(k), &p);
            bill.setLocalPosition({0.0f, 3.0f, 0.0f});
            bill.setActive(false);
            jail->money.push_back(&bill);
        }
    }

    // A criminal standing at `at`, under `group` (a scene root when null), as the criminal prefab is:
    // body, collider, animation controller, a body mesh and a mesh renderer hidden on the stack.
    thief& criminal(engine::Scene& s, const std::string& name, const engine::Vec3& at,
                    engine::SceneObject* group = nullptr) {
        engine::SceneObject& c = s.createObject(name, group);
        c.setTag("thief");
        c.setPosition(at);
        add<engine::Rigidbody>(c).useGravity = false;
        add<engine::CapsuleCollider>(c);
        add<engine::Animator>(c).controller = "criminal";
        add<engine::SkinnedMeshRenderer>(s.createObject("Body", &c));
        add<engine::MeshRenderer>(s.createObject("Cuffs", &c));
        return add<thief>(c);
    }
    thief& criminal(const std::string& name, const engine::Vec3& at, engine::SceneObject* group = nullptr) {
        return criminal(engine.scene(), name, at, group);
    }

    // A group of criminals with its icon, badge and counter on a panel above it.
    thiefcount& group(engine::Scene& s, const std::string& name, const engine::Vec3& at) {
        engine::SceneObject& g = s.createObject(name);
        g.setPosition(at);
        auto& counter = add<thiefcount>(g);
        engine::SceneObject& panel = s.createObject("Panel", &g);
        add<engine::Canvas>(panel).worldSpace = true;
        counter.thief = &add<engine::Image>(uiObject(s, &panel, "Icon"));
        counter.badge = &add<engine::Image>(uiObject(s, &panel, "Badge"));
        counter.badge->object().setActive(false);
        counter.thiefcounter = &label(s, panel, "Counter");
        return counter;
    }

    // The officer runs into `c` (arrives touching it) and the physics step reports the contact.
    void meet(const thief& c) {
        officer->object().setPosition(c.object().position() + engine::Vec3{0.0f, 0.0f, -0.9f});
        frames(1);
    }
    void walkIn() {
        officer->object().setPosition(prisonAt);
        frames(1);
    }
    void walkOut() {
        officer->object().setPosition(prisonAt + engine::Vec3{0.0f, 0.0f, -12.0f});
        frames(1);
    }

    engine::SceneObject& stack() const { return *thief::stackholder(officer->detainpoint); }
    // Puts `n` arrested criminals straight onto the officer's stack, as `goup` leaves them.
    std::vector<thief*> carrying(int n) {
        std::vector<thief*> out;
        for (int k = 0; k < n; ++k) {
            thief& c = criminal("Detainee" + std::to_string(k), {0.0f, 0.0f, 40.0f + 3.0f * static_cast<float>(k)});
            c.dead = true;
            c.player = &officer->object();
            c.getComponent<engine::Rigidbody>()->isKinematic = true;
            c.getComponent<engine::CapsuleCollider>()->setEnabled(false);
            c.object().setParent(&stack());
            out.push_back(&c);
        }
        officer->detainee = n;
        officer->carry = true;
        return out;
    }

    std::string panelText() const { return jail->canvas->getComponentInChildren<engine::Text>(true)->text(); }
    int savedMoney() const { return prefs->get("money", -999); }
    std::string stateOf(const engine::SceneObject& o) const {
        return o.getComponentInChildren<engine::Animator>()->currentState();
    }

    prison* jail = nullptr;
    SATRS* stars = nullptr;
};

}  // namespace game::testing
