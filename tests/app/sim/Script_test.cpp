/*
 * Feeds small scripts as text to parseScript and checks the prefs and actions it returns, or the
 * text of the ScriptError it throws. Prefs are collected apart from actions, while a running clock
 * gives the actions their times: a "wait" adds to it and an "at" sets it. Errors carry the file
 * name passed as the second argument and the number of the offending line, so the tests can tell
 * where parsing stopped. One test goes through loadScript instead, to see that a path that cannot
 * be opened is named in the error.
 */
#include <gtest/gtest.h>

#include "app/sim/Script.hpp"
#include "engine/prefs/Prefs.hpp"

namespace sim {
namespace {

TEST(Script, ActionsKeepFileOrderAndWaitsMoveTheClock) {
    // Traced by the clock: touch down at 0.0, the wait brings it to 1.5 for the move, "at" sets it
    // to 2.5 for the tap, and the next wait gives 3.0 for the call. The two waits, the pref and
    // the comment yield no action of their own, which leaves five.
    Script s = parseScript(
        "{\"pref\": \"money\", \"value\": 500}\n"
        "// a comment\n"
        "\n"
        "{\"touch\": \"down\", \"x\": 270, \"y\": 300}\n"
        "{\"wait\": 1.5}\n"
        "{\"touch\": \"move\", \"finger\": 1, \"x\": 300, \"y\": 300}\n"
        "{\"at\": 2.5, \"tap\": \"/Canvas/Play\"}\n"
        "{\"wait\": 0.5}\n"
        "{\"call\": \"/Officer#policemain.rankoff\"}\n"
        "{\"walk_to\": [0, 0, 5], \"radius\": 2}\n",
        "run.jsonl");
    ASSERT_EQ(s.prefs.size(), 1u);
    EXPECT_EQ(s.prefs[0].key, "money");
    EXPECT_EQ(s.prefs[0].value, 500);
    ASSERT_EQ(s.actions.size(), 5u);
    EXPECT_EQ(s.actions[0].kind, Action::Kind::TouchDown);
    EXPECT_DOUBLE_EQ(s.actions[0].at, 0.0);
    EXPECT_EQ(s.actions[1].finger, 1);
    EXPECT_FALSE(s.actions[1].absolute);
    EXPECT_DOUBLE_EQ(s.actions[1].after, 1.5) << "the wait since the line before";
    EXPECT_EQ(s.actions[2].kind, Action::Kind::Tap);
    EXPECT_TRUE(s.actions[2].absolute);
    EXPECT_DOUBLE_EQ(s.actions[2].at, 2.5);
    EXPECT_EQ(s.actions[3].target, "/Officer#policemain.rankoff");
    EXPECT_DOUBLE_EQ(s.actions[3].at, 3.0) << "the clock goes on from the line's \"at\"";
    EXPECT_DOUBLE_EQ(s.actions[3].after, 0.5);
    EXPECT_TRUE(s.actions[4].toPoint);
    EXPECT_FLOAT_EQ(s.actions[4].radius, 2.0f);
    EXPECT_EQ(s.actions[4].line, 10);
}

TEST(Script, BadLinesAreRejectedWithLineAndReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each reason is a fragment of the expected message. The numeric cases sit just past a limit
    // or far beyond it: -2147483649 is one below the smallest 32-bit int, and -1e39 is a finite
    // double too large for a float.
    const Case cases[] = {
        {"{\"touch\": \"down\", \"x\": 1}", "missing \"y\""},
        {"{\"touch\": \"press\", \"x\": 1, \"y\": 1}", "must be \"down\", \"move\" or \"up\""},
        {"{\"tap\": \"/A\", \"speed\": 3}", "unknown key \"speed\""},
        {"{\"call\": \"/Officer.rankoff\"}", "is not of the form \"path#Type.op\""},
        {"{\"at\": 0.5, \"tap\": \"/A\"}", "\"at\": 0.5 goes back in time: the lines before it end at 1.0 s"},
        {"{\"pref\": \"money\", \"value\": 1.5}", "must be a whole number"},
        {"{\"pref\": \"money\", \"value\": 9999999999}", "does not fit in 32 bits"},
        {"{\"wait\": -1}", "must not be negative"},
        {"{\"jump\": true}", "no action"},
        {"[1, 2]", "must be a JSON object"},
        {"{\"tap\": ", "not valid JSON"},
        {"{\"walk_to\": [1, 2]}", "object path or [x, y, z]"},
        // Once an uncaught exception that aborted the runner.
        {"{\"wait\": 1e400}", "not valid JSON: a number out of range at column 14"},
        // Fits 64 unsigned bits: it was saved as -616.
        {"{\"pref\": \"money\", \"value\": 18446744073709551000}", "\"value\" 18446744073709551000 does not fit in 32 bits"},
        {"{\"pref\": \"money\", \"value\": -2147483649}", "does not fit in 32 bits"},
        {"{\"touch\": \"down\", \"finger\": 1e300, \"x\": 1, \"y\": 1}", "\"finger\" must be 0 to 9"},
        {"{\"touch\": \"down\", \"x\": 1e300, \"y\": 1}", "\"x\" must be a number, not 1e+300"},
        {"{\"walk_to\": [0, -1e39, 0]}", "\"walk_to\" must be a number"},
        {"{\"call\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}",
         "nesting deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        try {
            parseScript(std::string("{\"wait\": 1}\n") + c.line + "\n", "s.jsonl");
            // ADD_FAILURE records the accepted line and lets the loop go on to the remaining
            // cases, where FAIL would leave the test.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ScriptError& e) {
            std::string message = e.what();
            // rfind from position 0 can only match at the very start, so this tests for a prefix.
            EXPECT_EQ(message.rfind("s.jsonl:2: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST(Script, PrefKeysAreBoundedAndMessagesShort) {
    // A key of exactly the maximum length must still be accepted whole; the limit is inclusive.
    const std::string key(engine::Prefs::kMaxKeyBytes, 'k');
    EXPECT_EQ(parseScript("{\"pref\": \"" + key + "\", \"value\": 1}", "s.jsonl").prefs.at(0).key, key);
    const std::string huge(1 << 20, 'k');
    try {
        parseScript("{\"pref\": \"" + huge + "\", \"value\": 1}\n", "s.jsonl");
        FAIL() << "a 1 MB key was accepted";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "s.jsonl:1: \"pref\" is 1048576 bytes long; a key has at most 256");
    }
    try {
        parseScript("{\"" + std::string(1 << 20, 'x') + "\": 1}\n", "s.jsonl");
        FAIL();
    } catch (const ScriptError& e) {
        // The unknown key is a megabyte long, so a message that quoted it in full would fail here.
        EXPECT_LT(std::string(e.what()).size(), 200u);
    }
}

TEST(Script, MissingFileIsNamed) {
    try {
        loadScript("/nonexistent/run.jsonl");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/run.jsonl"), std::string::npos);
    }
}

}  // namespace
}  // namespace sim
