/*
 * Plays a gang zone's waves from entry through countdown, banner and fight to a win or a quit, and
 * checks which gang spots open at which rank. The zone is built inside the fixture's `extra` hook
 * while the scene starts, so z and w hold something only after playZone(). From there the tests
 * call the trigger handlers directly, let simulated time run, and read the result from the wave's
 * widgets, the members' active flags and the stored preferences. Those preferences outlast a play
 * within one test, so a test that plays several times sets the wave or rank again where the start
 * matters.
 */
#include "game/threats/waveGenerator.hpp"

#include <algorithm>
#include <set>

#include "game/threats/gangselect.hpp"
#include "tests/game/threats/ThreatsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// One play at a time: each playZone() overwrites z and w, so pointers taken from an earlier zone
// must not be used after it.
class GangWaveTest : public ThreatsFixture {
protected:
    // A zone with `shooters`, `melee` and `throwers` members, played.
    void playZone(int shooters = 13, int melee = 13, int throwers = 11) {
        // The counts are captured by value because the hook stays stored in the fixture after this
        // call has returned. It fills z during play(), which is why w is read only afterwards.
        extra = [=, this](engine::Scene& s) { z = zone(s, shooters, melee, throwers); };
        play();
        w = z.waves;
    }
    // Hands the officer's collider to the handler instead of moving him, so where he stands plays
    // no part in these tests.
    void walkIn() { w->onTriggerEnter(*body); }
    void walkOut() { w->onTriggerExit(*body); }
    // From the entry to the wave in play: the ten seconds of the countdown and the banner.
    void untilTheFight() { run(11.4); }
    // Asks for the member and all its parents to be active. A member already picked for a wave
    // therefore counts as absent while its container is hidden, which is how the tests tell the
    // banner from the fight; sent() ignores the container.
    int active(const std::vector<enemyonfoot*>& members) const {
        int n = 0;
        for (enemyonfoot* m : members) n += m->object().activeInHierarchy() ? 1 : 0;
        return n;
    }
    // Shown by the wave, whether or not their container is (the banner shows the containers).
    static int sent(const std::vector<enemyonfoot*>& members) {
        int n = 0;
        for (enemyonfoot* m : members) n += m->object().activeSelf() ? 1 : 0;
        return n;
    }
    // Seven hits fell one member. The flags are read afresh for each member, because members not
    // sent by this wave are hidden and must not be counted as kills.
    void killAll(engine::SceneObject& emitter) {
        for (auto* list : {&z.shooters, &z.melee, &z.throwers})
            for (enemyonfoot* m : *list)
                if (m->object().activeInHierarchy() && !m->dead) hit(*m, emitter, 7);
    }
    bool shown(const engine::SceneObject* o) const { return o && o->activeSelf(); }
    std::string text(const engine::Text* t) const { return t->text(); }
    // The default of -999 is no wave number, so it shows that nothing was stored, which a default
    // of 0 could not.
    int savedWave() const { return prefs->get("wave", -999); }

    Zone z;
    waveGenerator* w = nullptr;
};

// The steps add up from the entry: 9 on the timer at 0 s, 5 at 4.0 s, 0 at 9.5 s, the banner at
// 10.1 s, shrinking at 11.0 s and the fight at 11.4 s. Each sample lies between two changes, so a
// frame more or less does not matter.
TEST_F(GangWaveTest, WalkingInCountsDownTenSecondsThenTheBannerAndTheBarrierAndTheFirstWaveAttacks) {
    playZone();
    walkIn();
    EXPECT_TRUE(w->onwave);
    EXPECT_TRUE(shown(w->timer->object().parent()));
    EXPECT_EQ(text(w->timer), "9");
    run(4.0);
    EXPECT_EQ(text(w->timer), "5");
    run(5.5);
    EXPECT_EQ(text(w->timer), "0");
    EXPECT_FALSE(w->wavebanner);
    run(0.6);
    EXPECT_FALSE(shown(w->timer->object().parent()));
    EXPECT_TRUE(w->wavebanner);
    EXPECT_EQ(text(w->wavenumber), "波 0");
    EXPECT_TRUE(shown(w->block));
    EXPECT_TRUE(shown(w->quitbut));
    EXPECT_EQ(active(z.shooters), 0) << "the banner first";

    run(0.9);
    EXPECT_TRUE(w->wavebannerscale) << "grown to full size, it shrinks";
    run(0.4);
    EXPECT_FALSE(w->wavebanner);
    EXPECT_FALSE(shown(w->wavenumber->object().parent()));
    EXPECT_TRUE(shown(w->topwave));
    EXPECT_EQ(text(w->topwavenumber), "0");
    // Wave 0 asks for ten shooters and nobody else, so three of the thirteen stay hidden and the
    // total to kill is 10.
    EXPECT_EQ(active(z.shooters), 10);
    EXPECT_EQ(active(z.melee) + active(z.throwers), 0);
    EXPECT_EQ(w->total, 10);
    EXPECT_EQ(text(w->casulties), "0/10");
}

