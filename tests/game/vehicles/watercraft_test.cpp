// The boat, jet-ski and plane missions driven through their handlers: boarding at the pads, the
// stern-first boat, the kills a chase asks for, the run-out of a group, the pads' rest, the jet ski's
// three pad modes, the plane's pad hierarchy and landing order, and hits from sources of the wrong kind.
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/ui/Text.hpp"
#include "game/player/policemain.hpp"
#include "game/vehicles/boat.hpp"
#include "game/vehicles/jetski.hpp"
#include "game/vehicles/plane.hpp"
#include "tests/game/vehicles/VehiclesFixture.hpp"

namespace game::testing {
namespace {

// A chase helicopter a jet-ski pad may board.
struct Helicopter : engine::Component, ChaseHelicopter {
    // Counts flights, so a test can tell a refused boarding from an accepted one; the other
    // overrides do nothing.
    int boardings = 0;
    int targetsbrought() const override { return 0; }
    void broughttarget() override {}
    void getout() override {}
    void getonheli() override { ++boardings; }
};

// Builds one scene with all three craft, their pads and their fleeing groups. The tests then call
// the trigger and hit handlers directly instead of steering anything into a collider. Each test
// starts with play(); the pointers at the end of the class are null until the builders have run.
class WaterTest : public VehiclesFixture {
protected:
    WaterTest() {
        saved(Key::rank, 4);
        // The building is left to this hook, so the constructor itself creates no objects. The
        // waypoints come first because fleeing() copies b into each boat and ski.
        more = [this](engine::Scene& s) {
            // The water route: A and B 40 m apart on the x axis.
            a = &waypoint(s, "A", {-20.0f, 0.0f, 40.0f});
            b = &waypoint(s, "B", {20.0f, 0.0f, 40.0f});
            link(*a, *b);
            buildBoat(s);
            buildSki(s);
            buildPlane(s);
        };
    }

    // A craft hull that starts kinematic, so it stays put until something releases it. A null tag
    // leaves the object's tag as it was.
    engine::SceneObject& body(engine::Scene& s, const std::string& name, engine::SceneObject* parent, Vec3 at, const char* tag) {
        engine::SceneObject& o = s.createObject(name, parent);
        o.setPosition(at);
        if (tag) o.setTag(tag);
        auto& box = add<engine::BoxCollider>(o);
        box.size = {2.0f, 1.0f, 4.0f};
        auto& rb = add<engine::Rigidbody>(o);
        rb.useGravity = false;
        rb.drag = 16.0f;  // about 14 m/s at the fleeing boat's push
        rb.isKinematic = true;
        // Height, pitch and roll are locked, while yaw stays free so that a craft can still turn
        // towards its waypoint.
        rb.constraints = engine::Rigidbody::kFreezePositionY | engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ;
        return o;
    }
    engine::Image& bar(engine::Scene& s, engine::SceneObject& on) {
        engine::SceneObject& box = uiObject(s, &canvas(s, &on, "Bars"), "Health");
        // The bar's box starts hidden; the returned image is its child, whose fill the tests read
        // as the remaining health.
        box.setActive(false);
        return add<engine::Image>(uiObject(s, &box, "Fill"));
    }
    engine::SceneObject& zone(engine::Scene& s, const std::string& name, engine::SceneObject* parent, Vec3 at) {
        engine::SceneObject& o = s.createObject(name, parent);
        o.setPosition(at);
        auto& box = add<engine::BoxCollider>(o);
        // A trigger reports an overlap without pushing back, so a craft or the officer can stand
        // inside a zone.
        box.isTrigger = true;
        box.size = {4.0f, 4.0f, 4.0f};
        return o;
    }
    // A template because boat and jetski are separate types that share these field names. It must
    // run after b is set, or the craft gets a null waypoint.
    template <class Craft> void fleeing(Craft& c, engine::Scene& s) {
        c.gopoint = b;
        c.health = &bar(s, c.object());
        c.explo = &effect(s, &c.object(), "Explosion");
        c.hitpo = &effect(s, &c.object(), "Sparks");
    }

