#include "game/player/policemain.hpp"

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "game/player/VehicleMode.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// Stands in for the components the officer tells of a rank rise (gang selector, traffic selector,
// tutorial, guide-arrow steps) and that his strikes land on, until they arrive; counts each call.
struct Follower : engine::Component, GangSelector, TrafficSelector, TutorialPrompts, GuideArrowSteps, Strikeable {
    // One counter per call lets a test tell a call that went to the wrong interface from one that
    // was not made. activeanimator() has no counter, so calls to it leave no trace here.
    int gangs = 0, cars = 0, tuts = 0, targets = 0, strikes = 0;
    void checkgangs() override { ++gangs; }
    void checkcars() override { ++cars; }
    void checktut() override { ++tuts; }
    void activeanimator() override {}
    void checktarget() override { ++targets; }
    void strike() override { ++strikes; }
};

// Stands in for the police car's own component: a vehicle the officer leaves.
struct Car : engine::Component, Drivable {
    int getouts = 0;
    void getout() override { ++getouts; }
    std::array<engine::Ref<engine::SceneObject>, 2> frontWheels() const override { return {}; }
};

class PoliceMainTest : public PlayerFixture {
protected:
    // A physical contact of the officer with `other`, as the physics step reports it.
    void touch(engine::SceneObject& other) {
        // The handler is called directly, so no collider or physics step is needed and its direct
        // effects can be checked as soon as this returns. Only the object is filled in; the rest
        // of the collision keeps its defaults.
        engine::Collision c;
        c.object = &other;
        officer->onCollisionEnter(c);
    }
    // The tag is what sets this plain object apart from the bills and barriers that reach the same
    // contact handler. It belongs to the scene loaded at the time, so a test that loads again has
    // to make a new one.
    engine::SceneObject& thief(const Vec3& at = {0.0f, 0.0f, 1.0f}) {
        engine::SceneObject& t = engine.scene().createObject("Thief");
        t.setTag("thief");
        t.setPosition(at);
        return t;
    }
    // A key that was not saved reads as -999, a value no test here stores, so "not written" can be
    // told from a saved 0.
    int saved(const char* key) const { return prefs->get(key, -999); }
};

// ---- Start-up -------------------------------------------------------------------------------------------

TEST_F(PoliceMainTest, FromRankTwoTheSavedCarIsTheOnlyOneShownAndTheCameraFollowsIt) {
    struct Case {
        int rank;
        bool selects;
    };
    // Ranks 1 and 2 lie on either side of the limit, so moving it by one in either direction fails
    // here.
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{4, true}}) {
        SCOPED_TRACE(c.rank);
        prefs->set("rank", c.rank);
        // Index 2 rather than 0, so that an officer who ignored the choice and took the first car
        // would fail. It is saved for ranks 0 and 1 as well, which leaves the rank alone to hold
        // the selection back.
        prefs->set("car", 2);
        play();
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(shown(&car(i)), !c.selects || i == 2) << "car " << i;
        EXPECT_EQ(officer->car, c.selects ? &car(2) : nullptr);
        // Compared with the officer's own field, so below rank 2 it also checks that the camera
        // has no car to follow: both must be null.
        EXPECT_EQ(follow->target1, officer->car);
        EXPECT_EQ(shown(officer->cargetout), c.selects);
        EXPECT_TRUE(officer->rankcheck);
        // Slightly more than the half second, to leave room for the frame in which it ends.
        run(0.52);
        EXPECT_FALSE(officer->rankcheck) << "gates re-test the rank only for half a second";
    }
}

TEST_F(PoliceMainTest, AtRankTwoTheArrowStartsOnTheCarAndFromRankFiveTheMinigunRewardShows) {
    prefs->set("rank", 2);
    play();
    EXPECT_TRUE(officer->carshow);
    EXPECT_TRUE(shown(officer->arrow));
    EXPECT_FALSE(shown(officer->minigunrw));

    // The new rank is saved before restart(), since the officer takes it up during the load.
    // carshow is then off again: of the two ranks tried, only 2 sets it at the start.
    prefs->set("rank", 5);
    restart();
    EXPECT_FALSE(officer->carshow);
    EXPECT_TRUE(shown(officer->minigunrw));
}

