/*
 * Drives the interstitial manager on a test clock with a scripted ad service and checks the return
 * values, the saved "mc" count, the analytics reports, the log and the overlay. A typical test
 * backdates m_LastTimeUsed, makes an ad ready, asks for it and then runs frames to move time on.
 * That field is the state to watch: a shown ad, an announcement and a reward video request all
 * restart the cooldown through it. ShowInterstitialAd passes a chain of gates, while
 * ShowInterstitialAd2 goes straight to the countdown that ends in an ad. The last tests load
 * scenes to see which objects the manager may hold on to.
 */
#include "game/services/InterstitialManager.hpp"

#include "game/services/RewardVideoManager.hpp"
#include "game/services/adAnnounce.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

const char* const kCooldownWarning = "[InterstitialManager] ShowInterstitialAd : Cooldown is not finished yet. skipping";

class InterstitialTest : public AdsFixture {
protected:
    InterstitialTest() { startManagers(); }
    void readyAd() { ads->makeReady(AdFormat::Interstitial, interstitialUnit()); }
    // An "mc" of 1 means the first announcement is already behind the player, so a request goes on
    // to the cooldown instead of looking at the stage.
    void unlocked() { prefs->set("mc", 1); }
    // The last interstitial, announcement or video request was `seconds` ago.
    void lastUsedAgo(double seconds) { interstitials().m_LastTimeUsed = now() - seconds; }
};

// ---- The gates of a request, in order ----

struct Gate {
    const char* name;
    // With 0 the stage decides whether a request announces the first ad. With 1 or 3 the stage of
    // 0 in the rows below no longer matters.
    int mc;
    int stage;
    // The rows bracket the cooldown: 36 seconds is refused and 37.5 seconds gets through.
    double sinceLastUse;
    bool ready;
    bool shows;
    bool warns;
    std::vector<std::string> reported;  // "event:result:connection"
    // Differs from mc in the announcing row alone, where 0 becomes 1. Showing an ad leaves the
    // count as it was, as the last row does with 3.
    int mcAfter;
};

class InterstitialGateTest : public InterstitialTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(InterstitialGateTest, ARequestPassesTheGatesInOrder) {
    const Gate& g = GetParam();
    prefs->set("mc", g.mc);
    prefs->set("stage", g.stage);
    lastUsedAgo(g.sinceLastUse);
    if (g.ready) readyAd();
    // Cleared after the setup, so the comparison below sees what the request itself reports.
    analytics->clear();
    double lastUse = interstitials().m_LastTimeUsed;

    EXPECT_EQ(interstitials().ShowInterstitialAd(), g.shows);

    EXPECT_EQ(ads->count("showInterstitial"), g.shows ? 1 : 0);
    EXPECT_EQ(logs.count(kCooldownWarning), g.warns ? 1 : 0);
    std::vector<std::string> reported;
    for (const auto& r : analytics->reports())
        reported.push_back(r.name + ":" + param(r.parameters, "result") + ":" + param(r.parameters, "connection"));
    // Compares order as well as content: "available" has to come before "started", and a request
    // stopped before the readiness check must report nothing.
    EXPECT_EQ(reported, g.reported);
    EXPECT_EQ(prefs->get("mc"), g.mcAfter);
    if (g.shows) {
        // An exact match works because no frame runs between the request and this check, so the
        // clock stands still.
        EXPECT_EQ(interstitials().m_LastTimeUsed, now());
    } else if (g.mcAfter == g.mc) {
        // The announcing row is left out by the condition above, because an announcement restarts
        // the cooldown although the request returns false.
        EXPECT_EQ(interstitials().m_LastTimeUsed, lastUse) << "a refusal leaves the cooldown alone";
    }
}

