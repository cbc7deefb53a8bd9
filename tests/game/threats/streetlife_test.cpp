// Street life: pedestrians walking their loops, groups shown near the officer, the decorative wobble,
// and the riot's march, fight and fall.
#include <cmath>

#include "engine/physics/Collision.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/moneydrop.hpp"
#include "game/threats/OJig.hpp"
#include "game/threats/pedestwalk.hpp"
#include "game/threats/pplwalk.hpp"
#include "game/threats/riotmove.hpp"
#include "tests/game/threats/ThreatsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// Builds scenes of walkers, watched groups, a wobbling sign and rioters, then checks them after
// set times and distances. Positions are chosen so that each result falls clearly on one side of a
// limit, with the officer often moved to the origin or far off to z -60. As the scene is built by
// extra inside play(), captured pointers are used after that call. Walking and marching are left
// to run() and frames(), while blows, hits and contacts are called directly on the rioter. The
// last test plays nothing: it loads JSON text and reads the error message.
class StreetLifeTest : public ThreatsFixture {
protected:
    // A point of a route or loop, at the scene's root.
    static engine::SceneObject& point(engine::Scene& s, const std::string& name, const Vec3& at) {
        engine::SceneObject& p = s.createObject(name);
        p.setPosition(at);
        return p;
    }
    // A group controller at `at` with its pedestrians' parent below it.
    pplwalk& group(engine::Scene& s, const Vec3& at, bool shownFirst) {
        // The controller sits on the outer object and the child is what gets shown or hidden, so
        // the tests read pedestparent to see the outcome. shownFirst sets the state before the
        // first distance test, which matters where the rule leaves a group as it is.
        engine::SceneObject& g = s.createObject("Group");
        g.setPosition(at);
        auto& p = add<pplwalk>(g);
        p.pedestparent = &s.createObject("People", &g);
        p.pedestparent->setActive(shownFirst);
        return p;
    }
    // A rioter at `at` marching `route`, with its health bar and two pickups.
    riotmove& rioter(engine::Scene& s, const Vec3& at, const std::vector<engine::SceneObject*>& route) {
        engine::SceneObject& r = s.createObject("Rioter");
        r.setTag("riotppl");
        r.setPosition(at);
        auto& body = add<engine::Rigidbody>(r);
        body.useGravity = false;
        body.drag = 20.0f;  // marches at 2.5 units per second
        // Frozen rotation keeps physics from tipping the rioter over, and frozen height keeps the
        // march in the x-z plane. The fall later clears these constraints.
        body.constraints = engine::Rigidbody::kFreezeRotation | engine::Rigidbody::kFreezePositionY;
        standing(add<engine::CapsuleCollider>(r));
        add<engine::Animator>(r).controller = "rioter";
        auto& riot = add<riotmove>(r);
        // The order of the route is the order of the march: the rioter's i is an index into
        // targets.
        for (engine::SceneObject* p : route) riot.targets.push_back(p);
        riot.police = &officer->object();
        engine::SceneObject& bar = s.createObject("HealthBar", &r);
        riot.health = &add<engine::Image>(s.createObject("Fill", &bar));
        bar.setActive(false);
        // The bills start hidden under the rioter, so a bill that is showing later was dropped by
        // its fall.
        for (int k = 0; k < 2; ++k) {
            engine::SceneObject& bill = s.createObject("Bill" + std::to_string(k), &r);
            bill.setActive(false);
            add<moneydrop>(bill);
            riot.money.push_back(&bill);
        }
        riot.angry = &effect(s, &r, "Angry");
        return riot;
    }
    // Delivers one touching contact by hand, so a test can provoke a swing without having the two
    // bodies meet in the physics step.
    static void contact(riotmove& r, engine::SceneObject& other) {
        engine::Collision c;
        c.object = &other;
        r.onCollisionStay(c);
    }
    // Reads a trigger that is still set on the Animator. One left from an earlier step reads as
    // true as well, so a test that asks twice has to reset it in between.
    static bool triggered(const engine::Component& c, const char* name) {
        return c.object().getComponent<engine::Animator>()->isTriggerSet(name);
    }
};

// ---- Pedestrians --------------------------------------------------------------------------------------