    void buildBoat(engine::Scene& s) {
        // This tag is also carried by the police car, which is why the wrong-kind test can ram a
        // boat with a car of the same tag.
        engine::SceneObject& pb = body(s, "PoliceBoat", nullptr, {0.0f, 0.0f, 60.0f}, "policecar");
        policeBoat = &add<policeboat>(pb);
        policeBoat->health = &bar(s, pb);
        policeBoat->siren.push_back(&effect(s, &pb, "Siren"));
        policeBoat->arrowp = &s.createObject("Arrow", &pb);
        policeBoat->arrowp->setActive(false);
        follow->target2 = &pb;

        engine::SceneObject& group = s.createObject("Boats");
        boats = &add<seacheck>(group);
        for (int k = 0; k < 4; ++k) {
            // The boats stand at x = -10, -5, 0 and 5 with z = 40, so all four lie on the route
            // between A and B.
            engine::SceneObject& o = body(s, "Boat" + std::to_string(k), &group, {-10.0f + 5.0f * k, 0.0f, 40.0f}, nullptr);
            // body() makes hulls kinematic; a fleeing boat has to be dynamic for its push to move
            // it.
            o.getComponent<engine::Rigidbody>()->isKinematic = false;
            auto& c = add<boat>(o);
            fleeing(c, s);
            // Switched off until the group releases it. The order in seas is the order of release,
            // so boatOf(k) is the k-th boat to come out.
            o.setActive(false);
            boats->seas.push_back(&o);
        }
        engine::SceneObject& pad = zone(s, "BoatPad", nullptr, {0.0f, 0.0f, 20.0f});
        boatPad = &add<boaton>(pad);
        // Created before the pad's canvas so that it becomes child 0, the child the pad opens as
        // the way back. Adding another child ahead of it would break that.
        engine::SceneObject& back = zone(s, "Return", &pad, {0.0f, 0.0f, 70.0f});
        back.setActive(false);
        boatReturn = &add<boaton>(back);
        boatPad->policeboat = policeBoat;
        boatPad->seacheck = boats;
        boatPad->timerc = &canvas(s, &pad, "Rest");
        boatPad->timerc->setActive(false);
        boatPad->timer = &label(s, *boatPad->timerc, "Label");
        // The same object as the pad's child 0: a won chase and a pad with no boats left open one
        // and the same zone.
        policeBoat->getoutp = &back;
    }

    void buildSki(engine::Scene& s) {
        engine::SceneObject& ps = body(s, "PoliceSki", nullptr, {30.0f, 0.0f, 60.0f}, "policeski");
        s.createObject("Rider", &ps).setActive(false);  // child 0
        policeSki = &add<policejetski>(ps);
        policeSki->health = &bar(s, ps);
        for (int k = 0; k < 3; ++k) {
            engine::ParticleEffect& gun = effect(s, &ps, "Gun" + std::to_string(k));
            // Hits are sorted by the tag of the emitting object, so each gun needs the tag itself;
            // the tag on the hull is not enough.
            gun.object().setTag("policeski");
            gun.loop = true;
            policeSki->bulletshoot.push_back(&gun);
        }
        policeSki->arrowp = &s.createObject("Arrow", &ps);
        follow->target3 = &ps;

        engine::SceneObject& group = s.createObject("Skis");
        skis = &add<seacheck>(group);
        // Six skis cover exactly two rides of three kills each, which the ride test uses up.
        for (int k = 0; k < 6; ++k) {
            engine::SceneObject& o = body(s, "Ski" + std::to_string(k), &group, {-10.0f + 4.0f * k, 0.0f, 30.0f}, nullptr);
            auto& c = add<jetski>(o);
            fleeing(c, s);
            o.setActive(false);
            skis->seas.push_back(&o);
        }
        engine::SceneObject& pad = zone(s, "SkiPad", nullptr, {30.0f, 0.0f, 20.0f});
        skiPad = &add<jetskion>(pad);
        engine::SceneObject& back = zone(s, "Return", &pad, {0.0f, 0.0f, 70.0f});
        back.setActive(false);
        // No pointer to this one is kept; the ride test reaches it as child 0 of the pad, so it
        // too must be the first child.
        add<jetskion>(back);
        skiPad->policejetski = policeSki;
        skiPad->timer = &label(s, canvas(s, &pad, "Rest"), "Label");
        skiPad->seacheck = skis;
        // Eight groups make two hunts: 0 to 3 for the first and 4 to 7 for the second. They go
        // into the pad's boats list although they are gangs.
        for (int k = 0; k < 8; ++k) {
            engine::SceneObject& g = s.createObject("Gang" + std::to_string(k));
            g.setActive(false);
            skiPad->boats.push_back(&g);
        }
        heli = &s.createObject("Heli").addComponent<Helicopter>();
        // Giving the pad a helicopter does not yet make it a helicopter pad; the tests switch that
        // on with the pad's own heli flag.
        skiPad->policeheli = heli;
        policeSki->getoutp = &back;
    }