// Each row gets further than the one before. In the second row the last use is 100 seconds old and
// the cooldown warning is still logged: the announcement has just reset the time, so the same
// request then fails at the cooldown. A missing ad is reported as not available, while a refusal
// by the cooldown is silent in analytics.
INSTANTIATE_TEST_SUITE_P(
    Gates, InterstitialGateTest,
    ::testing::Values(
        Gate{"NothingBeforeTwoStages", 0, 1, 100, true, false, false, {}, 0},
        Gate{"TheSecondStageAnnouncesTheFirstAdAndRefusesForNow", 0, 2, 100, true, false, true, {}, 1},
        Gate{"CooldownAfter36Seconds", 1, 0, 36, true, false, true, {}, 1},
        Gate{"NotReady", 1, 0, 37.5, false, false, false, {"video_ads_available:not_available:false"}, 1},
        Gate{"Shows", 3, 0, 37.5, true, true, false,
             {"video_ads_available:success:true", "video_ads_started:start:true"}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The first-ad announcement ----

TEST_F(InterstitialTest, TheAnnouncementCountsDownFourStepsOf065SecondsThenShowsTheAd) {
    // Stage 2 with no earlier announcement is what makes the plain request announce instead of
    // showing the ad at once.
    prefs->set("stage", 2);
    readyAd();
    engine::SceneObject& mcanim = *interstitials().mcanim;
    double t0 = now();
    interstitials().ShowInterstitialAd();
    EXPECT_TRUE(mcanim.activeSelf());

    // Starts with the label that is there before any frame has run, so the first step is expected
    // at 0 seconds.
    std::vector<std::pair<std::string, double>> seen;  // each new label and when it appeared
    seen.emplace_back(overlayLabel(1), 0.0);
    double shownAt = -1;
    const float dt = 0.05f;  // 0.65 s is 13 such frames, so the steps do not drift by a frame each
    // Runs past the expected 2.6 seconds, so an ad that comes late still gets a time and fails on
    // the number.
    while (now() - t0 < 3.0) {
        frames(1, dt);
        // A label left in the hidden overlay does not count as a new step.
        if (overlayChild(1).activeSelf() && overlayLabel(1) != seen.back().first)
            seen.emplace_back(overlayLabel(1), now() - t0);
        if (shownAt < 0 && ads->count("showInterstitial") == 1) shownAt = now() - t0;
        // The animation has to last until the ad takes over. The check stops in the frame that
        // shows the ad, as the object is switched off by the end.
        if (shownAt < 0) {
            EXPECT_TRUE(mcanim.activeSelf());
            EXPECT_EQ(mcanim.getComponent<engine::Animator>()->currentState(), "mcanim");
        }
    }
    // Stops the test here on a wrong count, since the loop below indexes four entries.
    ASSERT_EQ(seen.size(), 4u);
    const char* expected[] = {"0:04", "0:03", "0:02", "0:01"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].first, expected[i]);
        // Steps are due at 0, 0.65, 1.3 and 1.95 seconds. A change can be seen one frame late at
        // most, hence a tolerance of one frame plus a little for rounding.
        EXPECT_NEAR(seen[i].second, 0.65 * i, dt + 1e-4);
    }
    EXPECT_NEAR(shownAt, 2.6, dt + 1e-4);
    EXPECT_FALSE(overlayChild(1).activeSelf());
    EXPECT_FALSE(mcanim.activeSelf());
    EXPECT_EQ(prefs->get("mc"), 1);
    EXPECT_EQ(analytics->names(), (std::vector<std::string>{"video_ads_available", "video_ads_started"}));
    EXPECT_EQ(param(analytics->reports()[0].parameters, "placement"), "ad_on_play");
}

// The second announcement comes 1.0 second after the first. At 3.5 seconds the first countdown
// would have ended long ago, but the restarted one stands at 2.5 of 2.6 seconds and still reads
// "0:01". Another 0.2 seconds brings the ad, and 3 more show that no second countdown was left
// running.
TEST_F(InterstitialTest, AnnouncingAgainRestartsTheOneCountdownAndStillCountsInMc) {
    readyAd();
    interstitials().ShowInterstitialAd2();
    run(1.0);
    interstitials().ShowInterstitialAd2();  // the rank-2 call right after a request's announcement
    run(2.5);
    EXPECT_EQ(ads->count("showInterstitial"), 0) << "the countdown started over";
    EXPECT_EQ(overlayLabel(1), "0:01");
    run(0.2);
    EXPECT_EQ(ads->count("showInterstitial"), 1);
    run(3.0);
    EXPECT_EQ(ads->count("showInterstitial"), 1);
    EXPECT_EQ(prefs->get("mc"), 2);
}

// The countdown still runs to its end and reports on availability, but nothing is shown. "mc"
// rises all the same, so the next request is treated as one after the first announcement.
TEST_F(InterstitialTest, AnAnnouncementWithNoAdReadySkipsTheFirstAd) {
    interstitials().ShowInterstitialAd2();
    run(3.0);
    EXPECT_EQ(ads->count("showInterstitial"), 0);
    EXPECT_EQ(analytics->names(), (std::vector<std::string>{"video_ads_available"}));
    EXPECT_EQ(prefs->get("mc"), 1);
}

// ---- Cooldown ----

TEST_F(InterstitialTest, TheCooldownRunsFromTheLastAdOrTheLastVideoRequest) {
    unlocked();
    lastUsedAgo(100);
    readyAd();
    ASSERT_TRUE(interstitials().ShowInterstitialAd());
    ads->finishShow(Outcome::Watched);
    run(10.0);
    engine::LifetimeToken caller;
    videos().ShowRewardAd(interstitials(), caller, [] {});  // no video ready: the cooldown restarts anyway
    // Makes sure the refusal below comes from the cooldown and not from a missing ad.
    readyAd();

    run(36.0);  // 46 s after the ad, 36 s after the video request
    EXPECT_FALSE(interstitials().ShowInterstitialAd());
    EXPECT_TRUE(logs.contains(kCooldownWarning));
    // Now 37.1 seconds after the video request, just past the limit.
    run(1.1);
    EXPECT_TRUE(interstitials().ShowInterstitialAd());
}

TEST_F(InterstitialTest, ARequestWhileAVideoIsOnScreenIsRefusedWithoutAReport) {
    unlocked();
    lastUsedAgo(100);
    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    engine::LifetimeToken caller;
    videos().ShowRewardAd(interstitials(), caller, [] {});
    readyAd();
    analytics->clear();
    // Read after the video has started, because the video request moves this time itself. What is
    // compared is the effect of the interstitial request alone.
    const double lastUse = interstitials().m_LastTimeUsed;
    EXPECT_FALSE(interstitials().ShowInterstitialAd());
    EXPECT_EQ(ads->count("showInterstitial"), 0);
    EXPECT_TRUE(analytics->reports().empty()) << "no ad reported available or started that nobody sees";
    EXPECT_EQ(interstitials().m_LastTimeUsed, lastUse);
    EXPECT_FALSE(interstitials().showing);
}

// The second counts from the request that shows the ad, not from its closing: the ad is never
// finished here. The overlay hides its warning while this flag is set.
TEST_F(InterstitialTest, ShownLastsOneSecondAfterAnAd) {
    unlocked();
    lastUsedAgo(100);
    readyAd();
    interstitials().ShowInterstitialAd();
    EXPECT_TRUE(interstitials().shown);
    run(0.9);
    EXPECT_TRUE(interstitials().shown);
    run(0.2);
    EXPECT_FALSE(interstitials().shown);
}

// ---- Events and placements ----

TEST_F(InterstitialTest, ADisplayedAdIsReportedWatchedUnderItsPlacementAndTheNextCallerMayKeepIt) {
    unlocked();
    lastUsedAgo(100);
    readyAd();
    // The placement lives in the manager's dictionary and not in the call, so it stays until a
    // caller sets another one. The last check relies on that.
    interstitials().interstitial.set("placement", "imprisoning");
    interstitials().ShowInterstitialAd();
    EXPECT_EQ(ads->pendingShow()->placement, "imprisoning");
    ads->clearCalls();
    ads->finishShow(Outcome::Watched);
    frames(1);
    auto watched = reports("video_ads_watch");
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].parameters, (engine::OrderedDict{{"ad_type", "interstitial"},
                                                          {"placement", "imprisoning"},
                                                          {"result", "watched"},
                                                          {"connection", "true"}}));
    EXPECT_EQ(ads->count("loadInterstitial"), 1) << "closing the ad loads the next one";

    analytics->clear();
    // 40 seconds is past the cooldown. No ad is made ready for this request, but the availability
    // report is sent either way and carries the placement.
    lastUsedAgo(40);
    interstitials().ShowInterstitialAd();  // a caller that sets no placement
    EXPECT_EQ(param(analytics->reports()[0].parameters, "placement"), "imprisoning");
}

