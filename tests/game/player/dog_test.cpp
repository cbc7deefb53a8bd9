// The dog: adopted at its spot from rank 5 through a rewarded video, then following the officer.
#include "game/player/dog.hpp"

#include "engine/navigation/NavMeshAgent.hpp"
#include "game/player/dogunlock.hpp"
#include "tests/game/arrests/ArrestsFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

const Vec3 kSpot{10.0f, 0.0f, -10.0f};

// Adds walkable ground, the dog and its adoption spot to the arrests city. They are built through
// extra, which has to run once the officer exists because the dog is given him as its player. The
// spot holds the dog's object, and the saved rank and dog values decide at the start which of the
// two is active.
class DogTest : public ArrestsFixture {
protected:
    DogTest() {
        extra = [this](engine::Scene& s) {
            engine::SceneObject& street = s.createObject("Street");
            // The street is off while its surface gets its size and is switched on afterwards, so
            // the surface becomes active with the size already set.
            street.setActive(false);
            add<engine::NavSurface>(street).size = {80.0f, 0.0f, 80.0f};
            street.setActive(true);

            engine::SceneObject& d = s.createObject("Dog");
            d.setPosition({-5.0f, 0.0f, 5.0f});
            agent = &add<engine::NavMeshAgent>(d);
            animator = &add<engine::Animator>(d);
            animator->controller = "dog";
            pet = &add<dog>(d);
            pet->player = &officer->object();

            engine::SceneObject& o = s.createObject("DogSpot");
            o.setPosition(kSpot);
            auto& volume = add<engine::SphereCollider>(o);
            volume.isTrigger = true;
            volume.radius = 1.5f;
            spot = &add<dogunlock>(o);
            spot->canv = &uiObject(s, &canvas(s, nullptr, "Screen2"), "Offer");
            spot->canv->setActive(false);
            spot->realdog = &d;
        };
    }
    // The dog `d` units east of the officer, for this frame's decision.
    void dogAt(float d) {
        // One frame only, because the dog moves by itself and the distance given here holds just
        // for the next decision.
        pet->object().setPosition(officer->object().position() + Vec3{d, 0.0f, 0.0f});
        frames(1);
    }

    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    dog* pet = nullptr;
    dogunlock* spot = nullptr;
};

TEST_F(DogTest, TheDogRunsWhenFarWalksWhenNearAndStandsAtHisHeel) {
    prefs->set("dog", 1);
    prefs->set("rank", 6);
    play();
    EXPECT_TRUE(pet->object().activeSelf());
    // The dog was built at (-5, 0, 5), about 7 from the origin, so a distance below 2 shows that
    // the start moved it to him.
    EXPECT_LT(engine::distance(pet->object().position(), officer->object().position()), 2.0f)
        << "a start finds it at his heel";
    // The rows probe the limits. At 4.6 it runs, while at exactly 4.5 it stands; at 2.01 and 3.0
    // it walks, and at 2.0 or less it stands.
    struct Case {
        float distance;
        bool following, stopped;
        // Standing still leaves the speed as it was: the stop at 4.5 keeps the 2.5 of the walk
        // before it, and the stop at 2.0 keeps the 5.0 of the run at 4.6. The rows therefore
        // cannot be reordered freely.
        float speed, blend;
    };
    // In order: each row starts from what the one before left.
    const Case cases[] = {
        {6.0f, true, false, 5.0f, 0.7f},  {3.0f, true, false, 2.5f, 0.2f}, {4.5f, false, true, 2.5f, 0.0f},
        {4.5f, false, true, 2.5f, 0.0f},  {4.6f, true, false, 5.0f, 0.7f}, {2.0f, false, true, 5.0f, 0.0f},
        {2.01f, true, false, 2.5f, 0.2f}, {1.0f, false, true, 2.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        dogAt(c.distance);
        EXPECT_EQ(pet->move, c.following);
        EXPECT_EQ(agent->isStopped(), c.stopped);
        EXPECT_FLOAT_EQ(agent->speed, c.speed);
        EXPECT_FLOAT_EQ(animator->getFloat("move"), c.blend);
        if (c.following) {
            EXPECT_LT(engine::distance(agent->destination(), officer->object().position()), 0.5f);
        }
    }
}

TEST_F(DogTest, TheAdoptionSpotIsThereFromRankFiveUntilADogIsAdopted) {
    struct Case {
        int rank, dogs;
        bool spotThere, dogThere;
    };
    // Rank 4 is just too low and 5 is just enough. In the last row the rank would allow the spot,
    // but the saved dog removes it.
    for (Case c : {Case{4, 0, false, false}, Case{5, 0, true, false}, Case{7, 0, true, false}, Case{7, 1, false, true}}) {
        SCOPED_TRACE(std::to_string(c.rank) + "/" + std::to_string(c.dogs));
        prefs->set("rank", c.rank);
        prefs->set("dog", c.dogs);
        play();
        EXPECT_EQ(spot->object().activeSelf(), c.spotThere);
        EXPECT_EQ(pet->object().activeSelf(), c.dogThere);
    }
}

TEST_F(DogTest, StandingOnTheSpotOffersTheDogForAVideoThatMustBeWatched) {
    prefs->set("rank", 5);
    play();
    // 1 from the centre is inside the trigger's radius of 1.5, and the 6 used below is well
    // outside it.
    officer->object().setPosition(kSpot + Vec3{0.0f, 0.0f, 1.0f});
    frames(1);
    EXPECT_TRUE(shown(spot->canv));
    officer->object().setPosition(kSpot + Vec3{0.0f, 0.0f, 6.0f});
    frames(1);
    EXPECT_FALSE(shown(spot->canv)) << "leaving the spot hides the offer";

    officer->object().setPosition(kSpot + Vec3{0.0f, 0.0f, 1.0f});
    frames(1);
    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    spot->adopt();
    EXPECT_EQ(param(videos().reward1, "placement"), "RW-DOG");
    // adopt() only starts the video, and the adoption waits for its outcome. After an early close
    // the save has no dog entry, so reading it returns the default of -1.
    ads->finishShow(Outcome::ClosedEarly);
    frames(2);
    EXPECT_EQ(prefs->get("dog", -1), -1) << "a video closed early adopts nothing";
    EXPECT_TRUE(spot->object().activeSelf());

    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    spot->adopt();
    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(prefs->get("dog", -1), 1);
    EXPECT_FALSE(spot->object().activeSelf());
    EXPECT_FALSE(shown(spot->canv)) << "the offer goes with the spot";
    EXPECT_TRUE(pet->object().activeSelf());
    EXPECT_LT(engine::distance(pet->object().position(), kSpot), 0.5f) << "the dog appears on the spot";
    // The dog has to close a gap of about 12. At its running speed of 5 the four seconds are
    // enough, and 4.6 lies just above the distance at which it stops running.
    officer->object().setPosition(kSpot + Vec3{12.0f, 0.0f, 0.0f});
    run(4.0);
    EXPECT_LT(engine::distance(pet->object().position(), officer->object().position()), 4.6f) << "and comes to him";

    // The scene is built anew, so spot and pet now point at new objects whose state comes from the
    // save alone.
    restart();
    EXPECT_FALSE(spot->object().activeSelf());
    EXPECT_TRUE(pet->object().activeSelf()) << "adopted for good";
}

}  // namespace
}  // namespace game::testing
