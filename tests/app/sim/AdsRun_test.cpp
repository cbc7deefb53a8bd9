// The ads of the start scene played headless on the real settings: the consent dialog, the pause under
// a full-screen ad and the cooldown it leaves alone, the developer's ad tools, and the managers' state
// read through --print.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiSystem.hpp"
#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

// Each test plays a scene for a number of seconds with a script of JSON lines, then judges the run
// by its trace: ad events, log lines, printed fields and saved preferences. Options such as the
// fields to print or the ad tools to force have to be set before run(), which uses them. Two
// clocks matter throughout: the run's length counts frames, while the times in the trace and the
// script are game time, which stops under a full-screen ad. The last test needs no game and checks
// only the parsing of options and scripts.
class AdsRun : public testing::RunFixture {
protected:
    // Log lines containing `text`.
    static int logs(const Result& r, const std::string& text) {
        int n = 0;
        // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
        for (const auto& l : r.ofType("log")) n += l["text"].get<std::string>().find(text) != std::string::npos;
        return n;
    }
    // Copies of the ad lines with this event, in the order of the trace, so index 0 is the first
    // such ad of the run.
    static std::vector<nlohmann::json> ads(const Result& r, const std::string& event) {
        std::vector<nlohmann::json> out;
        for (const auto& l : r.ofType("ad"))
            if (l["event"] == event) out.push_back(l);
        return out;
    }
};

TEST_F(AdsRun, DecliningPlaysTheSameGame) {
    Result r = run("0", R"({"tap": "/Canvas/Consent/Dialog/Decline", "at": 1.0}
{"tap": "/Canvas/Play", "at": 8.0})",
                   10.0);
    ASSERT_EQ(r.status, 0) << r.text();
    // Declining is saved as 2, an answer of its own: 0 stands for a question still open, as the
    // reset test below shows.
    EXPECT_EQ(r.lastPref("gdrp"), 2);
    EXPECT_FALSE(game->services().ads().hasUserConsent());
    bool stageStarted = false;
    // Gathered over the whole list, because the stage's event may stand anywhere among the others.
    for (const auto& e : r.ofType("analytics_event")) stageStarted |= e["params"]["level_name"] == "Stage_1";
    EXPECT_TRUE(stageStarted) << "the city was reached";
}

TEST_F(AdsRun, TheLoadingPercentageShowsBesideTheConsentDialog) {
    Result r = run("0", "", 1.0);
    ASSERT_EQ(r.status, 0) << r.text();
    engine::Engine& e = game->engine();
    auto& ui = e.get<engine::UiSystem>();
    engine::SceneObject* canvas = e.scene().findByPath("/Canvas");
    ASSERT_TRUE(canvas && e.scene().findByPath("/Canvas/Consent")->activeSelf());
    // Paths in the order they are drawn: a later index lies on top of an earlier one. The two
    // rectangles are picked up in the same walk.
    std::vector<std::string> order;
    engine::Rect dialog{}, percent{};
    ui.forEachInDrawOrder(*canvas->getComponent<engine::Canvas>(), [&](engine::SceneObject& o, const engine::UiPlacement& p) {
        order.push_back(o.path());
        if (o.path() == "/Canvas/Consent/Dialog") dialog = p.pixelRect();
        if (o.path() == "/Canvas/Loading/Percent") percent = p.pixelRect();
    });
    auto at = [&](const char* path) { return std::find(order.begin(), order.end(), path) - order.begin(); };
    EXPECT_GT(at("/Canvas/Loading/Percent"), at("/Canvas/Consent")) << "drawn over the dialog's backdrop";
    // The percentage ends above the point where the dialog begins, so the two share no row of
    // pixels.
    EXPECT_LT(percent.max.y, dialog.min.y) << "and clear of the dialog itself";
}

// Shared by the two tests below, so both start from an announcement at the same moment, 3 s.
constexpr const char* kAnnounceAt3 = R"({"call": "/Ads#InterstitialManager.ShowInterstitialAd2", "at": 3.0})";

// The first interstitial, announced at 3 s, shows 2.6 s later and covers the game for five seconds.
TEST_F(AdsRun, WhileAFullScreenAdShowsTheGameStandsStillAndTheManagerSaysSo) {
    options.print = {"/Ads#InterstitialManager.showing", "/Ads#InterstitialManager.m_LastTimeUsed"};
    // The ad is up from 5.6 s to 10.6 s on the wall clock, so a run of 8 s stops 2.4 s into it.
    Result r = run("0", kAnnounceAt3, 8.0);  // ends under the ad
    ASSERT_EQ(r.status, 0) << r.text();
    ASSERT_EQ(ads(r, "displayed").size(), 1u) << r.text();
    EXPECT_TRUE(ads(r, "hidden").empty());
    EXPECT_EQ(r.lastField("/Ads#InterstitialManager.showing"), true);
    // The cooldown is stamped at the announcement, 3.0, and not at 5.6 when the ad appears.
    EXPECT_NEAR(r.lastField("/Ads#InterstitialManager.m_LastTimeUsed").get<double>(), 3.0, 0.02);
    const double shownAt = ads(r, "displayed")[0]["time"].get<double>();
    EXPECT_NEAR(shownAt, 5.6, 0.02);
    // The fields printed last carry the very time at which the ad appeared: the game's clock has
    // not moved since.
    EXPECT_EQ(r.ofType("field").back()["time"], ads(r, "displayed")[0]["time"])
        << "2.4 s later on the wall clock, not a moment later on the game's";
}

