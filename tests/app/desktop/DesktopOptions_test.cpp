// The command line: what each option sets, and bad lines refused with a message naming the option.
#include <gtest/gtest.h>

#include "app/desktop/DesktopOptions.hpp"

namespace desktop {
namespace {

// Checks the command-line parser on argument lists written in place. The first test parses an
// empty line for the defaults, then one long line that sets many options at once, and compares the
// returned fields. The second runs a table of bad lines and expects each to throw a UsageError
// whose text contains the listed fragment.
TEST(DesktopOptions, DefaultsAndEveryOption) {
    DesktopOptions none = parseDesktopOptions({});
    EXPECT_EQ(none.seed, 1u);
    EXPECT_TRUE(none.scene.empty());
    EXPECT_FALSE(none.screenshot);
    EXPECT_FALSE(none.frameOverlay);
    EXPECT_FALSE(none.uncapped);
    EXPECT_FALSE(none.quitAfter);

    // Seed 42 differs from the default 1 checked above, so a parser that skipped the option would
    // fail here.
    DesktopOptions all = parseDesktopOptions({"--data-dir", "/tmp/save", "--seed", "42", "--scene", "1", "--screenshot",
                                              "out/shot.png", "--after", "2.5", "--frame-overlay", "--move-bad-save",
                                              "--uncapped", "--quit-after", "4"});
    EXPECT_EQ(all.dataDir->string(), "/tmp/save");
    EXPECT_EQ(all.seed, 42u);
    EXPECT_EQ(all.scene, "1");
    EXPECT_EQ(all.screenshot->string(), "out/shot.png");
    EXPECT_DOUBLE_EQ(all.screenshotAfter, 2.5);
    EXPECT_TRUE(all.frameOverlay);
    EXPECT_TRUE(all.moveBadSave);
    EXPECT_TRUE(all.uncapped);
    EXPECT_DOUBLE_EQ(*all.quitAfter, 4.0);
    EXPECT_TRUE(parseDesktopOptions({"--help"}).help);
}

TEST(DesktopOptions, BadLinesNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // A number must use up its whole value, so 12x is refused although it starts with digits. Some
    // lines fail only by combination: --after 3 is refused without --screenshot.
    const Case cases[] = {
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "-3"}, "--seed: '-3'"},
        {{"--seed", "12x"}, "--seed: '12x'"},
        {{"--screenshot", "shot.jpg"}, "must end in .png"},
        {{"--screenshot", "a.png", "--after", "soon"}, "--after: 'soon'"},
        {{"--screenshot", "a.png", "--after", "-1"}, "--after: '-1'"},
        {{"--after", "3"}, "--after only goes with --screenshot"},
        {{"--scene", ""}, "--scene needs"},
        {{"--quit-after", "0"}, "--quit-after: '0'"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--replay", "r.jsonl", "--bot"}, "--replay plays the session's own scene"},
    };
    for (const Case& c : cases) {
        try {
            parseDesktopOptions(c.args);
            // Reached only when nothing was thrown, so a bad line that parses fails the test
            // instead of passing unnoticed.
            ADD_FAILURE() << "accepted: " << c.args.front();
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace desktop
