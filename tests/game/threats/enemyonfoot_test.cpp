/*
 * Checks how a gang member takes hits, pays for its death, reacts to what it senses and swings its
 * bat. The tests call the member's callbacks directly, mostly through hit(), senses() and loses(),
 * so neither aim nor physics decides the outcome, and then run time for the delayed parts. Results
 * are read from the member, from the officer's health bar and rank target, and from the saved
 * money. SetUp() starts the scene before each test; members join it afterwards and have had their
 * first frame when a test gets them.
 */
#include "game/threats/enemyonfoot.hpp"

#include "engine/render/OffscreenIndicator.hpp"
#include "game/city/cityupgrade.hpp"
#include "tests/game/threats/ThreatsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class GangMemberTest : public ThreatsFixture {
protected:
    void SetUp() override { play(); }
    enemyonfoot& shooter(const std::function<void(enemyonfoot&)>& flags = {}) {
        // Earlier members of a test can still be in the scene, so the counter gives each one its
        // own name. The flags are set before the first frame, so the member starts with them in
        // place.
        return member("Member" + std::to_string(++made_), {3.0f, 0.0f, 4.0f}, flags);
    }
    gunman& ally() {
        gunman& g = hired(engine.scene(), "Gunman", {-3.0f, 0.0f, 4.0f});
        // One frame lets the gunman start before a test uses him.
        frames(1);
        return g;
    }
    bool pickupsShown(const enemyonfoot& m) const {
        // One hidden bill is enough to fail; the fixture gives each member two.
        for (engine::SceneObject* bill : m.money)
            if (!bill->activeSelf()) return false;
        return true;
    }
    int made_ = 0;
};

// ---- Damage ----------------------------------------------------------------------------------------------

