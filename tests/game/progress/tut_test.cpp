/*
 * Follows the tutorial from rank to rank: which prompt panel shows, how long the prompt controller
 * stays awake, and when the marker, arrows and indicators appear. Tests save a rank and then call
 * play() to check the start-up choice, or call rise() to check the change during play. From rank 4
 * the tutorial also watches the way back to the station, with separate distances for walking and
 * driving. A prompt is set in one frame and its panel may need the next, hence the single frames
 * before many checks.
 */
#include "game/progress/tut.hpp"

#include "game/player/VehicleMode.hpp"
#include "tests/game/progress/ProgressFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class TutTest : public ProgressFixture {
protected:
    // At the station's door: within 8 units of the world origin.
    void walkToStation() {
        officer->object().setPosition({0.0f, 0.0f, 7.9f});
        frames(1);
    }
};

// ---- The prompt controller ------------------------------------------------------------------------

TEST_F(TutTest, APromptGoesTenSecondsAfterTheLastWakeUnlessWokenWithinEight) {
    struct Case {
        double second;   // when the second prompt wakes the controller
        double asleepAt; // when the controller and its panel go
    };
    // 10 s after the first wake only 5 s have passed since the second: the second's own call ends it.
    // Woken again 1.5 s in, the first call finds 8.5 s since then, more than 8: both go at 10 s.
    for (Case c : {Case{5.0, 15.0}, Case{1.5, 10.0}}) {
        SCOPED_TRACE(c.second);
        play();
        // Times are measured from here because the game clock need not be at zero when a case
        // begins.
        const double t0 = now();
        tutorial->prompt("tut6");
        frames(1);
        EXPECT_TRUE(promptShown("tut6"));
        until(t0 + c.second);
        tutorial->prompt("tut77");
        // The checks just before and just after the expected moment pin it to within 0.15 s, and
        // also show that the second prompt's panel stays up until then.
        until(t0 + c.asleepAt - 0.1);
        EXPECT_TRUE(prompts->enabled());
        EXPECT_TRUE(promptShown("tut77")) << promptsShown();
        until(t0 + c.asleepAt + 0.05);
        EXPECT_FALSE(prompts->enabled());
        EXPECT_EQ(promptsShown(), "none");
    }
}

TEST_F(TutTest, TheSceneBoundPromptsFireWithoutWakingTheController) {
    play();
    // The trigger is set while the controller is disabled and is not lost: it stays pending until
    // activeanimator() wakes the controller, which then plays it.
    tutorial->settut1();
    frames(1);
    EXPECT_EQ(promptsShown(), "none") << "asleep, the controller plays nothing";
    tutorial->activeanimator();
    frames(1);
    EXPECT_TRUE(promptShown("tut1")) << "the trigger waited for it";
    tutorial->extendshow();
    frames(1);
    EXPECT_TRUE(promptShown("tut8"));
}

// ---- Start-up -------------------------------------------------------------------------------------

TEST_F(TutTest, OnStartEachRankShowsItsPrompt) {
    struct Case {
        int rank, baseunlock;
        const char* prompt;  // "none" for no panel
        bool awake, markerShown, indicators, watching;
    };
    // Rank 4 appears three times because baseunlock splits it: 0 watches for the station, 1 asks
    // for the next step with tut6 and the indicators, and 2 shows nothing. With 0 the controller
    // is awake without a panel, so awake and prompt are checked apart.
    const Case cases[] = {
        {0, 0, "none", false, false, false, false},
        {1, 0, "none", false, true, false, false},
        {2, 0, "tut2", true, false, false, false},
        {3, 0, "none", false, false, false, false},
        {4, 0, "none", true, false, false, true},
        {4, 1, "tut6", true, false, true, false},
        {4, 2, "none", false, false, false, false},
        {5, 1, "none", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rank) + "/" + std::to_string(c.baseunlock));
        // Both values must be saved before play(), as the tutorial picks its prompt when it
        // starts.
        prefs->set("rank", c.rank);
        prefs->set("baseunlock", c.baseunlock);
        play();
        frames(1);
        EXPECT_EQ(promptsShown(), c.prompt);
        EXPECT_EQ(prompts->enabled(), c.awake);
        EXPECT_EQ(shown(marker), c.markerShown);
        EXPECT_EQ(stationIndicator->enabled(), c.indicators);
        EXPECT_EQ(officer->targets[0]->enabled(), c.indicators) << "the officer's own indicators";
        EXPECT_EQ(tutorial->checkdis, c.watching);
    }
}

