// The city played headless from a fresh data folder: the first arrests and delivery of the game, walked
// with the thumb (walk_to), checked on what the trace shows a player would see and what is saved.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

// The tests share one pattern. run plays a script and returns a Result, whose status must be 0
// before anything else is read, and the checks then look at the trace through it. For a restart
// the test calls game.reset(), empties trace and calls run again; the data folder stays, so the
// second run starts from the first one's save. A test that needs a new player a second time has to
// remove the data folder itself.
class CityRun : public testing::RunFixture {
protected:
    // The values a field took over the run, each once, in order.
    static std::vector<nlohmann::json> history(const Result& r, const std::string& ref) {
        // Only a value equal to the one just before it is dropped, so repeated samples fold into
        // one entry while a value that comes back is listed again: true, true, false, true gives
        // true, false, true. A test can therefore sample often and still compare with a short
        // list. A field that was never printed gives an empty list.
        std::vector<nlohmann::json> out;
        for (const auto& l : r.ofType("field"))
            if (l["field"] == ref && (out.empty() || out.back() != l["value"])) out.push_back(l["value"]);
        return out;
    }

    static int levelStarts(const Result& r) {
        // Counts how often a level was entered, going by the analytics events in the trace. The
        // gang tests use it to tell whether the city was loaded again: 1 means he lived through
        // the run, 2 means one reload after his death.
        int n = 0;
        for (const auto& e : r.ofType("analytics_event")) n += e["name"] == "level_start" ? 1 : 0;
        return n;
    }
};

TEST_F(CityRun, ThreeArrestsDeliveredAtThePrisonPayAndRaiseTheRank) {
    // The state behind it, as a tester reads it.
    options.print = {"/Station1/Prison#prison.i", "/Criminals/TutorialGroup/Criminal3#thief.dead",
                     "/Canvas/Joystick#joystickmovement.move",
                     "/Criminals/TutorialGroup/Sign/Counter#Text.text"};
    Result r = run("1", readScript("city_first_delivery.jsonl"), 30.0);
    ASSERT_EQ(r.status, 0) << r.text();

    auto walks = r.ofType("walk_to");
    // The number of walks is checked before their results, because the loop below would also pass
    // on an empty list.
    ASSERT_EQ(walks.size(), 4u) << r.text();
    for (const auto& w : walks) EXPECT_EQ(w["result"], "arrived") << w.dump();

    auto stack = r.ofType("field");
    // Ends the test here if the script's prints are missing, since stack[0] on an empty list would
    // read past its end. The entry is the first field line of the whole run, so a print added
    // earlier in the script or in options would move it.
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[0]["value"], 3) << "the three criminals ride on the stack";
    EXPECT_EQ(r.lastField("/Officer#policemain.detainee"), 0) << "the prison emptied the stack";
    // 100 to begin with, 3 x 60 = 180 for the prisoners and 4 x 20 = 80 for the bills make 360,
    // the same figure the counter has to show on the next line.
    EXPECT_EQ(r.lastPref("money"), 100 + 3 * 60 + 4 * 20) << "the pay and the four bills lying on the pad";
    EXPECT_EQ(r.lastField("/Canvas/Money/Amount#Text.text"), "360") << "the counter has counted up to the pay";
    // 3 x 0.34 = 1.02, just over one full bar, so the rank goes up by one; two prisoners would
    // bring only 0.68.
    EXPECT_EQ(r.lastPref("rank"), 1) << "3 x 0.34 of a bar fill it once";
    EXPECT_EQ(r.lastField("/Station1/Prison#prison.i"), 3) << "three cells taken";
    EXPECT_EQ(r.lastField("/Criminals/TutorialGroup/Criminal3#thief.dead"), false);
    EXPECT_EQ(r.lastField("/Criminals/TutorialGroup/Sign/Counter#Text.text"), "3/6")
        << "the group's sign counts the arrested of all six";
    EXPECT_EQ(r.lastField("/Canvas/Joystick#joystickmovement.move"), false) << "the thumb is off the screen";

    // The name and the level have to match in the same event; a level_start for another level does
    // not count.
    bool stageStarted = false;
    for (const auto& e : r.ofType("analytics_event"))
        stageStarted |= e["name"] == "level_start" && e["params"]["level_name"] == "Stage_1";
    EXPECT_TRUE(stageStarted) << "the officer's reporter tells the stage has started";
}