TEST_F(GangWaveTest, KillingTheWholeWaveWinsItAndTheNextLargerWaveFollowsNineSecondsLater) {
    playZone();
    walkIn();
    untilTheFight();
    // Indexes 0 to 9 are the ten shooters in play. Nine fall here, giving 9/10 and a bar of 0.9,
    // and the tenth is kept for the win below.
    for (int k = 0; k < 9; ++k) hit(*z.shooters[static_cast<std::size_t>(k)], *officerGun, 7);
    EXPECT_EQ(text(w->casulties), "9/10");
    EXPECT_FLOAT_EQ(w->deads->value(), 0.9f);
    EXPECT_EQ(savedWave(), -999);
    hit(*z.shooters[9], *officerGun, 7);
    // The next wave's number is stored at the moment of the win, not when that wave starts, so
    // leaving during the pause does not lose it.
    EXPECT_EQ(savedWave(), 1);
    EXPECT_EQ(w->deads->value(), 0.0f);
    EXPECT_FALSE(shown(w->block));
    EXPECT_FALSE(shown(w->quitbut));
    EXPECT_TRUE(w->onwave) << "the pause between waves";
    run(1.02);
    EXPECT_FALSE(shown(w->topwave));

    // 1.02 s and 8.0 s make 9.02 s since the win, just past the nine-second pause, so the next
    // countdown has only begun and untilTheFight() fits from here.
    run(8.0);
    EXPECT_EQ(active(z.shooters), 0) << "the fallen went back into their container, hidden";
    EXPECT_TRUE(shown(w->timer->object().parent())) << "the next countdown";
    untilTheFight();
    EXPECT_EQ(text(w->wavenumber), "波 1");
    // The total counts members really sent, not those asked for. With 15 as the total, 13 kills
    // could not win the wave.
    EXPECT_EQ(w->total, 13) << "fifteen shooters asked, thirteen in the container";
    EXPECT_EQ(active(z.shooters), 13);
}

TEST_F(GangWaveTest, EachStoredWaveSendsItsMembersAndShortContainersSendWhatTheyHold) {
    struct Case {
        int wave;
        int shooters, melee, throwers;
    };
    // Every case starts a new zone with the default 13, 13 and 11 members. Wave 7, for example,
    // sends 10 + 10 + 5 = 25, while waves 15 and 20 both send the whole 37.
    for (Case c : {Case{0, 10, 0, 0}, Case{2, 11, 6, 0}, Case{7, 10, 10, 5}, Case{11, 11, 10, 9}, Case{15, 13, 13, 11},
                   Case{20, 13, 13, 11}}) {
        SCOPED_TRACE(c.wave);
        prefs->set("wave", c.wave);
        playZone();
        // Called directly, this skips the countdown and the banner that shows the containers,
        // hence sent() and not active() below.
        w->sendWave();
        EXPECT_EQ(sent(z.shooters), c.shooters);
        EXPECT_EQ(sent(z.melee), c.melee);
        EXPECT_EQ(sent(z.throwers), c.throwers);
        EXPECT_EQ(w->total, c.shooters + c.melee + c.throwers);
    }
    prefs->set("wave", 15);
    // 4 + 2 + 0 = 6: an empty container adds nothing and does not stop the others from being sent.
    playZone(4, 2, 0);
    w->sendWave();
    EXPECT_EQ(w->total, 6);
    EXPECT_EQ(text(w->casulties), "0/6");
}

