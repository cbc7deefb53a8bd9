// The officer's fight: which weapon comes out, when it fires, facing the enemy, the katana's strike,
// his health, death and the reload.
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Collision.hpp"
#include "game/player/VehicleMode.hpp"
#include "game/player/officer/WeaponTable.hpp"
#include "game/player/policemain.hpp"
#include "tests/game/player/PlayerFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// Stands in for a gang member as the officer fights and strikes it.
struct Member : engine::Component, Opponent, Strikeable {
    // Returned by isdead(), so a test makes the member fall by setting it.
    bool down = false;
    // Counts the blows that really landed, which is separate from the animation trigger that
    // announces one.
    int strikes = 0;
    bool isdead() const override { return down; }
    void strike() override { ++strikes; }
};

// Adds weapons and a health bar to the city and drives the fight by calling the officer's physics
// callbacks directly, so no test depends on colliders really meeting. A fight takes two calls of
// inrange(): the first takes the member as the enemy and the second opens fire. That is why the
// call appears twice wherever shooting is wanted.
class CombatTest : public PlayerFixture {
protected:
    // This builder also runs when the officer's death reloads the city, which is how builds can
    // tell a reload from the first load. arm() comes after buildCity because it hangs its objects
    // on the new officer.
    CombatTest() {
        sceneContent[1] = [this](engine::Scene& s) {
            ++builds;
            buildCity(s);
            arm(s);
        };
    }

    // Every weapon object under the officer, with one fire effect (two for the shotguns), his own
    // effects for the grenade, sniper and rocket, and the health bar over his head.
    void arm(engine::Scene& s) {
        engine::SceneObject& o = officer->object();
        for (const Weapon& w : weapons()) {
            engine::SceneObject& gun = s.createObject(w.name, &o);
            gun.setActive(false);
            officer->*w.object = &gun;
            // A weapon that fires all barrels gets two effects, so a test notices if only one of
            // them plays. One that fires the first barrel gets one. The others get none here,
            // because an Own weapon plays an effect held in a field of the officer. Barrel effects
            // loop so that they keep playing until they are stopped.
            const int barrels = w.fire == Weapon::Fire::All ? 2 : (w.fire == Weapon::Fire::First ? 1 : 0);
            for (int k = 0; k < barrels; ++k) looping(effect(s, &gun, "Barrel" + std::to_string(k)));
        }
        officer->grenadethrow = &effect(s, &o, "GrenadeThrow");
        officer->snipebullet = &effect(s, &o, "SnipeBullet");
        officer->rocketpar = &effect(s, &o, "RocketPar");
        officer->swordFX = &effect(s, &o, "SwordFX");
        engine::SceneObject& display = s.createObject("HealthDisplay", &o);
        // The fill image sits below the display object, so the tests look at its parent to see
        // whether the bar is shown.
        officer->health = &add<engine::Image>(s.createObject("Fill", &display));
        display.setActive(false);
    }
    static void looping(engine::ParticleEffect& e) { e.loop = true; }
    int builds = 0;  // times the city was built: loaded, then reloaded

    // Creates the member in the current scene, so it must be called after play(). The default
    // place is 5 from the origin, as 3 and 4 are the sides of a 3-4-5 triangle. The collider is
    // required because inrange() passes it to the officer.
    Member& member(const Vec3& at = {3.0f, 0.0f, 4.0f}) {
        engine::SceneObject& m = engine.scene().createObject("Member");
        m.setTag("enemyonfoot");
        m.setPosition(at);
        add<engine::BoxCollider>(m);
        return m.addComponent<Member>();
    }
    // One physics step with `m` in his sensing volume.
    void inrange(Member& m) { officer->onTriggerStay(*m.getComponent<engine::BoxCollider>()); }
    void touch(Member& m) {
        // Only the touched object is filled in; the other fields of the collision keep their
        // defaults.
        engine::Collision c;
        c.object = &m.object();
        officer->onCollisionEnter(c);
    }
    // The effects expected to play for a weapon: the officer's own field for Own, otherwise the
    // ones below its gun. Passing true includes inactive objects, so the effects can still be
    // found after the gun has been put away.
    std::vector<engine::ParticleEffect*> fire(const Weapon& w) {
        if (w.fire == Weapon::Fire::Own) return {officer->*w.effect};
        return (officer->*w.object)->getComponentsInChildren<engine::ParticleEffect>(true);
    }
    engine::Animator& animator() { return *officer->getComponent<engine::Animator>(); }
    float health() { return officer->health->fillAmount(); }
    // The placement last passed to the interstitial. Tests first overwrite it with "none", so any
    // other value afterwards proves that a new request was made.
    std::string placement() { return param(interstitials().interstitial, "placement"); }
    // A gang member's bullet reaching him.
    void shot(int n = 1) {
        engine::SceneObject& gun = engine.scene().createObject("Gun");
        for (int k = 0; k < n; ++k) officer->onParticleCollision(gun);
    }
};