    void buildPlane(engine::Scene& s) {
        engine::SceneObject& pl = body(s, "Plane", nullptr, {-40.0f, 0.0f, -40.0f}, "policecar");
        s.createObject("Flight", &pl).setActive(false);  // child 0
        plane = &add<policeplane>(pl);
        plane->arrowp = &s.createObject("Arrow", &pl);
        // The pad for the flight home stays closed until this many targets have been killed.
        plane->numtokill = 3;
        follow->target6 = &pl;
        // Root (home pad) > OutZone (child 0, at the gang), AwayPad > HomeZone (child 0, at home).
        engine::SceneObject& rootPad = zone(s, "Trip", nullptr, {-40.0f, 0.0f, -20.0f});
        // OutZone must be created before AwayPad and the canvas, because the root opens its child
        // 0 on boarding.
        engine::SceneObject& out = zone(s, "OutZone", &rootPad, {-80.0f, 0.0f, 0.0f});
        out.setActive(false);
        engine::SceneObject& away = zone(s, "AwayPad", &rootPad, {-80.0f, 0.0f, 20.0f});
        away.setActive(false);
        // Nested under AwayPad, so it can become active in the scene only while both AwayPad and
        // the root are on.
        engine::SceneObject& home = zone(s, "HomeZone", &away, {-40.0f, 0.0f, -60.0f});
        home.setActive(false);
        tripRoot = &add<planeon>(rootPad);
        outZone = &add<planeon>(out);
        awayPad = &add<planeon>(away);
        homeZone = &add<planeon>(home);
        // The two pads start flights and need the plane; the two zones end them and instead get a
        // set-down point below.
        for (planeon* p : {tripRoot, awayPad}) p->policeplane = plane;
        outZone->pos = &s.createObject("SetDown", &out);
        homeZone->pos = &s.createObject("SetDown", &home);
        // Only the root has a countdown. The away pad waits for that same rest, as the flight test
        // shows.
        tripRoot->timer = &label(s, canvas(s, &rootPad, "Rest"), "Label");
        tripRoot->island = &s.createObject("Island");
        tripRoot->island->setActive(false);
        targets = &s.createObject("Targets");
        targets->setActive(false);
        tripRoot->gang.push_back(targets);
        // The three stops of a trip: where the outward arrow points, where the homeward flight
        // ends, and the pad that opens after the kills.
        plane->gotop = &out;
        plane->getoutp = &home;
        plane->getoutzone = &away;
    }