// Game time stands still under the ad, so the cooldown it restarted counts 37 s of play, not of the
// clock on the wall; the ad's own trace lines carry the game's clock like every other line.
TEST_F(AdsRun, TheCooldownCountsOnlyPlay) {
    // The calls are timed on the game's clock. The first comes 39.5 - 3 = 36.5 s after the
    // announcement, short of the 37 s cooldown, and the second 37.5 s after it, just past it. On
    // the wall clock both fall five seconds later, because of the first ad.
    Result r = run("0", std::string(kAnnounceAt3) + R"(
{"call": "/Ads#InterstitialManager.ShowInterstitialAd", "at": 39.5}
{"call": "/Ads#InterstitialManager.ShowInterstitialAd", "at": 40.5})",
                   50.0);
    ASSERT_EQ(r.status, 0) << r.text();
    auto shown = ads(r, "displayed"), hidden = ads(r, "hidden");
    ASSERT_EQ(shown.size(), 2u) << r.text();
    ASSERT_GE(hidden.size(), 1u);
    EXPECT_EQ(hidden[0]["time"], shown[0]["time"]) << "no game time passed under the ad";
    EXPECT_EQ(hidden[0]["detail"], "watched");
    // Exactly one refusal: the call at 39.5 is turned down and the one at 40.5 is not.
    EXPECT_EQ(logs(r, "Cooldown is not finished yet"), 1) << "36.5 s of play after the announcement, 41.5 s of clock";
    EXPECT_NEAR(shown[1]["time"].get<double>(), 40.5, 0.02) << "37 s of play after it, the next one shows";
    // 50 s at 60 frames a second. Frames go on being counted under an ad, though the time checked
    // next does not.
    EXPECT_EQ(r.ofType("end").at(0)["frames"], 3000);
    EXPECT_NEAR(r.ofType("end").at(0)["time"].get<double>(), 40.5, 0.05)
        << "of 50 s of frames, 5 went to the first ad and the last 4.5 to the second, still on screen";
}

TEST_F(AdsRun, ForcedOutcomesAndResetsWorkFromTheScriptAndTheCommandLine) {
    options.print = {"/Videos#RewardVideoManager.retryAttempt", "/AdSdk#intializeadsdk.consent"};
    // Tools given as options are in force from the start, so the first video load already fails.
    options.ads = {"no_fill", "reset_gdrp"};
    Result r = run("0", R"({"pref": "gdrp", "value": 1}
{"pref": "mc", "value": 3}
{"ads": "reset_mc", "at": 1.0}
{"ads": "skip_cooldown", "at": 1.0}
{"print": "/Ads#InterstitialManager.m_LastTimeUsed", "at": 1.0}
{"ads": "no_fill", "on": false, "at": 6.5})",
                   7.0);
    ASSERT_EQ(r.status, 0) << r.text();
    std::vector<std::string> tools;
    for (const auto& l : r.ofType("ads")) {
        // A switch turned off gets a suffix, so the list below tells the two uses of no_fill
        // apart.
        tools.push_back(l["tool"].get<std::string>() + (l["on"] == true ? "" : " off"));
        EXPECT_EQ(l["done"], true) << l.dump();
    }
    // The tools from the options come first, then the script's in order of their times.
    EXPECT_EQ(tools, (std::vector<std::string>{"no_fill", "reset_gdrp", "reset_mc", "skip_cooldown", "no_fill off"}));
    EXPECT_GE(r.lastField("/Videos#RewardVideoManager.retryAttempt"), 2) << "every load failed while forced";
    EXPECT_TRUE(ads(r, "loaded").empty());
    // The script saves an answer of 1, yet the run ends with 0 both here and in the preference:
    // the reset wins over the saved value.
    EXPECT_EQ(r.lastField("/AdSdk#intializeadsdk.consent"), 0) << "asked again, despite the saved answer";
    EXPECT_EQ(r.lastPref("gdrp"), 0);
    EXPECT_EQ(r.lastPref("mc"), 0);
    // Skipping the cooldown at 1 s moves the stamp back by its whole length, to -36, so 37 s have
    // passed at once.
    EXPECT_NEAR(r.lastField("/Ads#InterstitialManager.m_LastTimeUsed").get<double>(), 1.0 - 37.0, 0.02);
}

TEST_F(AdsRun, ASlowStartHoldsTheServiceBackPastTheLoadingScreen) {
    options.ads = {"slow_start"};
    Result r = run("0", "", 12.0);
    // Twelve seconds pass without the service reporting that it has started.
    EXPECT_TRUE(ads(r, "initialized").empty()) << r.text();
    EXPECT_TRUE(game->services().ads().isAgeRestrictedUser() == false);
}

// A plain TEST, since only the parsers run. The bad values include a misspelt name and a good name
// followed by a stray comma, and each must be answered with the list of valid names.
TEST(AdsRunOptions, AnUnknownToolIsRefusedWithTheNamesThereAre) {
    for (const char* bad : {"no_fil", "no_fill,", ""}) {
        SCOPED_TRACE(bad);
        try {
            parseOptions({"--ads", bad});
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_NE(std::string(e.what()).find("expected one or more of no_fill, display_failure"), std::string::npos)
                << e.what();
        }
    }
    // Names may be joined by commas or the option repeated: the lists add up in the order given,
    // and a later one does not replace an earlier one.
    EXPECT_EQ(parseOptions({"--ads", "no_fill,close_early", "--ads", "reset_mc"}).ads,
              (std::vector<std::string>{"no_fill", "close_early", "reset_mc"}));
    // Skipping the cooldown is done once and has no off state, so "on" is refused, and the message
    // names the script and its line.
    try {
        parseScript(R"({"ads": "skip_cooldown", "on": false})", "s.jsonl");
        ADD_FAILURE() << "accepted";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "s.jsonl:1: \"on\" only goes with a switch, not with \"skip_cooldown\"");
    }
}

}  // namespace
}  // namespace sim