TEST_F(GangWaveTest, LeavingDuringTheCountdownGivesUpButLeavingDuringTheFightChangesNothing) {
    playZone();
    walkIn();
    run(3.0);
    walkOut();
    EXPECT_FALSE(w->onwave);
    EXPECT_FALSE(shown(w->timer->object().parent()));
    // 3 s before leaving and 10 s after make 13 s, well past the tenth second at which a countdown
    // still running would have raised the banner.
    run(10.0);
    EXPECT_FALSE(w->wavebanner) << "the countdown stopped";
    EXPECT_EQ(active(z.shooters), 0);

    walkIn();
    // The second entry needs the full 11.4 s again; the three seconds counted before he left are
    // not credited.
    untilTheFight();
    walkOut();
    EXPECT_TRUE(shown(w->topwave));
    EXPECT_EQ(active(z.shooters), 10);

    w->quitwave();  // the quit button
    EXPECT_FALSE(w->onwave);
    EXPECT_FALSE(shown(w->topwave));
    EXPECT_FALSE(shown(w->block));
    EXPECT_EQ(active(z.shooters), 0);
    EXPECT_EQ(w->total, 0);
    EXPECT_EQ(savedWave(), -999) << "the same wave next time";
}

// Leaving in the pause clears onwave, yet the countdown due nine seconds after the win still
// comes. With nobody in the zone it starts at 9 s and the fight is on by 21.1 s. If he returns at
// 5 s, his own countdown is running when the pending one falls due, and the two must not both send
// a wave, which would count 30 instead of 15.
TEST_F(GangWaveTest, AfterQuittingDuringThePauseTheNextCountdownStillStartsButNeverTwice) {
    for (bool reenter : {false, true}) {
        SCOPED_TRACE(reenter ? "he came back in" : "nobody in the zone");
        // The first pass stored wave 1 when it won, so the second must be set back to 0 to play
        // the same course.
        prefs->set("wave", 0);
        // Sixteen shooters, so that wave 1 gets all fifteen it asks for and the total is not cut
        // by a short container.
        playZone(16, 13, 11);
        walkIn();
        untilTheFight();
        killAll(*officerGun);
        ASSERT_EQ(savedWave(), 1);
        run(2.0);
        walkOut();
        EXPECT_FALSE(w->onwave);
        if (reenter) {
            run(3.0);
            walkIn();  // his own countdown, running when the pending one comes due
        }
        run(reenter ? 10.5 : 7.1);
        EXPECT_TRUE(w->wavebanner || shown(w->topwave) || shown(w->timer->object().parent()));
        run(12.0);
        EXPECT_TRUE(shown(w->topwave));
        EXPECT_EQ(w->total, 15) << "one wave of fifteen, counted once";
    }
}

TEST_F(GangWaveTest, KillsByAGunmanCountAndAKillWithNoWaveCountedIsIgnored) {
    playZone();
    engine::SceneObject* revolver = nullptr;
    // No wave has been sent, so killed and total are both 0. Equal numbers alone must not pass for
    // a win here.
    w->updatecasulties();  // a zone member falling after a quit
    EXPECT_EQ(w->killed, 0);
    EXPECT_EQ(savedWave(), -999) << "no win from nothing";

    gunman& g = hired(engine.scene(), "Gunman", {0.0f, 0.0f, 25.0f});
    frames(1);
    revolver = g.revolver->child(0);
    walkIn();
    untilTheFight();
    // The hits come from the effect under the gunman's revolver instead of the officer's gun; the
    // wave's count must not depend on who fired.
    hit(*z.shooters[0], *revolver, 7);
    EXPECT_EQ(w->killed, 1);
    EXPECT_EQ(text(w->casulties), "1/10");
}