    engine::Collider& officerBody() { return *officer->object().getComponent<engine::CapsuleCollider>(); }
    // He walks off the jet ski's pad and back onto it.
    void stepOntoSkiPad() {
        // The exit has to come first: a pad that has just set the officer down ignores an enter
        // until he has left it.
        skiPad->onTriggerExit(officerBody());
        skiPad->onTriggerEnter(officerBody());
    }
    static engine::Collider& colliderOf(engine::Component& c) { return *c.getComponent<engine::BoxCollider>(); }
    std::string placement() {
        // Gives an empty string when no placement was logged or it is not text; checking the
        // alternative first keeps std::get from throwing.
        const auto* v = interstitials().interstitial.find("placement");
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
    }
    // A ram from `by` on `target`, then the frames that carry the explosion.
    void ram(engine::Component& target, engine::SceneObject& by, int times) {
        engine::Collision hitBy;
        hitBy.object = &by;
        hitBy.point = target.object().position();
        // All hits land with no frame between them, so the count alone decides the damage: at 0.15
        // each, six add up to 0.9 and seven to 1.05, past a full bar of 1.
        for (int n = 0; n < times; ++n) target.onCollisionEnter(hitBy);
        run(0.2);
    }
    // Counts from zero in release order and does not check whether that boat is switched on.
    boat& boatOf(int k) { return *boats->seas[static_cast<std::size_t>(k)]->getComponent<boat>(); }
    jetski& skiOf(int k) { return *skis->seas[static_cast<std::size_t>(k)]->getComponent<jetski>(); }
    // The first vehicle of `group` switched on and not yet dead.
    template <class T> T* running(seacheck& group) {
        // Dead craft are skipped even while still active, so after a kill this finds the
        // successor. It gives null when nobody is left, which callers that dereference at once
        // must rule out.
        for (engine::SceneObject* o : group.seas)
            if (o->activeSelf() && !o->getComponent<T>()->dead) return o->getComponent<T>();
        return nullptr;
    }

