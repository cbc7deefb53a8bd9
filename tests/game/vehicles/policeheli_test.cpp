// The two police helicopters: the launch buttons' free and video flights, the chase flight's boarding,
// guns and end (also with its targets used up), the SWAT drops from lowering to landing, the landed
// officers' fights and the flight's end, and the street reward pads.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Quat.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/OffscreenIndicator.hpp"
#include "engine/render/Spinner.hpp"
#include "game/player/policemain.hpp"
#include "game/threats/enemyonfoot.hpp"
#include "game/threats/gunman.hpp"
#include "game/vehicles/policeheli.hpp"
#include "game/vehicles/swatdispatch.hpp"
#include "game/vehicles/swatenable.hpp"
#include "tests/game/vehicles/VehiclesFixture.hpp"

namespace game::testing {
namespace {

// Flies the chase and SWAT helicopters from launch to return, and tries the street pads' offers,
// in scenes built by callbacks that the fixture constructors store. Flights start through the
// hub's launch methods; the tests then place the helicopter's body directly and let time run,
// until getout(), getout1() or the flight itself ends it. Landing zones, targets and cabin
// officers hold state from one flight to the next, so several tests fly more than once without a
// new play(). Videos are made ready, requested and finished by hand, and rewards are read
// afterwards.
constexpr Vec3 kChasePad{30.0f, 0.0f, 0.0f};
constexpr Vec3 kSwatPad{-30.0f, 0.0f, 0.0f};

class HeliTest : public VehiclesFixture {
protected:
    // Only the keys are saved here; the scene is built later by the callback. That is why a
    // derived fixture can still change targetCount or zoneCount in its own constructor.
    HeliTest() {
        saved(Key::helibutton, 1);
        saved(Key::cityupbutton, 1);
        saved(Key::carshopbutton, 1);
        more = [this](engine::Scene& s) {
            engine::SceneObject& screen = *s.findByPath("/Screen");
            hub->carclosebut = &uiObject(s, &screen, "CarClose");
            // The order of creation matters: the launch test looks up the free-launch marker as
            // child 1 of the button.
            for (engine::SceneObject* b : {hub->helibut.get(), hub->helibut1.get()})
                for (const char* marker : {"Marker", "Free"}) s.createObject(marker, b).setActive(false);
            sun = &add<engine::Light>(s.createObject("Sun"));
            sun->intensity = 0.9f;

            engine::SceneObject& group = s.createObject("CarHeli");
            targets = &add<seacheck>(group);
            for (int n = 0; n < targetCount; ++n) {
                // The targets stand 40 units apart along z, the first at the helicopter's own x
                // and z and the second at z = 40, so at launch just the first is under it.
                carchaseai& t = chaser(s, "Target" + std::to_string(n), kChasePad + Vec3{0.0f, 0.0f, 40.0f * n},
                                       Kind::HeliTarget, nullptr, &group);
                t.object().setTag("helicar");
                t.character->setActive(false);
                t.bullet = &effect(s, &t.object(), "Fire");
                // The targets start switched off. Boarding brings out the first, and its wreck
                // brings out the next.
                t.object().setActive(false);
                targets->seas.push_back(&t.object());
            }
            chase = &helicopter(s, "Heli1", kChasePad);
            chase->carheli = targets;
            chase->light = sun;
            for (int g = 0; g < 4; ++g) {
                engine::ParticleEffect& gun = effect(s, &chase->object(), "Gun" + std::to_string(g));
                gun.object().setTag("policeski");
                gun.loop = true;
                chase->bulletshoot.push_back(&gun);
            }

            engine::SceneObject& gangs = s.createObject("Gangs");
            streets = &add<seacheck>(gangs);
            for (int g = 0; g < 3; ++g) {
                engine::SceneObject& gang = s.createObject("Gang" + std::to_string(g), &gangs);
                gang.setActive(false);
                streets->seas.push_back(&gang);
            }
            swat = &helicopter(s, "Heli2", kSwatPad);
            swat->dispatch = true;
            swat->gangonstreets = streets;
            engine::SceneObject& cabin = s.createObject("Swats", &swat->object());
            cabin.setLocalPosition({0.0f, -2.0f, 0.0f});
            for (int k = 0; k < swatCount; ++k) {
                engine::SceneObject& o = s.createObject("Swat" + std::to_string(k), &cabin);
                // The officers sit half a unit apart, so the first is at x = 0 and the fourth at x
                // = 1.5 in the cabin, which itself hangs 2 units below the helicopter.
                o.setLocalPosition({0.5f * static_cast<float>(k), 0.0f, 0.0f});
                o.setActive(false);
                auto& body = add<engine::Rigidbody>(o);
                // A kinematic body without gravity stays where it is put, so physics does not pull
                // an officer down by itself.
                body.isKinematic = true;
                body.useGravity = false;
                auto& self = add<swatdispatch>(o);
                self.revolver = &s.createObject("Revolver", &o);
                effect(s, self.revolver, "Muzzle").loop = true;
                swat->swats.push_back(&self);
            }
            for (int z = 0; z < zoneCount; ++z) {
                engine::SceneObject& zone = s.createObject("Zone" + std::to_string(z));
                zone.setTag("heliswat");
                // Zone centres are 20 units apart, from x = -60 to x = -140 with five zones. The
                // helicopter's range box is 7 wide and a zone 5, so they overlap within 3.5 + 2.5
                // = 6 units of each other along an axis, and hovering over one zone cannot touch
                // its neighbour.
                zone.setPosition({-60.0f - 20.0f * static_cast<float>(z), 0.0f, -40.0f});
                auto& box = add<engine::BoxCollider>(zone);
                box.isTrigger = true;
                box.size = {5.0f, 3.0f, 5.0f};
                box.center = {0.0f, 1.5f, 0.0f};
                // The indicators start disabled because zones are marked during a flight only; the
                // launch enables them.
                add<engine::OffscreenIndicator>(zone).setEnabled(false);
                zones.push_back(&zone);
            }
            hub->heli = &chase->object();
            hub->heli1 = &swat->object();
            // The camera's two helicopter targets have to be the same objects the hub launches.
            follow->target4 = &chase->object();
            follow->target5 = &swat->object();
        };
    }