TEST_F(StreetLifeTest, APedestrianWalksItsLoopAtItsSpeedAndStopsWhileCarried) {
    pedestwalk* walker = nullptr;
    extra = [&](engine::Scene& s) {
        engine::SceneObject& p = s.createObject("Walker");
        p.setPosition({0.0f, 0.0f, 40.0f});
        walker = &add<pedestwalk>(p);
        walker->speed = 2.0f;
        // The corner lies 10 units away, then the route turns 10 units along z. At 2 units per
        // second the walker comes within 1 unit of A after about 4.5 s and of B after about 9 s,
        // so the checks at 5 s and 10 s each find one switch made.
        walker->points = {&point(s, "A", {10.0f, 0.0f, 40.0f}), &point(s, "B", {10.0f, 0.0f, 50.0f})};
    };
    play();
    const Vec3 from = walker->object().position();
    run(1.0);
    EXPECT_NEAR(engine::distance(from, walker->object().position()), 2.0f, 0.1f) << "speed x time";
    run(4.0);
    EXPECT_EQ(walker->i, 1) << "within 1 unit of the first point it heads for the second";
    EXPECT_GT(walker->object().forward().z, 0.5f) << "and turns towards it about the vertical axis";
    EXPECT_NEAR(walker->object().forward().y, 0.0f, 1e-4f);
    run(5.0);
    EXPECT_EQ(walker->i, 0) << "after the last point the loop starts again";
    // The flag is set without a kidnapper in the scene, and the position must then stay exactly
    // the same, not just nearly.
    walker->kidnapped = true;
    const Vec3 held = walker->object().position();
    run(1.0);
    EXPECT_EQ(walker->object().position(), held);
}

TEST_F(StreetLifeTest, AFreedHostageWalksOffWithItsWalkingController) {
    pedestwalk* walker = nullptr;
    extra = [&](engine::Scene& s) {
        engine::SceneObject& p = s.createObject("Hostage");
        p.setPosition({0.0f, 0.0f, 40.0f});
        add<engine::Animator>(p).controller = "hostage";
        walker = &add<pedestwalk>(p);
        // anim1 names the controller to put on when the hostage walks. The object starts with the
        // hostage controller, so reaching the walk state shows that the change took place.
        walker->anim1 = "pedestrian";
        walker->points = {&point(s, "A", {10.0f, 0.0f, 40.0f})};
    };
    play();
    walker->setWalking(false);  // held by the criminal
    const Vec3 held = walker->object().position();
    run(0.5);
    EXPECT_EQ(walker->object().position(), held);
    auto* animator = walker->object().getComponent<engine::Animator>();
    EXPECT_EQ(animator->currentState(), "scared");
    walker->setWalking(true);
    run(0.5);
    // The one point of the loop lies towards positive x, so progress can be read from x.
    EXPECT_GT(walker->object().position().x, held.x) << "walking again";
    EXPECT_EQ(animator->currentState(), "walk") << "with the walking controller put on";
}

TEST_F(StreetLifeTest, AGroupIsShownOrHiddenByTheDistanceRuleOncePerSecond) {
    struct Case {
        const char* what;
        Vec3 group;      // the officer stands at the origin
        bool shownFirst;
        // A SWAT officer counts as a second watcher: in the case that has one he stands 1 unit
        // from the group while the officer is 25 away.
        Vec3 swat;       // x > 900: no SWAT officer
        bool robbers;
        bool shown;
    };
    const Vec3 none{999.0f, 0.0f, 0.0f};
    // The z gap is the officer's z minus the group's. The two cases at -16 differ in the starting
    // state alone and each keeps it, so there is a band where the rule changes nothing; at 25
    // units even a shown group is hidden.
    for (Case c : {Case{"19 away, z gap -10: shown", {0.0f, 0.0f, 10.0f}, false, none, false, true},
                   Case{"z gap -16: a hidden group stays hidden", {0.0f, 0.0f, 16.0f}, false, none, false, false},
                   Case{"z gap -16: a shown group stays shown", {0.0f, 0.0f, 16.0f}, true, none, false, true},
                   Case{"25 away: hidden", {25.0f, 0.0f, 0.0f}, true, none, false, false},
                   Case{"25 away, SWAT officer beside it: shown", {25.0f, 0.0f, 0.0f}, false, {24.0f, 0.0f, 0.0f}, false, true},
                   Case{"25 away, robbers: shown", {25.0f, 0.0f, 0.0f}, false, none, true, true}}) {
        SCOPED_TRACE(c.what);
        pplwalk* g = nullptr;
        extra = [&](engine::Scene& s) {
            // With the officer at the origin, a group's coordinates are its offsets from him.
            officer->object().setPosition(Vec3::zero());
            g = &group(s, c.group, c.shownFirst);
            g->robbers = c.robbers;
            if (c.swat.x < 900.0f) officer->swat = &point(s, "Swat", c.swat);
        };
        play();
        // The first test comes after one second: 0.5 s is before it, and 1.2 s in all is past it
        // but short of a second one.
        run(0.5);
        EXPECT_EQ(shown(g->pedestparent), c.shownFirst) << "no test before the first second";
        run(0.7);
        EXPECT_EQ(shown(g->pedestparent), c.shown);
    }
}