TEST_F(CityRun, ARestartPicksUpWhereTheSaveLeftOff) {
    ASSERT_EQ(run("1", readScript("city_first_delivery.jsonl"), 30.0).status, 0);
    // The game is closed before the trace is emptied, so whatever closing writes is dropped too
    // and the checks below see the second start alone.
    game.reset();  // the app closes; the save stays in the data folder
    trace.str("");
    Result again = run("1", "{\"at\": 0.5, \"print\": \"/Canvas/Money/Amount#Text.text\"}\n", 1.0);
    ASSERT_EQ(again.status, 0) << again.text();
    // Read at 0.5 s: the counter must already stand at the 360 saved by the first run, not climb
    // to it from nothing.
    EXPECT_EQ(again.lastField("/Canvas/Money/Amount#Text.text"), "360") << "the counter starts at the saved money";
    // lastPref gives a JSON null when the run saved nothing under that key, so this proves that no
    // money was written, not that the amount is zero.
    EXPECT_EQ(again.lastPref("money"), nullptr) << "starting up saves no money of its own";
}

TEST_F(CityRun, TheMeterRainAndLightFollowTheDistrictTheLastIsTheNextStartAndTheShopArmsHim) {
    Result r = run("1", readScript("city_alarms.jsonl"), 30.0);
    ASSERT_EQ(r.status, 0) << r.text();
    for (const auto& w : r.ofType("walk_to")) EXPECT_EQ(w["result"], "arrived") << w.dump();
    using J = std::vector<nlohmann::json>;
    // The whole history is compared, not just the last value: a word that flickered back on the
    // way would add a third entry and fail.
    EXPECT_EQ(history(r, "/SafetyHud/Meter/Word#Text.text"), (J{"危险!", "正常!"}));
    const J light = history(r, "/Sun#Light.intensity");
    // Two brightness values and no more, one for each state of the meter. The count is asserted
    // because both entries are indexed next, and the values are compared with a tolerance because
    // 0.9 has no exact binary form.
    ASSERT_EQ(light.size(), 2u);
    EXPECT_NEAR(light[0].get<double>(), 0.5, 1e-6);
    EXPECT_NEAR(light[1].get<double>(), 0.9, 1e-6);
    EXPECT_EQ(history(r, "/MainCamera/Rain#ParticleEffect.playing"), (J{true, false}));
    EXPECT_EQ(r.lastField("$prefs.diedplace"), 1);
    EXPECT_EQ(r.lastField("/Station1/WeaponShop/Shop/Canvas.activeSelf"), true);
    // The rifle costs 950, which leaves 2050 of the 3000.
    EXPECT_EQ(r.lastField("$prefs.money"), 3000 - 950);
    EXPECT_EQ(r.lastField("$prefs.gunpick"), 1);
    EXPECT_EQ(r.lastField("/Officer/Weapons/Assault.activeSelf"), true) << "the rifle in his hand";

    // The second start depends on the diedplace of 1 checked above: that saved place, not the
    // usual one at the station, decides where he stands.
    game.reset();
    trace.str("");
    Result again = run("1", "{\"at\": 0.5, \"print\": \"/Officer.position\"}\n", 1.0);
    ASSERT_EQ(again.status, 0) << again.text();
    const auto at = again.lastField("/Officer.position");
    // Only x and z are compared, each within half a unit, as he is read half a second into the
    // run; his height does not matter here.
    EXPECT_NEAR(at[0].get<double>(), 44.0, 0.5) << "he starts in the east district";
    EXPECT_NEAR(at[2].get<double>(), -18.0, 0.5);
}