TEST_F(PoliceMainTest, DiedPlaceMovesTheOfficerAndTheSelectedCarToTheirRegionPoints) {
    struct Case {
        int diedplace;
        int rank;
        Vec3 officerAt;
        Vec3 carAt;  // car 0
    };
    // Where the city puts car 0. It must still be there when diedplace is 0 or when no car is
    // selected.
    const Vec3 sceneCar{10.0f, 0.0f, 10.0f};
    // No car is saved, so from rank 2 the officer gets car 0. It has a point of its own, five
    // units further out than his: 55 against 50, and -55 against -50.
    for (Case c : {Case{0, 3, {0, 0, 0}, sceneCar}, Case{1, 3, {50, 0, 0}, {55, 0, 0}},
                   Case{2, 3, {-50, 0, 0}, {-55, 0, 0}},
                   Case{1, 0, {50, 0, 0}, sceneCar}}) {  // no car chosen yet below rank 2
        SCOPED_TRACE(::testing::Message() << "diedplace " << c.diedplace << " rank " << c.rank);
        prefs->set("diedplace", c.diedplace);
        prefs->set("rank", c.rank);
        play();
        EXPECT_TRUE(engine::approximately(officer->object().position(), c.officerAt));
        EXPECT_TRUE(engine::approximately(car(0).position(), c.carAt));
        // spos must be worked out after the officer has been moved: for diedplace 1 it is {50, 0,
        // 2}, whereas taking it first would give {0, 0, 2}.
        EXPECT_TRUE(engine::approximately(officer->spos, c.officerAt + Vec3{0, 0, 2}))
            << "the arrow's full-stack point is two units ahead of the start place";
    }
}

TEST_F(PoliceMainTest, SpeedGrowsWithTheSavedSpeedUpgradesAndGunpickGivesOneShopWeapon) {
    prefs->set("speedup", 2);
    prefs->set("gunpick", 4);
    play();
    // Two upgrades add 0.006 to the base speed of 0.055.
    EXPECT_FLOAT_EQ(officer->speed, 0.061f);
    EXPECT_TRUE(officer->riflehold);
    // The other flags are checked together, so a gunpick value that also switched on a second shop
    // weapon would fail.
    EXPECT_FALSE(officer->pistolhold || officer->assaulthold || officer->shotgunhold || officer->deserthold ||
                 officer->shotgun1hold);
}

// ---- Money counter --------------------------------------------------------------------------------------

TEST_F(PoliceMainTest, TheCounterCountsGainsByOneAFrameAndDropsAtOnceAfterSpending) {
    play();
    EXPECT_EQ(moneyShown(), "100") << "a fresh game starts with 100";
    frames(5);
    EXPECT_EQ(moneyShown(), "100") << "at rest the counter shows the saved money";

    prefs->set("money", 160);
    frames(1);
    // The first label is read, not assumed, because only the step from frame to frame matters
    // here, not whether the very first frame already counts.
    const int first = std::stoi(moneyShown());
    frames(10);
    EXPECT_EQ(std::stoi(moneyShown()), first + 10) << "one per frame";
    // About 50 frames are still needed to reach 160. Running 100 also shows that the label stops
    // there and does not run past the saved money.
    frames(100);
    EXPECT_EQ(moneyShown(), "160");

    // The label drops to the saved 40, but the running count behind it is not reset. That is why
    // the 100 saved next, though a gain over 40, appears without any counting.
    prefs->set("money", 40);
    frames(1);
    EXPECT_EQ(moneyShown(), "40") << "spending shows at once";
    prefs->set("money", 100);
    frames(3);
    EXPECT_EQ(moneyShown(), "100") << "below the old display the label follows the saved value";
    // 170 lies above the point where the count stopped, so it moves again: 161 on the first of
    // these five frames and 165 on the fifth.
    prefs->set("money", 170);
    frames(5);
    EXPECT_EQ(std::stoi(moneyShown()), 165) << "counting resumes from the old display, 161";
}