TEST_F(StreetLifeTest, ADrivingOfficerIsWatchedThroughHisCarOrHimselfWhenThereIsNone) {
    pplwalk* g = nullptr;
    engine::SceneObject* car = nullptr;
    extra = [&](engine::Scene& s) {
        officer->object().setPosition(Vec3::zero());
        g = &group(s, {0.0f, 0.0f, 5.0f}, false);
        car = &point(s, "Car", {60.0f, 0.0f, 0.0f});
    };
    play();
    VehicleMode::board(*officer, Vehicle::Car);
    // Cleared after boarding, so he counts as driving while there is no car to measure from.
    officer->car = nullptr;
    run(1.2);
    EXPECT_TRUE(shown(g->pedestparent)) << "no car yet: the officer himself counts";
    // The car is about 60 units from the group while the officer is 5 away, so hiding the group
    // can come only from measuring at the car. One more second is enough to include the next test.
    officer->car = car;  // the car shop's first car, far away
    run(1.0);
    EXPECT_FALSE(shown(g->pedestparent)) << "the car selected now counts";
}

TEST_F(StreetLifeTest, AGroupWaitingForTheFirstStationIsHiddenEveryFrame) {
    pplwalk* g = nullptr;
    extra = [&](engine::Scene& s) {
        officer->object().setPosition(Vec3::zero());
        g = &group(s, {0.0f, 0.0f, 5.0f}, true);
        g->checkbase = true;
    };
    prefs->set("baseunlock", 0);
    play();
    EXPECT_FALSE(shown(g->pedestparent)) << "hidden on the first frame, before any test";
    run(2.0);
    // Shown by hand between tests. A single frame hides it again, which the once-a-second rule
    // alone would not do.
    g->pedestparent->setActive(true);
    frames(1);
    EXPECT_FALSE(shown(g->pedestparent));
    prefs->set("baseunlock", 1);
    // 1.2 s is longer than the interval between tests, so one falls inside it wherever the count
    // stood. The officer is 5 units away, near enough for the group to be shown.
    run(1.2);
    EXPECT_TRUE(shown(g->pedestparent)) << "the station has a level: the distance rule holds again";
}