TEST_F(CityRun, TheSameSeedAndScriptGiveTheSameTraceByteForByte) {
    // Everything a run writes, debug lines and positions included, so that any wall-clock figure or
    // unseeded draw shows up as a difference.
    options.print = {"/Officer.position", "/Officer#Animator.state", "/Criminals/Robber1.position"};
    // A sample every half second over 12 seconds puts some two dozen sets of positions into the
    // trace, so two runs that drift apart in between are caught even if they end alike.
    options.printEvery = 0.5;
    std::string first;
    for (int i = 0; i < 2; ++i) {
        game.reset();
        trace.str("");
        // Without this the second pass would start from the first one's save, and the traces would
        // differ for that reason alone. The game is reset first, so that it no longer uses the
        // folder when it is removed.
        std::filesystem::remove_all(dir / "data");
        Result r = run("1", readScript("city_first_delivery.jsonl"), 12.0);
        ASSERT_EQ(r.status, 0) << r.text();
        // Only the first pass is kept; after the loop trace still holds the second, and the two
        // are compared there.
        if (i == 0) first = trace.str();
    }
    // Guards the comparison below: if debug lines were no longer written, the traces could match
    // while covering less than they should.
    EXPECT_NE(first.find("\"level\":\"debug\""), std::string::npos) << "the debug lines are part of it";
    EXPECT_EQ(trace.str(), first);
}

// The first minute at the frame rates of real displays: every criminal walked into is arrested on the
// way, and the three are delivered.
TEST_F(CityRun, TheFirstDeliveryMissesNoArrestAtThirtySixtyOrAHundredAndFortyFourFps) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        // Each rate needs a new player: with the save of the rate before, the money would not
        // start at 100 and the sum below would not hold. The fps option is set before run, which
        // plays at that rate.
        game.reset();
        trace.str("");
        std::filesystem::remove_all(dir / "data");
        options.fps = fps;
        Result r = run("1", readScript("city_first_delivery.jsonl"), 30.0);
        ASSERT_EQ(r.status, 0) << r.text();
        auto stack = r.ofType("field");
        ASSERT_GE(stack.size(), 1u);
        EXPECT_EQ(stack[0]["value"], 3) << "all three on the stack";
        EXPECT_EQ(r.lastPref("money"), 100 + 3 * 60 + 4 * 20) << "the three, and the four bills lying on the pad";
    }
}

// ---- Gang fights at rank 5 -------------------------------------------------------------------------------