    // A helicopter parked at `at`: a kinematic body, a tall trigger under it, child 0 its body, child 1
    // shown in flight, a rotor with its spinner.
    policeheli& helicopter(engine::Scene& s, const std::string& name, Vec3 at) {
        engine::SceneObject& h = s.createObject(name);
        h.setPosition(at);
        auto& body = add<engine::Rigidbody>(h);
        body.isKinematic = true;
        body.useGravity = false;
        body.drag = 2.0f;
        body.constraints = engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ;
        s.createObject("Body", &h);
        // This has to be the second child, since the tests check child(1) to see whether the
        // helicopter shows its flying look.
        s.createObject("InFlight", &h).setActive(false);
        engine::SceneObject& rotor = s.createObject("Rotor", &h);
        add<engine::Spinner>(rotor).setEnabled(false);
        engine::SceneObject& range = s.createObject("Range", &h);
        auto& box = add<engine::BoxCollider>(range);
        box.isTrigger = true;
        box.size = {7.0f, 15.0f, 7.0f};
        // With a height of 15 around -5.5 the box reaches from 13 units below the helicopter to 2
        // above it, which lets it meet targets and zones on the ground from the air.
        box.center = {0.0f, -5.5f, 0.0f};
        auto& heli = add<policeheli>(h);
        // The officer must exist by now, so the callback can run only after the fixture has made
        // him.
        heli.police = &officer->object();
        heli.rotates.push_back(&rotor);
        return heli;
    }

    // The SWAT helicopter hovers over `zone` (or anywhere at `at`) for `seconds`.
    void hover(Vec3 at, double seconds) {
        // Only x and z of `at` count; the height is replaced by the flight height, so a zone's
        // ground position can be passed in unchanged.
        bodyOf(swat->object()).setPosition({at.x, policeheli::kFlightHeight, at.z});
        // Any speed left over would carry the helicopter off the zone while the time runs.
        bodyOf(swat->object()).setVelocity(Vec3::zero());
        run(seconds);
    }
    void hoverOver(std::size_t zone, double seconds) { hover(zones[zone]->position(), seconds); }
    // This point is at z = 60 and the zones are at z = -40, 100 units apart, far outside the range
    // box.
    void flyAway(double seconds) { hover({-30.0f, 0.0f, 60.0f}, seconds); }
    // Lowers one officer on each of the zones, landing every one.
    void dropOn(std::initializer_list<std::size_t> list) {
        // 1.7 s is enough for one officer to go all the way down. The zones must still be free,
        // since a used one takes nobody.
        for (std::size_t z : list) hoverOver(z, 1.7);
    }
    bool spinning(policeheli& h) { return h.rotates[0]->getComponent<engine::Spinner>()->enabled(); }
    bool gunsFiring() {
        // One silent gun is enough for false. An empty list would give true, but the scene adds
        // four guns.
        for (auto& g : chase->bulletshoot)
            if (!g->isEmitting()) return false;
        return true;
    }
    std::string placement() {
        // Reads the placement of the latest interstitial request, or an empty string if there has
        // been none.
        auto* v = interstitials().interstitial.find("placement");
        return v ? std::get<std::string>(*v) : "";
    }
    // A press on a launch button; the second press of a run is granted its video.
    void launch(bool swatFlight) {
        // The count is read before the press because the press itself raises it. A count of 0 is
        // the free first launch, and a count of 1 is the second, which needs a video ready
        // beforehand and watched afterwards.
        const int presses = swatFlight ? hub->heli1num : hub->helinum;
        if (presses == 1) ads->makeReady(AdFormat::Rewarded, rewardedUnit());
        swatFlight ? hub->heli1goon() : hub->heligoon();
        if (presses == 1) watchVideo();
    }
    void watchVideo() {
        ASSERT_TRUE(ads->pendingShow());
        ads->finishShow(Outcome::Watched);
        frames(1);
    }