TEST_F(PoliceMainTest, APickupPaysFifteenAndABarrierShowsTheHintForOneAndAHalfSeconds) {
    play();
    engine::SceneObject& bill = engine.scene().createObject("Bill");
    bill.setTag("money");
    touch(bill);
    // The 100 of a fresh game plus 15.
    EXPECT_EQ(saved("money"), 115);
    EXPECT_FALSE(bill.activeSelf());

    engine::SceneObject& barrier = engine.scene().createObject("Barrier");
    barrier.setTag("barrier");
    touch(barrier);
    EXPECT_TRUE(shown(officer->followtut));
    // The checks at 1.4 and 1.6 seconds lie on either side of the 1.5 at which the hint goes.
    run(1.4);
    EXPECT_TRUE(shown(officer->followtut));
    run(0.2);
    EXPECT_FALSE(shown(officer->followtut));
}

// ---- Rank bar -------------------------------------------------------------------------------------------

TEST_F(PoliceMainTest, TheBarFillsAtHalfABarPerSecondAndExcessAboveOneBarIsLost) {
    play();
    // At half a bar a second the bar is full after 2.0 seconds. The two runs below add up to 2.02,
    // just past that moment, and leave 0.02 of a bar that must be dropped.
    officer->ranks = 1.02f;
    run(1.0);
    EXPECT_NEAR(officer->ranking->fillAmount(), 0.5f, 0.011f);
    // Still -999: a half-filled bar has not written any rank.
    EXPECT_EQ(saved("rank"), -999);
    run(1.02);
    EXPECT_EQ(saved("rank"), 1);
    EXPECT_FLOAT_EQ(officer->ranks, 0.0f) << "the 0.02 beyond the bar does not carry over";
    // One more second gives a wrongly kept remainder time to show, either as a sliver of fill or
    // as a second rise.
    run(1.0);
    EXPECT_FLOAT_EQ(officer->ranking->fillAmount(), 0.0f);
    EXPECT_EQ(saved("rank"), 1) << "one rank for 1.02 bars";
}

TEST_F(PoliceMainTest, RisingToRankTwoSelectsTheCarBeforePointingTheArrowAtIt) {
    prefs->set("rank", 1);
    prefs->set("car", 1);
    play();
    // At rank 1 the saved car is not selected yet. Without this check, a car picked at start-up
    // could make the later ones pass.
    ASSERT_EQ(officer->car, nullptr);
    officer->ranks = 1.0f;
    // Stops at the first frame that has rank 2 saved, so the checks below see that very frame. A
    // fixed run() would let later frames turn the arrow and hide a wrong order. The limit of 200
    // ends the loop if the rank does not rise, and the ASSERT then reports it.
    for (int i = 0; i < 200 && saved("rank") != 2; ++i) frames(1);

    ASSERT_EQ(saved("rank"), 2);
    EXPECT_EQ(officer->car, &car(1));
    EXPECT_EQ(follow->target1, &car(1));
    EXPECT_EQ(stick->car, &car(1)) << "the joystick steers the car chosen at the rise";
    EXPECT_TRUE(officer->carshow);
    EXPECT_TRUE(shown(officer->arrow));
    // The arrow is turned to the car in the very frame of the rise: the car was chosen first.
    const Vec3 towards = (car(1).position() - officer->arrow->position()).normalized();
    // Both vectors have unit length, so a dot product close to 1 means the same direction.
    EXPECT_NEAR(engine::dot(officer->arrow->forward(), towards), 1.0f, 1e-3f);
    EXPECT_TRUE(shown(officer->cargetout));
    EXPECT_TRUE(rankup->isPlaying()) << "the camera's first child effect celebrates the rank";
    EXPECT_TRUE(officer->rankcheck);
    // The test does not say in which frame mc is saved, only that it has happened within 0.2
    // seconds of the rise.
    run(0.2);
    EXPECT_EQ(saved("mc"), 1) << "the first interstitial was announced";
}

TEST_F(PoliceMainTest, RisingToRankFiveShowsTheMinigunRewardAndTheCarExit) {
    prefs->set("rank", 4);
    play();
    ASSERT_FALSE(shown(officer->minigunrw));
    officer->ranks = 1.0f;
    // Filling one bar takes 2.0 seconds; the extra 0.1 leaves room for the frames around the rise.
    run(2.1);
    EXPECT_EQ(saved("rank"), 5);
    EXPECT_TRUE(shown(officer->minigunrw));
    EXPECT_TRUE(shown(officer->cargetout));
    EXPECT_EQ(saved("mc"), -999) << "only the rise to rank 2 announces the first ad";
}