TEST_F(InterstitialTest, ADisplayFailureLoadsAgainAtOnce) {
    unlocked();
    lastUsedAgo(100);
    readyAd();
    interstitials().ShowInterstitialAd();
    // Drops the calls made so far, so the one load counted below is the answer to the failure.
    ads->clearCalls();
    ads->finishShow(Outcome::DisplayFailed);
    frames(1);
    EXPECT_EQ(ads->count("loadInterstitial"), 1);
    EXPECT_TRUE(reports("video_ads_watch").empty());
}

// ---- The overlay ----

struct OverlayCase {
    double elapsed;
    int mc;
    bool adJustShown;
    const char* label;  // nullptr: the warning is hidden
};

// The labels fit a limit of 37 seconds with the rest rounded up: 33.05 leaves 3.95 and reads
// "0:04", 34.5 leaves 2.5 and reads "0:03". At 32.9 there are 4.1 seconds left and the warning is
// still hidden. Past the limit the countdown gives way to a fixed text. The two cases at 35
// seconds would show a label but for "mc" being 0 or an ad just shown.
TEST_F(InterstitialTest, TheOverlayWarnsDuringTheLastFourSecondsOnlyOnceAdsAreAllowed) {
    const OverlayCase cases[] = {
        {32.9, 1, false, nullptr}, {33.05, 1, false, "0:04"}, {33.95, 1, false, "0:04"}, {34.5, 1, false, "0:03"},
        {36.5, 1, false, "0:01"},  {37.5, 1, false, "广告"},   {500, 1, false, "广告"},   {35, 0, false, nullptr},
        {35, 1, true, nullptr},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.elapsed);
        prefs->set("mc", c.mc);
        interstitials().shown = c.adJustShown;
        // The frame below moves the clock by kDt first, so adding it here makes the elapsed time
        // exact when the overlay is updated.
        interstitials().m_LastTimeUsed = now() + kDt - c.elapsed;  // as of the next frame
        frames(1);
        EXPECT_EQ(overlayChild(0).activeSelf(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(interstitials().adAnnounce->timer->text(), c.label);
        }
    }
}

