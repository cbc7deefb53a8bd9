/*
 * Checks two web openers that accept only the configured privacy address. One merely logs and
 * counts what it opened; the other starts an external program, replaced here by a small script
 * that writes down its arguments. Refusals are tested through the return value, the warnings and
 * the absence of any effect.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/services/LoggingWebOpener.hpp"
#include "engine/services/SystemWebOpener.hpp"
#include "tests/engine/services/TempDir.hpp"

namespace engine {
namespace {

const std::string kPrivacy = "https://precinct.example/privacy";

// Near misses that a prefix, substring or trimmed comparison could let through: another host, an
// added query, one character too few, a leading space and nothing at all. It is built from the
// constant above, which must therefore stay defined first.
const std::vector<std::string> kRefused = {
    "https://elsewhere.example/privacy",
    kPrivacy + "?ref=ad",
    "https://precinct.example/privac",
    " " + kPrivacy,
    "",
};

TEST(LoggingWebOpener, OpensOnlyThePrivacyPageAndRefusesTheRestWithAWarning) {
    LogCapture logs;
    LoggingWebOpener web(kPrivacy);
    for (const std::string& url : kRefused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(web.open(url));
    }
    EXPECT_EQ(web.openedCount(), 0);
    EXPECT_EQ(logs.count("refused an address"), static_cast<int>(kRefused.size()));
    EXPECT_EQ(logs.count("elsewhere"), 0) << "a refused address is not repeated in the log";

    EXPECT_TRUE(web.open(kPrivacy));
    EXPECT_EQ(web.openedCount(), 1);
    EXPECT_EQ(logs.count("opened the privacy-policy page"), 1);
}

// Comparing the strings alone would accept this call, because the empty request equals the empty
// setting; an unset address has to be refused separately.
TEST(LoggingWebOpener, WithNoConfiguredAddressNothingOpens) {
    LogCapture logs;
    LoggingWebOpener web("");
    EXPECT_FALSE(web.open(""));
    EXPECT_EQ(web.openedCount(), 0);
}

class SystemWebOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stands in for xdg-open: writes how many arguments it got and each one on its own line.
        script = dir / "fake-opener";
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // Gives an empty string when the script never ran and left no file.
    std::string argsWritten() const {
        std::ifstream in(dir / "args.txt");
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    test::TempDir dir;
    std::filesystem::path script;
};

// The address contains a semicolon, a command substitution and unbalanced quotes. A shell would
// split it or create the marker file; passed directly, it arrives as one argument, so the script
// writes 1 and then the unchanged text.
TEST_F(SystemWebOpenerTest, TheAddressReachesTheOpenerAsOneArgumentAndNoShellSeesIt) {
    const auto marker = dir / "shell-ran";
    const std::string address = "https://precinct.example/privacy?a=1&b=2;touch " + marker.string() +
                                " $(touch " + marker.string() + ") 'x\"y";
    SystemWebOpener web(address, script.string());
    EXPECT_TRUE(web.open(address));
    // The opener runs as its own process, so its output can be read only after it has finished.
    web.waitForOpeners();
    EXPECT_EQ(argsWritten(), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(SystemWebOpenerTest, ARefusedAddressStartsNothing) {
    LogCapture logs;
    SystemWebOpener web(kPrivacy, script.string());
    EXPECT_FALSE(web.open("https://elsewhere.example/"));
    web.waitForOpeners();
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt"));
    EXPECT_EQ(logs.count("refused an address"), 1);
}

// Here the address is accepted, so the false result comes from the program that cannot be started.
TEST_F(SystemWebOpenerTest, AMissingOpenerIsWarnedAbout) {
    LogCapture logs;
    SystemWebOpener web(kPrivacy, (dir / "no-such-opener").string());
    EXPECT_FALSE(web.open(kPrivacy));
    EXPECT_EQ(logs.count("could not start"), 1);
}

}  // namespace
}  // namespace engine