TEST_F(PoliceMainTest, EveryRiseTellsTheTutorialAndTheRiseToRankFiveAlsoTheGangsTheTrafficAndTheArrow) {
    Follower *gangs = nullptr, *traffic = nullptr, *tutorial = nullptr, *arrow = nullptr;
    // This replaces the scene's content, so it has to call buildCity() itself, before the camera
    // and the officer are used. Each play() builds the scene anew and sets the four pointers
    // again, so each case reads the counters of its own scene.
    sceneContent[1] = [&](engine::Scene& s) {
        buildCity(s);
        gangs = &s.createObject("Gangs").addComponent<Follower>();
        traffic = &s.createObject("Traffic").addComponent<Follower>();
        // The tutorial sits on the camera's object and the arrow steps on the officer's own, with
        // no field set for either. Gangs and traffic are handed over through gangselect and
        // carcheck.
        tutorial = &camera->object().addComponent<Follower>();
        arrow = &officer->object().addComponent<Follower>();
        officer->gangselect = gangs;
        officer->carcheck = traffic;
    };
    struct Case {
        int from;
        int atFive;  // calls each of gangs, traffic and arrow get
    };
    for (Case c : {Case{3, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.from);
        prefs->set("rank", c.from);
        play();
        officer->ranks = 1.0f;
        run(2.1);
        ASSERT_EQ(saved("rank"), c.from + 1);
        EXPECT_EQ(tutorial->tuts, 1);
        EXPECT_EQ(gangs->gangs, c.atFive);
        EXPECT_EQ(traffic->cars, c.atFive);
        EXPECT_EQ(arrow->targets, c.atFive);
        // Follower implements all these interfaces, so a call sent to the wrong one would compile
        // and be counted. The counters only go up, so a sum of 0 means that each of them is 0.
        EXPECT_EQ(gangs->cars + traffic->gangs + tutorial->targets + arrow->tuts, 0) << "each is told its own call";
    }
}

TEST_F(PoliceMainTest, AReferenceWithoutItsRoleOrACapacityBelowZeroFailsTheLoadNamingTheField) {
    struct Case {
        const char* fields;
        const char* says;
    };
    // "/Gangs" does exist in the scene below but has no components, so the reference fails on its
    // type and not on its path. -1 is the first value below the allowed range.
    for (Case c : {Case{R"("gangselect": "/Gangs")", "policemain.gangselect: '/Gangs' has no component of the field's type"},
                   Case{R"("capacity": -1)", "policemain.capacity: -1 is out of range: at least 0 detainees"}}) {
        SCOPED_TRACE(c.fields);
        // Stays empty if the load does not throw; the search below then finds nothing and the test
        // fails.
        std::string error;
        try {
            engine::SceneLoader(engine).loadText(std::string(R"({"objects": [{"name": "Gangs"},
                {"name": "Officer", "components": [{"type": "policemain", )") + c.fields + "}]}]}", "city.json");
        } catch (const engine::SceneError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(std::string("city.json: /Officer: ") + c.says), std::string::npos) << error;
    }
}

TEST_F(PoliceMainTest, StrikeClipEventsLandOnTheRioterAndTheKatanasVictim) {
    play();
    officer->riothit();
    officer->killenemy();  // nobody struck yet: nothing happens
    auto& rioter = engine.scene().createObject("Rioter").addComponent<Follower>();
    auto& member = engine.scene().createObject("Member").addComponent<Follower>();
    officer->riotppl = &rioter;
    officer->enemykatana = &member;
    officer->riothit();
    // One call against two: if the two targets were swapped, the counts would come out as 2 and 1.
    officer->killenemy();
    officer->killenemy();
    EXPECT_EQ(rioter.strikes, 1);
    EXPECT_EQ(member.strikes, 2);
    engine.scene().destroy(member.object());
    officer->killenemy();  // a victim gone meanwhile is no longer struck
    EXPECT_EQ(member.strikes, 2);
}