TEST_F(GangMemberTest, EachKindOfShotTakesItsShareAndTheLastOneKills) {
    struct Case {
        const char* what;
        std::function<void(enemyonfoot&)> flags;
        std::function<engine::SceneObject*()> emitter;
        int kills;  // the shot that kills; every one before leaves it alive
    };
    // The revolver's shots come from the muzzle below it, which carries both the particle effect
    // and the "gunman" tag.
    engine::SceneObject& revolver = *ally().revolver->child(0);
    jetski(engine.scene());
    // The bar starts at 1 and an ordinary shot takes 0.15, so six leave 0.1 and the seventh
    // empties it, whatever the member's flags. One grenade is enough.
    const Case cases[] = {
        {"the officer's gun at a shooter", {}, [&] { return officerGun; }, 7},
        {"the officer's gun at a bat", [](enemyonfoot& m) { m.coldhit = true; }, [&] { return officerGun; }, 7},
        {"the officer's gun at a thrower", [](enemyonfoot& m) { m.molotov = true; }, [&] { return officerGun; }, 7},
        {"the officer's gun at a bank robber", [](enemyonfoot& m) { m.bankrobber = m.bank = true; }, [&] { return officerGun; }, 7},
        {"a grenade", {}, [&] { return officerGrenade; }, 1},
        {"a gunman's revolver", {}, [&] { return &revolver; }, 7},
        {"the jet ski's guns", [](enemyonfoot& m) { m.ski = true; }, [&] { return skiGun; }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemyonfoot& m = shooter(c.flags);
        // For the grenade this fires no shot at all, so the next line only confirms that the
        // member starts alive.
        hit(m, *c.emitter(), c.kills - 1);
        EXPECT_FALSE(m.dead);
        if (c.kills == 7) {
            EXPECT_NEAR(hp(m), 0.1f, 1e-4f) << "six shots leave about a tenth";
        }
        hit(m, *c.emitter());
        EXPECT_TRUE(m.dead);
        // Once the tag is gone, code that looks for enemies by tag no longer picks out the body.
        EXPECT_TRUE(m.object().compareTag("Untagged"));
        EXPECT_TRUE(m.health->object().parent()->activeSelf()) << "the bar shows after a hit";
        hit(m, *c.emitter());  // a shot into the body changes nothing
        EXPECT_EQ(hp(m), 0.0f);
    }
}

TEST_F(GangMemberTest, TwoSniperShotsWithinAThirdOfASecondCountOnceAndTheThirdAfterItKills) {
    enemyonfoot& m = shooter();
    // The shots fall at about 0, 0.1 and 0.3 s. The first takes half the bar, the second takes
    // nothing, and the third takes the other half.
    hit(m, *officerSnipe);
    run(0.1);
    hit(m, *officerSnipe);
    EXPECT_FLOAT_EQ(hp(m), 0.5f);
    run(0.2);
    hit(m, *officerSnipe);
    EXPECT_TRUE(m.dead);
}

TEST_F(GangMemberTest, AHitFlashesWhiteForAMomentAndTheBarHidesAfterASecondAndAHalf) {
    enemyonfoot& m = shooter();
    hit(m, *officerGun);
    EXPECT_EQ(m.skinned->materialName(), "white");
    EXPECT_TRUE(follow->hit) << "the camera shakes for the officer's shots";
    run(0.2);
    EXPECT_EQ(m.skinned->materialName(), "criminal");
    // Together with the 0.2 s above this is 1.6 s after the hit, just past the time the bar stays
    // up.
    run(1.4);
    EXPECT_FALSE(m.health->object().parent()->activeSelf());
}

// ---- Rewards ---------------------------------------------------------------------------------------------

TEST_F(GangMemberTest, AKillPaysItsKillerAndRankProgressOnlyBelowRankFiveOrForTheBank) {
    struct Case {
        const char* what;
        int rank;
        bool bank;
        const char* by;   // "gun", "katana", "gunman", "jetski"
        int pay;
        float bars;       // added to the officer's rank target
        bool pickups;
        bool healed;      // the officer's fight ended: +0.02
    };
    // The katana pays 5 more than a shot. Rank progress needs the officer as the killer, and at
    // rank 5 a bank member as well. A gunman's or the jet ski's kill still earns the money but
    // neither progress nor health, and only the gunman's leaves the bills hidden.
    for (Case c : {Case{"a bullet at rank 4", 4, false, "gun", 170, 0.3f, true, true},
                   Case{"the katana", 0, false, "katana", 175, 0.3f, true, true},
                   Case{"a bullet at rank 5", 5, false, "gun", 170, 0.0f, true, true},
                   Case{"a bank robber at rank 5", 5, true, "gun", 170, 0.3f, true, true},
                   Case{"a gunman", 0, false, "gunman", 170, 0.0f, false, false},
                   Case{"the jet ski", 0, false, "jetski", 170, 0.0f, true, false}}) {
        SCOPED_TRACE(c.what);
        // Rank and money go into the save before play(). The new scene for each row also starts
        // the officer's rank target at 0, so it can be compared with bars directly.
        prefs->set("rank", c.rank);
        prefs->set("money", 100);
        play();
        // Half a bar leaves room for the 0.02 to show; a full one could not rise.
        officer->health->setFillAmount(0.5f);
        gunman& g = ally();
        Mission& ski = jetski(engine.scene());
        enemyonfoot& m = shooter([&](enemyonfoot& e) { e.bank = c.bank; });
        const std::string by = c.by;
        // The gunman gets this member as his target in each row, whoever kills it, to show that
        // another's kill leaves his fight alone.
        g.enemy = &m;
        if (by == "katana") {
            m.katanakill();
        } else {
            engine::SceneObject* emitter = by == "gun" ? officerGun : by == "gunman" ? g.revolver->child(0) : skiGun;
            // Seven shots of 0.15 empty the bar, while the katana needs a single call.
            hit(m, *emitter, 7);
        }
        ASSERT_TRUE(m.dead);
        EXPECT_EQ(savedMoney(), 100 + c.pay);
        EXPECT_FLOAT_EQ(officer->ranks, c.bars);
        EXPECT_EQ(pickupsShown(m), c.pickups);
        EXPECT_FLOAT_EQ(officer->health->fillAmount(), c.healed ? 0.52f : 0.5f);
        EXPECT_EQ(g.enemy == nullptr, by == "gunman") << "the gunman's fight ends with its own kill";
        EXPECT_EQ(ski.gangs, by == "jetski" ? 1 : 0);
    }
}

TEST_F(GangMemberTest, TheBillsOfAKillBurstOutAndFlyToTheOfficerWhoseShotKilled) {
    enemyonfoot& m = shooter();
    // Copied before the kill, so that the checks three seconds later need not go through the
    // member, which has shrunk away by then.
    const std::vector<engine::Ref<engine::SceneObject>> bills = m.money;
    hit(m, *officerGun, 7);
    ASSERT_TRUE(m.dead);
    for (engine::SceneObject* bill : bills) EXPECT_EQ(bill->getComponent<moneydrop>()->police, &officer->object());
    run(3.0);
    for (engine::SceneObject* bill : bills) {
        EXPECT_EQ(bill->parent(), nullptr) << "out of the member, which shrinks away";
        EXPECT_FALSE(bill->activeSelf()) << "it reached him";
    }
}

TEST_F(GangMemberTest, TheOfficerWhoseShotKillsIsCreditedWhateverTheMemberLastSensed) {
    gunman& g = ally();
    // Both rounds share one scene, so the rank target adds up from 0.3 to 0.6, while the health is
    // put back to half each time.
    for (bool sensedGunman : {true, false}) {
        SCOPED_TRACE(sensedGunman ? "its target a gunman" : "it sensed nobody");
        officer->health->setFillAmount(0.5f);
        enemyonfoot& m = shooter();
        // Sensing the gunman makes him the member's target. Credit worked out from the target
        // would then go to him and not to the officer who fired.
        if (sensedGunman) senses(m, g.object());
        hit(m, *officerGun, 7);
        EXPECT_TRUE(m.dead);
        EXPECT_FLOAT_EQ(officer->health->fillAmount(), 0.52f) << "his fight ended";
        EXPECT_FLOAT_EQ(officer->ranks, sensedGunman ? 0.3f : 0.6f);
    }
}

TEST_F(GangMemberTest, TheKatanaAfterBulletsFelledItPaysNothingMore) {
    enemyonfoot& m = shooter();
    hit(m, *officerGun, 7);
    // Read after the kill, so a second payment would show as 175 more, and a second credit as a
    // rank target of 0.6.
    const int paid = savedMoney();
    m.katanakill();
    EXPECT_EQ(savedMoney(), paid);
    EXPECT_FLOAT_EQ(officer->ranks, 0.3f);
}

TEST_F(GangMemberTest, AGuardLetsItsLimousineEscapeAndAPlaneTargetIsCounted) {
    engine::SceneObject& limo = engine.scene().createObject("Limo");
    // The limousine and the plane each carry a Mission of their own, so escapes and counted
    // targets cannot be mixed up.
    auto& car = limo.addComponent<Mission>();
    auto& indicator = add<engine::OffscreenIndicator>(limo);
    indicator.setEnabled(false);
    auto& plane = engine.scene().createObject("Plane").addComponent<Mission>();
    enemyonfoot& m = shooter([&](enemyonfoot& e) {
        e.guard = e.plane = true;
        e.limo = &limo;
        e.policeplane = &plane;
    });
    add<cityupgrade>(officer->object());
    // A known value beforehand, so that "limoChase" below has to come from this kill.
    interstitials().interstitial.set("placement", "none");
    hit(m, *officerGun, 7);
    EXPECT_EQ(car.escapes, 1);
    EXPECT_TRUE(indicator.enabled());
    EXPECT_EQ(param(interstitials().interstitial, "placement"), "limoChase") << "his city hub put the chase's cars away";
    EXPECT_EQ(plane.targets, 1);
}

// ---- Sensing ---------------------------------------------------------------------------------------------

TEST_F(GangMemberTest, WhatEntersItsVolumeDecidesWhatItDoesByItsFlags) {
    struct Case {
        const char* what;
        std::function<void(enemyonfoot&)> flags;
        const char* enters;  // "officer", "gunman", "jetski"
        bool shoots;
        std::vector<const char*> raised;  // animation flags set
        bool targets;                     // takes what entered as `police`
    };
    // A bat takes the officer as its target without shooting, and neither a bat nor a bank robber
    // reacts to a gunman. The jet ski matters only to a member with ski set. Only the animation
    // flags listed are checked; others may be up as well.
    const Case cases[] = {
        {"a shooter sees the officer", {}, "officer", true, {"walk"}, true},
        {"a strafer", [](enemyonfoot& m) { m.walk = true; }, "officer", true, {"walkshoot"}, true},
        {"a bank robber", [](enemyonfoot& m) { m.bankrobber = true; }, "officer", true, {"runshoot"}, true},
        {"a bat only marks him", [](enemyonfoot& m) { m.coldhit = true; }, "officer", false, {}, true},
        {"a thrower throws and shoots", [](enemyonfoot& m) { m.molotov = true; }, "officer", true, {"throw", "walk"}, true},
        {"a shooter sees a gunman", {}, "gunman", true, {"walk"}, true},
        {"a bat ignores a gunman", [](enemyonfoot& m) { m.coldhit = true; }, "gunman", false, {}, false},
        {"a bank robber ignores a gunman", [](enemyonfoot& m) { m.bankrobber = true; }, "gunman", false, {}, false},
        {"a shore gangster sees the jet ski", [](enemyonfoot& m) { m.ski = true; }, "jetski", true, {"walk"}, true},
        {"others ignore the jet ski", {}, "jetski", false, {}, false},
    };
    gunman& g = ally();
    Mission& ski = jetski(engine.scene());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enemyonfoot& m = shooter(c.flags);
        const std::string enters = c.enters;
        engine::SceneObject& other = enters == "officer" ? officer->object() : enters == "gunman" ? g.object() : ski.object();
        // One jet ski serves all rows and its counter runs on, so each row compares the
        // difference.
        const int fired = ski.fired;
        senses(m, other);
        EXPECT_EQ(m.shoot, c.shoots);
        EXPECT_EQ(m.police == &other, c.targets);
        for (const char* f : c.raised) EXPECT_TRUE(flag(m, f)) << f;
        // Up only while the member fights a gunman: the officer and the jet ski do not raise it,
        // and it must be down again once the gunman leaves.
        EXPECT_EQ(m.oneswat, enters == "gunman" && c.shoots);
        EXPECT_EQ(ski.fired - fired, enters == "jetski" && c.shoots ? 1 : 0) << "the jet ski's guns answer";
        // Just past the 0.3 s delay. In the rows that do not shoot, the gun must still be quiet by
        // then.
        run(0.32);
        EXPECT_EQ(m.gun->getComponent<engine::ParticleEffect>()->isPlaying(), c.shoots) << "it fires 0.3 s later";

        loses(m, other);
        EXPECT_FALSE(m.shoot && enters != "jetski") << "leaving, it stops (the jet ski is never let go)";
        EXPECT_FALSE(m.oneswat);
        EXPECT_FALSE(flag(m, "throw"));
    }
}