TEST_F(CombatTest, TheFirstHeldWeaponInPriorityOrderComesOutAndFires) {
    struct Case {
        const char* what;
        std::vector<bool policemain::*> held;
        const char* fires;  // the row of the weapon table that fires; null: nothing
    };
    using P = policemain;
    const Case cases[] = {
        {"the pistol alone", {&P::pistolhold}, "pistol"},
        {"the minigun over the desert eagle", {&P::deserthold, &P::minigunhold}, "minigun"},
        {"the minigun over the katana", {&P::katanahold, &P::minigunhold}, "minigun"},
        {"the shotgun over the minigun", {&P::minigunhold, &P::shotgunhold}, "shotgun"},
        {"the grenade over the sniper and the rocket", {&P::rockethold, &P::snipehold, &P::grenadehold}, "grenade"},
        {"the blaster last of all", {&P::blusterhold}, "blaster"},
        {"no weapon", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the default selection would give him the pistol, and the cases could not
        // show which of the flags set below decides.
        prefs->set("gunpick", 99);  // no shop weapon from the save
        play();
        for (auto held : c.held) officer->*held = true;
        Member& m = member();
        const engine::Quat facing = officer->object().rotation();
        inrange(m);
        inrange(m);
        frames(1);
        const Weapon* w = nullptr;
        for (const Weapon& row : weapons())
            if (c.fires && std::string(row.name) == c.fires) w = &row;
        // With no weapon the enemy is still taken, but the second step opens no fire, shows no gun
        // and does not turn him.
        if (!w) {
            EXPECT_EQ(officer->enemy, &m.object()) << "the member is taken";
            EXPECT_FALSE(officer->oneshot);
            EXPECT_EQ(shownWeapon(*officer), nullptr);
            EXPECT_TRUE(engine::approximately(officer->object().rotation(), facing)) << "and he does not turn";
            continue;
        }
        EXPECT_TRUE(officer->oneshot);
        EXPECT_TRUE(officer->*w->shown);
        EXPECT_TRUE((officer->*w->object)->activeSelf());
        for (engine::ParticleEffect* e : fire(*w)) EXPECT_TRUE(e->isPlaying());
        // The fixture creates these effects with loop off, so finding it on shows that the officer
        // switched it on when he opened fire.
        if (w->fire == Weapon::Fire::Own) {
            EXPECT_TRUE((officer->*w->effect)->loop);
        }
        EXPECT_FLOAT_EQ(animator().getFloat("gunidle"), w->idle);
        for (const Weapon& other : weapons())
            if (&other != w && other.object != w->object) {
                EXPECT_FALSE((officer->*other.object)->activeSelf()) << other.name;
            }
    }
}

TEST_F(CombatTest, FireStartsOnTheStepAfterTheMemberIsTakenAndNeverWhileCarrying) {
    play();  // the pistol, from the saved selection 0
    Member& m = member();
    // Two steps would normally be enough to take the member and fire, so the missing enemy shows
    // that carrying stops him at the very first step.
    officer->carry = true;
    inrange(m);
    inrange(m);
    EXPECT_EQ(officer->enemy, nullptr) << "carrying detainees, he does not fight";
    officer->carry = false;
    inrange(m);
    EXPECT_EQ(officer->enemy, &m.object());
    EXPECT_FALSE(officer->oneshot);
    EXPECT_TRUE(officer->canArrest());
    inrange(m);
    EXPECT_TRUE(officer->oneshot);
    EXPECT_FALSE(officer->canArrest()) << "no arrests while shooting";
}

TEST_F(CombatTest, HeFacesHisEnemyTiltsTheCameraAndStopsWhenItFallsOrItsGangIsHidden) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "its gang hidden" : "it falls");
        play();
        engine::SceneObject& gang = engine.scene().createObject("Gang");
        Member& m = member({-8.0f, 0.0f, 2.0f});
        // Hiding the gang leaves the member's own active flag set, so the officer can notice it
        // only by taking the parents into account.
        m.object().setParent(&gang);
        inrange(m);
        inrange(m);
        run(0.5);
        const Vec3 ahead = officer->object().forward();
        // A dot product above 0.99 means that he faces the member to within about 8 degrees after
        // half a second of turning. The member stands 8 to his left, beyond the 5 at which the
        // camera tilts.
        EXPECT_GT(engine::dot(ahead, Vec3{-8.0f, 0.0f, 2.0f}.normalized()), 0.99f);
        EXPECT_TRUE(follow->turnon1) << "the enemy is over 5 to his left";
        EXPECT_FALSE(follow->turnon);
        if (hidden) gang.setActive(false);
        else m.down = true;
        frames(1);
        EXPECT_FALSE(officer->oneshot);
        EXPECT_EQ(officer->enemy, nullptr);
        EXPECT_FALSE(officer->pistol);
        EXPECT_FALSE(officer->pistolgun->activeSelf());
        EXPECT_FALSE(fire(weapons()[0])[0]->isPlaying());
        EXPECT_FALSE(follow->turnon1);
    }
}