TEST_F(PoliceMainTest, DrivingGetoutcarLetsTheOfficerOutOfTheSelectedCar) {
    prefs->set("rank", 3);
    prefs->set("car", 1);
    sceneContent[1] = [this](engine::Scene& s) {
        buildCity(s);
        car(1).addComponent<Car>();
    };
    play();
    VehicleMode::board(*officer, Vehicle::Car);
    officer->getoutcar();
    EXPECT_EQ(car(1).getComponent<Car>()->getouts, 1);
    EXPECT_FALSE(officer->carshow) << "driving, the arrow is not turned to the car";

    // A selected car that is no vehicle: nothing to leave, said once.
    prefs->set("car", 2);
    restart();
    VehicleMode::board(*officer, Vehicle::Car);
    officer->getoutcar();
    // Called twice on purpose, so that a count of 1 proves the message is not repeated.
    officer->getoutcar();
    EXPECT_EQ(logs.count("the officer drives a car that is no vehicle he can leave"), 1);
}

// ---- Guide arrow ----------------------------------------------------------------------------------------

TEST_F(PoliceMainTest, TheArrowPointsAtTheStartPlaceWhileTheStackIsNearlyFullAndTheCarWins) {
    prefs->set("rank", 3);
    play();
    // With this flag set the car would win over the other targets, so it is cleared until its turn
    // comes.
    officer->carshow = false;
    auto facing = [&](const Vec3& p) {
        const Vec3 d = (p - officer->arrow->position());
        // A cosine above 0.999 allows an error of about 2.5 degrees.
        return engine::dot(officer->arrow->forward(), Vec3{d.x, d.y, d.z}.normalized()) > 0.999f;
    };
    // From here the start point at {0, 0, 2} and car 0 at {10, 0, 10} lie in clearly different
    // directions, so the arrow cannot match both.
    officer->object().setPosition({5.0f, 0.0f, -5.0f});
    officer->detainee = officer->capacity - 1;
    frames(1);
    EXPECT_TRUE(facing(officer->spos));
    // The stack is still one short of full, so the base wins over the start place here, just as
    // the car wins over both further down.
    officer->showbase();
    frames(1);
    EXPECT_TRUE(facing(officer->basepoint->position()));
    officer->carshow = true;
    frames(1);
    EXPECT_TRUE(facing(car(0).position()));
    officer->noarrow();
    EXPECT_FALSE(shown(officer->arrow));
    EXPECT_FALSE(officer->carshow || officer->arrowshow);
}

TEST_F(PoliceMainTest, ShowAmmoEnablesTheTutorialIndicatorsOnlyAtRankFour) {
    for (int rank : {3, 4}) {
        SCOPED_TRACE(rank);
        prefs->set("rank", rank);
        play();
        officer->showammo();
        // The arrow's target is set at both ranks; the rank decides only about the indicators.
        EXPECT_EQ(officer->looktran, officer->ammopoint);
        for (engine::OffscreenIndicator* indicator : officer->targets) EXPECT_EQ(indicator->enabled(), rank == 4);
    }
}

TEST_F(PoliceMainTest, TheMoneyCaseLiesAtTheDropPlaceForFifteenSeconds) {
    play();
    officer->moneydroppos = {7.0f, 4.0f, -3.0f};
    officer->moneydrop();
    EXPECT_TRUE(shown(officer->moneycase));
    // x and z come from moneydroppos, but its height of 4 is not kept: the case lies at 0.3.
    EXPECT_TRUE(engine::approximately(officer->moneycase->position(), {7.0f, 0.3f, -3.0f}));
    run(14.9);
    EXPECT_TRUE(shown(officer->moneycase));
    run(0.2);
    EXPECT_FALSE(shown(officer->moneycase));
}

// ---- Arrest contact -------------------------------------------------------------------------------------

