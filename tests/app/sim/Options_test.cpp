/*
 * Checks how the runner's command line turns into an Options value, and how a bad one ends in a
 * UsageError that tells the user why. One test reads the parsed fields back. The other goes
 * through a table of bad lines and looks for each reason within the exception's text.
 */
#include <gtest/gtest.h>

#include "app/sim/Options.hpp"

namespace sim {
namespace {

TEST(Options, ParsesTheRunnerOptions) {
    Options o = parseOptions({"--scene", "1", "--seed", "42", "--fps", "30", "--frames", "90", "--print",
                              "/Officer#policemain.money", "--print", "/A#B.c", "--data-dir", "/tmp/x"});
    EXPECT_EQ(o.scene, "1");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.frames, 90);
    // A repeated --print adds to the list instead of replacing the earlier path.
    EXPECT_EQ(o.print.size(), 2u);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/x"));
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        // Only a part of the message, so the wording around it may change.
        const char* reason;
    };
    const Case cases[] = {
        {{"--fps", "0"}, "--fps: must be 1 to 1000"},
        {{"--fps", "ten"}, "--fps: 'ten' is not a valid number"},
        {{"--seconds", "-2"}, "not a positive number of seconds"},
        {{"--seconds", "2", "--frames", "5"}, "not both"},
        {{"--scene"}, "--scene needs a value"},
        {{"--colour"}, "unknown option '--colour'"},
        {{"--bot-chart", "c.svg"}, "--bot-chart only goes with --bot"},
        {{"--bot", "--until-rank", "0"}, "--until-rank: must be at least 1"},
        {{"--replay", "r.jsonl", "--seed", "3"}, "--replay plays the session's own seed"},
        {{"--replay", "r.jsonl", "--bot"}, "--replay plays the session's own seed"},
        // Once a frame count past what a long holds.
        {{"--seconds", "1e300"}, "--seconds: too long a run"},
    };
    for (const Case& c : cases) {
        // A line that parses is recorded as a failure and the loop goes on, so one run reports
        // every bad case.
        try {
            parseOptions(c.args);
            ADD_FAILURE() << c.reason;
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace sim