    // None of these own anything; the objects belong to the scene.
    points *a = nullptr, *b = nullptr;
    policeboat* policeBoat = nullptr;
    seacheck *boats = nullptr, *skis = nullptr;
    boaton *boatPad = nullptr, *boatReturn = nullptr;
    policejetski* policeSki = nullptr;
    jetskion* skiPad = nullptr;
    Helicopter* heli = nullptr;
    policeplane* plane = nullptr;
    planeon *tripRoot = nullptr, *outZone = nullptr, *awayPad = nullptr, *homeZone = nullptr;
    engine::SceneObject* targets = nullptr;
};

TEST_F(WaterTest, AFleeingBoatDrivesSternFirstTowardsItsWaypoint) {
    play();
    // Releases boat 0 without anyone boarding, so the run depends on the boat's own driving alone.
    boats->activatecar();
    boat& runner = boatOf(0);
    const Vec3 start = runner.object().position();
    // At about 14 m/s one second is too short to cover the 30 m from x = -10 to B at x = 20, so
    // the boat is still under way when measured.
    run(1.0);
    const Vec3 moved = runner.object().position() - start;
    EXPECT_GT(moved.x, 1.0f) << "towards B, east of it";
    // A dot product below -0.9 means the bow points within about 26 degrees of due west while the
    // boat travels east.
    EXPECT_LT(dot(runner.object().forward(), Vec3{1.0f, 0.0f, 0.0f}), -0.9f) << "its back faces the waypoint";
}

TEST_F(WaterTest, TheBoatIsBoardedAtItsPadChasesTwoBoatsInTheFirstChaseOneLaterAndThePadRests91Seconds) {
    play();
    // Read before boarding, since the return sets him down relative to this spot.
    const Vec3 boarded = officer->object().position();
    boatPad->onTriggerEnter(officerBody());
    EXPECT_TRUE(officer->boatdrive());
    EXPECT_TRUE(follow->driveboat());
    // Boarding hands the boat to physics; the return makes it kinematic again.
    EXPECT_FALSE(policeBoat->getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(policeBoat->getComponent<engine::Rigidbody>()->constraints,
              engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ | engine::Rigidbody::kFreezePositionY)
        << "upright and on the surface: a ram must not push it under";
    EXPECT_TRUE(policeBoat->siren[0]->isPlaying());
    EXPECT_EQ(boats->i, 1);
    EXPECT_EQ(placement(), "boatRide");

    ram(*running<boat>(*boats), policeBoat->object(), 6);
    EXPECT_FALSE(boatOf(0).dead) << "six rams of 0.15 leave it afloat";
    // Read after the six harmless rams, so the 350 can only come from the one that kills.
    const int money = saved(Key::money);
    ram(boatOf(0), policeBoat->object(), 1);
    EXPECT_TRUE(boatOf(0).dead);
    EXPECT_EQ(saved(Key::money), money + 350);
    EXPECT_EQ(boats->i, 2) << "the first chase after loading brings on a second boat";
    // With a second boat still to sink, the way back must stay closed.
    EXPECT_FALSE(policeBoat->getoutp->activeSelf());
    // running() now finds boat 1, because boat 0 is dead.
    ram(*running<boat>(*boats), policeBoat->object(), 7);
    EXPECT_TRUE(policeBoat->getoutp->activeSelf()) << "the second kill ends it";
    EXPECT_TRUE(policeBoat->arrowgo);

    // Taken before the return, which moves the boat 4 m along z, away from where it came in.
    const Vec3 at = policeBoat->object().position();
    // The return zone is entered by the boat, not by the officer, so it gets the boat's collider.
    boatReturn->onTriggerEnter(colliderOf(*policeBoat));
    EXPECT_FALSE(officer->boatdrive());
    EXPECT_FALSE(officer->nowalk());
    EXPECT_TRUE(policeBoat->getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_NEAR(distance(officer->object().position(), boarded - Vec3{0.0f, 0.0f, 2.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(distance(policeBoat->object().position(), at + Vec3{0.0f, 0.0f, 4.0f}), 0.0f, 1e-3f);
    EXPECT_TRUE(boatPad->wait);
    EXPECT_EQ(boatPad->timer->text(), "91");

    boatPad->onTriggerEnter(officerBody());
    EXPECT_FALSE(officer->boatdrive()) << "a resting pad only shows its countdown";
    EXPECT_TRUE(boatPad->timerc->activeSelf());
    boatPad->onTriggerExit(officerBody());
    EXPECT_FALSE(boatPad->timerc->activeSelf());
    // The label reaches 0 before the rest is over: at 91.5 s it reads 0 and the pad still waits,
    // and at 92.5 s it is free.
    run(91.5);
    EXPECT_EQ(boatPad->timer->text(), "0");
    EXPECT_TRUE(boatPad->wait);
    run(1.0);
    EXPECT_FALSE(boatPad->wait);

    boatPad->onTriggerEnter(officerBody());
    ASSERT_TRUE(officer->boatdrive());
    // Boarding released the third boat, so i went from 2 to 3; one kill is now enough.
    ram(*running<boat>(*boats), policeBoat->object(), 7);
    EXPECT_TRUE(policeBoat->arrowgo) << "i is never reset: one kill ends every later chase";
    EXPECT_EQ(boats->i, 3);
}

TEST_F(WaterTest, APadWhoseGroupHasReleasedFourBoatsShowsTheWayBackAndAnExhaustedFollowUpEndsTheChase) {
    play();
    // Four of four boats count as released, so boarding has nothing left to send out.
    boats->i = 4;
    boatPad->onTriggerEnter(officerBody());
    EXPECT_TRUE(officer->boatdrive());
    EXPECT_EQ(boats->i, 4);
    // Opened by the boarding itself, with no kill needed.
    EXPECT_TRUE(boatReturn->object().activeSelf()) << "the pad's child 0 leads him back";
    boatReturn->onTriggerEnter(colliderOf(*policeBoat));
    EXPECT_FALSE(officer->boatdrive()) << "he is not left on the water";

    // The last boat of the group sunk in a first chase: nothing comes after it, so the chase is won.
    run(95.0);
    // The 95 seconds just run outlast the pad's rest, without which he could not board. With i at
    // 3, this boarding releases the last boat, number 3.
    boats->i = 3;
    boatPad->onTriggerEnter(officerBody());
    // Closed by hand, so that finding it open below proves the kill opened it.
    policeBoat->getoutp->setActive(false);
    ram(boatOf(3), policeBoat->object(), 7);
    EXPECT_TRUE(policeBoat->arrowgo);
    EXPECT_TRUE(policeBoat->getoutp->activeSelf());
}

TEST_F(WaterTest, HitsFromSourcesOfTheWrongKindAreIgnored) {
    play();
    boats->activatecar();
    skis->activatecar();
    // The police car carries the boat's rammer tag but is no police boat.
    ram(boatOf(0), car(0), 10);
    // Ten counted rams would have done 1.5 damage, more than enough to sink it, so survival shows
    // that none counted.
    EXPECT_FALSE(boatOf(0).dead);
    EXPECT_FLOAT_EQ(boatOf(0).health->fillAmount(), 1.0f);
    // "policeski" fire from anything but the jet ski (the helicopter's guns).
    engine::SceneObject& gun = heli->object().scene().createObject("Gun", &heli->object());
    // It has the same tag as the ski's guns but belongs to the helicopter, so the tag alone must
    // not be enough.
    gun.setTag("policeski");
    for (int n = 0; n < 10; ++n) skiOf(0).onParticleCollision(gun);
    EXPECT_FLOAT_EQ(skiOf(0).health->fillAmount(), 1.0f);
    // The counter-check: one hit from a real gun takes the bar from 1 to 0.85, so the ski was open
    // to damage all along.
    skiOf(0).onParticleCollision(policeSki->bulletshoot[0]->object());
    EXPECT_NEAR(skiOf(0).health->fillAmount(), 0.85f, 1e-6f) << "the jet ski's own guns do 0.15";
}

TEST_F(WaterTest, TheBoatSurvivesFiftyMachineGunHitsAndSinksAtTheFiftyFirstAndTheJetSkiAtTheTwentieth) {
    play();
    engine::SceneObject& fire = policeBoat->object().scene().createObject("Fire");
    // Gunfire is recognised by the tag, so a bare object serves as the shooter. Nobody has boarded
    // either craft here; the hits count anyway.
    fire.setTag("MG");
    for (int n = 0; n < 50; ++n) policeBoat->onParticleCollision(fire);
    EXPECT_FALSE(officer->dead);
    policeBoat->onParticleCollision(fire);
    EXPECT_TRUE(officer->dead);
    // Losing the boat marks the officer himself dead. Without this reset the check after 19 hits
    // on the ski would fail.
    officer->dead = false;
    for (int n = 0; n < 19; ++n) policeSki->onParticleCollision(fire);
    EXPECT_FALSE(officer->dead);
    policeSki->onParticleCollision(fire);
    EXPECT_TRUE(officer->dead);
}

TEST_F(WaterTest, AJetSkiRideAsksForThreeKillsEveryTimeAndTheFirstWonRideAdvancesTheGuideArrowOnce) {
    play();
    for (int ride = 0; ride < 2; ++ride) {
        SCOPED_TRACE(ride);
        run(33.0);  // the rest of the ride before
        stepOntoSkiPad();
        ASSERT_TRUE(officer->jetskidrive());
        EXPECT_TRUE(policeSki->onski);
        // The ski counts kills per ride, unlike the group's i, which runs on from ride to ride.
        EXPECT_EQ(policeSki->i, 0);
        for (int kill = 0; kill < 3; ++kill) {
            // Checked before each kill, so it shows that two kills are not enough and, in the
            // second ride, that boarding cleared the flag.
            EXPECT_FALSE(policeSki->arrowgo) << kill;
            jetski* target = running<jetski>(*skis);
            ASSERT_TRUE(target);
            // Seven hits of 0.15 make 1.05, one more than the six a ski survives.
            for (int n = 0; n < 7; ++n) target->onParticleCollision(policeSki->bulletshoot[1]->object());
            EXPECT_TRUE(target->dead) << "seven shots";
            run(0.2);
        }
        EXPECT_TRUE(policeSki->arrowgo);
        // Still 1 after the second ride, so winning again does not advance it further.
        EXPECT_EQ(saved(Key::arrowtut), 1);
        // The ski notes his position when he boards; the return puts him 1 m from it along z.
        const Vec3 boarded = policeSki->policestartpos;
        skiPad->object().child(0)->getComponent<jetskion>()->onTriggerEnter(colliderOf(*policeSki));
        EXPECT_FALSE(officer->jetskidrive());
        EXPECT_NEAR(distance(officer->object().position(), boarded + Vec3{0.0f, 0.0f, 1.0f}), 0.0f, 1e-3f);
        EXPECT_EQ(skiPad->timer->text(), "31");
    }
    // Each ride releases one ski on boarding and one after each of its first two kills: three per
    // ride, six in two.
    EXPECT_EQ(skis->i, 6);
}

TEST_F(WaterTest, TheJetSkiPadHuntsTwoSetsOfGangsThenChasesAndAHelicopterPadBoardsWhateverItsRest) {
    play();
    // A 1 here makes the pad a hunt pad. After the second hunt it drops to 0, and the pad turns to
    // chases.
    skiPad->gamenum = 1;
    stepOntoSkiPad();
    for (int k = 0; k < 8; ++k) EXPECT_EQ(skiPad->boats[k]->activeSelf(), k < 4) << k;
    EXPECT_EQ(skis->i, 0) << "no chase in a hunt";
    for (int k = 0; k < 4; ++k) policeSki->gangkilled();
    EXPECT_TRUE(policeSki->arrowgo) << "four gangsters down";
    // Leaving through the ski itself and not through the return zone starts no rest, so the pad
    // can be used again at once.
    policeSki->getout();

    stepOntoSkiPad();
    // The second set is on and the first is off again.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(skiPad->boats[k]->activeSelf(), k >= 4) << k;
    EXPECT_EQ(skiPad->gamenum, 0);
    // The kills of the first hunt must not carry over, or the second would begin already won.
    EXPECT_EQ(policeSki->gang, 0);
    policeSki->getout();
    stepOntoSkiPad();
    EXPECT_EQ(skis->i, 1) << "now a chase pad";
    policeSki->getout();

    skiPad->heli = true;
    // The rest is forced on to show that a helicopter boarding ignores it.
    skiPad->wait = true;
    stepOntoSkiPad();
    EXPECT_EQ(heli->boardings, 1);
    EXPECT_EQ(placement(), "jetSki");
}

// A ride or flight ends with the officer set down where he boarded: on a pad that no return rests
// (the helicopter pad, a hunt pad whose ride came back through another pad's zone) that arrival must
// not board him again, for ever; walking off and back on does. No flight into a helicopter not shown.
TEST_F(WaterTest, APadDoesNotBoardTheOfficerItsOwnRideSetDownOnItUntilHeStepsOffIt) {
    play();
    skiPad->gamenum = 1;
    stepOntoSkiPad();
    policeSki->getout();  // the ride came back through another zone: this pad is not resting
    ASSERT_FALSE(skiPad->wait);
    // An enter without an exit before it, as when a ride's end places him on the pad.
    skiPad->onTriggerEnter(officerBody());
    EXPECT_FALSE(officer->jetskidrive()) << "set down on the pad";
    EXPECT_EQ(skiPad->boatnum, 1);
    stepOntoSkiPad();
    EXPECT_TRUE(officer->jetskidrive());
    // Counts boardings, so the refused arrival in between left it at 1.
    EXPECT_EQ(skiPad->boatnum, 2);
    policeSki->getout();

    skiPad->heli = true;
    stepOntoSkiPad();
    EXPECT_EQ(heli->boardings, 1);
    skiPad->onTriggerEnter(officerBody());  // the flight's end puts him back here
    EXPECT_EQ(heli->boardings, 1);
    stepOntoSkiPad();
    EXPECT_EQ(heli->boardings, 2);

    heli->object().setActive(false);
    // Stepping off and on twice rules out that the refusal comes from his having just been set
    // down.
    stepOntoSkiPad();
    stepOntoSkiPad();
    EXPECT_EQ(heli->boardings, 2) << "no flight in a helicopter the city does not show";
}

TEST_F(WaterTest, AGangHuntPadWithFewerThanEightGroupsSkipsTheMissingOnes) {
    play();
    // The second hunt asks for groups 4 to 7, but just number 4 exists; the other three have to be
    // passed over without reading beyond the list.
    skiPad->boats.resize(5);
    skiPad->gamenum = 1;
    stepOntoSkiPad();
    policeSki->getout();
    stepOntoSkiPad();
    EXPECT_TRUE(skiPad->boats[4]->activeSelf());
    EXPECT_TRUE(officer->jetskidrive());
}

TEST_F(WaterTest, ThePlaneFliesOutLandsParksWaitsForTheKillsAndComesHomeWhereTheHierarchyEnds) {
    play();
    officer->detainee = 1;
    tripRoot->onTriggerEnter(officerBody());
    EXPECT_FALSE(officer->planefly()) << "nobody flies with a detainee";
    officer->detainee = 0;
    // No exit in between: an arrival that was refused does not block the next one.
    tripRoot->onTriggerEnter(officerBody());
    ASSERT_TRUE(officer->planefly());
    EXPECT_TRUE(outZone->object().activeSelf()) << "the pad's child 0 opens the landing zone";
    EXPECT_TRUE(targets->activeSelf());
    EXPECT_TRUE(tripRoot->island->activeSelf());
    // The leg of the trip: 1 on the way out, 2 on the way home and 0 once home.
    EXPECT_EQ(plane->goin, 1);
    EXPECT_EQ(tripRoot->i, 1);
    EXPECT_EQ(placement(), "boatRide");
    frames(1);
    // OutZone lies 40 m west and 40 m up the z axis from the plane, so an arrow straight at it
    // gives about 0.71.
    EXPECT_GT(dot(plane->arrowp->forward(), Vec3{-1.0f, 0.0f, 0.0f}), 0.5f) << "towards the gang, west";

    outZone->onTriggerEnter(colliderOf(*plane));
    EXPECT_FALSE(officer->planefly());
    EXPECT_NEAR(distance(officer->object().position(), outZone->pos->position() - Vec3{0.0f, 0.0f, 2.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(distance(plane->object().position(), outZone->object().position() + Vec3{0.0f, 0.0f, 17.0f}), 0.0f, 1e-3f);
    // The landing zone ends the flight, but it is the root pad that rests.
    EXPECT_TRUE(tripRoot->wait);
    EXPECT_EQ(tripRoot->timer->text(), "60");
    EXPECT_FALSE(outZone->object().activeSelf());
    EXPECT_FALSE(tripRoot->island->activeSelf());
    EXPECT_EQ(placement(), "PlaneRide");

    const engine::Quat kept = plane->arrowp->rotation();
    // Forces a state in which the arrow is switched on without a leg; both values are put back
    // afterwards because the rest of the trip needs them.
    plane->arrowgo = true;
    plane->goin = 0;
    frames(1);
    EXPECT_TRUE(engine::approximately(plane->arrowp->rotation(), kept)) << "neither leg: the arrow keeps its way";
    plane->arrowgo = false;
    plane->goin = 1;

    plane->targetkilled();
    frames(1);
    EXPECT_FALSE(awayPad->object().activeSelf());
    plane->targetkilled();
    plane->targetkilled();
    // The fourth kill against a count of three. A test for equality alone would miss it, since the
    // count jumps from 2 to 4 or past 3 between frames.
    plane->targetkilled();  // two in the last frame, past the count
    frames(1);
    EXPECT_TRUE(awayPad->object().activeSelf()) << "at or past the count";

    awayPad->onTriggerEnter(officerBody());
    EXPECT_FALSE(officer->planefly()) << "the root still rests";
    // Outlasts the 60 seconds counted down on the root's label.
    run(61.5);
    awayPad->onTriggerEnter(officerBody());
    ASSERT_TRUE(officer->planefly());
    EXPECT_EQ(plane->goin, 2);
    EXPECT_TRUE(homeZone->object().activeSelf());
    homeZone->onTriggerEnter(colliderOf(*plane));
    EXPECT_FALSE(officer->planefly());
    EXPECT_EQ(plane->goin, 0);
    // AwayPad and HomeZone hang below the root, so switching it off takes the whole trip out of
    // the scene.
    EXPECT_FALSE(tripRoot->object().activeSelf()) << "after the second boarding the hierarchy goes";
}

}  // namespace
}  // namespace game::testing