    // These are read when the callback builds the scene, so changing them after play() has no
    // effect on that scene.
    int targetCount = 2, swatCount = 4, zoneCount = 5;
    engine::Light* sun = nullptr;
    seacheck* targets = nullptr;
    seacheck* streets = nullptr;
    policeheli* chase = nullptr;
    policeheli* swat = nullptr;
    std::vector<engine::SceneObject*> zones;
};

// ---- Launch ----------------------------------------------------------------------------------------------

TEST_F(HeliTest, TheFirstFlightIsFreeTheSecondAsksForAVideoAndTheThirdIsFreeAgain) {
    play();
    officer->object().setPosition({5.0f, 0.0f, 5.0f});
    frames(2);
    hub->heligoon();
    EXPECT_TRUE(officer->helifly());
    EXPECT_EQ(hub->helinum, 1);
    EXPECT_EQ(placement(), "cityUpgrade");
    EXPECT_TRUE(shown(hub->helibut->child(1))) << "the free-launch marker";
    for (auto* b : {hub->carclosebut.get(), hub->citybutton.get(), hub->helibut.get(), hub->carshopbutton.get()})
        EXPECT_FALSE(shown(b)) << b->name();
    // Getting out is called directly to end the flight, without going through the targets.
    chase->getout();
    EXPECT_FALSE(officer->helifly());
    EXPECT_TRUE(shown(hub->helibut)) << "the button comes back after the first flight";
    EXPECT_TRUE(shown(hub->citybutton));
    EXPECT_TRUE(shown(hub->carshopbutton));

    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    hub->heligoon();
    // The press has only requested the video; the flight starts once the show is finished as
    // watched.
    EXPECT_FALSE(officer->helifly()) << "no flight before the video";
    EXPECT_EQ(std::get<std::string>(*videos().reward1.find("placement")), "heliMission");
    watchVideo();
    EXPECT_TRUE(officer->helifly());
    EXPECT_TRUE(hub->stopheli);
    chase->getout();
    EXPECT_FALSE(shown(hub->helibut)) << "after the video flight the button stays away";

    // The hub's method is called directly, so a third press is possible although the button is
    // hidden.
    hub->heligoon();
    EXPECT_TRUE(officer->helifly()) << "the third press is free";
    EXPECT_EQ(hub->helinum, 3);
}

TEST_F(HeliTest, APressWhileAWeaponIsFiringChangesNothingAndTheSecondPressWithoutAVideoOnlySwitchesOff) {
    play();
    // While this flag is set, both presses have to return before they count, or the free first
    // flight would be used up without a flight.
    officer->oneshot = true;
    hub->heligoon();
    hub->heli1goon();
    EXPECT_EQ(hub->helinum, 0);
    EXPECT_EQ(hub->heli1num, 0);
    EXPECT_FALSE(officer->helifly());
    EXPECT_TRUE(shown(hub->helibut));
    officer->oneshot = false;

    // Setting the count to 1 makes the next press the second one, without flying first.
    hub->helinum = 1;
    hub->heligoon();  // no video is ready
    EXPECT_FALSE(officer->helifly());
    // The press is counted and the buttons go away even though no flight begins.
    EXPECT_EQ(hub->helinum, 2);
    EXPECT_FALSE(shown(hub->helibut));
    EXPECT_FALSE(shown(hub->carclosebut));
}

TEST_F(HeliTest, AfterTheSwatFlightTheSwatButtonComesBackButTheCityAndCarShopButtonsStayHidden) {
    play();
    hub->heli1goon();
    EXPECT_TRUE(officer->helifly1());
    EXPECT_FALSE(shown(hub->helibut1)) << "hidden in every case";
    swat->getout1();
    EXPECT_FALSE(officer->helifly1());
    EXPECT_TRUE(shown(hub->helibut1));
    EXPECT_TRUE(shown(hub->carclosebut));
    // This differs from the chase flight, whose end brings the city and car shop buttons back.
    EXPECT_FALSE(shown(hub->citybutton));
    EXPECT_FALSE(shown(hub->carshopbutton));
}

// ---- The chase flight ------------------------------------------------------------------------------------

TEST_F(HeliTest, BoardingLiftsTheHelicopterAndParksTheOfficerAndGettingOutPutsBothBack) {
    play();
    const Vec3 stood{4.0f, 0.0f, -6.0f};
    officer->object().setPosition(stood);
    frames(2);
    hub->heligoon();
    engine::SceneObject& h = chase->object();
    EXPECT_FLOAT_EQ(h.position().y, policeheli::kFlightHeight);
    EXPECT_FALSE(bodyOf(h).isKinematic);
    // Parked, the body is frozen in rotation about x and z only. In flight its height is frozen
    // too, which keeps it level, while turning about the vertical axis stays free.
    EXPECT_EQ(bodyOf(h).constraints, engine::Rigidbody::kFreezePositionY | engine::Rigidbody::kFreezeRotationX |
                                         engine::Rigidbody::kFreezeRotationZ);
    EXPECT_TRUE(officer->helifly());
    EXPECT_TRUE(officer->nowalk());
    EXPECT_TRUE(follow->flyheli());
    EXPECT_FALSE(figure->enabled());
    EXPECT_TRUE(bodyOf(officer->object()).isKinematic);
    EXPECT_TRUE(spinning(*chase));
    EXPECT_TRUE(shown(h.child(1)));
    EXPECT_FLOAT_EQ(sun->intensity, policeheli::kDimmed);
    EXPECT_TRUE(targets->seas[0]->activeSelf()) << "the first target sets out";

    frames(1);
    // The fixture gives the body a drag of 2. With plain linear damping a push of 8 carries it
    // about 8 / 2 * (1 - e^-2), or 3.5 units, in one second, hence the bound of 3 below.
    bodyOf(h).setVelocity({8.0f, 0.0f, 0.0f});
    run(1.0);
    EXPECT_GT(h.position().x, kChasePad.x + 3.0f) << "it flies";
    EXPECT_FLOAT_EQ(h.position().y, policeheli::kFlightHeight) << "level";

    chase->getout();
    frames(1);
    EXPECT_TRUE(engine::approximately(h.position(), kChasePad));
    EXPECT_TRUE(engine::approximately(officer->object().position(), stood));
    EXPECT_TRUE(bodyOf(h).isKinematic);
    EXPECT_FALSE(officer->helifly());
    EXPECT_FALSE(officer->nowalk());
    EXPECT_FALSE(follow->flyheli());
    EXPECT_TRUE(figure->enabled());
    EXPECT_FALSE(bodyOf(officer->object()).isKinematic);
    EXPECT_FALSE(spinning(*chase));
    EXPECT_FALSE(shown(h.child(1)));
    EXPECT_FLOAT_EQ(sun->intensity, policeheli::kDaylight);
    // Getting out makes an interstitial request of its own, which replaces the placement left by
    // the launch.
    EXPECT_EQ(placement(), "heliFly");
}

TEST_F(HeliTest, TheGunsFireOnlyWhileALiveTargetIsUnderTheHelicopter) {
    play();
    hub->heligoon();
    carchaseai& first = *targets->seas[0]->getComponent<carchaseai>();
    frames(3);
    EXPECT_TRUE(gunsFiring()) << "the first target sets out right under it";
    EXPECT_TRUE(shown(first.character));
    EXPECT_TRUE(first.bullet->isEmitting()) << "it fires back";

    // This is 60 units from the pad along both x and z, far beyond the 7-unit range box, and the
    // second target is not out yet.
    bodyOf(chase->object()).setPosition({90.0f, policeheli::kFlightHeight, -60.0f});
    frames(3);
    EXPECT_FALSE(gunsFiring());
    EXPECT_FALSE(shown(first.character));
    EXPECT_FALSE(first.bullet->isEmitting());

    first.dead = true;
    // The helicopter returns to right above the target, so the dead flag is the one thing left
    // that can keep the guns silent.
    bodyOf(chase->object()).setPosition(first.object().position() + Vec3{0.0f, policeheli::kFlightHeight, 0.0f});
    frames(3);
    EXPECT_FALSE(gunsFiring()) << "a wreck is no target";
}

TEST_F(HeliTest, AChaseEndsByItselfAfterItsTargetsAndAlsoWhenTheGroupHasNoneLeft) {
    saved(Key::helidanger, 1);
    play();
    engine::SceneObject& gun = chase->bulletshoot[0]->object();
    auto destroy = [&](std::size_t n) {
        // Ten hits wreck a target. They are delivered by calling the collision handler with one of
        // the helicopter's own guns, so no particles have to fly.
        for (int hit = 0; hit < 10; ++hit) targets->seas[n]->getComponent<carchaseai>()->onParticleCollision(gun);
    };
    hub->heligoon();
    destroy(0);
    run(0.5);
    EXPECT_TRUE(targets->seas[1]->activeSelf()) << "the first wreck brings on the second";
    destroy(1);
    // The flight must still be on half a second after the second wreck and over after one and a
    // half, which brackets its one-second delay.
    run(0.5);
    EXPECT_TRUE(officer->helifly());
    run(1.0);
    EXPECT_FALSE(officer->helifly()) << "a second after the second explosion";
    EXPECT_EQ(saved(Key::helidanger), 2);

    // Both targets are used: the next flight has none and must still end.
    launch(/*swatFlight=*/false);
    ASSERT_TRUE(officer->helifly());
    // 0.9 s and then 0.2 s more check both sides of the one-second end.
    run(0.9);
    EXPECT_TRUE(officer->helifly());
    run(0.2);
    EXPECT_FALSE(officer->helifly()) << "a flight with nothing to shoot ends a second later";
    EXPECT_TRUE(figure->enabled());
}

// Leaves the chase group with a single target, so there is no second one for its wreck to bring
// on.
class LoneTargetTest : public HeliTest {
protected:
    LoneTargetTest() { targetCount = 1; }
};

TEST_F(LoneTargetTest, AChaseWhoseFirstWreckBringsOnNothingEndsAfterIt) {
    play();
    hub->heligoon();
    for (int hit = 0; hit < 10; ++hit) targets->seas[0]->getComponent<carchaseai>()->onParticleCollision(chase->bulletshoot[0]->object());
    run(0.5);
    EXPECT_EQ(chase->i, 1);
    run(1.0);
    EXPECT_FALSE(officer->helifly()) << "no second target can come: the flight ends as a won one";
}

// ---- SWAT drops ------------------------------------------------------------------------------------------

TEST_F(HeliTest, AnOfficerIsLoweredOnAZoneAndPulledBackUpWhenTheHelicopterLeavesBeforeHeIsDown) {
    play();
    hub->heli1goon();
    EXPECT_TRUE(streets->seas[0]->activeSelf()) << "a street gang comes out";
    for (engine::SceneObject* zone : zones) EXPECT_TRUE(zone->getComponent<engine::OffscreenIndicator>()->enabled());
    swatdispatch& first = *swat->swats[0];
    // Half a second is well short of the 1.7 s used for a full landing, so the officer is still on
    // his way down.
    hoverOver(0, 0.5);
    EXPECT_TRUE(swat->inair);
    EXPECT_TRUE(first.object().activeSelf());
    EXPECT_TRUE(first.godown);
    EXPECT_FALSE(swat->swats[1]->object().activeSelf()) << "one at a time";
    EXPECT_FALSE(zones[0]->getComponent<engine::OffscreenIndicator>()->enabled());
    const float halfway = first.object().position().y;
    // The cabin hangs 2 units below the helicopter, so a lower position proves that he has left
    // it.
    EXPECT_LT(halfway, policeheli::kFlightHeight - 2.0f);

    flyAway(0.1);
    EXPECT_TRUE(first.goup);
    EXPECT_FALSE(first.godown);
    run(1.0);
    EXPECT_FALSE(first.object().activeSelf()) << "back in the cabin";
    // He must be back at his own cabin place, or the next drop would start from wherever he was
    // pulled up.
    EXPECT_TRUE(engine::approximately(first.object().localPosition(), first.fpos));
    EXPECT_FALSE(swat->inair);
    EXPECT_EQ(swat->swatnum, 0);
    EXPECT_TRUE(zones[0]->compareTag("heliswat")) << "only a landing uses a zone up";

    hoverOver(0, 1.7);
    EXPECT_EQ(swat->swatnum, 1);
    EXPECT_TRUE(first.shootready);
    EXPECT_EQ(first.object().parent(), nullptr) << "he stays where he landed";
    EXPECT_FLOAT_EQ(first.object().position().y, 0.0f);
    // A landing marks the zone as used by taking away its tag, and the next hover over it finds
    // nothing to drop on.
    EXPECT_TRUE(zones[0]->compareTag("Untagged"));
    hoverOver(0, 1.0);
    EXPECT_FALSE(swat->swats[1]->object().activeSelf()) << "a used zone takes no second officer";
}

TEST_F(HeliTest, TheFlightEndsFiveSecondsAfterTheFourthLandingAndPutsOfficersAndZonesBack) {
    play();
    hub->heli1goon();
    dropOn({0, 1, 2});
    EXPECT_EQ(swat->swatnum, 3);
    // Zero seconds only moves the helicopter. The loop then goes frame by frame, so it stops on
    // the very frame of the fourth landing; the limit of 60 s keeps a failed drop from looping
    // forever.
    hoverOver(3, 0.0);
    while (swat->swatnum < 4 && now() < 60.0) frames(1);
    const double landed = now();
    // The fifth zone is still free, so what stops another drop here is that all four officers are
    // out.
    hoverOver(4, 1.0);
    EXPECT_EQ(swat->swatnum, 4) << "no fifth officer is taken from an empty cabin";
    // The times are measured from the landing, so the second spent over the fifth zone counts
    // towards the five.
    until(landed + 4.9);
    EXPECT_TRUE(officer->helifly1());
    until(landed + 5.05);
    EXPECT_FALSE(officer->helifly1());
    EXPECT_EQ(swat->swatnum, 0);
    EXPECT_FALSE(swat->inair);
    for (swatdispatch* s : swat->swats) {
        EXPECT_FALSE(s->object().activeSelf());
        // Landing cut his tie to the cabin, so the flight's end has to attach him to it again as
        // well as hide him.
        EXPECT_EQ(s->object().parent()->name(), "Swats");
        EXPECT_FALSE(s->shootready);
    }
    for (std::size_t z = 0; z < zones.size(); ++z) {
        EXPECT_TRUE(zones[z]->compareTag("heliswat")) << z;
        EXPECT_FALSE(zones[z]->getComponent<engine::OffscreenIndicator>()->enabled()) << "marked during a flight only";
    }
    EXPECT_FALSE(streets->seas[0]->activeSelf()) << "the gang goes with the flight";
}

// With exactly as many zones as officers there is no spare: one zone left marked as used would
// keep the next flight from its fourth landing, and that flight would not end.
class FourZonesTest : public HeliTest {
protected:
    FourZonesTest() { zoneCount = 4; }
};

TEST_F(FourZonesTest, FlightAfterFlightEndsOnTheSameFourZonesEvenWhenAnOfficerWasInTheAirAtTheEnd) {
    play();
    for (int flight = 0; flight < 3; ++flight) {
        // The counts before these presses are 0, 1 and 2, so the three flights cover a free
        // launch, a video launch and a free one again.
        launch(/*swatFlight=*/true);
        ASSERT_TRUE(officer->helifly1()) << "flight " << flight;
        dropOn({0, 1, 2, 3});
        EXPECT_EQ(swat->swatnum, 4) << "flight " << flight;
        // Just past the five seconds between the fourth landing and the flight's end.
        run(5.1);
        EXPECT_FALSE(officer->helifly1()) << "flight " << flight;
    }
    // An officer still on the rope when the flight is ended does not block the next flight.
    launch(/*swatFlight=*/true);
    hoverOver(0, 0.5);
    ASSERT_TRUE(swat->inair);
    // The flight ends while the officer hangs in the air. If inair stayed set, the one-at-a-time
    // rule would refuse every later drop.
    swat->getout1();
    EXPECT_FALSE(swat->inair);
    EXPECT_FALSE(swat->swats[0]->godown);
    launch(/*swatFlight=*/true);
    dropOn({1});
    EXPECT_EQ(swat->swatnum, 1);
}

// ---- A landed officer's fight ----------------------------------------------------------------------------

TEST(SwatFacing, TurnsAboutTheVerticalAxisOnlyTowardsTargetsAtAnyHeight) {
    const Vec3 from{1.0f, 0.0f, 1.0f};
    // Seen from `from`, the targets lie at 45 degrees on the same level, straight behind but
    // higher, and to the side but lower, so a height difference that leaked into the turn would
    // show.
    for (Vec3 target : {Vec3{6.0f, 0.0f, 6.0f}, Vec3{1.0f, 5.0f, -3.0f}, Vec3{-4.0f, -8.0f, 1.0f}}) {
        engine::Quat q = swatdispatch::facing(engine::Quat::identity(), from, target, 1.0f);
        // A rotation purely about the vertical axis has zero x and z parts, so the officer cannot
        // tilt.
        EXPECT_FLOAT_EQ(q.x, 0.0f);
        EXPECT_FLOAT_EQ(q.z, 0.0f);
        const Vec3 ahead = q * Vec3::forward();
        EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
        Vec3 level{target.x - from.x, 0.0f, target.z - from.z};
        EXPECT_TRUE(engine::approximately(ahead, level.normalized())) << target.x << " " << target.y << " " << target.z;
    }
    // The target is directly behind, a turn of 180 degrees, and a fraction of 0.25 gives 45.
    const engine::Quat part = swatdispatch::facing(engine::Quat::identity(), from, {1.0f, 0.0f, -9.0f}, 0.25f);
    EXPECT_NEAR(engine::angle(engine::Quat::identity(), part), 45.0f, 0.5f) << "a quarter of the way";
}

TEST_F(HeliTest, ALandedOfficerShootsAGangMemberAndStandsDownASecondAfterItFalls) {
    enemyonfoot* member = nullptr;
    engine::Collider* body = nullptr;
    // The fixture's callback is copied before `more` is replaced and then run first; without that
    // the scene would have no helicopters, officers or zones.
    more = [this, old = more, &member, &body](engine::Scene& s) {
        old(s);
        engine::SceneObject& m = s.createObject("Member");
        m.setTag("enemyonfoot");
        // The first zone is at x = -60, z = -40, so the member stands 3 units to the west and 6 to
        // the north of the landed officer.
        m.setPosition({-63.0f, 0.0f, -34.0f});
        body = &add<engine::CapsuleCollider>(m);
        member = &add<enemyonfoot>(m);
    };
    play();
    hub->heli1goon();
    dropOn({0});
    swatdispatch& s = *swat->swats[0];
    ASSERT_TRUE(s.shootready);
    engine::ParticleEffect& fire = *s.revolver->getComponentInChildren<engine::ParticleEffect>(true);
    s.checkagain();  // from his landing's own fire to at rest
    ASSERT_FALSE(fire.isEmitting());

    // The trigger handler is called by hand with the member's collider, so the sighting happens at
    // a known moment and the second can be timed from it.
    s.onTriggerStay(*body);
    EXPECT_TRUE(s.oneshot);
    EXPECT_EQ(s.enemy.get(), member);
    run(0.9);
    EXPECT_FALSE(fire.isEmitting());
    run(0.2);
    EXPECT_TRUE(fire.isEmitting()) << "a second after he saw it";
    const Vec3 ahead = s.object().rotation() * Vec3::forward();
    // Facing the member fully gives x = -3 / sqrt(45), about -0.45, so -0.3 accepts a turn that is
    // not quite finished.
    EXPECT_LT(ahead.x, -0.3f) << "turned towards the member, north-west of him";

    member->dead = true;
    // One frame is enough for him to let go of a dead enemy, but his fire goes on for another
    // second.
    frames(1);
    EXPECT_EQ(s.enemy.get(), nullptr);
    run(0.9);
    EXPECT_TRUE(fire.isEmitting());
    run(0.2);
    EXPECT_FALSE(fire.isEmitting());
    EXPECT_FALSE(s.oneshot);
}

// ---- Reward pads -----------------------------------------------------------------------------------------

class RewardPadTest : public VehiclesFixture {
protected:
    RewardPadTest() {
        more = [this](engine::Scene& s) {
            engine::SceneObject& p = s.createObject("Pad");
            p.setPosition({20.0f, 0.0f, 20.0f});
            auto& box = add<engine::BoxCollider>(p);
            box.isTrigger = true;
            box.size = {3.0f, 2.0f, 3.0f};
            box.center = {0.0f, 1.0f, 0.0f};
            pad = &add<swatenable>(p);
            // The order sets the child numbers the tests use: the marker is child 0 and the
            // minigun child 1.
            s.createObject("Marker", &p);
            s.createObject("Minigun", &p);
            pad->canv = &uiObject(s, &s.createObject("Offer", &p), "Panel");
            pad->canv->setActive(false);
            officer->minigunenab = &effect(s, &officer->object(), "MinigunEnab");
        };
    }
    void stepOn() {
        officer->object().setPosition({20.0f, 0.0f, 20.0f});
        // The frames let the pad notice the new position; a check straight after the move would
        // come too early.
        frames(2);
    }
    void watch(void (swatenable::*offer)()) {
        ads->makeReady(AdFormat::Rewarded, rewardedUnit());
        (pad->*offer)();
        ASSERT_TRUE(ads->pendingShow());
        ads->finishShow(Outcome::Watched);
        frames(1);
    }
    // The placement is dereferenced without a check, so call this only after an offer has
    // requested its video.
    std::string videoPlacement() { return std::get<std::string>(*videos().reward1.find("placement")); }