TEST_F(CityRun, AtRankFiveTheOfficerWalksIntoAGangYardSitsOutTheCountdownAndWinsTheFirstWave) {
    const std::string timer = "/GangSpotEast/Zone/Hud/Countdown/Timer#Text.text";
    options.print = {timer, "/GangSpotEast/Zone/Hud/Countdown.activeSelf"};
    // Each figure of the timer stands for a second, so four samples a second cannot step over one;
    // history folds the repeats into a single entry.
    options.printEvery = 0.25;
    Result r = run("1", readScript("city_gang_wave.jsonl"), 70.0);
    ASSERT_EQ(r.status, 0) << r.text();
    for (const char* spot : {"West", "South", "East", "Far"})
        EXPECT_EQ(r.lastField(std::string("/GangSpot") + spot + "/Zone.activeSelf"), true) << spot << ": rank 5 opens all four";
    std::vector<nlohmann::json> counted = history(r, timer);
    // Ten entries, from 9 down to 0. The size check below protects begin() + 10, and whatever a
    // later countdown adds after the tenth entry is ignored.
    const std::vector<nlohmann::json> down{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
    ASSERT_GE(counted.size(), down.size());
    // The first countdown: a won wave starts the next one's nine seconds later, within the run or not.
    EXPECT_EQ(std::vector<nlohmann::json>(counted.begin(), counted.begin() + 10), down) << "a second each";
    const std::vector<nlohmann::json> shown = history(r, "/GangSpotEast/Zone/Hud/Countdown.activeSelf");
    ASSERT_GE(shown.size(), 3u);
    // Hidden at first, shown while it counts, hidden again for the fight. Only these three are
    // compared, since the next wave may bring the countdown back.
    EXPECT_EQ(std::vector<nlohmann::json>(shown.begin(), shown.begin() + 3), (std::vector<nlohmann::json>{false, true, false}));
    EXPECT_EQ(r.lastField("/GangSpotEast/Zone/Hud/Banner/Text#Text.text"), "波 0");
    EXPECT_EQ(history(r, "/GangSpotEast/Zone/Barrier.activeSelf"), (std::vector<nlohmann::json>{true, false}))
        << "closed for the fight, open again after it";
    EXPECT_EQ(r.lastField("/GangSpotEast/Zone#waveGenerator.total"), 10) << "ten shooters";
    EXPECT_EQ(r.lastField("/GangSpotEast/Zone/Hud/TopWave/Casulties#Text.text"), "0/10");
    EXPECT_EQ(r.lastPref("wave"), 1) << "the wave is won";
    // Counted when the wave is won: the next wave may start while he still stands in the yard.
    nlohmann::json moneyAtWin;
    // Pref lines come in the order they were saved, so the last money before the first wave line
    // is what he had when he won. If no money was saved by then, the value stays null and the
    // check below fails.
    for (const auto& l : r.ofType("pref")) {
        if (l["key"] == "wave") break;
        if (l["key"] == "money") moneyAtWin = l["value"];
    }
    // Ten shooters at 170 each on top of the first 100 make 1800.
    EXPECT_EQ(moneyAtWin, 100 + 10 * 170);
    EXPECT_EQ(r.lastField("/GangSpotEast/Zone/Shooters/Shooter00/Money.childCount"), 0) << "the kills burst their bills out";
    // A released bill leaves its member for the scene's top level; only the gang's bills fly here.
    EXPECT_EQ(r.lastField("/Bill0#moneydrop.police"), "/Officer") << "and they flew to him";
    EXPECT_EQ(r.lastField("/Officer#policemain.dead"), false);
    EXPECT_EQ(levelStarts(r), 1) << "no reload: he lived";
}

TEST_F(CityRun, AWaveThePistolCannotWinKillsHimTheCityReloadsFromTheSaveAndTheQuitButtonGivesUp) {
    Result r = run("1", readScript("city_gang_defeat.jsonl"), 90.0);
    ASSERT_EQ(r.status, 0) << r.text();
    // One level_start is the city's first load and the second is the reload after his death.
    EXPECT_EQ(levelStarts(r), 2) << "his death loads the city again";
    EXPECT_EQ(r.lastField("$prefs.wave"), 3) << "the wave to fight is kept";
    // Just a lower bound: the sum depends on how many he shot before he fell. More than 100 shows
    // that the kills' pay outlived the reload.
    EXPECT_GT(r.lastPref("money").get<int>(), 100) << "and the money of the kills";
    EXPECT_EQ(history(r, "/Officer#policemain.dead"), (std::vector<nlohmann::json>{false})) << "a new officer";
    EXPECT_EQ(r.lastField("/GangSpotEast/Zone/Hud/Quit.activeSelf"), true);
    EXPECT_EQ(history(r, "/GangSpotEast/Zone#waveGenerator.onwave"), (std::vector<nlohmann::json>{false, true}))
        << "quitting ends the wave; walking out and in again starts the countdown";
    // The yard is back in its waiting state: the countdown runs again, but the barrier is open and
    // the shooters are away until the fight itself begins.
    EXPECT_EQ(r.lastField("/GangSpotEast/Zone/Barrier.activeSelf"), false);
    EXPECT_EQ(r.lastField("/GangSpotEast/Zone/Shooters.activeSelf"), false);
    EXPECT_EQ(r.lastField("/GangSpotEast/Zone/Hud/Countdown.activeSelf"), true);
}

TEST_F(CityRun, AGunmanHiredAtStationOneShowsTheSouthRoadGangShootsEachDownAndLeaves) {
    const std::string gunman = "/Station1/Hires/Gunman1";
    options.print = {gunman + ".activeSelf", gunman + "#gunman.i"};
    // The four gangsters' names differ only in their number, so their fields are built in a loop;
    // the checks below use the same numbers, 0 to 3.
    for (int k = 0; k < 4; ++k) options.print.push_back("/Gangsters/SouthRoad/Gangster" + std::to_string(k) + "#enemyonfoot.dead");
    options.printEvery = 1.0;
    Result r = run("1", readScript("city_gunman_hunt.jsonl"), 60.0);
    ASSERT_EQ(r.status, 0) << r.text();
    // Sampled once a second, so every step of i has to last until a sample sees it; two steps
    // within the same second would leave a gap in this list.
    EXPECT_EQ(history(r, gunman + "#gunman.i"), (std::vector<nlohmann::json>{1, 2, 3, 4})) << "one gangster after another";
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.lastField("/Gangsters/SouthRoad/Gangster" + std::to_string(k) + "#enemyonfoot.dead"), true) << k;
    EXPECT_EQ(history(r, gunman + ".activeSelf"), (std::vector<nlohmann::json>{true, false})) << "hired, then gone with his list";
    // 600 - 500 leaves 100, and four kills at 170 add 680: 780 in all. The pay for his kills goes
    // to the player's money.
    EXPECT_EQ(r.lastPref("money"), 600 - 500 + 4 * 170) << "the hire, then his kills";
}

