// The fleeing cars: the waypoint choice, the push and turn of each kind, ramming and its pay, the
// follow-ups of each kind's death, the two explosions, the turret and the helicopter's targets.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Quat.hpp"
#include "engine/core/Random.hpp"
#include "engine/physics/Collision.hpp"
#include "game/player/policemain.hpp"
#include "tests/game/vehicles/VehiclesFixture.hpp"

namespace game::testing {
namespace {

// A chase helicopter as its targets see it.
struct Helicopter : engine::Component, ChaseHelicopter {
    // Raised by broughttarget() and read back by the targets through targetsbrought(), so the
    // count lives on the helicopter and outlasts each target that falls.
    int i = 0;
    // Counts calls instead of ending a flight, so a test can see both that the end came and that
    // it had not come too early.
    int getouts = 0;
    int targetsbrought() const override { return i; }
    void broughttarget() override { ++i; }
    void getout() override { ++getouts; }
    void getonheli() override {}
};

// Uses the fixture's `more` hook for its own waypoints, so tests set `build` instead. It runs
// after the triangle is linked, and a, b and c can be given to chaser() there, though they are
// still null when the lambda is written.
class ChaseTest : public VehiclesFixture {
protected:
    ChaseTest() {
        more = [this](engine::Scene& s) {
            // The three points form a closed triangle with two neighbours each, so a car arriving
            // from one of them has exactly one other way on.
            a = &waypoint(s, "A", {0.0f, 0.0f, 60.0f});
            b = &waypoint(s, "B", {0.0f, 0.0f, 120.0f});
            c = &waypoint(s, "C", {60.0f, 0.0f, 120.0f});
            link(*a, *b);
            link(*b, *c);
            link(*c, *a);
            if (build) build(s);
        };
    }

    // A ram by the police car, as its contact reports it.
    void ram(carchaseai& target, int times = 1) {
        // Built by hand, so the number of rams is exact. The contact lies two units behind the
        // target's origin, at the rear end of its four-unit box, and names car 0 as the one that
        // struck.
        engine::Collision hit;
        hit.object = &car(0);
        hit.point = target.object().position() + Vec3{0.0f, 0.5f, -2.0f};
        for (int n = 0; n < times; ++n) target.onCollisionEnter(hit);
    }