TEST_F(GangMemberTest, ADeadMemberSensesNothingAndAHiddenTargetStopsItsFireAtTheNextStep) {
    enemyonfoot& m = shooter();
    senses(m, officer->object());
    // Longer than the 0.3 s delay, so the gun is due to be firing when the officer's body
    // disappears and the silence afterwards is a real change.
    run(0.4);
    officer->object().find("Body")->setActive(false);  // he got into a vehicle
    frames(1);
    EXPECT_FALSE(m.shoot);
    EXPECT_FALSE(flag(m, "walk"));
    EXPECT_FALSE(m.gun->getComponent<engine::ParticleEffect>()->isPlaying());

    // The body is shown again first, so that only the member's death can explain why it does not
    // react.
    officer->object().find("Body")->setActive(true);
    hit(m, *officerGun, 7);
    senses(m, officer->object());
    EXPECT_FALSE(m.shoot);
}

// ---- Melee -----------------------------------------------------------------------------------------------

TEST_F(GangMemberTest, ABatSwingsForASecondOnContactAndTwelveBlowsKillTheOfficer) {
    enemyonfoot& m = shooter([](enemyonfoot& e) { e.coldhit = true; });
    // The contact is made by hand and names only the officer.
    engine::Collision contact;
    contact.object = &officer->object();
    m.onCollisionEnter(contact);
    EXPECT_TRUE(flag(m, "bathit"));
    // The swing lasts a second, and its one blow takes 0.09 from a full bar.
    run(1.02);
    EXPECT_FALSE(flag(m, "bathit"));
    EXPECT_FLOAT_EQ(officer->health->fillAmount(), 0.91f) << "the swing's clip landed one blow";

    // Filled again so that the swing's blow does not count. Eleven blows take 0.99 and leave 0.01;
    // the twelfth would go below zero, so the bar is empty and he dies.
    officer->health->setFillAmount(1.0f);
    for (int k = 0; k < 11; ++k) m.policehit();
    EXPECT_FALSE(officer->dead);
    EXPECT_NEAR(officer->health->fillAmount(), 0.01f, 1e-4f);
    m.policehit();
    EXPECT_TRUE(officer->dead) << "a blow that empties the bar kills, like a bullet";

    // The same contact now meets a dead member, so the swing must not start again.
    hit(m, *officerGun, 7);
    m.onCollisionEnter(contact);
    EXPECT_FALSE(flag(m, "bathit")) << "a body on the ground swings no bat";
}

}  // namespace
}  // namespace game::testing