// The tutorial and the first ranks, played the same way: what a new player is shown, the rank gates
// and the dog, and that a restart keeps all of it.
class CityTutorial : public testing::RunFixture {
protected:
    // The coordinates go in as floats on purpose of the comparison: JSON keeps 0.535f as the
    // double equal to that float, which is not the same number as a plain 0.535.
    static nlohmann::json point(float x, float y, float z) { return nlohmann::json::array({x, y, z}); }
};

TEST_F(CityTutorial, ANewPlayerIsLedFromTheWelcomeCardThroughTwoTripsIntoTheCity) {
    Result r = run("0", readScript("city_tutorial.jsonl"), 70.0);
    ASSERT_EQ(r.status, 0) << r.text();
    for (const auto& w : r.ofType("walk_to")) EXPECT_EQ(w["result"], "arrived") << w.dump();

    auto line = r.printed("/Tutorial/GuideLine#LineRenderer.points");
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0], nlohmann::json::array({point(7.0f, 0.5f, -0.6f), point(1.0f, 0.5f, -6.0f)}))
        << "from the officer's start to the first criminal, half a unit up";
    // Only the far end is compared; the near end depends on where he happens to stand.
    EXPECT_EQ(line[1][1], point(7.0f, 0.535f, 2.4f)) << "with three on the stack, to the prison's pad";

    // printed keeps each print of the script, repeats included, unlike history above. That is why
    // the prompt's list below holds true twice.
    EXPECT_EQ(r.printed("/Tutorial/WelcomeGate/Card.activeSelf"), (std::vector<nlohmann::json>{true, false}));
    EXPECT_EQ(r.printed("/MainCamera/Prompts/Tut1.activeSelf"), (std::vector<nlohmann::json>{true, true, false}))
        << "the first prompt shows until ten seconds after the tap";
    EXPECT_EQ(r.lastField("/Station1/Prison#prison.imoney"), -4) << "the four bills on the pad were collected";
    EXPECT_EQ(r.printed("/Tutorial/FirstArrestMarker.activeSelf"), (std::vector<nlohmann::json>{true, false}));
    // Two trips of three: 6 x 60 = 360 and the 80 of the bills on top of 100 make 540. Each trip
    // fills the bar once, which gives the rank of 2 below.
    EXPECT_EQ(r.lastPref("money"), 100 + 6 * 60 + 4 * 20);
    EXPECT_EQ(r.lastPref("rank"), 2);
    EXPECT_EQ(r.lastField("/Tutorial/Barrier.activeSelf"), false) << "rank 2 opens the city";
    EXPECT_EQ(r.lastField("/Tutorial/GuideLine.activeSelf"), false);
    EXPECT_EQ(r.lastField("/MainCamera/Prompts/Tut2.activeSelf"), true);
    EXPECT_EQ(r.lastField("/RankGates/ExitEast/DropOff.activeSelf"), true) << "the rank-2 drop-off opened in the window";
    EXPECT_EQ(r.lastField("/Officer#policemain.carshow"), true) << "the arrow points at the car";
}