TEST_F(PoliceMainTest, AnArrestWithOneFreePlaceArrestsAndWarnsTheStackIsFull) {
    // With two places and one of them taken, the contact finds exactly one free. The arrest still
    // goes ahead, and because it fills the stack the warning comes with it.
    capacity = 2;
    play();
    officer->detainee = 1;
    engine::SceneObject& t = thief({3.0f, 0.0f, 4.0f});
    touch(t);

    EXPECT_TRUE(officer->carry);
    EXPECT_TRUE(officer->batonhit->isPlaying());
    EXPECT_TRUE(shown(officer->baton));
    EXPECT_FALSE(shown(officer->taser));
    EXPECT_TRUE(follow->hit);
    EXPECT_TRUE(officer->getComponent<engine::Animator>()->getBool("carryidle"));
    EXPECT_TRUE(officer->thiefmoney->isPlaying());
    // The effects are placed relative to the criminal: the money one unit above him, the stack
    // warning 2.5 units above.
    EXPECT_TRUE(engine::approximately(officer->thiefmoney->object().position(), {3.0f, 1.0f, 4.0f}));
    // Either of the first two emojis may accompany an arrest, so the test accepts both. Index 2
    // belongs to the full stack.
    const bool arrestEmoji = officer->thugemoji[0]->isPlaying() || officer->thugemoji[1]->isPlaying();
    EXPECT_TRUE(arrestEmoji);
    // ... and the stack-full effect as well.
    EXPECT_TRUE(officer->maxhit->isPlaying());
    EXPECT_TRUE(officer->thugemoji[2]->isPlaying());
    EXPECT_TRUE(engine::approximately(officer->thugemoji[2]->object().position(), {3.0f, 2.5f, 4.0f}));
    EXPECT_TRUE(shown(officer->arrow));
}

TEST_F(PoliceMainTest, ACriminalRunningIntoTheOfficerIsArrestedOnContact) {
    play();
    // Unlike touch(), this test goes through the physics step, so both sides need a collider and
    // the criminal a body that moves him.
    add<engine::BoxCollider>(officer->object());
    engine::SceneObject& t = thief({0.0f, 0.0f, 3.0f});
    add<engine::BoxCollider>(t);
    auto& body = add<engine::Rigidbody>(t);
    body.useGravity = false;
    body.setVelocity({0.0f, 0.0f, -5.0f});
    // The 3 units between them take at most 0.6 seconds at 5 units a second. Leaving the loop at
    // the first frame of the arrest lets the baton be checked while it is still out.
    for (int i = 0; i < 50 && !officer->carry; ++i) frames(1);
    EXPECT_TRUE(officer->carry);
    EXPECT_TRUE(shown(officer->baton));
    run(1.0);
    EXPECT_FALSE(shown(officer->baton)) << "the baton clip puts it away";
}

TEST_F(PoliceMainTest, AFullStackOnlyWarnsAndAShootingOfficerDoesNotArrest) {
    play();
    officer->detainee = officer->capacity;
    touch(thief());
    EXPECT_FALSE(officer->carry);
    EXPECT_FALSE(officer->batonhit->isPlaying());
    EXPECT_TRUE(officer->maxhit->isPlaying());
    EXPECT_TRUE(officer->thugemoji[2]->isPlaying());

    // A fresh scene, because the effects started by the first half would otherwise still count as
    // playing in the last check.
    restart();
    officer->oneshot = true;
    touch(thief());
    EXPECT_FALSE(officer->carry);
    EXPECT_FALSE(officer->batonhit->isPlaying() || officer->maxhit->isPlaying());
}

TEST_F(PoliceMainTest, WithTheTaserBoughtTheArrestUsesItAndItsSpark) {
    prefs->set("taser", 1);
    play();
    touch(thief());
    EXPECT_TRUE(shown(officer->taser));
    EXPECT_FALSE(shown(officer->baton));
    EXPECT_TRUE(officer->taser->getComponentInChildren<engine::ParticleEffect>()->isPlaying());
    // Despite its name, it puts the taser away too.
    officer->batonoff();
    EXPECT_FALSE(shown(officer->taser));
}

// ---- Offers ---------------------------------------------------------------------------------------------

TEST_F(PoliceMainTest, TheDoubleSpeedPromptNeedsAStationLevelAndReturnsEvery45Seconds) {
    for (int baseunlock : {0, 1}) {
        SCOPED_TRACE(baseunlock);
        prefs->set("baseunlock", baseunlock);
        play();
        const double started = now();
        EXPECT_EQ(shown(officer->walkbutton), baseunlock > 0);
        EXPECT_NEAR(officer->walktime, started + 45.0, 0.05) << "the timer runs either way";
        if (baseunlock == 0) continue;
        run(14.9);
        EXPECT_TRUE(shown(officer->walkbutton));
        run(0.2);
        EXPECT_FALSE(shown(officer->walkbutton));
        // until() takes a point in time, not a length, so the 15.1 seconds already run are not
        // added on top.
        until(started + 45.1);
        EXPECT_TRUE(shown(officer->walkbutton));
    }
}

