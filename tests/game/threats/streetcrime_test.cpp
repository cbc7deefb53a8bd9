// Street crimes: the kidnapper with his victim, the mugging's witnesses and mugshots, and the bank
// front that goes at a set rank.
#include <map>
#include <set>

#include "engine/physics/Collision.hpp"
#include "engine/physics/SphereCollider.hpp"
#include "game/arrests/thief.hpp"
#include "game/threats/Kidnapper.hpp"
#include "game/threats/bank.hpp"
#include "game/threats/pedestwalk.hpp"
#include "game/threats/witnesChose.hpp"
#include "game/threats/witness.hpp"
#include "tests/game/threats/ThreatsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// Builds small scenes with kidnappers, witnesses or a bank front, plays them for measured times
// and checks the state the components reach. Each test stores a builder in extra that hands its
// objects out through captured pointers; play() has to come before those pointers are used. From
// there run() advances by seconds and frames() by single steps, while body contacts and trigger
// entries are made by calling the handlers directly. The officer and the saved values in prefs
// come from the fixture, so a test that needs a certain starting rank writes it before play().
class StreetCrimeTest : public ThreatsFixture {
protected:
    // A pedestrian of a group, on a short loop.
    pedestwalk& pedestrian(engine::Scene& s, engine::SceneObject& group, const std::string& name, const Vec3& at) {
        // The pedestrian has to be a child of the group: a chosen victim is taken out of it, and
        // the tests compare its later parent with this object.
        engine::SceneObject& p = s.createObject(name, &group);
        p.setPosition(at);
        add<engine::Rigidbody>(p).useGravity = false;
        standing(add<engine::CapsuleCollider>(p));
        add<engine::Animator>(p).controller = "pedestrian";
        auto& walk = add<pedestwalk>(p);
        walk.speed = 0.0f;  // stays put, so distances in the tests are exact
        walk.points = {&p};
        return walk;
    }
    // A kidnapper at `at` (tagged "thief", with its thief marked kidnapper) after `victims`.
    Kidnapper& kidnapper(engine::Scene& s, const Vec3& at, const std::vector<pedestwalk*>& victims) {
        engine::SceneObject& k = s.createObject("Kidnapper");
        k.setTag("thief");
        k.setPosition(at);
        add<engine::Rigidbody>(k).useGravity = false;
        standing(add<engine::CapsuleCollider>(k));
        add<engine::Animator>(k).controller = "kidnapper";
        add<thief>(k).kidnapper = true;
        auto& kid = add<Kidnapper>(k);
        // Four escape points at x 40, 45, 50 and 55, all at z 40, well away from where the tests
        // place him, so he does not begin at one.
        for (int e = 0; e < 4; ++e) {
            engine::SceneObject& p = s.createObject("Escape" + std::to_string(e));
            p.setPosition({40.0f + 5.0f * static_cast<float>(e), 0.0f, 40.0f});
            kid.robpoints.push_back(&p);
        }
        for (pedestwalk* v : victims) kid.victims.push_back(v);
        // A carried victim is put at this object's position. As his child it moves with him, 1.6
        // above his origin.
        kid.shoulder = &s.createObject("Shoulder", &k);
        kid.shoulder->setLocalPosition({0.0f, 1.6f, 0.0f});
        kid.grin = &effect(s, &k, "Grin");
        kid.money = &effect(s, &k, "Money");
        // HP is the fill image and its parent is the bar that is shown or hidden as a whole, so
        // the tests read HP->object().parent() to see whether the bar is up. It starts hidden so
        // that a hit has something to reveal.
        engine::SceneObject& bar = s.createObject("HPBar", &k);
        kid.HP = &add<engine::Image>(s.createObject("Fill", &bar));
        bar.setActive(false);
        kid.nextkidnapper = &s.createObject("NextKidnapper");
        kid.nextkidnapper->setActive(false);
        return kid;
    }
    // The officer's body bumps into the kidnapper: both sides see the contact.
    void tackle(Kidnapper& k) {
        // Each side gets a collision naming the other. The officer is told first: on the four
        // tackles of a capture the fill stands at 1.0, 0.75, 0.5 and 0.25 when his handler begins,
        // and is a quarter lower once both have run.
        engine::Collision toHim, toOfficer;
        toHim.object = &officer->object();
        toOfficer.object = &k.object();
        officer->onCollisionEnter(toOfficer);
        k.onCollisionEnter(toHim);
    }
    // Creation order sets the child indexes: DetainPoint is 0, Slot1 to Slot3 are 1 to 3, and
    // Stack comes out as 4. An object created under the holder before Stack would shift it.
    void stackholder(engine::Scene& s) {
        // The officer's detainpoint, with the stack holder as child 4 of its parent.
        engine::SceneObject& holder = s.createObject("Holder", &officer->object());
        holder.setLocalPosition({0.0f, 2.0f, 0.0f});
        officer->detainpoint = &s.createObject("DetainPoint", &holder);
        for (int k = 1; k < 4; ++k) s.createObject("Slot" + std::to_string(k), &holder);
        s.createObject("Stack", &holder);
    }
    // The component's object must carry an Animator, since the result of getComponent is used
    // directly.
    bool animBool(const engine::Component& c, const char* name) const {
        return c.object().getComponent<engine::Animator>()->getBool(name);
    }
};