    swatenable* pad = nullptr;
};

TEST_F(RewardPadTest, TheOfferOpensOnThePadClosesOffItAndWhenTheOfficerBoardsAVehicle) {
    play();
    stepOn();
    EXPECT_TRUE(shown(pad->canv));
    stepAway();
    EXPECT_FALSE(shown(pad->canv));
    stepOn();
    ASSERT_TRUE(shown(pad->canv));
    // He has not moved and is still inside the pad's box, so the panel must close because of his
    // hidden figure and not because he left.
    figure->setEnabled(false);  // he boarded a vehicle on the pad
    frames(1);
    EXPECT_FALSE(shown(pad->canv));
}

TEST_F(RewardPadTest, EachOfferPaysItsOwnReward) {
    struct Case {
        void (swatenable::*offer)();
        const char* placement;
        int money;          // paid
        bool padStays;      // the pad's object after the reward
        bool markerShown;   // child 0
        bool minigun;
    };
    const Case cases[] = {
        {&swatenable::moneygo, "moneyReward", 500, true, false, false},
        {&swatenable::moneygo2, "moneyReward", 500, false, false, false},
        {&swatenable::minigungo, "minigunReward", 0, true, false, true},
    };
    for (const Case& c : cases) {
        saved(Key::money, 100);
        // Each case starts a new scene, since a pad that has paid once counts as taken, and the
        // money is put back to 100 first.
        play();
        stepOn();
        // Holding the pistol beforehand makes the swap visible: the minigun offer must take it
        // away and the money offers must leave it.
        officer->pistolhold = true;
        const double asked = now();
        watch(c.offer);
        EXPECT_EQ(videoPlacement(), c.placement);
        EXPECT_GE(interstitials().m_LastTimeUsed, asked) << "the cooldown restarts with the offer";
        EXPECT_EQ(saved(Key::money), 100 + c.money) << c.placement;
        EXPECT_EQ(shown(&pad->object()), c.padStays) << c.placement;
        EXPECT_EQ(shown(pad->object().child(0)), c.markerShown) << c.placement;
        EXPECT_FALSE(shown(pad->canv));
        EXPECT_TRUE(pad->inmove());
        EXPECT_EQ(officer->minigunhold, c.minigun);
        EXPECT_EQ(officer->pistolhold, !c.minigun);
        // The second money offer switches off the whole pad, yet this expects its minigun to be
        // shown, so shown() has to go by the object's own switch and not its parent's.
        EXPECT_EQ(shown(pad->object().child(1)), !c.minigun);
    }
}

TEST_F(RewardPadTest, TheSwatOfferSendsThePadsGunmanToTheGang) {
    gunman* swatman = nullptr;
    enemyonfoot* member = nullptr;
    more = [this, old = more, &swatman, &member](engine::Scene& s) {
        old(s);
        engine::SceneObject& m = s.createObject("Member");
        m.setPosition({40.0f, 0.0f, 40.0f});
        member = &add<enemyonfoot>(m);
        // The gunman is a child of the pad and the gang member stands about 28 units away, so
        // reaching him means leaving the pad.
        engine::SceneObject& g = s.createObject("Gunman", &pad->object());
        auto& body = add<engine::Rigidbody>(g);
        body.isKinematic = true;
        body.useGravity = false;
        swatman = &add<gunman>(g);
        swatman->swat = true;
        swatman->gang.push_back(member);
    };
    play();
    stepOn();
    EXPECT_FALSE(swatman->move) << "he waits on the pad";
    watch(&swatenable::swatgo);
    EXPECT_EQ(videoPlacement(), "SwatReward");
    EXPECT_TRUE(pad->inmove());
    // Once sent out he is handed over to physics; while waiting he was kinematic.
    EXPECT_FALSE(bodyOf(swatman->object()).isKinematic);
    EXPECT_TRUE(swatman->move);
    EXPECT_EQ(swatman->target.get(), &member->object());
    EXPECT_EQ(officer->swat.get(), &swatman->object());
    EXPECT_FALSE(shown(pad->canv));
    stepAway();
    stepOn();
    EXPECT_FALSE(shown(pad->canv)) << "taken for the rest of the run";
}

TEST_F(RewardPadTest, TheRepeatingMoneyOfferReopensFortyFiveSecondsLater) {
    saved(Key::money, 100);
    play();
    stepOn();
    watch(&swatenable::moneygo);
    stepAway();
    stepOn();
    EXPECT_FALSE(shown(pad->canv)) << "taken";
    // The wait runs from the reward, so after 44 s the pad must still be taken, and 1.5 s later
    // the 45 s are over.
    run(44.0);
    EXPECT_TRUE(pad->inmove());
    run(1.5);
    EXPECT_FALSE(pad->inmove());
    EXPECT_TRUE(shown(pad->object().child(0)));
    stepAway();
    stepOn();
    EXPECT_TRUE(shown(pad->canv));
    watch(&swatenable::moneygo);
    // Two payments of 500 on top of the 100 saved at the start.
    EXPECT_EQ(saved(Key::money), 1100);
}

TEST_F(RewardPadTest, WithoutAVideoNothingIsPaidAndTheOfferOpensAgainOnTheNextStep) {
    saved(Key::money, 100);
    play();
    stepOn();
    // The press closes the panel but does not mark the pad as taken, so stepping off and on again
    // is enough to reopen it, with no 45 s wait.
    pad->moneygo();  // no video ready
    frames(2);
    EXPECT_EQ(saved(Key::money), 100);
    EXPECT_FALSE(shown(pad->canv));
    EXPECT_FALSE(pad->inmove());
    stepAway();
    stepOn();
    EXPECT_TRUE(shown(pad->canv));
}

}  // namespace
}  // namespace game::testing