TEST_F(PoliceMainTest, TheDoubleSpeedPromptStaysAwayWhileDrivingOrWalkingFast) {
    prefs->set("baseunlock", 1);
    prefs->set("speedup", 2);
    play();
    EXPECT_FALSE(shown(officer->walkbutton)) << "0.061 is fast enough";
    prefs->set("speedup", 0);
    restart();
    // At base speed the start shows the prompt, so it is hidden by hand; its return while driving
    // would then be noticed.
    officer->walkbutton->setActive(false);
    VehicleMode::board(*officer, Vehicle::Car);
    // walktime is the moment the prompt is next due. Waiting a second past it shows that driving
    // holds the prompt back, and one frame on foot is then enough to bring it up.
    const double then = officer->walktime;
    until(then + 1.0);
    EXPECT_FALSE(shown(officer->walkbutton));
    EXPECT_DOUBLE_EQ(officer->walktime, then) << "the timer waits for the officer to walk again";
    VehicleMode::leave(*officer);
    frames(1);
    EXPECT_TRUE(shown(officer->walkbutton));
}

TEST_F(PoliceMainTest, TheDoubleSpeedRewardLastsTwoMinutesThenDropsBelowTheBaseSpeed) {
    prefs->set("baseunlock", 1);
    play();
    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    officer->doublespeed();
    // The press itself already counts as ad time for the interstitials, before the video has
    // finished.
    EXPECT_DOUBLE_EQ(interstitials().m_LastTimeUsed, now());
    EXPECT_EQ(param(videos().reward1, "placement"), "doubleSpeed");
    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_FLOAT_EQ(officer->speed, 0.08f);
    EXPECT_FALSE(shown(officer->walkbutton));
    run(119.9);
    EXPECT_FLOAT_EQ(officer->speed, 0.08f);
    run(0.2);
    EXPECT_FLOAT_EQ(officer->speed, 0.05f) << "below the base 0.055, so the prompt comes back";
}

TEST_F(PoliceMainTest, TheRewardOfferNeedsTwoStationLevelsAndCountsDownSixToZero) {
    for (int baseunlock : {1, 2}) {
        SCOPED_TRACE(baseunlock);
        prefs->set("baseunlock", baseunlock);
        play();
        const double started = now();
        // Checked before the branch, because the timer is set even when the station level is too
        // low for an offer.
        EXPECT_NEAR(officer->fadervtime, started + 60.0, 0.05);
        if (baseunlock < 2) {
            EXPECT_FALSE(shown(officer->fadeRV));
            continue;
        }
        // The parts of the panel are found by child index: 0 and 1 belong to the money offer, 3 is
        // the countdown, 4 and 5 belong to the katana offer. Reordering the children breaks these
        // checks.
        engine::SceneObject& fade = *officer->fadeRV;
        auto countdown = [&] { return fade.child(3)->getComponent<engine::Text>()->text(); };
        ASSERT_TRUE(shown(&fade));
        EXPECT_NE(officer->katanarv, officer->moneyrv) << "exactly one offer";
        // The offer is drawn at random, so the expected children follow from the flags. With
        // katanarv set, a is 4 and b is 0: children 4 and 5 must show, 0 and 1 must not.
        const std::size_t a = officer->katanarv ? 4 : 0;
        const std::size_t b = officer->katanarv ? 0 : 4;
        EXPECT_TRUE(shown(fade.child(a)) && shown(fade.child(a + 1)));
        EXPECT_FALSE(shown(fade.child(b)) || shown(fade.child(b + 1)));
        EXPECT_EQ(countdown(), "6");
        // Six one-second steps lead from 6 to 0, and the 0.05 lets the last one happen. The panel
        // stays up on 0 and is gone a second later.
        run(6.05);
        EXPECT_EQ(countdown(), "0");
        EXPECT_TRUE(shown(&fade));
        run(1.0);
        EXPECT_FALSE(shown(&fade));
        EXPECT_FALSE(officer->katanarv || officer->moneyrv || shown(fade.child(a)));
        until(started + 60.1);
        EXPECT_TRUE(shown(&fade)) << "a new offer every 60 s";
    }
}