TEST_F(CombatTest, AMemberThatFallsBeforeTheFireBeginsIsReplacedByTheNextInRange) {
    play();
    Member& first = member();
    Member& second = member({-3.0f, 0.0f, 4.0f});
    // Only one step has passed, so the first member is the enemy but no shot has been fired.
    inrange(first);
    first.down = true;  // a gunman's bullet, between two steps
    // This step takes the new member instead of opening fire on the fallen one, so the shooting
    // needs one more step.
    inrange(second);
    EXPECT_EQ(officer->enemy, &second.object());
    inrange(second);
    EXPECT_TRUE(officer->oneshot);
}

TEST_F(CombatTest, AnyMemberLeavingTheVolumeOrGettingIntoAVehicleEndsTheFight) {
    play();
    Member& fought = member();
    Member& other = member({-3.0f, 0.0f, 4.0f});
    inrange(fought);
    inrange(fought);
    // The member that leaves is not the one he is fighting. The fight is dropped all the same, and
    // members still inside are taken again by later steps, as the next two calls show.
    officer->onTriggerExit(*other.getComponent<engine::BoxCollider>());
    EXPECT_FALSE(officer->oneshot);
    EXPECT_EQ(officer->enemy, nullptr);

    inrange(fought);
    inrange(fought);
    ASSERT_TRUE(officer->pistolgun->activeSelf());
    // No frame runs between boarding and the checks, so the fight has to end within board()
    // itself.
    VehicleMode::board(*officer, Vehicle::Car);
    EXPECT_FALSE(officer->oneshot);
    EXPECT_FALSE(officer->pistolgun->activeSelf()) << "the pistol goes away as he gets in";
    EXPECT_EQ(officer->enemy, nullptr);
}

TEST_F(CombatTest, AKillHealsAndAsksForAnInterstitialOnlyIfNoNewEnemyIsTakenWithinTwoSeconds) {
    play();
    officer->health->setFillAmount(0.5f);
    Member& m = member();
    inrange(m);
    inrange(m);
    interstitials().interstitial.set("placement", "none");
    // A kill adds 0.02 to the health, here from 0.5 to 0.52.
    officer->donegang();
    EXPECT_FLOAT_EQ(health(), 0.52f);
    EXPECT_FLOAT_EQ(animator().getFloat("gunidle"), 0.0f);
    // The new enemy arrives 1.0 s after the kill, inside the two seconds, and the check follows at
    // 2.1 s, when a request would already have been made.
    run(1.0);
    inrange(member({-3.0f, 0.0f, 4.0f}));  // a new enemy taken
    run(1.1);
    EXPECT_EQ(placement(), "none");

    officer->donegang();
    run(2.1);
    EXPECT_EQ(placement(), "thugsKill");
    // 0.99 + 0.02 would be 1.01, so this start value reaches the upper limit.
    officer->health->setFillAmount(0.99f);
    officer->donegang();
    EXPECT_FLOAT_EQ(health(), 1.0f) << "never past full";
}