TEST_F(StreetLifeTest, WithItsDefaultsTheWobblePulsesOnlyTheScale) {
    OJig* jig = nullptr;
    extra = [&](engine::Scene& s) {
        engine::SceneObject& sign = s.createObject("Sign");
        sign.setLocalPosition({1.0f, 2.0f, 3.0f});
        sign.setLocalScale({2.0f, 2.0f, 2.0f});
        jig = &add<OJig>(sign);
    };
    play();
    // Both start outside the range the scale can take, so the first frame replaces them. At 10
    // radians per second a full wave lasts about 0.63 s, and the loop has to pass both of its
    // peaks for lo and hi to reach 1.99 and 2.01.
    float lo = 10.0f, hi = -10.0f;
    for (int k = 0; k < 100; ++k) {
        frames(1);
        const Vec3 s = jig->object().localScale();
        // The wobble goes around the scale the sign was given, here 2: when x and z are at 2.01, y
        // is at 1.99.
        EXPECT_NEAR(s.x - 2.0f, -(s.y - 2.0f), 1e-5f) << "y moves against x";
        EXPECT_FLOAT_EQ(s.x, s.z);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
    }
    EXPECT_NEAR(lo, 1.99f, 1e-3f);
    EXPECT_NEAR(hi, 2.01f, 1e-3f);
    EXPECT_NEAR(jig->scaleTime, 10.0f * 100 * kDt, 0.25f) << "10 radians per second, counted from its first frame";
    EXPECT_EQ(jig->object().localPosition(), (Vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(engine::approximately(jig->object().localRotation(), engine::Quat::identity()));
}

// ---- Riot ---------------------------------------------------------------------------------------------

TEST_F(StreetLifeTest, ARioterMarchesItsRouteAndTurnsOnTheOfficerWithinFourUnits) {
    riotmove* r = nullptr;
    extra = [&](engine::Scene& s) {
        // Far enough off that the march is not broken by a fight until the test moves him.
        officer->object().setPosition({0.0f, 0.0f, -60.0f});
        r = &rioter(s, {0.0f, 0.0f, 20.0f},
                    {&point(s, "R0", {0.0f, 0.0f, 30.0f}), &point(s, "R1", {10.0f, 0.0f, 30.0f})});
    };
    play();
    // The first point is 10 units away and counts as reached at 2, so 8 units at 2.5 per second
    // take about 3.2 s. Stopping on the frame where i changes lets the next check measure the
    // distance at the switch itself; the cap of 400 ends the loop if that never comes.
    for (int n = 0; n < 400 && r->i == 0; ++n) frames(1);
    EXPECT_EQ(r->i, 1) << "within 2 units of the first point it heads for the next";
    EXPECT_LE(engine::distance(r->object().position(), {0.0f, 0.0f, 30.0f}), 2.0f);
    EXPECT_TRUE(r->angry->isPlaying()) << "angry at each point";
    EXPECT_FALSE(r->infight);
    officer->object().setPosition(r->object().position() + Vec3{3.5f, 0.0f, 0.0f});
    run(0.1);
    EXPECT_TRUE(r->infight) << "3.5 units from the officer: a fight";
    // Turning takes time, so he gets half a second. A dot product above 0.9 means that he faces
    // the officer to within about 26 degrees.
    run(0.5);
    const Vec3 towards = officer->object().position() - r->object().position();
    EXPECT_GT(engine::dot(r->object().forward(), towards.normalized()), 0.9f) << "it faces him";
    officer->object().setPosition({0.0f, 0.0f, -60.0f});
    run(0.1);
    EXPECT_FALSE(r->infight) << "he left: back to marching";
}

TEST_F(StreetLifeTest, ARouteOfOnePointIsCircledAndRetargeted) {
    riotmove* r = nullptr;
    extra = [&](engine::Scene& s) {
        officer->object().setPosition({0.0f, 0.0f, -60.0f});
        r = &rioter(s, {0.0f, 0.0f, 20.0f}, {&point(s, "R0", {0.0f, 0.0f, 26.0f})});
    };
    play();
    // The point is 6 units off and reached at 2, after about 1.6 s, which leaves over 4 s of
    // circling. With one target the next index is again 0, so i cannot show the arrival and the
    // distance is checked instead.
    run(6.0);
    EXPECT_EQ(r->i, 0);
    EXPECT_LT(engine::distance(r->object().position(), {0.0f, 0.0f, 26.0f}), 12.0f) << "it stays around the point";
}

TEST_F(StreetLifeTest, ABlowHurtsTheOfficerOnlyWithinOneUnitAndNeverFromTheGround) {
    riotmove* r = nullptr;
    extra = [&](engine::Scene& s) {
        officer->object().setPosition({0.0f, 0.0f, 0.0f});
        r = &rioter(s, {0.0f, 0.0f, 0.8f}, {&point(s, "R0", {0.0f, 0.0f, 30.0f})});
        // Frozen in place, the rioter stays 0.8 units from the origin, so the distance to the
        // officer is whatever the test sets.
        r->object().getComponent<engine::Rigidbody>()->constraints = engine::Rigidbody::kFreezeAll;
    };
    play();
    contact(*r, officer->object());
    EXPECT_TRUE(triggered(*r, "hit")) << "a contact with the officer swings";
    const float full = officer->health->fillAmount();
    // Swing and damage are separate steps: the contact sets the trigger, and this call is the
    // moment the blow lands. The distance is measured here, so moving the officer to z -1.5, 2.3
    // units away, makes the second blow miss.
    r->damage();
    EXPECT_NEAR(officer->health->fillAmount(), full - 0.05f, 1e-5f) << "the blow lands within 1 unit";
    officer->object().setPosition({0.0f, 0.0f, -1.5f});
    r->damage();
    EXPECT_NEAR(officer->health->fillAmount(), full - 0.05f, 1e-5f) << "he stepped away before it landed";
    // Back to 0.8 units, within reach, so that the last blow fails because the rioter is down and
    // not because of the distance.
    officer->object().setPosition({0.0f, 0.0f, 0.0f});
    r->gethit();
    frames(1);
    ASSERT_TRUE(r->dead);
    // The first contact may have left the trigger set, and the check below would then see the old
    // swing.
    r->object().getComponent<engine::Animator>()->resetTrigger("hit");
    contact(*r, officer->object());
    EXPECT_FALSE(triggered(*r, "hit")) << "a rioter on the ground swings no more";
    r->damage();
    EXPECT_NEAR(officer->health->fillAmount(), full - 0.05f, 1e-5f);
}

TEST_F(StreetLifeTest, OneHitKnocksARioterDownPaysOnceDropsPickupsAndItShrinksAway) {
    riotmove* r = nullptr;
    extra = [&](engine::Scene& s) {
        addManagers(s);
        officer->object().setPosition({0.0f, 0.0f, 0.0f});
        r = &rioter(s, {0.0f, 0.0f, 3.0f}, {&point(s, "R0", {0.0f, 0.0f, 30.0f})});
    };
    prefs->set("money", 0);
    play();
    // The hit empties the health bar and shakes the camera at once, but dead is set in the next
    // frame, and the frame after that brings the Animator to its die state.
    r->gethit();
    EXPECT_LE(r->health->fillAmount(), 0.0f);
    EXPECT_TRUE(follow->hit) << "the camera shakes";
    frames(1);
    ASSERT_TRUE(r->dead);
    frames(1);
    EXPECT_EQ(r->object().getComponent<engine::Animator>()->currentState(), "die");
    // Kinematic, the body no longer answers to forces, so it stays where it fell even with its
    // constraints cleared.
    EXPECT_TRUE(r->object().getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(r->object().getComponent<engine::Rigidbody>()->constraints, engine::Rigidbody::kFreezeNone);
    EXPECT_EQ(savedMoney(), 110);
    for (engine::SceneObject* bill : r->money) {
        EXPECT_TRUE(shown(bill));
        EXPECT_EQ(bill->getComponent<moneydrop>()->police.get(), &officer->object()) << "the bills fly to him";
    }
    EXPECT_FALSE(r->object().getComponent<engine::CapsuleCollider>()->enabled()) << "on the ground it is out of his way";
    const Vec3 towards = officer->object().position() - r->object().position();
    EXPECT_GT(engine::dot(r->object().forward(), towards.normalized()), 0.99f) << "it fell facing him";
    // Two more hits while it is down, before the long wait, so that a second payment would have
    // time to show up in the saved money.
    r->gethit();
    r->gethit();
    // From the fall, 3.0 s and a few frames are still short of 3.5 s, and another 0.6 s passes it.
    // The shrinking then has 0.2 s, twice what it needs.
    run(3.0);
    EXPECT_EQ(savedMoney(), 110) << "further hits pay nothing";
    EXPECT_FALSE(r->deadon);
    run(0.6);
    EXPECT_TRUE(r->deadon) << "3.5 s after the fall it shrinks";
    run(0.2);
    EXPECT_FALSE(r->object().activeSelf()) << "at 10 per second it is gone within 0.1 s";
    EXPECT_EQ(r->object().parent(), nullptr);
}

TEST_F(StreetLifeTest, ARiotOrAKidnappingThatCannotHappenIsALoadError) {
    // Loads a scene of a pedestrian P and the given object, and returns the error text, or
    // "(loaded)" when nothing was thrown. P comes first in each scene so that the references to /P
    // have something to name.
    auto loadError = [&](const std::string& object) -> std::string {
        try {
            engine::SceneLoader(engine).loadText(R"({"objects": [{"name": "P", "components": [{"type": "pedestwalk"}]}, )" +
                                                     object + "]}",
                                                 "street.json");
        } catch (const engine::SceneError& e) {
            return e.what();
        }
        return "(loaded)";
    };
    const struct {
        const char* what;
        const char* object;
        // The expected text starts with the object's path and the component's type, so an error
        // raised for P or for another component does not pass.
        const char* mentions;
    } cases[] = {
        {"a rioter without a route", R"({"name": "R", "components": [{"type": "riotmove"}]})", "/R: riotmove: a rioter needs"},
        {"a kidnapper without escape points", R"({"name": "K", "components": [{"type": "Kidnapper", "victims": ["/P"]}]})",
         "/K: Kidnapper: a kidnapper needs escape points"},
        {"a kidnapper without victims", R"({"name": "K", "components": [{"type": "Kidnapper", "robpoints": ["/P"]}]})",
         "/K: Kidnapper: a kidnapper needs candidate victims"},
    };
    for (const auto& c : cases) {
        const std::string message = loadError(c.object);
        EXPECT_NE(message.find("street.json"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.mentions), std::string::npos) << c.what << ": " << message;
    }
    // The counterpart: with both lists filled the same kidnapper loads, so the failures above come
    // from the list left out and not from the surrounding JSON. P can serve as escape point and
    // victim at once.
    EXPECT_EQ(loadError(R"({"name": "K", "components": [{"type": "Kidnapper", "robpoints": ["/P"], "victims": ["/P"]}]})"),
              "(loaded)");
}

}  // namespace
}  // namespace game::testing
