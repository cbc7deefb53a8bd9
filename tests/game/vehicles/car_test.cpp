// The police car: boarding by standing against it, leaving at a drop-off, the machine guns' damage and
// the car's death, and the officer it deals with when it has never been touched.
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/scene/Instantiate.hpp"
#include "game/player/policemain.hpp"
#include "tests/game/vehicles/VehiclesFixture.hpp"

namespace game::testing {
namespace {

// The tests take the officer through boarding by real contact, but deliver gunfire by calling the
// car's particle handler, so the number of hits is exact.
class CarTest : public VehiclesFixture {
protected:
    engine::SceneObject& driven() { return car(0); }
    // 1.1 s is a little more than the one second the bar needs. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void board() {
        keepTouching(driven(), 1.1);
        ASSERT_TRUE(officer->cardrive());
    }
    // An empty string stands for no placement at all as well as for one that is not text, so
    // comparing with "inGame" fails plainly in both cases.
    std::string placement() { return textOf(interstitials().interstitial.find("placement")); }
    static std::string textOf(const engine::OrderedDict::Value* v) {
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
    }
    engine::SceneObject& dropOff(engine::Scene& s, Vec3 at) {
        engine::SceneObject& gate = s.createObject("DropOff");
        gate.setTag("policeout");
        gate.setPosition(at);
        auto& volume = add<engine::BoxCollider>(gate);
        volume.isTrigger = true;
        volume.size = {5.0f, 3.0f, 5.0f};
        // Raised by half its height, so the trigger reaches from the ground to y = 3 and a car
        // standing there is inside it.
        volume.center = {0.0f, 1.5f, 0.0f};
        return gate;
    }
    // A machine-gun particle from a heavy car's turret hits the car.
    void shoot(game::car& target, int hits) {
        // One call counts as one hit. The `gunfire` object must have been made in the test's
        // `more` hook, for it is dereferenced here.
        for (int n = 0; n < hits; ++n) target.onParticleCollision(*gunfire);
    }
    engine::SceneObject* gunfire = nullptr;
};

TEST_F(CarTest, StandingAgainstTheCarForASecondBoardsItInOrder) {
    play();
    ASSERT_EQ(officer->car.get(), &driven());
    game::car& c = carOf(0);
    // Half a second fills only part of the bar. The 0.6 s further down continue the same contact
    // and bring it to 1.1 s, past the full second.
    keepTouching(driven(), 0.5);
    EXPECT_TRUE(c.fill);
    EXPECT_TRUE(shown(c.fillhop->object().parent())) << "the bar's container shows while he stands there";
    EXPECT_FALSE(officer->cardrive());
    keepTouching(driven(), 0.6);

    EXPECT_TRUE(officer->cardrive());
    EXPECT_TRUE(officer->nowalk());
    EXPECT_TRUE(follow->drive());
    EXPECT_FALSE(c.fill);
    EXPECT_FALSE(shown(c.fillhop->object().parent()));
    EXPECT_FLOAT_EQ(c.fillhop->fillAmount(), 0.0f);
    for (auto* button : {hub->helibut.get(), hub->helibut1.get(), hub->citybutton.get(), hub->carshopbutton.get()})
        EXPECT_FALSE(shown(button)) << button->name();
    EXPECT_FALSE(figure->enabled()) << "his figure rides hidden";
    // From here the officer's body is carried along: kinematic, without collider or sensor, so
    // that it neither collides with the car around him nor triggers anything on the way.
    EXPECT_TRUE(bodyOf(officer->object()).isKinematic);
    EXPECT_FALSE(officer->object().getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_FALSE(sensor->enabled());
    // The car becomes a dynamic body so that forces can drive it, while the roll and pitch locks
    // stay on.
    EXPECT_FALSE(bodyOf(driven()).isKinematic);
    EXPECT_EQ(bodyOf(driven()).constraints, engine::Rigidbody::kFreezeRotationX | engine::Rigidbody::kFreezeRotationZ);
    EXPECT_TRUE(c.siren[0]->isPlaying());
    EXPECT_EQ(placement(), "inGame");
}

TEST_F(CarTest, ContactLostBeforeTheBarIsFullStartsItAgainFromEmpty) {
    play();
    // Two contacts of 0.9 s make 1.8 s in all, yet do not board him, because stepAway() empties
    // the bar between them. Another 0.2 s on the second contact gives 1.1 s without a break, and
    // that does.
    keepTouching(driven(), 0.9);
    stepAway();
    EXPECT_FALSE(carOf(0).fill);
    EXPECT_FLOAT_EQ(carOf(0).fillhop->fillAmount(), 0.0f);
    EXPECT_TRUE(shown(carOf(0).fillhop->object().parent())) << "the container stays up";
    keepTouching(driven(), 0.9);
    EXPECT_FALSE(officer->cardrive()) << "0.9 s and 0.9 s are not one second";
    keepTouching(driven(), 0.2);
    EXPECT_TRUE(officer->cardrive());
}

TEST_F(CarTest, BoardingAtRankThreeAloneShowsTheDrivingPrompt) {
    for (int rank : {2, 3, 4}) {
        SCOPED_TRACE(rank);
        // Stored before play() so that the scene starts at this rank. Each play also brings a new
        // prompt counter, so the expected count is 1 or 0 and does not add up over the ranks.
        saved(Key::rank, rank);
        play();
        board();
        EXPECT_EQ(prompts->activations, rank == 3 ? 1 : 0);
    }
}

TEST_F(CarTest, ADropOffLetsHimOutBesideTheCarOnceWithOneRankProgress) {
    engine::SceneObject* gate = nullptr;
    more = [&](engine::Scene& s) { gate = &dropOff(s, {40.0f, 0.0f, 10.0f}); };
    play();
    board();
    // Taken after boarding, so the difference below is the drop-off's alone.
    const float ranks = officer->ranks;
    // Sets the body down at the middle of the gate instead of driving there; the two frames let
    // the trigger report it.
    bodyOf(driven()).setPosition({40.0f, 0.0f, 10.0f});
    frames(2);

    EXPECT_FALSE(officer->cardrive());
    EXPECT_FALSE(officer->nowalk());
    EXPECT_FALSE(follow->drive());
    EXPECT_FLOAT_EQ(officer->ranks, ranks + 1.0f);
    EXPECT_FALSE(gate->activeSelf()) << "each drop-off works once";
    // Worked out from where the car is now, since it may have moved in those frames. The tolerance
    // of 0.2 allows for what the physics shifts afterwards.
    const Vec3 left = driven().position() - 2.0f * driven().right();
    EXPECT_NEAR(distance(officer->object().position(), left), 0.0f, 0.2f) << "two units to the car's left";
    EXPECT_TRUE(figure->enabled());
    EXPECT_FALSE(bodyOf(officer->object()).isKinematic);
    EXPECT_TRUE(officer->object().getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(bodyOf(driven()).isKinematic) << "parked";
    EXPECT_FALSE(carOf(0).siren[0]->isPlaying());
}

TEST_F(CarTest, TheHundredAndFirstMachineGunHitDestroysTheCarAndTheCityReloads) {
    more = [&](engine::Scene& s) {
        gunfire = &s.createObject("Fire");
        gunfire->setTag("MG");
    };
    play();
    board();
    game::car& c = carOf(0);
    shoot(c, 1);
    EXPECT_TRUE(shown(c.health->object().parent()));
    // With the first this makes 100 hits. 0.01 has no exact binary value, so a hundred steps down
    // from 1 end slightly above zero, and it takes the 101st to kill.
    shoot(c, 99);
    EXPECT_GT(c.health->fillAmount(), 0.0f) << "100 hits of 0.01 leave a small rest";
    EXPECT_FALSE(officer->dead);
    run(1.6);
    EXPECT_FALSE(shown(c.health->object().parent())) << "hidden 1.5 s after the last hit";

    // Only the address is kept, to be compared after the reload; the scene behind it must not be
    // used then.
    const engine::Scene* city = &officer->scene();
    shoot(c, 1);
    EXPECT_TRUE(officer->dead);
    EXPECT_TRUE(c.expl->isPlaying());
    // With the locks gone the wreck can tumble in the blast, which the driving constraints would
    // prevent.
    EXPECT_EQ(bodyOf(driven()).constraints, engine::Rigidbody::kFreezeNone);
    frames(1);
    EXPECT_GT(bodyOf(driven()).velocity().y, 0.5f) << "the blast throws it up";
    // One frame and 2.5 s stay under the 3 s delay, and 0.6 s more goes past it, so the reload is
    // caught between the two.
    run(2.5);
    EXPECT_EQ(&officer->scene(), city) << "no reload before 3 s";
    run(0.6);
    EXPECT_NE(&engine.scenes().active(), city) << "the city has reloaded from the save";
}

TEST_F(CarTest, ACarTheOfficerNeverTouchedStillFindsHim) {
    more = [&](engine::Scene& s) {
        gunfire = &s.createObject("Fire");
        gunfire->setTag("MG");
    };
    play();
    officer->object().setPosition({-20.0f, 0.0f, 0.0f});
    // No contact has gone before, so the car cannot have learnt of the officer from one; it has to
    // find him itself to set him down at its side.
    carOf(0).getout();  // the car shop's call on a newly chosen car
    const Vec3 left = driven().position() - 2.0f * driven().right();
    EXPECT_NEAR(distance(officer->object().position(), left), 0.0f, 0.01f);
    EXPECT_EQ(placement(), "inGame");

    // The same 101 hits as for a driven car. Nobody is on board, and still the officer dies with
    // it.
    shoot(carOf(0), 101);  // parked, shot by a heavy car
    EXPECT_TRUE(officer->dead);
}

TEST_F(CarTest, ThePoliceCarPrefabCoastsOnBelowTheDefaultSleepSpeed) {
    engine::SceneObject* prefabCar = nullptr;
    more = [&](engine::Scene& s) {
        s.setSettings({{"physics", {{"layers", {{"Vehicle", 12}}}}}});
        prefabCar = &engine::instantiate(s, "police_car");
        prefabCar->setPosition({80.0f, 20.0f, 80.0f});  // in the air, so that only its drag slows it
        prefabCar->setActive(true);
    };
    play();
    auto& body = bodyOf(*prefabCar);
    // A kinematic body takes no part in drag, so it is made dynamic, and without gravity the only
    // thing that changes its speed is that drag.
    body.isKinematic = false;
    body.useGravity = false;
    frames(1);
    // Chosen just below 0.8 m/s, where a body with the default threshold could fall asleep and
    // stop dead.
    body.setVelocity(prefabCar->forward() * 0.7f);
    run(2.5);
    EXPECT_FALSE(body.isSleeping()) << "a car slower than 0.8 m/s still rolls";
    // The speed may be small after 2.5 s, but it must have faded by drag and not been cut to zero.
    EXPECT_GT(body.velocity().length(), 0.001f);
}

}  // namespace
}  // namespace game::testing