TEST_F(CombatTest, TwentyBulletsKillHimFromFullAndTheCityIsLoadedAgainThreeSecondsLater) {
    play();
    // Kept only to compare addresses after the reload; the old scene must not be read through it
    // then.
    engine::Scene* city = &engine.scene();
    shot(19);
    EXPECT_FALSE(officer->dead);
    EXPECT_TRUE(officer->health->object().parent()->activeSelf()) << "the display shows while he is hit";
    run(0.8);
    EXPECT_FALSE(officer->health->object().parent()->activeSelf());
    officer->riotdamage();  // a rioter's blow is the twentieth
    EXPECT_TRUE(officer->dead);
    // Exact equality is meant: the bar has to end at 0 itself and not at a small remainder left by
    // many subtractions.
    EXPECT_EQ(health(), 0.0f);
    EXPECT_TRUE(animator().isTriggerSet("die"));
    EXPECT_EQ(placement(), "policeDeath");

    // Once dead nothing repeats the death, and no kill revives him.
    interstitials().interstitial.set("placement", "none");
    shot(5);
    officer->damage(0.09f);
    officer->donegang();
    EXPECT_EQ(health(), 0.0f);
    EXPECT_EQ(placement(), "none");

    // 2.9 s and then 0.2 s more place the checks on either side of the three seconds.
    run(2.9);
    EXPECT_EQ(&engine.scene(), city);
    run(0.2);
    EXPECT_NE(&engine.scene(), city);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(officer->dead) << "a new officer, from the save";
    // Four seconds would outlast another three-second delay, so a reload started by the hits on
    // the dead officer would show up as a third build.
    run(4.0);
    EXPECT_EQ(builds, 2) << "one death, one reload";
}

TEST_F(CombatTest, TheKatanaStrikesEachMemberItTouchesOnceAndItsClipLandsTheBlow) {
    play();
    officer->katanaclaim();
    Member& m = member({0.0f, 0.0f, 1.0f});
    touch(m);
    EXPECT_TRUE(animator().isTriggerSet("sword"));
    // The touch only sets the trigger. The strike is counted once the clip has reached its blow,
    // which these frames leave time for.
    frames(30);  // the strike clip: its flash, then the blow
    EXPECT_EQ(m.strikes, 1);
    EXPECT_TRUE(officer->swordFX->isPlaying());
    // The animator has used up the first trigger by now, so a trigger found set here would mean a
    // new strike.
    touch(m);
    EXPECT_FALSE(animator().isTriggerSet("sword")) << "the member struck last is not struck again";
    // This is a different member from the one struck last, so only its having fallen can hold the
    // strike back.
    Member& fallen = member({1.0f, 0.0f, 1.0f});
    fallen.down = true;
    touch(fallen);
    EXPECT_FALSE(animator().isTriggerSet("sword"));
    inrange(m);
    inrange(m);
    EXPECT_TRUE(officer->oneshot) << "the katana is out while a member is in range";
    EXPECT_TRUE(officer->katana->activeSelf());
}

TEST_F(CombatTest, ARioterTouchedTakesTheBatonOrTheTaserAndTheStrike) {
    for (int taser : {0, 1}) {
        SCOPED_TRACE(taser);
        // Saved before play(), so the new officer starts with it: 0 leads to the baton and 1 to
        // the taser.
        prefs->set("taser", taser);
        play();
        engine::SceneObject& rioter = engine.scene().createObject("Rioter");
        rioter.setTag("riotppl");
        // Member serves as the rioter too, because the officer keeps the one he touches as
        // something he can strike.
        auto& struck = rioter.addComponent<Member>();
        engine::Collision c;
        c.object = &rioter;
        officer->onCollisionStay(c);
        EXPECT_TRUE((taser ? officer->taser : officer->baton)->activeSelf());
        EXPECT_EQ(officer->riotppl.get(), &struck);
        EXPECT_TRUE(animator().isTriggerSet("riothit"));

        // A dead officer lies where he fell: a rioter brushing past raises no strike.
        animator().resetTrigger("riothit");
        // A full bar is 1.0, so this one call kills him.
        officer->damage(1.0f);
        officer->onCollisionStay(c);
        EXPECT_FALSE(animator().isTriggerSet("riothit"));
    }
}

}  // namespace
}  // namespace game::testing