// ---- Kidnapper ---------------------------------------------------------------------------------------

TEST_F(StreetCrimeTest, AKidnapperThrowsHisVictimOverHisShoulder) {
    pedestwalk* victim = nullptr;
    Kidnapper* k = nullptr;
    engine::SceneObject* group = nullptr;
    extra = [&](engine::Scene& s) {
        group = &s.createObject("People");
        victim = &pedestrian(s, *group, "Victim", {0.0f, 0.0f, 30.0f});
        // He starts 1.5 units from the victim, already inside his reach, so the grab is done when
        // play() returns and no run() is needed.
        k = &kidnapper(s, {1.5f, 0.0f, 30.0f}, {victim});
    };
    play();
    EXPECT_EQ(k->parent, group) << "he remembers the victim's group";
    ASSERT_TRUE(k->kidnapped) << "within 2 units he grabs the victim";
    engine::SceneObject& v = victim->object();
    EXPECT_EQ(v.parent(), &k->object());
    EXPECT_TRUE(victim->kidnapped);
    // A kinematic body is not moved by forces and a disabled collider touches nothing, so the
    // carried victim cannot push against its carrier. Both settings have to be undone when it is
    // freed.
    EXPECT_TRUE(v.getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(v.getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(engine::approximately(v.position(), k->shoulder->position()));
    EXPECT_TRUE(engine::approximately(v.rotation(), engine::Quat::euler(0.0f, 180.0f, 0.0f)));
    // Checked before time advances, so that the true value after 0.5 s shows a delayed start and
    // not a flag set at the grab.
    EXPECT_FALSE(animBool(*victim, "kidnap"));
    run(0.5);
    EXPECT_TRUE(animBool(*victim, "kidnap")) << "0.45 s later the victim struggles";
    EXPECT_TRUE(k->grin->isPlaying());
    // The test does not fix which escape point he takes; a match with one of the four is enough.
    bool onAPoint = false;
    for (engine::SceneObject* p : k->robpoints) onAPoint |= p->position() == k->target;
    EXPECT_TRUE(onAPoint) << "he runs to one of his escape points";
}

TEST_F(StreetCrimeTest, FourTacklesCatchAKidnapperWhoFreesHisVictimAndJoinsTheStack) {
    pedestwalk* victim = nullptr;
    Kidnapper* k = nullptr;
    engine::SceneObject* group = nullptr;
    extra = [&](engine::Scene& s) {
        group = &s.createObject("People");
        victim = &pedestrian(s, *group, "Victim", {0.0f, 0.0f, 30.0f});
        k = &kidnapper(s, {1.5f, 0.0f, 30.0f}, {victim});
        // Custody hangs him under the object that thief::stackholder finds from the detainpoint,
        // so the holder has to exist before the capture.
        stackholder(s);
    };
    play();
    ASSERT_TRUE(k->kidnapped);
    auto* officerAnim = officer->object().getComponent<engine::Animator>();
    // Each tackle takes a quarter of the fill, and the fourth, after the loop, empties it. No
    // frame runs in between, so the results must be there as soon as the handlers return.
    for (float left : {0.75f, 0.5f, 0.25f}) {
        tackle(*k);
        EXPECT_FLOAT_EQ(k->HP->fillAmount(), left);
        EXPECT_TRUE(shown(k->HP->object().parent()));
        EXPECT_FALSE(k->dead);
        EXPECT_TRUE(officerAnim->getBool("sergeant")) << "he wrestles while the kidnapper resists";
    }
    tackle(*k);
    EXPECT_FALSE(officerAnim->getBool("sergeant")) << "the last quarter: the ordinary arrest pose";
    ASSERT_TRUE(k->dead) << "the fourth tackle";
    EXPECT_FALSE(shown(k->HP->object().parent()));
    EXPECT_TRUE(k->money->isPlaying());
    EXPECT_FALSE(k->grin->isPlaying());
    engine::SceneObject& v = victim->object();
    EXPECT_EQ(v.parent(), group) << "the victim goes back to its group";
    EXPECT_FALSE(victim->kidnapped);
    EXPECT_FALSE(v.getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(v.getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(animBool(*victim, "kidnap"));
    EXPECT_EQ(k->player, &officer->object());
    EXPECT_FALSE(k->object().getComponent<engine::CapsuleCollider>()->enabled());
    // His collider is off by now, but tackle() calls the handlers directly, so this fifth hit
    // still reaches him and tests his own refusal.
    tackle(*k);
    EXPECT_FLOAT_EQ(k->HP->fillAmount(), 0.0f) << "caught, he takes no more";
    // The waits add up from the capture: 0.9 s is short of the one-second handover and 1.1 s is
    // past it; 7.6 s is short of the 8 s for his successor and 8.2 s is past it.
    run(0.9);
    EXPECT_FALSE(k->kidnapped) << "a caught kidnapper does not grab the victim standing beside him";
    EXPECT_EQ(officer->detainee, 0);
    run(0.2);
    EXPECT_EQ(officer->detainee, 1) << "a second later he is on the officer's stack";
    EXPECT_EQ(k->object().parent(), thief::stackholder(officer->detainpoint));
    EXPECT_TRUE(engine::approximately(k->object().position(), officer->detainpoint->position()));
    // The score effect is optional here: with none set the check passes, otherwise it must be
    // playing.
    EXPECT_TRUE(officer->detainscore == nullptr || officer->detainscore->isPlaying());
    run(6.5);
    EXPECT_FALSE(shown(k->nextkidnapper));
    run(0.6);
    EXPECT_TRUE(shown(k->nextkidnapper)) << "8 s after the capture the next one comes";
}

TEST_F(StreetCrimeTest, AFullStackOrAWeaponOutBumpsAKidnapperWithoutEffect) {
    Kidnapper* k = nullptr;
    extra = [&](engine::Scene& s) {
        engine::SceneObject& group = s.createObject("People");
        k = &kidnapper(s, {20.0f, 0.0f, 30.0f}, {&pedestrian(s, group, "Victim", {0.0f, 0.0f, 30.0f})});
    };
    play();
    // The two obstacles are set one at a time and the first is lifted before the second, so an
    // unchanged 1.0 has one cause. The last tackle, with neither in place, shows that this setup
    // does let a hit through.
    officer->detainee = officer->capacity;
    tackle(*k);
    EXPECT_FLOAT_EQ(k->HP->fillAmount(), 1.0f) << "no room on his stack";
    officer->detainee = 0;
    officer->oneshot = true;
    tackle(*k);
    EXPECT_FLOAT_EQ(k->HP->fillAmount(), 1.0f) << "firing a weapon";
    officer->oneshot = false;
    tackle(*k);
    EXPECT_FLOAT_EQ(k->HP->fillAmount(), 0.75f);
}

TEST_F(StreetCrimeTest, AKidnapperCaughtBeforeHisVictimStillGoesIntoCustody) {
    pedestwalk* victim = nullptr;
    Kidnapper* k = nullptr;
    extra = [&](engine::Scene& s) {
        engine::SceneObject& group = s.createObject("People");
        victim = &pedestrian(s, group, "Victim", {0.0f, 0.0f, 30.0f});
        k = &kidnapper(s, {20.0f, 0.0f, 30.0f}, {victim});
        stackholder(s);
    };
    play();
    EXPECT_EQ(victim->object().parent(), nullptr) << "chosen, the victim left its group";
    // Four hits without a frame between them: he is caught still 20 units from the victim, so
    // there is nobody on his shoulder to put back.
    for (int n = 0; n < 4; ++n) tackle(*k);
    ASSERT_TRUE(k->dead);
    run(1.1);
    EXPECT_EQ(officer->detainee, 1);
    EXPECT_EQ(victim->object().parent(), nullptr) << "and stays out of it";
    EXPECT_FALSE(victim->kidnapped);
}

// ---- Witnesses --------------------------------------------------------------------------------------

class WitnessTest : public StreetCrimeTest {
protected:
    // The witnesses' list with `n` hidden witnesses, each with a mugshot and a hidden suspect.
    witnesChose& witnesses(engine::Scene& s, int n) {
        engine::SceneObject& list = s.createObject("Witnesses");
        auto& chose = add<witnesChose>(list);
        for (int k = 0; k < n; ++k) {
            engine::SceneObject& w = s.createObject("W" + std::to_string(k), &list);
            w.setPosition({10.0f * static_cast<float>(k), 0.0f, 20.0f});
            auto& volume = add<engine::SphereCollider>(w);
            volume.isTrigger = true;
            auto& seen = add<witness>(w);
            // The mugshot hangs under its witness, which makes (0, 6, 4) a local position. The
            // suspect is created at the scene's root, so hiding the witness does not hide the
            // suspect.
            seen.mugshot = &s.createObject("Mugshot", &w);
            seen.mugshot->setLocalPosition({0.0f, 6.0f, 4.0f});
            seen.mugshot->setActive(false);
            seen.suspect = &s.createObject("Suspect" + std::to_string(k));
            seen.suspect->setActive(false);
            // With each witness hidden at first, one that is found showing was switched on by the
            // list.
            w.setActive(false);
            chose.witness.push_back(&w);
        }
        return chose;
    }
    static int showing(const witnesChose& c) {
        int n = 0;
        for (engine::SceneObject* w : c.witness) n += w->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(WitnessTest, TheShuffleCanLeaveAnyWitnessAnywhereAndTheFirstIsShownAtOnce) {
    witnesChose* c = nullptr;
    extra = [&](engine::Scene& s) { c = &witnesses(s, 3); };
    play();
    EXPECT_EQ(c->j, 1);
    EXPECT_EQ(showing(*c), 1);
    EXPECT_TRUE(c->witness[0]->activeSelf()) << "the one at the front after the shuffle";
    std::map<std::string, int> orders;
    for (int n = 0; n < 600; ++n) {
        // The start has already moved j to 1. Putting it back to 0 makes each call begin the list
        // again, which gives 600 orders to count.
        c->j = 0;
        c->checkwitness();
        std::string order;
        for (engine::SceneObject* w : c->witness) order += w->name();
        ++orders[order];
    }
    // Six equally likely orders average 100 in 600 calls, with a spread of about 9, so the floor
    // of 60 leaves wide room for chance and still catches a lopsided shuffle.
    EXPECT_EQ(orders.size(), 6u) << "every order of three comes up, also those keeping a witness in place";
    for (const auto& [order, count] : orders) EXPECT_GT(count, 60) << order;
}

TEST_F(WitnessTest, EachJailingBringsTheNextWitnessTenSecondsLaterUntilNoneIsLeft) {
    witnesChose* c = nullptr;
    extra = [&](engine::Scene& s) { c = &witnesses(s, 2); };
    play();
    engine::SceneObject* first = c->witness[0];
    auto* seen = first->getComponent<witness>();
    // Shown by hand first, since a mugshot that was hidden all along would prove nothing about
    // dismiss().
    seen->mugshot->setActive(true);
    c->dismiss(*first);
    c->enablWit();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(seen->mugshot->activeSelf()) << "its mugshot goes with it";
    // 9.9 s is just short of the ten-second wait and the next 0.2 s carries it past. The 10.5 s
    // further down is long enough for a third witness, had there been one.
    run(9.9);
    EXPECT_EQ(showing(*c), 0);
    run(0.2);
    EXPECT_TRUE(c->witness[1]->activeSelf());
    EXPECT_EQ(c->j, 2);
    c->dismiss(*c->witness[1]);
    c->enablWit();
    run(10.5);
    EXPECT_EQ(c->j, 2) << "past the last witness nothing more is shown";
    EXPECT_EQ(showing(*c), 0);
}

TEST_F(WitnessTest, ReachingAWitnessFliesTheMugshotHomeAndShowsTheSuspect) {
    witnesChose* c = nullptr;
    engine::SphereCollider* sensor = nullptr;
    extra = [&](engine::Scene& s) {
        c = &witnesses(s, 1);
        engine::SceneObject& sense = s.createObject("Sensor", &officer->object());
        sensor = &add<engine::SphereCollider>(sense);
        sensor->isTrigger = true;
    };
    play();
    witness& w = *c->witness[0]->getComponent<witness>();
    // The sensor is tried first, while the witness has not told yet; afterwards a refusal could
    // not be told from the once-only rule.
    w.onTriggerEnter(*sensor);
    EXPECT_FALSE(w.one) << "the officer's sensing volume is not the officer";
    w.onTriggerEnter(*body);
    EXPECT_TRUE(w.one);
    EXPECT_TRUE(shown(w.suspect));
    EXPECT_EQ(w.fposmug, (Vec3{0.0f, 6.0f, 4.0f}));
    // The flight starts hidden, 2 units above the witness. From (0, 2, 0) to the home at (0, 6, 4)
    // is about 5.66 units, or 0.57 s at 10 units per second, so the mugshot is still under way
    // after 0.3 s and home well before the last wait ends.
    EXPECT_TRUE(engine::approximately(w.mugshot->position(), w.object().position() + Vec3{0.0f, 2.0f, 0.0f}));
    EXPECT_FALSE(shown(w.mugshot));
    run(0.3);
    EXPECT_TRUE(shown(w.mugshot));
    EXPECT_TRUE(w.muggo);
    const float gap = engine::distance(w.mugshot->localPosition(), w.fposmug);
    frames(1);
    EXPECT_NEAR(gap - engine::distance(w.mugshot->localPosition(), w.fposmug), 10.0f * kDt, 1e-4f) << "10 units per second";
    run(1.0);
    EXPECT_FALSE(w.muggo);
    EXPECT_EQ(w.mugshot->localPosition(), w.fposmug);
    // The suspect is hidden by hand so that a second telling would be visible as the suspect
    // coming back.
    w.suspect->setActive(false);
    w.onTriggerEnter(*body);
    EXPECT_FALSE(shown(w.suspect)) << "a witness tells only once";
}

// ---- Bank -------------------------------------------------------------------------------------------

TEST_F(StreetCrimeTest, TheBankFrontGoesAtItsRanksOnceAndWhenTheRankChanges) {
    struct Case {
        const char* what;
        int savedRank;
        int unlock[3];
        bool hiddenAtStart;
    };
    // Rank 5 against 3, 4 and 9 separates an exact match from a threshold: it is above two of the
    // ranks but equal to none, so the front stays. Rank 4 equals the second one and hides it.
    for (Case c : {Case{"defaults", 0, {100, 100, 100}, false}, Case{"its second rank", 4, {3, 4, 9}, true},
                   Case{"another rank", 5, {3, 4, 9}, false}}) {
        SCOPED_TRACE(c.what);
        bank* b = nullptr;
        extra = [&](engine::Scene& s) {
            b = &add<bank>(s.createObject("BankFront"));
            b->unlockrank = c.unlock[0];
            b->unlockrank1 = c.unlock[1];
            b->unlockrank2 = c.unlock[2];
        };
        // Saved before play(), because the front compares the rank as the scene starts.
        prefs->set("rank", c.savedRank);
        play();
        EXPECT_EQ(b->object().activeSelf(), !c.hiddenAtStart);
    }
    bank* b = nullptr;
    extra = [&](engine::Scene& s) {
        b = &add<bank>(s.createObject("BankFront"));
        b->unlockrank = 3;
    };
    prefs->set("rank", 2);
    play();
    run(0.6);  // past the rank check of the start
    prefs->set("rank", 3);
    frames(2);
    EXPECT_TRUE(b->object().activeSelf()) << "tested only around a rank change";
    // The saved rank is already 3 and two frames have passed without effect; raising this flag is
    // what makes the front compare again, within one frame.
    officer->rankcheck = true;
    frames(1);
    EXPECT_FALSE(b->object().activeSelf());
    EXPECT_TRUE(b->one);
}

}  // namespace
}  // namespace game::testing