    std::function<void(engine::Scene&)> build;  // the test's cars
    points* a = nullptr;
    points* b = nullptr;
    points* c = nullptr;
};

TEST_F(ChaseTest, EachKindPushesWithItsOwnAcceleration) {
    struct Case {
        bool heavy, limo, helicar;
        float acceleration;
    };
    const Case cases[] = {
        {false, false, false, 219.0f}, {true, false, false, 182.0f}, {false, false, true, 195.0f},
        {true, false, true, 0.0f},     {false, true, false, 219.0f}, {true, true, false, 182.0f},
    };
    for (const Case& k : cases) {
        // A bare component outside any scene is enough, as the result depends on the flags and
        // speeds alone.
        carchaseai ai;
        ai.heavy = k.heavy;
        ai.limo = k.limo;
        ai.helicar = k.helicar;
        ai.speed = 100.0f;  // the scene's value counts for the two plain kinds only
        ai.speed1 = 90.0f;
        // With neither limo nor helicar set, the scene's own values count: 100 for the ordinary
        // car and 90 for the heavy one. Any other mixture keeps its fixed number whatever the
        // speeds say, so a heavy limousine gives 182 and a heavy helicopter target 0.
        const float plain = !k.limo && !k.helicar ? (k.heavy ? 90.0f : 100.0f) : k.acceleration;
        EXPECT_FLOAT_EQ(ai.acceleration(), plain) << "heavy " << k.heavy << " limo " << k.limo << " helicar " << k.helicar;
    }
}

TEST_F(ChaseTest, ACarNeverDrivesStraightBackAndTurnsBackOnlyWhenNothingElseIsLeft) {
    carchaseai* ai = nullptr;
    points* end = nullptr;
    points* lone = nullptr;
    build = [&](engine::Scene& s) {
        ai = &chaser(s, "Runner", {0.0f, 0.0f, 0.0f}, Kind::Ordinary, a);
        end = &waypoint(s, "End", {0.0f, 0.0f, -60.0f});
        lone = &waypoint(s, "Lone", {0.0f, 0.0f, -90.0f});
        // Entered on one side only: `a` does not list this point, so the random walk below cannot
        // stray into the dead end.
        end->neighbors.push_back(a);  // a dead end: its only way on leads back
    };
    play();
    std::set<std::string> seen;
    // dirfind() is called directly, without driving from point to point. Once the car has come
    // from C to A, C is ruled out and only B remains, so the walk goes round the triangle and soon
    // meets all three points.
    for (int n = 0; n < 200; ++n) {
        points* from = ai->gopoint;
        // The point before the one it is heading for; going there next would mean turning straight
        // back.
        points* before = ai->lastpoint;
        ai->dirfind();
        EXPECT_EQ(ai->lastpoint.get(), from);
        EXPECT_NE(ai->gopoint.get(), before) << "straight back to " << before->object().name();
        seen.insert(ai->gopoint->object().name());
    }
    EXPECT_EQ(seen.size(), 3u) << "every waypoint of the triangle is reached";

    ai->lastpoint = a;
    // The only neighbour of this point is the one just left, so the rule against turning back
    // would leave no choice and has to give way.
    ai->gopoint = end;
    ai->dirfind();
    EXPECT_EQ(ai->gopoint.get(), a) << "a dead end turns the car back";
    // An empty neighbour list: there is nothing to pick from, and the goal must stay a valid point
    // instead of becoming null.
    ai->gopoint = lone;
    ai->dirfind();
    EXPECT_EQ(ai->gopoint.get(), lone) << "no neighbour at all: the car stays on it";
}

TEST_F(ChaseTest, ADrivingCarTurnsByOneSlerpStepTowardsItsWaypointAndItsDragBoundsItsSpeed) {
    carchaseai* ai = nullptr;
    build = [&](engine::Scene& s) { ai = &chaser(s, "Runner", {0.0f, 0.0f, 0.0f}, Kind::Ordinary, c); };
    play();
    engine::SceneObject& self = ai->object();
    // Both the rotation and the direction are taken before the frame, because the car uses the
    // values it has when the step begins.
    const engine::Quat before = self.rotation();
    const Vec3 to = c->object().position() - self.position();
    frames(1);
    // C lies 60 to the side and 120 ahead, about 26.6 degrees off the car's nose. One frame covers
    // the fraction 8 * kDt of that angle, and the height difference is left out so that the car
    // does not pitch.
    const engine::Quat expected = engine::slerp(before, engine::lookRotation({to.x, 0.0f, to.z}, before), 8.0f * kDt);
    EXPECT_LT(engine::angle(self.rotation(), expected), 0.5f);

    run(4.0);
    const float speed = bodyOf(self).velocity().length();
    // A push of 219 against a drag of 14 settles near 219 / 14, about 15.6 m/s, in the middle of
    // these bounds.
    EXPECT_GT(speed, 10.0f);
    EXPECT_LT(speed, 20.0f);
    run(1.0);
    // A car still gaining speed after four seconds would leave this 15 percent band; one that drag
    // has levelled off stays inside it.
    EXPECT_NEAR(bodyOf(self).velocity().length(), speed, 0.15f * speed) << "drag holds it near its top speed";
    EXPECT_LT(distance(self.position(), c->object().position()), distance({0.0f, 0.0f, 0.0f}, c->object().position()));
}

TEST_F(ChaseTest, AHeavyHelicopterTargetAndAWaitingLimousineDoNotMove) {
    carchaseai* still = nullptr;
    carchaseai* limo = nullptr;
    build = [&](engine::Scene& s) {
        still = &chaser(s, "Still", {-20.0f, 0.0f, 0.0f}, Kind::HeliTarget, a);
        // Set after the car was built, so it has no turret, but its acceleration is now the 0 that
        // heavy and helicar together give.
        still->heavy = true;
        limo = &chaser(s, "Limo", {20.0f, 0.0f, 0.0f}, Kind::Limo, a);
    };
    play();
    run(1.0);
    EXPECT_NEAR(distance(still->object().position(), {-20.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
    EXPECT_NEAR(distance(limo->object().position(), {20.0f, 0.0f, 0.0f}), 0.0f, 0.05f);
    // Until this call the limousine stands although it has a waypoint and a push of 219; the call
    // alone sets it going.
    limo->escape();  // a guard is down
    run(1.0);
    EXPECT_GT(distance(limo->object().position(), {20.0f, 0.0f, 0.0f}), 1.0f);
}

TEST_F(ChaseTest, RamsDestroyOrdinaryCarsOnTheThirdAndHeavyOnTheSeventhWithTheirPayAndRank) {
    struct Case {
        Kind kind;
        int rank, rams, pay;
        float progress;
    };
    // The rank decides only the progress, not the pay. Ordinary cars still give a point at rank 4
    // but none at rank 5, heavy ones at rank 3 but not at rank 4.
    const Case cases[] = {
        {Kind::Ordinary, 2, 3, 300, 1.0f}, {Kind::Ordinary, 4, 3, 300, 1.0f}, {Kind::Ordinary, 5, 3, 300, 0.0f},
        {Kind::Heavy, 3, 7, 400, 1.0f},    {Kind::Heavy, 4, 7, 400, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "heavy " << (k.kind == Kind::Heavy) << " rank " << k.rank);
        carchaseai* ai = nullptr;
        build = [&](engine::Scene& s) { ai = &chaser(s, "Runner", {0.0f, 0.0f, 40.0f}, k.kind, a); };
        saved(Key::rank, k.rank);
        // A start of 100 tells a sum added from a sum overwritten: a third ram must leave 400, and
        // a seventh on a heavy car 500.
        saved(Key::money, 100);
        play();
        const float ranks = officer->ranks;
        // Stops one short of the deadly ram, so that the next single call is seen to make the
        // difference.
        ram(*ai, k.rams - 1);
        EXPECT_FALSE(ai->dead);
        EXPECT_TRUE(shown(ai->health->object().parent()));
        EXPECT_TRUE(follow->hit) << "each ram punches the camera";
        ram(*ai);
        EXPECT_TRUE(ai->dead);
        EXPECT_EQ(saved(Key::money), 100 + k.pay);
        EXPECT_FLOAT_EQ(officer->ranks - ranks, k.progress);
        for (auto& bill : ai->money) {
            EXPECT_TRUE(shown(bill));
            EXPECT_EQ(bill->getComponent<moneydrop>()->police.get(), &car(0)) << "the bills fly to the police car";
        }
        // The wreck can still be struck while it lies there, so its death must not be paid for or
        // counted a second time.
        ram(*ai);
        EXPECT_EQ(saved(Key::money), 100 + k.pay) << "a dead car pays once";
    }
}

TEST_F(ChaseTest, ARammedCarBurnsExplodesAwayFromThePoliceCarAndShrinksAway) {
    carchaseai* ai = nullptr;
    build = [&](engine::Scene& s) { ai = &chaser(s, "Runner", {0.0f, 0.0f, 40.0f}, Kind::Ordinary, a); };
    play();
    // Ten units behind the target on the z axis, so that "away from the police car" can be read
    // off the sign of one velocity component.
    bodyOf(car(0)).setPosition({0.0f, 0.0f, 30.0f});
    ram(*ai, 3);
    EXPECT_EQ(ai->object().getComponentInChildren<engine::MeshRenderer>()->materialName(), "black");
    EXPECT_EQ(bodyOf(ai->object()).constraints, engine::Rigidbody::kFreezeNone);
    // The explosion follows the death after a short delay, and 0.14 s is just beyond it.
    run(0.14);
    EXPECT_TRUE(ai->explo->isPlaying());
    EXPECT_GT(bodyOf(ai->object()).velocity().z, 0.0f) << "thrown away from the police car behind it";
    // 5.64 s after the last ram the car has begun to vanish, and 0.2 s later it is switched off.
    run(5.5);
    EXPECT_TRUE(ai->deadon);
    run(0.2);
    EXPECT_FALSE(ai->object().activeSelf()) << "shrunk to nothing";
    // The lookup may find nothing, so it is tested before it is read; an absent placement then
    // fails the comparison instead of crashing the test.
    EXPECT_EQ(interstitials().interstitial.find("placement") ? std::get<std::string>(*interstitials().interstitial.find("placement")) : "", "chaseCar");
}

TEST_F(ChaseTest, EachKindsDeathBringsOnTheNextTraffic) {
    // The region's two groups on the hub: five ordinary entries (a car each) and three heavy cars.
    carcheck* normal = nullptr;
    seacheck* heavies = nullptr;
    // Filled inside the build hook, so both lists are empty until play() has run.
    std::vector<carchaseai*> ordinary, heavy;
    carchaseai* limo = nullptr;
    build = [&](engine::Scene& s) {
        engine::SceneObject& group = s.createObject("Region1Cars");
        normal = &add<carcheck>(group);
        for (int n = 0; n < 3; ++n) {
            engine::SceneObject& entry = s.createObject("Entry" + std::to_string(n), &group);
            // Each ordinary car sits inside an entry that stays active, and only the car is
            // hidden. The heavy group below lists its cars directly, without such entries.
            ordinary.push_back(&chaser(s, "Car", {20.0f * static_cast<float>(n), 0.0f, 40.0f}, Kind::Ordinary, a, &entry));
            if (n > 0) ordinary.back()->object().setActive(false);
            normal->cars.push_back(&entry);
        }
        normal->i = 1;  // the first is out
        engine::SceneObject& heavyGroup = s.createObject("Region1Heavy");
        heavies = &add<seacheck>(heavyGroup);
        for (int n = 0; n < 2; ++n) {
            heavy.push_back(&chaser(s, "Heavy" + std::to_string(n), {20.0f * static_cast<float>(n), 0.0f, -40.0f}, Kind::Heavy, a, &heavyGroup));
            // Both heavy cars begin hidden, so the test has to bring out the first one itself
            // before it can be rammed.
            heavy.back()->object().setActive(false);
            heavies->seas.push_back(&heavy.back()->object());
        }
        limo = &chaser(s, "Limo", {-40.0f, 0.0f, 0.0f}, Kind::Limo, a);
        // The hub is given this test's groups so that a dying car finds them when it calls for the
        // next traffic.
        hub->region1cars = normal;
        hub->region1heavy = heavies;
        officer->moneycase = &s.createObject("MoneyCase");
        officer->moneycase->setActive(false);
    };
    play();
    // Nothing is stored under heavycars yet, so the car's own group supplies the successor.
    ram(*ordinary[0], 3);
    EXPECT_TRUE(ordinary[1]->object().activeSelf()) << "the group's next car";
    EXPECT_TRUE(shown(officer->moneycase)) << "the money case lies where it died";
    EXPECT_NEAR(officer->moneydroppos.x, ordinary[0]->object().position().x, 0.5f);

    saved(Key::heavycars, 1);  // from now on the hub draws the next group
    // The hub draws at random from here on; a fixed seed makes every run of the test draw the
    // same.
    engine.random().reseed(3);
    ram(*ordinary[1], 3);
    EXPECT_EQ(normal->i, 2) << "the group itself is not asked";
    EXPECT_NE(hub->cardeactive, 0);

    // One frame passes after it is shown, so that the car has been through an update before the
    // seven rams arrive.
    heavy[0]->object().setActive(true);
    frames(1);
    ram(*heavy[0], 7);
    EXPECT_EQ(heavy[0]->i, 1) << "a heavy car brings on one more";
    EXPECT_FALSE(heavy[0]->gunshoot);

    // Set by hand because the draw above may have picked another region, while this test has built
    // only the first.
    hub->cardeactive = 1;
    normal->object().setActive(false);  // hidden for the limousine chase
    ram(*limo, 3);
    EXPECT_TRUE(normal->object().activeSelf()) << "the region's traffic shows again";
}

TEST_F(ChaseTest, AHeavyCarsTurretAimsAtThePoliceCarAndFiresWhileItIsNear) {
    carchaseai* ai = nullptr;
    build = [&](engine::Scene& s) { ai = &chaser(s, "Heavy", {0.0f, 0.0f, 60.0f}, Kind::Heavy, b); };
    play();
    bodyOf(ai->object()).isKinematic = true;  // held in place, so that only the turret turns
    // The argument includes inactive children, so the effect is found whatever state the turret is
    // in.
    auto* fire = ai->gun->getComponentInChildren<engine::ParticleEffect>(true);
    EXPECT_FALSE(ai->gunshoot);
    // Five units away is inside the range sphere of radius 8. The three frames afterwards give the
    // physics time to report the entry.
    bodyOf(car(0)).setPosition(ai->object().position() + Vec3{5.0f, 0.0f, 0.0f});
    frames(3);
    EXPECT_TRUE(ai->gunshoot);
    EXPECT_TRUE(fire->isPlaying());
    run(1.0);
    // Points from the police car to the gun, so a turret whose rotation follows it has its back to
    // the car. The second allows it to turn there gradually, to within 10 degrees.
    const Vec3 away = ai->gun->position() - car(0).position();
    EXPECT_LT(engine::angle(ai->gun->rotation(), engine::lookRotation(away, ai->gun->rotation())), 10.0f)
        << "its back faces the police car";
    bodyOf(car(0)).setPosition({-100.0f, 0.0f, -100.0f});
    frames(3);
    EXPECT_FALSE(ai->gunshoot);
    // Emission is what must stop at once; particles already in the air may live on for a moment
    // and keep the effect playing.
    EXPECT_FALSE(fire->isEmitting());
}

TEST_F(ChaseTest, HelicopterTargetsFallOnTheTenthHitAndTheLastEndsTheMission) {
    std::vector<carchaseai*> targets;
    Helicopter* heli = nullptr;
    engine::SceneObject* guns = nullptr;
    engine::SceneObject* jetskiGun = nullptr;
    build = [&](engine::Scene& s) {
        engine::SceneObject& group = s.createObject("CarHeli");
        auto& list = add<seacheck>(group);
        for (int n = 0; n < 3; ++n) {
            targets.push_back(&chaser(s, "Target" + std::to_string(n), {30.0f * static_cast<float>(n), 0.0f, 0.0f}, Kind::HeliTarget, a, &group));
            list.seas.push_back(&targets.back()->object());
            // Only the first target is out, so any other that appears later was brought on by a
            // kill.
            if (n > 0) targets.back()->object().setActive(false);
        }
        list.i = 1;
        engine::SceneObject& h = s.createObject("Heli");
        heli = &h.addComponent<Helicopter>();
        // The guns hang under the object with the helicopter component. The jet ski's gun carries
        // the same tag but has no such parent, so the tag alone does not make a hit count.
        guns = &s.createObject("Guns", &h);
        guns->setTag("policeski");
        jetskiGun = &s.createObject("JetSkiGun");
        jetskiGun->setTag("policeski");
    };
    saved(Key::rank, 3);
    saved(Key::money, 100);
    // The mission's end is expected to move this value from 1 to 2; the next test starts from
    // another value.
    saved(Key::helidanger, 1);
    play();
    const float ranks = officer->ranks;
    targets[0]->onParticleCollision(*jetskiGun);
    EXPECT_FLOAT_EQ(targets[0]->health->fillAmount(), 1.0f) << "the jet ski's guns are no helicopter";
    // Nine hits leave the target alive and the tenth kills it, for a pay of 350 on top of the 100
    // stored.
    for (int n = 0; n < 9; ++n) targets[0]->onParticleCollision(*guns);
    EXPECT_FALSE(targets[0]->dead);
    targets[0]->onParticleCollision(*guns);
    EXPECT_TRUE(targets[0]->dead);
    EXPECT_EQ(saved(Key::money), 450);
    EXPECT_FLOAT_EQ(officer->ranks, ranks) << "no rank progress for helicopter targets";
    EXPECT_FALSE(shown(targets[0]->character));
    // The next target comes with the delayed explosion, not with the tenth hit itself, so the
    // short wait is needed.
    run(0.14);
    EXPECT_TRUE(targets[1]->object().activeSelf()) << "the first kill brings on the next target";
    EXPECT_EQ(heli->i, 1);
    EXPECT_GT(bodyOf(targets[0]->object()).velocity().y, 0.0f) << "blown up where it stood";

    // The second kill ends the mission, so the third target stays hidden although the group still
    // has it to offer.
    for (int n = 0; n < 10; ++n) targets[1]->onParticleCollision(*guns);
    run(0.14);
    EXPECT_FALSE(targets[2]->object().activeSelf());
    EXPECT_EQ(saved(Key::helidanger), 2);
    EXPECT_EQ(heli->getouts, 0);
    // The stored value changes with the explosion, but the helicopter is left only a second later:
    // no call at 0.14 s, one at 1.14 s.
    run(1.0);
    EXPECT_EQ(heli->getouts, 1) << "the flight ends a second later";
}

TEST_F(ChaseTest, TheMissionEndLeavesAHelidangerOtherThanOneAlone) {
    carchaseai* target = nullptr;
    engine::SceneObject* guns = nullptr;
    build = [&](engine::Scene& s) {
        target = &chaser(s, "Target", {0.0f, 0.0f, 0.0f}, Kind::HeliTarget, a);
        engine::SceneObject& h = s.createObject("Heli");
        h.addComponent<Helicopter>();
        guns = &s.createObject("Guns", &h);
        guns->setTag("policeski");
    };
    // Anything but 1 would do here. The kill runs as in the test above, yet the stored 0 must
    // neither rise to 1 nor jump to 2.
    saved(Key::helidanger, 0);
    play();
    for (int n = 0; n < 10; ++n) target->onParticleCollision(*guns);
    run(0.2);
    EXPECT_EQ(saved(Key::helidanger), 0);
}

TEST_F(ChaseTest, ThePoliceCarRamsByARealContact) {
    carchaseai* ai = nullptr;
    // A limousine stands still until escape() is called, so the distance for the crash stays as
    // set.
    build = [&](engine::Scene& s) { ai = &chaser(s, "Waiting", {10.0f, 0.0f, 30.0f}, Kind::Limo, a); };
    play();
    // He has to board first, because a parked car is kinematic and would not keep the velocity
    // given to it below.
    keepTouching(car(0), 1.1);
    ASSERT_TRUE(officer->cardrive());
    // The police car's nose is at 24.1 and the limousine's rear at 28, which leaves 3.9 units. At
    // 15 m/s against a drag of 1.5 that takes about a third of a second, within the half second
    // run.
    bodyOf(car(0)).setPosition({10.0f, 0.0f, 22.0f});
    bodyOf(car(0)).setVelocity({0.0f, 0.0f, 15.0f});
    run(0.5);
    EXPECT_LT(ai->health->fillAmount(), 1.0f) << "the crash wore it down";
}

}  // namespace
}  // namespace game::testing