TEST_F(PoliceMainTest, PressingTheMoneyOfferPaysFiveHundredOnceWatchedAndEndsTheOffers) {
    prefs->set("baseunlock", 2);
    play();
    // Draw until a money offer comes up: the choice is a fair coin.
    for (int tries = 0; !officer->moneyrv && tries < 20; ++tries) {
        // Pressing closes the current offer and sets onefade, which blocks further ones. Clearing
        // the flag and setting the timer to 0 makes a new draw due in the next frame.
        officer->rvfade();
        officer->onefade = false;
        officer->fadervtime = 0.0;
        frames(1);
    }
    ASSERT_TRUE(officer->moneyrv);
    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    officer->rvfade();
    EXPECT_EQ(param(videos().reward1, "placement"), "moneyRV-fade");
    EXPECT_FALSE(shown(officer->fadeRV));
    EXPECT_TRUE(officer->onefade);
    EXPECT_EQ(saved("money"), -999) << "nothing before the video is watched";
    ads->finishShow(Outcome::Watched);
    frames(1);
    // The 100 of a fresh game, not saved until now, plus 500.
    EXPECT_EQ(saved("money"), 600);

    run(61.0);
    EXPECT_FALSE(shown(officer->fadeRV)) << "no more offers until the scene loads again";
}

TEST_F(PoliceMainTest, TheKatanaRewardReplacesTheShopWeaponsButNotTheMinigun) {
    prefs->set("gunpick", 1);
    play();
    // Granted by hand next to the saved shop weapon, so that the claim has one weapon to take away
    // and one to leave.
    officer->minigunhold = true;
    officer->katanaclaim();
    EXPECT_TRUE(officer->katanahold);
    EXPECT_TRUE(officer->minigunhold);
    EXPECT_FALSE(officer->assaulthold);
}

TEST_F(PoliceMainTest, StoppingAFightPutsAwayTheHeldWeaponThatFiresFirstByPriority) {
    struct Case {
        const char* what;
        int gunpick;               // the saved shop weapon, held from the start
        // Pointers to members let one loop body serve different weapons: officer->*c.also is the
        // field that the row names.
        bool policemain::*also;    // granted besides
        bool policemain::*fires;   // the one first in priority order
        engine::Ref<engine::SceneObject> policemain::*object;
        // The flag that must go down together with the object. In the minigun's row this is
        // assault, not a flag of the minigun's own.
        bool policemain::*shown;
        int effects;  // particle effects under its object that fire
    };
    // Two weapons are held in each row, and enemyexit() has to pick one. In the first row the
    // granted weapon wins, in the second the saved one, so how a weapon was obtained does not
    // decide it.
    for (Case c : {Case{"a granted minigun before the desert eagle", 3, &policemain::minigunhold, &policemain::minigunhold,
                        &policemain::minigun, &policemain::assault, 1},
                   Case{"the shotgun before a grenade, all its barrels", 2, &policemain::grenadehold,
                        &policemain::shotgunhold, &policemain::shotgun, &policemain::shotgunn, 2}}) {
        SCOPED_TRACE(c.what);
        prefs->set("gunpick", c.gunpick);
        play();
        officer->*c.also = true;
        engine::SceneObject& gun = engine.scene().createObject("Gun", &officer->object());
        officer->*c.object = &gun;
        std::vector<engine::ParticleEffect*> barrels;
        for (int k = 0; k < c.effects; ++k) {
            barrels.push_back(&effect(engine.scene(), &gun, "Barrel" + std::to_string(k)));
            // A looping effect does not run out by itself, so a barrel found silent below was
            // stopped by enemyexit().
            barrels.back()->loop = true;
            barrels.back()->play();
        }
        officer->*c.shown = true;
        officer->oneshot = true;
        officer->enemyexit();
        for (engine::ParticleEffect* barrel : barrels) EXPECT_FALSE(barrel->isPlaying());
        EXPECT_FALSE(gun.activeSelf());
        EXPECT_FALSE(officer->*c.shown);
        EXPECT_FALSE(officer->oneshot);
        EXPECT_TRUE(officer->*c.fires) << "put away, still held";
    }
}

}  // namespace
}  // namespace game::testing