TEST_F(GangWaveTest, AFallenMemberGoesBackToItsPlaceWithFullHealthAndKeepsWhatItLastSensed) {
    playZone();
    walkIn();
    untilTheFight();
    enemyonfoot& m = *z.shooters[0];
    gunman& g = hired(engine.scene(), "Gunman", {0.0f, 0.0f, 25.0f});
    frames(1);
    // Read before the member is moved two units aside and three back, so the later comparison
    // proves a return and not merely that it stayed.
    const Vec3 home = m.fpos;
    m.object().setPosition(home + Vec3{2.0f, 0.0f, -3.0f});
    senses(m, g.object());
    hit(m, *officerGun, 7);
    EXPECT_EQ(m.object().parent(), nullptr) << "out of its container";
    // 5.52 s brings deadon, and half a second more sees the member hidden and back under its
    // container, about 6 s after the fall.
    run(5.52);
    EXPECT_TRUE(m.deadon);
    run(0.5);
    EXPECT_FALSE(m.object().activeSelf());
    EXPECT_EQ(m.object().parent(), w->warmEnemy.get());
    EXPECT_TRUE(engine::approximately(m.object().position(), home));
    EXPECT_EQ(m.object().localScale(), Vec3::one());
    EXPECT_FLOAT_EQ(hp(m), 1.0f);

    // Switching the object on is all that brings a member back. Its death flag and tag are reset
    // by then, but what it sensed is not, so it starts the new life still knowing of the gunman.
    m.object().setActive(true);  // the next wave
    EXPECT_FALSE(m.dead);
    EXPECT_TRUE(m.object().compareTag("enemyonfoot"));
    EXPECT_TRUE(m.oneswat) << "kept from its last life";
    EXPECT_TRUE(m.shoot);
}

TEST_F(GangWaveTest, DrivingInPutsTheCarAwayDuringTheWaveAndOnFootHisCarGoesToo) {
    engine::SceneObject* car = nullptr;
    extra = [&](engine::Scene& s) {
        z = zone(s, 13, 13, 11);
        car = &s.createObject("Car");
        car->setTag("policecar");
        add<engine::BoxCollider>(*car);
        // The officer must know his car beforehand, because in the second half he enters on foot
        // and the zone gets only his own collider.
        officer->car = car;
    };
    play();
    w = z.waves;
    // The car's collider enters, not the officer's, so the wave learns of the car from the
    // collider itself.
    w->onTriggerEnter(*car->getComponent<engine::Collider>());
    EXPECT_EQ(w->car, car);
    untilTheFight();
    EXPECT_FALSE(car->activeSelf());
    w->quitwave();
    EXPECT_TRUE(car->activeSelf());

    walkIn();
    EXPECT_EQ(w->player, &officer->object());
    untilTheFight();
    EXPECT_FALSE(car->activeSelf()) << "his car is put away while he fights on foot";
    // A win gives the car back just as quitwave() did above, so both ways out of a wave are
    // covered.
    killAll(*officerGun);
    EXPECT_TRUE(car->activeSelf());
}

// ---- Gang spots ----------------------------------------------------------------------------------------

class GangSpotsTest : public ThreatsFixture {
protected:
    void playSpots(int n) {
        extra = [=, this](engine::Scene& s) {
            // playSpots() runs several times in one test, and the pointers left from the previous
            // play belong to the scene it replaced.
            spots.clear();
            select = &add<gangselect>(s.createObject("Gangs"));
            for (int k = 0; k < n; ++k) {
                engine::SceneObject& spot = s.createObject("Spot" + std::to_string(k));
                // A spot counts as open when this first child is active. The spot itself stays
                // active throughout, so open() looks at the child.
                s.createObject("Zone", &spot).setActive(false);
                select->gangs.push_back(&spot);
                spots.push_back(&spot);
            }
        };
        play();
    }
    // One digit per spot in the order of creation: "110100" means that spots 0, 1 and 3 are open.
    std::string open() const {
        std::string out;
        for (engine::SceneObject* spot : spots) out += spot->child(0)->activeSelf() ? '1' : '0';
        return out;
    }
    gangselect* select = nullptr;
    std::vector<engine::SceneObject*> spots;
};

TEST_F(GangSpotsTest, FromRankFiveFourRandomSpotsOpenAndAtRankFourNone) {
    prefs->set("rank", 4);
    playSpots(6);
    EXPECT_EQ(open(), "000000");

    prefs->set("rank", 5);
    std::set<std::string> seen;
    // Four out of six spots can be chosen in 15 ways. If all were equally likely, six starts
    // giving the same set would be a chance of one in 15 to the fifth power, about 760,000.
    for (int start = 0; start < 6; ++start) {
        playSpots(6);
        const std::string now = open();
        EXPECT_EQ(std::count(now.begin(), now.end(), '1'), 4) << now;
        seen.insert(now);
    }
    EXPECT_GT(seen.size(), 1u) << "different spots on different starts";

    // Three spots are fewer than the four to be opened, so the choice has to end when the spots
    // run out.
    playSpots(3);
    EXPECT_EQ(open(), "111") << "a city with fewer spots opens all of them";
}

}  // namespace
}  // namespace game::testing