TEST_F(CityTutorial, DropOffsPayTheirBarOnAStartAtTheirRankAndRankFourLeadsToTheStation) {
    Result first = run("1", readScript("city_rank_gates.jsonl"), 6.0);
    ASSERT_EQ(first.status, 0) << first.text();
    EXPECT_EQ(first.printed("/RankGates/ExitEast/DropOff.activeSelf"), (std::vector<nlohmann::json>{false}))
        << "reached at its rank on a start, it pays instead of opening";
    EXPECT_EQ(first.lastPref("rank"), 3) << "its bar filled the rank";
    // The same drop-off before and after the rank rises to 3: the rise opens the west one and, on
    // the next line, takes the block off the south-east bridge.
    EXPECT_EQ(first.printed("/RankGates/ExitWest/DropOff.activeSelf"), (std::vector<nlohmann::json>{false, true}));
    EXPECT_EQ(first.printed("/RankGates/SouthEastBlock/Block.activeSelf"), (std::vector<nlohmann::json>{true, false}));
    EXPECT_EQ(first.lastField("/RankGates/SouthEastBlock/Lock.activeSelf"), false);
    EXPECT_EQ(first.lastField("/RankGates/GunShop/Front.activeSelf"), false) << "the gun shop opens at rank 4";

    game.reset();  // the app closes and starts again at rank 3: the west drop-off pays in its turn
    trace.str("");
    // He starts at the station: off into the plaza before the rise, to be led back.
    Result again = run("1", R"({"walk_to": [7, 0, -10], "radius": 1.0, "timeout": 5}
{"print": "$prefs.rank", "at": 3.0}
{"print": "/MainCamera/Prompts/Tut4.activeSelf"}
{"print": "/MainCamera#tut.checkdis"}
{"print": "/Tutorial/StationGate/Marker.activeSelf"}
{"print": "/RankGates/SouthEastBlock/Block.activeSelf"}
{"print": "/RankGates/GunShop/Front.activeSelf"}
{"walk_to": "/Station1/BasePoint", "radius": 1.0, "timeout": 10}
{"wait": 0.2}
{"print": "/MainCamera/Prompts/Tut7.activeSelf"}
{"print": "/MainCamera#tut.checkdis"}
{"print": "/Officer#policemain.arrowshow"}
{"print": "/Tutorial/StationGate/Marker#OffscreenIndicator.enabled"}
)", 8.0);
    ASSERT_EQ(again.status, 0) << again.text();
    // The start at rank 3 lifts him to 4, just as the start before ended at 3. The rank is read at
    // 3 s, and the prints after it in the script show what rank 4 has switched on.
    EXPECT_EQ(again.lastField("$prefs.rank"), 4);
    EXPECT_EQ(again.printed("/MainCamera/Prompts/Tut4.activeSelf"), (std::vector<nlohmann::json>{true}));
    // The first reading is taken out in the plaza, the second after the walk back to the station.
    EXPECT_EQ(again.printed("/MainCamera#tut.checkdis"), (std::vector<nlohmann::json>{true, false}))
        << "watching the way to the station until he is there";
    EXPECT_EQ(again.lastField("/Tutorial/StationGate/Marker.activeSelf"), true);
    EXPECT_EQ(again.lastField("/RankGates/SouthEastBlock/Block.activeSelf"), false) << "a bridge stays open later";
    EXPECT_EQ(again.lastField("/RankGates/GunShop/Front.activeSelf"), true);
    EXPECT_EQ(again.lastField("/MainCamera/Prompts/Tut7.activeSelf"), true);
    EXPECT_EQ(again.lastField("/Officer#policemain.arrowshow"), true) << "the arrow shows the station";
    EXPECT_EQ(again.lastField("/Tutorial/StationGate/Marker#OffscreenIndicator.enabled"), true);
}