// ---- Surviving scene loads ----

TEST_F(InterstitialTest, ReloadedScenesDropTheirCopiesAndTheSurvivorKeepsItsOwnOverlays) {
    // Scene 1 brings its own managers on every load, which gives the surviving pair a copy to drop
    // each time.
    sceneContent[1] = [this](engine::Scene& s) { addManagers(s); };
    InterstitialManager* survivor = &interstitials();
    RewardVideoManager* videoSurvivor = &videos();
    load(1);
    frames(1);
    load(1);  // a death reload: the previous scene's memory is gone
    frames(1);
    EXPECT_EQ(&interstitials(), survivor);
    EXPECT_EQ(&videos(), videoSurvivor);
    EXPECT_EQ(engine.scene().findByPath("/Ads"), nullptr);
    EXPECT_EQ(engine.scene().findByPath("/Videos"), nullptr);

    // Runs a whole countdown after the reloads, which would fail if the survivor had taken over
    // overlays from a scene that is gone. After 1.0 second the second label is due, as it lasts
    // from 0.65 to 1.3.
    readyAd();
    interstitials().ShowInterstitialAd2();
    run(1.0);
    EXPECT_EQ(overlayLabel(1), "0:03");
    run(2.0);
    EXPECT_EQ(ads->count("showInterstitial"), 1);
}

// Starts no managers in a constructor, unlike InterstitialTest, so the one built in the test
// becomes the instance.
class InterstitialPlacementTest : public AdsFixture {};

TEST_F(InterstitialPlacementTest, AnOverlayOutsideTheManagersRootIsNotUsedSoItCannotDangle) {
    sceneContent[1] = [this](engine::Scene& s) {
        auto& manager = add<InterstitialManager>(s.createObject("Ads"));
        engine::SceneObject& hud = canvas(s, nullptr, "Hud");
        // Both overlays sit under other root objects than "Ads". They go away with the scene while
        // the manager lives on, so it has to refuse them and say so in the log.
        manager.adAnnounce = &add<adAnnounce>(hud);
        manager.mcanim = &s.createObject("Mcanim");
    };
    load(1);
    EXPECT_TRUE(logs.contains("adAnnounce /Hud is not below the manager's root"));
    EXPECT_TRUE(logs.contains("mcanim /Mcanim is not below the manager's root"));
    // Frees the scene that held the overlays. The announcement must then get by without them and
    // still count in "mc".
    load(2);
    InterstitialManager::Instance->ShowInterstitialAd2();
    run(3.0);
    EXPECT_EQ(prefs->get("mc"), 1);
}

}  // namespace
}  // namespace game::testing
