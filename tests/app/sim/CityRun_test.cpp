// The city played headless from a fresh data folder: the first arrests and delivery of the game, walked
// with the thumb (walk_to), checked on what the trace shows a player would see and what is saved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

class CityRun : public testing::RunFixture {};

TEST_F(CityRun, ThreeArrestsDeliveredAtThePrisonPayAndRaiseTheRank) {
    // The state behind it, as a tester reads it.
    options.print = {"/Station1/Prison#prison.i", "/Criminals/TutorialGroup/Criminal3#thief.dead",
                     "/Canvas/Joystick#joystickmovement.move",
                     "/Criminals/TutorialGroup/Sign/Counter#Text.text"};
    Result r = run("1", readScript("city_first_delivery.jsonl"), 30.0);
    ASSERT_EQ(r.status, 0) << r.text();

    auto walks = r.ofType("walk_to");
    ASSERT_EQ(walks.size(), 4u) << r.text();
    for (const auto& w : walks) EXPECT_EQ(w["result"], "arrived") << w.dump();

    auto stack = r.ofType("field");
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[0]["value"], 3) << "the three criminals ride on the stack";
    EXPECT_EQ(r.lastField("/Officer#policemain.detainee"), 0) << "the prison emptied the stack";
    EXPECT_EQ(r.lastPref("money"), 100 + 3 * 60 + 4 * 20) << "the pay and the four bills lying on the pad";
    EXPECT_EQ(r.lastField("/Canvas/Money/Amount#Text.text"), "360") << "the counter has counted up to the pay";
    EXPECT_EQ(r.lastPref("rank"), 1) << "3 x 0.34 of a bar fill it once";
    EXPECT_EQ(r.lastField("/Station1/Prison#prison.i"), 3) << "three cells taken";
    EXPECT_EQ(r.lastField("/Criminals/TutorialGroup/Criminal3#thief.dead"), false);
    EXPECT_EQ(r.lastField("/Criminals/TutorialGroup/Sign/Counter#Text.text"), "3/6")
        << "the group's sign counts the arrested of all six";
    EXPECT_EQ(r.lastField("/Canvas/Joystick#joystickmovement.move"), false) << "the thumb is off the screen";

    bool stageStarted = false;
    for (const auto& e : r.ofType("analytics_event"))
        stageStarted |= e["name"] == "level_start" && e["params"]["level_name"] == "Stage_1";
    EXPECT_TRUE(stageStarted) << "the officer's reporter tells the stage has started";
}

TEST_F(CityRun, ARestartPicksUpWhereTheSaveLeftOff) {
    ASSERT_EQ(run("1", readScript("city_first_delivery.jsonl"), 30.0).status, 0);
    game.reset();  // the app closes; the save stays in the data folder
    trace.str("");
    Result again = run("1", "{\"at\": 0.5, \"print\": \"/Canvas/Money/Amount#Text.text\"}\n", 1.0);
    ASSERT_EQ(again.status, 0) << again.text();
    EXPECT_EQ(again.lastField("/Canvas/Money/Amount#Text.text"), "360") << "the counter starts at the saved money";
    EXPECT_EQ(again.lastPref("money"), nullptr) << "starting up saves no money of its own";
}

TEST_F(CityRun, TheSameSeedAndScriptGiveTheSameTraceByteForByte) {
    // Everything a run writes, debug lines and positions included, so that any wall-clock figure or
    // unseeded draw shows up as a difference.
    options.print = {"/Officer.position", "/Officer#Animator.state", "/Criminals/Robber1.position"};
    options.printEvery = 0.5;
    std::string first;
    for (int i = 0; i < 2; ++i) {
        game.reset();
        trace.str("");
        std::filesystem::remove_all(dir / "data");
        Result r = run("1", readScript("city_first_delivery.jsonl"), 12.0);
        ASSERT_EQ(r.status, 0) << r.text();
        if (i == 0) first = trace.str();
    }
    EXPECT_NE(first.find("\"level\":\"debug\""), std::string::npos) << "the debug lines are part of it";
    EXPECT_EQ(trace.str(), first);
}

// The first minute at the frame rates of real displays: every criminal walked into is arrested on the
// way, and the three are delivered.
TEST_F(CityRun, TheFirstDeliveryMissesNoArrestAtThirtySixtyOrAHundredAndFortyFourFps) {
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        game.reset();
        trace.str("");
        std::filesystem::remove_all(dir / "data");
        options.fps = fps;
        Result r = run("1", readScript("city_first_delivery.jsonl"), 30.0);
        ASSERT_EQ(r.status, 0) << r.text();
        auto stack = r.ofType("field");
        ASSERT_GE(stack.size(), 1u);
        EXPECT_EQ(stack[0]["value"], 3) << "all three on the stack";
        EXPECT_EQ(r.lastPref("money"), 100 + 3 * 60);
    }
}

}  // namespace
}  // namespace sim