TEST_F(CityTutorial, TheGuideArrowsCityStepIntroducesTheCityButtonOnce) {
    // "arrowtut" 1 comes from a won jet-ski chase; the next start's arrow step shows the city button's
    // marker, points at the city place and is not taken again.
    const char* script = R"({"pref": "rank", "value": 6}
{"pref": "arrowtut", "value": 1}
{"print": "/Officer#arrowtut.looknow", "at": 0.5}
{"print": "/CityHud/CityButton/Marker.activeSelf"}
)";
    Result r = run("1", script, 1.0);
    ASSERT_EQ(r.status, 0) << r.text();
    EXPECT_EQ(r.lastField("/Officer#arrowtut.looknow"), "/Tutorial/Places/CityPlace");
    EXPECT_EQ(r.lastField("/CityHud/CityButton/Marker.activeSelf"), true);
    // The step moves the saved count from 1 to 2, which is what keeps a later start from taking it
    // again.
    EXPECT_EQ(r.lastPref("arrowtut"), 2);
    // The same key that CityGrowth's video test sets by hand to have the city button offered.
    EXPECT_EQ(r.lastPref("cityupbutton"), 1);
    // Null means that the run saved no rank; the 6 the script puts in beforehand does not count as
    // a save.
    EXPECT_EQ(r.lastPref("rank"), nlohmann::json()) << "rank 6 stays as it is";
}

TEST_F(CityTutorial, AtRankFiveTheDogIsAdoptedForAVideoFollowsAndStaysAdopted) {
    Result r = run("0", readScript("city_dog.jsonl"), 60.0);  // the video plays on frames while game time stands
    ASSERT_EQ(r.status, 0) << r.text();
    for (const auto& w : r.ofType("walk_to")) EXPECT_EQ(w["result"], "arrived") << w.dump();
    EXPECT_EQ(r.lastField("$prefs.rank"), 6) << "a start at rank 5 goes on at 6";
    EXPECT_EQ(r.lastField("/Officer#arrowtut.looknow"), "/DogSpot") << "the guide arrow shows the way";
    EXPECT_EQ(r.lastField("/DogKennel/Kennel.activeSelf"), true);
    EXPECT_EQ(r.lastField("/DogSpot/Offer.activeSelf"), true);
    bool offered = false;
    for (const auto& e : r.ofType("analytics_event"))
        offered |= e["name"] == "video_ads_watch" && e["params"]["placement"] == "RW-DOG";
    EXPECT_TRUE(offered);
    EXPECT_EQ(r.lastField("$prefs.dog"), 1);
    EXPECT_EQ(r.lastField("/DogSpot.activeSelf"), false);
    EXPECT_EQ(r.lastField("/Dog.activeSelf"), true);
    const auto dog = r.lastField("/Dog.position"), cop = r.lastField("/Officer.position");
    const double dx = dog[0].get<double>() - cop[0].get<double>(), dz = dog[2].get<double>() - cop[2].get<double>();
    // Distance on the ground, height left out: 3 and 3 apart is about 4.24 and passes, 4 and 3
    // apart is 5 and fails.
    EXPECT_LE(std::sqrt(dx * dx + dz * dz), 4.5) << "it came back with him from the park";
    EXPECT_EQ(r.lastField("/Dog#dog.move"), false) << "and stands beside him";

    game.reset();
    trace.str("");
    // The dog and its spot are read together: after a restart he must have the dog without being
    // offered it a second time.
    Result again = run("1", "{\"at\": 0.5, \"print\": \"/Dog.activeSelf\"}\n{\"print\": \"/DogSpot.activeSelf\"}\n", 1.0);
    ASSERT_EQ(again.status, 0) << again.text();
    EXPECT_EQ(again.lastField("/Dog.activeSelf"), true);
    EXPECT_EQ(again.lastField("/DogSpot.activeSelf"), false);
}

}  // namespace
}  // namespace sim