TEST_F(TutTest, TheFirstArrestMarkerShowsForTwoAndAHalfSeconds) {
    prefs->set("rank", 1);
    play();
    const double t0 = now();
    until(t0 + 2.4);
    EXPECT_TRUE(shown(marker));
    until(t0 + 2.6);
    EXPECT_FALSE(shown(marker));
}

TEST_F(TutTest, AShortTargetListSkipsTheMarkerWithAWarning) {
    // Shortens the list while the scene is still being built, before the tutorial starts and looks
    // for the marker.
    extra = [this](engine::Scene&) { tutorial->target.resize(1); };
    prefs->set("rank", 1);
    play();
    EXPECT_TRUE(logs.contains("entry 2, the first-arrest marker, is not there"));
    rise();
    // Longer than the 2.5 s the marker would have stayed, so the welcome panel shows that the
    // sequence goes on without it.
    run(3.0);
    EXPECT_TRUE(shown(welcome));
}

// ---- Rank rises -------------------------------------------------------------------------------------

TEST_F(TutTest, EachRiseShowsTheNewRanksPromptAndReportsTheStage) {
    play();
    rise();
    EXPECT_EQ(saved("rank"), 1);
    EXPECT_TRUE(shown(marker));
    EXPECT_EQ(promptsShown(), "none");
    EXPECT_EQ(finished("Stage_1"), 1);

    rise();
    EXPECT_TRUE(promptShown("tut2"));
    EXPECT_EQ(finished("Stage_2"), 1);

    rise();
    EXPECT_EQ(saved("rank"), 3);
    EXPECT_EQ(finished("Stage_3"), 0) << "rank 3 has no prompt of its own";

    engine::SceneObject* carArrow = car(0).find("CarArrow");
    rise();
    EXPECT_TRUE(promptShown("tut4"));
    EXPECT_TRUE(tutorial->checkdis);
    EXPECT_TRUE(shown(carArrow)) << "the car's own arrow leads back to the station";
    EXPECT_EQ(finished("Stage_3"), 1);
}

// ---- Rank 4: the way back to the station ------------------------------------------------------------

TEST_F(TutTest, OnFootTheStationDoorSendsThePlayerToTheStation) {
    prefs->set("rank", 4);
    // Just outside the 8 units that count on foot, and set before play() so that the watch does
    // not end on its first frame.
    officerStart = {0.0f, 0.0f, -8.3f};
    play();
    run(11.0);  // the start-up wake is over
    EXPECT_TRUE(tutorial->checkdis);
    EXPECT_FALSE(officer->arrowshow) << "8.3 units out is not there yet";

    // The helper moves him to 7.9 units and runs one frame, which is enough to end the watch. The
    // panel is checked one frame later.
    walkToStation();
    EXPECT_FALSE(tutorial->checkdis);
    frames(1);
    EXPECT_TRUE(promptShown("tut7"));
    EXPECT_TRUE(officer->arrowshow);
    EXPECT_EQ(officer->looktran, officer->basepoint) << "the arrow points at the station";
    EXPECT_TRUE(stationIndicator->enabled());
}

TEST_F(TutTest, DrivingUpToTheStationPromptsOnceAndHidesTheCarsArrow) {
    prefs->set("rank", 3);
    // Starts at rank 3 and rises, because the car's arrow is expected from the rise to rank 4.
    play();
    rise();
    engine::SceneObject* carArrow = car(0).find("CarArrow");
    ASSERT_TRUE(shown(carArrow));
    VehicleMode::board(*officer, Vehicle::Car);
    // The car's limit lies between 10.5 and 9.5 units, farther out than the 8 on foot. The officer
    // is put at 7.9 as well, so a check that used his own position would fail here.
    car(0).setPosition({0.0f, 0.0f, 10.5f});
    walkToStation();  // the officer's own place does not count while he drives
    EXPECT_FALSE(tutorial->one);
    EXPECT_TRUE(promptShown("tut4"));

    car(0).setPosition({0.0f, 0.0f, 9.5f});
    frames(2);
    EXPECT_TRUE(promptShown("tut5"));
    // one records that the driving prompt has been given, while checkdis stays set for the walking
    // part. Only after he leaves the car does the watch end, with tut7.
    EXPECT_TRUE(tutorial->one);
    EXPECT_FALSE(shown(carArrow));
    EXPECT_TRUE(tutorial->checkdis) << "the station still waits for him on foot";

    VehicleMode::leave(*officer);
    frames(2);
    EXPECT_TRUE(promptShown("tut7"));
    EXPECT_FALSE(tutorial->checkdis);
}

}  // namespace
}  // namespace game::testing
