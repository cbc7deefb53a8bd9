/*
 * Drives LocalAdService through simulated time and checks which events come out, in which order
 * and when. Time passes only through advance, and events reach handlers only when the queue is
 * drained, so each test decides both. The fixture wraps this in step, load and show, and an
 * AdEventLog records what is delivered. Settings go in when the service is constructed, so a test
 * changes them before it calls make or start.
 */
#include "engine/services/LocalAdService.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "tests/engine/services/AdEventLog.hpp"

namespace engine {
namespace {

using test::AdEventLog;
using Events = std::vector<std::string>;

const std::string kInterstitial = "interstitial-unit";
const std::string kRewarded = "rewarded-unit";
const std::string kBanner = "banner-unit";

// A fill rate of 1 and a display failure rate of 0 make each load and show succeed, so a test has
// to ask for a failure. The durations differ from one another, so an event that arrives at the
// wrong moment can be told apart.
LocalAdSettings testSettings() {
    LocalAdSettings s;
    s.seed = 7;
    s.initLatency = 0.5;
    s.loadLatency = 1.0;
    s.fillRate = 1.0;
    s.displayFailureRate = 0.0;
    s.interstitialSeconds = 5.0;
    s.rewardedSeconds = 10.0;
    s.viewer = ViewerPolicy::WatchToEnd;
    s.closeAfterSeconds = 2.0;
    s.countryCode = "DE";
    s.networkName = "local";
    s.interstitialRevenue = 0.01;
    s.rewardedRevenue = 0.02;
    s.bannerRevenue = 0.001;
    s.rewardLabel = "coins";
    s.rewardAmount = 5;
    return s;
}

class LocalAdServiceTest : public ::testing::Test {
protected:
    // Checks for every test that handlers ran from the queue and never from within a call into the
    // service.
    void TearDown() override {
        if (log) {
            EXPECT_EQ(log->reentrantDeliveries, 0) << "an event was delivered inside the call that caused it";
        }
    }

    // The old log goes first, which drops its subscriptions while the service they belong to still
    // exists. The new log is attached before anything is asked of the new service, so it misses no
    // event.
    void make() {
        log.reset();
        ads = std::make_unique<LocalAdService>(queue, settings);
        log = std::make_unique<AdEventLog>(*ads);
    }
    // A started service with nothing recorded yet.
    void start() {
        // Can be called repeatedly in one test, and each call gives a new service with the current
        // settings and no ads loaded.
        make();
        ads->setSdkKey(Secret("ads.sdk_key", "test-key"));
        call([&] { ads->initialize(); });
        step(settings.initLatency);
        log->clear();
    }
    // Runs f as a call into the service: anything delivered meanwhile counts as re-entrant.
    void call(const std::function<void()>& f) {
        log->insideCall = true;
        f();
        log->insideCall = false;
    }
    // One engine frame: the network moves on, then the queue is drained between frames.
    void step(double seconds) {
        // Only advance counts as a call into the service. The drain is outside it, because that is
        // where delivery is meant to happen.
        call([&] { ads->advance(seconds); });
        queue.drain();
    }
    // Lets the whole load latency pass, so loaded or load_failed has been delivered on return. An
    // ad already on screen runs on by that time too.
    void load(AdFormat format) {
        call([&] { format == AdFormat::Rewarded ? ads->loadRewarded(kRewarded) : ads->loadInterstitial(kInterstitial); });
        step(settings.loadLatency);
    }
    // Drains without moving time, so the outcome of the show is delivered while the ad still has
    // its full length to run.
    void show(AdFormat format, const std::string& placement) {
        call([&] {
            format == AdFormat::Rewarded ? ads->showRewarded(kRewarded, placement)
                                         : ads->showInterstitial(kInterstitial, placement);
        });
        queue.drain();
    }

    // Members are destroyed in reverse order: first the log with its subscriptions, then the
    // service, and last the queue that the service posts to.
    MainThreadQueue queue;
    LocalAdSettings settings = testSettings();
    std::unique_ptr<LocalAdService> ads;
    std::unique_ptr<AdEventLog> log;
};

TEST_F(LocalAdServiceTest, TheInitialisedEventWaitsForItsLatencyAndThenForTheDrain) {
    make();
    ads->setSdkKey(Secret("ads.sdk_key", "test-key"));
    call([&] { ads->initialize(); });
    step(0.4);
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(ads->countryCode(), "");

    // Calls advance without the drain to tell state from event: at 0.4 + 0.1 = 0.5 s the service
    // already reports itself initialised, but the handler has yet to hear of it.
    call([&] { ads->advance(0.1); });
    EXPECT_TRUE(log->events.empty()) << "delivered before the queue was drained";
    EXPECT_TRUE(ads->isInitialized());
    queue.drain();
    EXPECT_EQ(log->events, Events{"initialized"});
    EXPECT_EQ(log->starts.at(0).countryCode, "DE");
    EXPECT_EQ(ads->countryCode(), "DE");
}

TEST_F(LocalAdServiceTest, InitialisingWithoutAnSdkKeyLogsAnErrorAndNeverStarts) {
    LogCapture logs;
    make();
    call([&] { ads->initialize(); });
    // Ten times the start-up latency, so a start that was merely late would show.
    step(5.0);
    EXPECT_FALSE(ads->isInitialized());
    EXPECT_TRUE(log->events.empty());
    // An assertion, since the next line reads the last record and needs one to exist.
    ASSERT_EQ(logs.count("without an SDK key"), 1);
    EXPECT_EQ(logs.records().back().level, LogLevel::Error);
}

TEST_F(LocalAdServiceTest, AWatchedRewardedVideoSendsDisplayedThenRewardThenHidden) {
    start();
    load(AdFormat::Rewarded);
    EXPECT_EQ(log->events, Events{"rewarded.loaded"});
    EXPECT_TRUE(ads->isRewardedReady(kRewarded));
    log->clear();

    // Not the show helper, which would drain at once and hide whether the events had waited for
    // it.
    call([&] { ads->showRewarded(kRewarded, "Reward-Spin"); });
    EXPECT_TRUE(log->events.empty());
    queue.drain();
    EXPECT_EQ(log->events, (Events{"rewarded.displayed", "rewarded.revenue"}));
    EXPECT_FALSE(ads->isRewardedReady(kRewarded)) << "a shown ad is used up";
    ASSERT_TRUE(ads->showingAd());
    EXPECT_TRUE(ads->showingAd()->rewarded());
    EXPECT_EQ(ads->showingAd()->placement, "Reward-Spin");
    EXPECT_DOUBLE_EQ(ads->showingAd()->secondsLeft, 10.0);

    step(4.0);
    EXPECT_DOUBLE_EQ(ads->showingAd()->secondsLeft, 6.0);
    call([&] { EXPECT_TRUE(ads->clickShowingAd()); });
    // 4.0 + 5.9 leaves a tenth of a second of the ten, so there must be no reward yet.
    step(5.9);
    EXPECT_EQ(log->events, (Events{"rewarded.displayed", "rewarded.revenue", "rewarded.clicked"}));
    // The video ends here. Reward and hidden come from the same step, with the reward first.
    step(0.1);
    EXPECT_EQ(log->events,
              (Events{"rewarded.displayed", "rewarded.revenue", "rewarded.clicked", "rewarded.reward", "rewarded.hidden"}));
    EXPECT_FALSE(ads->showingAd());
    ASSERT_EQ(log->rewards.size(), 1u);
    EXPECT_EQ(log->rewards[0].label, "coins");
    EXPECT_EQ(log->rewards[0].amount, 5);
    // The loaded event's info was cleared above, as it came before the show that named a
    // placement. The infos left all belong to this show.
    for (const AdInfo& info : log->infos) {
        EXPECT_EQ(info.placement, "Reward-Spin");
        EXPECT_EQ(info.networkName, "local");
        EXPECT_DOUBLE_EQ(info.revenue, 0.02);
    }
}

// One way for a full-screen ad to end. Whichever comes first decides: the length of the ad, the
// patience of the simulated viewer or the player's close.
struct EndingCase {
    const char* name;
    AdFormat format;
    ViewerPolicy viewer;
    double closeAfter;       // the simulated viewer's patience
    double playerClosesAt;   // seconds after display; negative: the player does not press close
    Events afterDisplay;     // events following displayed and revenue
    double hiddenAt;         // seconds after display
};

// A reward takes both a rewarded ad and a video that ran to its end. A viewer with 12 s of
// patience sees all of a 10 s video, so closing early changes nothing there.
TEST_F(LocalAdServiceTest, HowAFullScreenAdEndsDecidesTheReward) {
    const std::vector<EndingCase> cases = {
        {"rewarded watched to the end", AdFormat::Rewarded, ViewerPolicy::WatchToEnd, 2, -1,
         {"rewarded.reward", "rewarded.hidden"}, 10},
        {"rewarded closed by the player", AdFormat::Rewarded, ViewerPolicy::WatchToEnd, 2, 3, {"rewarded.hidden"}, 3},
        {"rewarded closed early by the viewer", AdFormat::Rewarded, ViewerPolicy::CloseEarly, 2, -1, {"rewarded.hidden"}, 2},
        {"viewer more patient than the video", AdFormat::Rewarded, ViewerPolicy::CloseEarly, 12, -1,
         {"rewarded.reward", "rewarded.hidden"}, 10},
        {"interstitial watched: never a reward", AdFormat::Interstitial, ViewerPolicy::WatchToEnd, 2, -1,
         {"interstitial.hidden"}, 5},
        {"interstitial closed early", AdFormat::Interstitial, ViewerPolicy::CloseEarly, 2, -1, {"interstitial.hidden"}, 2},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        settings.viewer = c.viewer;
        settings.closeAfterSeconds = c.closeAfter;
        start();
        load(c.format);
        show(c.format, "inGame");
        log->clear();

        double hiddenAt = -1;
        // Counts whole seconds until the first event. The limit of 15 is beyond the longest ad, 10
        // s, so an ad that never ends leaves hiddenAt at -1 and fails instead of looping forever.
        for (int second = 1; second <= 15 && hiddenAt < 0; ++second) {
            step(1.0);
            // With a close at 3, seconds 1 and 2 bring nothing, then the close queues hidden and
            // hiddenAt becomes 3. A negative value never matches.
            if (second == c.playerClosesAt) {
                call([&] { EXPECT_TRUE(ads->closeShowingAd()); });
                queue.drain();
            }
            if (!log->events.empty()) hiddenAt = second;
        }
        EXPECT_EQ(log->events, c.afterDisplay);
        EXPECT_EQ(hiddenAt, c.hiddenAt);
        EXPECT_FALSE(ads->showingAd());
        // Closing with no ad on screen is refused, which also shows that the ad did not outlive
        // its hidden event.
        EXPECT_FALSE(ads->closeShowingAd());
    }
}

TEST_F(LocalAdServiceTest, LoadFailuresSayWhy) {
    struct Case {
        const char* name;
        double fillRate;
        bool initialised;
        AdErrorCode code;
    };
    for (const Case& c : {Case{"no fill", 0.0, true, AdErrorCode::NoFill},
                          Case{"before start-up", 1.0, false, AdErrorCode::NotInitialized}}) {
        SCOPED_TRACE(c.name);
        settings.fillRate = c.fillRate;
        if (c.initialised) {
            start();
        } else {
            // Builds the service but never initialises it, so the request meets one that has not
            // started.
            make();
        }
        load(AdFormat::Rewarded);
        load(AdFormat::Rewarded);  // a failed load leaves the unit free for the retry
        EXPECT_EQ(log->events, (Events{"rewarded.load_failed", "rewarded.load_failed"}));
        ASSERT_EQ(log->errors.size(), 2u);
        EXPECT_EQ(log->errors[0].code, c.code);
        EXPECT_FALSE(ads->isRewardedReady(kRewarded));
    }
}

TEST_F(LocalAdServiceTest, DisplayFailuresSayWhyAndSendNothingElse) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        AdErrorCode code;
        bool readyAfter;
    };
    // The rows share the fixture's settings, so the last one sets the failure rate back to 0, or
    // its interstitial would not appear. A blocked show leaves the rewarded ad ready, while a show
    // that the network fails uses it up.
    const std::vector<Case> cases = {
        {"nothing loaded", [] {}, AdErrorCode::NotReady, false},
        {"the network fails to show it", [&] { settings.displayFailureRate = 1.0; }, AdErrorCode::DisplayFailed, false},
        {"another ad on screen", [&] { settings.displayFailureRate = 0.0; }, AdErrorCode::AlreadyShowing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        start();
        if (c.code != AdErrorCode::NotReady) load(AdFormat::Rewarded);
        if (c.code == AdErrorCode::AlreadyShowing) {
            // The rewarded ad is already loaded, so the interstitial on screen is the only thing
            // that can stop it.
            load(AdFormat::Interstitial);
            show(AdFormat::Interstitial, "inGame");
        }
        log->clear();

        show(AdFormat::Rewarded, "SwatReward");
        // Longer than either kind of ad, so an interstitial on screen ends here and its hidden
        // event comes after the failure. In the other rows nothing more may follow.
        step(20.0);
        const std::string last = c.code == AdErrorCode::AlreadyShowing ? "interstitial.hidden" : "";
        Events expected{"rewarded.display_failed"};
        if (!last.empty()) expected.push_back(last);
        EXPECT_EQ(log->events, expected);
        EXPECT_EQ(log->errors.at(0).code, c.code);
        EXPECT_EQ(log->infos.at(0).placement, "SwatReward");
        EXPECT_EQ(ads->isRewardedReady(kRewarded), c.readyAfter);
    }
}

TEST_F(LocalAdServiceTest, ALoadRequestWhileLoadingOrReadyIsIgnoredButTraced) {
    start();
    std::vector<AdTraceEntry> trace;
    // Set after the start, so the trace holds only what the requests below cause.
    ads->setTraceObserver([&](const AdTraceEntry& e) { trace.push_back(e); });
    call([&] { ads->loadRewarded(kRewarded); });
    // The first load is still under way here, and the third request comes when the ad is ready.
    // Both are ignored, so one loaded event is all that arrives.
    call([&] { ads->loadRewarded(kRewarded); });
    step(1.0);
    call([&] { ads->loadRewarded(kRewarded); });
    step(1.0);
    EXPECT_EQ(log->events, Events{"rewarded.loaded"});

    std::vector<std::string> requests;
    for (const auto& e : trace) {
        if (e.event == "load_request") requests.push_back(e.detail);
    }
    EXPECT_EQ(requests, (std::vector<std::string>{"", "ignored", "ignored"}));
}

TEST_F(LocalAdServiceTest, TheSameSeedGivesTheSameFills) {
    settings.fillRate = 0.5;
    // Starts a new service for each seed and notes for 30 loads whether they were filled.
    auto fills = [&](std::uint64_t seed) {
        settings.seed = seed;
        start();
        std::vector<bool> result;
        for (int i = 0; i < 30; ++i) {
            log->clear();
            load(AdFormat::Interstitial);
            result.push_back(log->events == Events{"interstitial.loaded"});
            // A loaded ad has to be used up, or the next request would be ignored, bring no event
            // and count as a miss. Ten seconds are enough for the 5 s interstitial to finish.
            if (result.back()) {
                show(AdFormat::Interstitial, "inGame");
                step(10.0);
            }
        }
        return result;
    };
    const std::vector<bool> first = fills(11);
    EXPECT_EQ(fills(11), first);
    EXPECT_NE(fills(12), first);
    // With a fill rate of one half both results must occur. If they were all alike, equal lists
    // would prove nothing about the seed.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

TEST_F(LocalAdServiceTest, ABannerPaysWhenSeenAndRefreshesOnItsIntervalOnlyWhileShown) {
    start();
    call([&] {
        ads->createBanner(kBanner, BannerPosition::BottomCenter);
        ads->setBannerExtraParameter(kBanner, "ad_refresh_seconds", "22");
        ads->setBannerBackgroundColor(kBanner, Color::black());
    });
    ASSERT_EQ(ads->banners().size(), 1u);
    EXPECT_EQ(ads->banners()[0].position, BannerPosition::BottomCenter);
    EXPECT_EQ(ads->banners()[0].background, Color::black());
    EXPECT_FALSE(ads->banners()[0].shown);

    // No load was requested: creating the banner starts one, which takes the usual 1 s.
    step(1.0);
    EXPECT_EQ(log->events, Events{"banner.loaded"}) << "no revenue while nobody sees it";
    call([&] { ads->showBanner(kBanner); });
    queue.drain();
    EXPECT_EQ(log->events, (Events{"banner.loaded", "banner.revenue"}));
    EXPECT_TRUE(ads->banners()[0].shown);
    EXPECT_TRUE(ads->banners()[0].loaded);
    log->clear();

    // No time passed between the load and the show, so 21 s is one short of the interval whichever
    // of them it is counted from.
    step(21.0);
    EXPECT_TRUE(log->events.empty());
    step(1.0);  // 22 s: the refresh starts loading
    step(1.0);
    // The banner is on screen this time, so the new ad pays as soon as it has loaded.
    EXPECT_EQ(log->events, (Events{"banner.loaded", "banner.revenue"}));
    log->clear();

    call([&] { EXPECT_TRUE(ads->clickBanner(kBanner)); });
    queue.drain();
    EXPECT_EQ(log->events, (Events{"banner.clicked", "banner.expanded", "banner.collapsed"}));
    log->clear();

    call([&] { ads->hideBanner(kBanner); });
    // More than four intervals of 22 s, so a refresh that kept running while hidden would show up.
    step(100.0);
    EXPECT_TRUE(log->events.empty());
    // Nobody can click a hidden banner, though it still exists until it is destroyed.
    EXPECT_FALSE(ads->clickBanner(kBanner));
    call([&] { ads->destroyBanner(kBanner); });
    EXPECT_TRUE(ads->banners().empty());
}

TEST_F(LocalAdServiceTest, BannerMisuseIsWarnedAboutWithoutTheAdUnit) {
    LogCapture logs;
    start();
    call([&] { ads->showBanner("never-created"); });
    call([&] { ads->createBanner(kBanner, BannerPosition::TopCenter); });
    call([&] { ads->setBannerExtraParameter(kBanner, "ad_refresh_seconds", "soon"); });
    EXPECT_EQ(logs.count("showBanner for a banner that was never created"), 1);
    EXPECT_EQ(logs.count("ad_refresh_seconds needs a positive number"), 1);
    // The ad unit has a hyphen that the warning's own wording lacks, so this finds only a leaked
    // name.
    EXPECT_EQ(logs.count("never-created"), 0);
}

TEST_F(LocalAdServiceTest, BannerRefreshTakesOnlyAWholePositiveNumber) {
    start();
    call([&] { ads->createBanner(kBanner, BannerPosition::TopCenter); });
    // Blanks before or after and a trailing letter catch a parser that stops at the first number
    // it finds. Zero, a negative value and nan do parse as numbers but give no usable interval.
    for (const char* bad : {"", " 5", "5 ", "5s", "0", "-3", "nan"}) {
        // A new capture for each value, so every one must bring its own warning.
        LogCapture logs;
        call([&] { ads->setBannerExtraParameter(kBanner, "ad_refresh_seconds", bad); });
        EXPECT_EQ(logs.count("ad_refresh_seconds needs a positive number"), 1) << "'" << bad << "'";
    }
    LogCapture logs;
    // The whole text must be a number, but the number need not be an integer.
    call([&] { ads->setBannerExtraParameter(kBanner, "ad_refresh_seconds", "2.5"); });
    EXPECT_EQ(logs.count("ad_refresh_seconds"), 0);
}

TEST_F(LocalAdServiceTest, TheTraceShowsEveryRequestShowRewardAndRevenueWithoutAdUnits) {
    start();
    std::vector<AdTraceEntry> trace;
    ads->setTraceObserver([&](const AdTraceEntry& e) { trace.push_back(e); });
    load(AdFormat::Rewarded);
    show(AdFormat::Rewarded, "SwatReward");
    step(10.0);

    std::vector<std::string> names;
    for (const auto& e : trace) names.push_back(e.event);
    // The indexes below rely on this order: 2 is the show, 4 the revenue and 6 the hidden event.
    EXPECT_EQ(names, (std::vector<std::string>{"load_request", "loaded", "show", "displayed", "revenue", "reward", "hidden"}));
    EXPECT_EQ(trace[2].placement, "SwatReward");
    EXPECT_EQ(trace[4].revenue, 0.02);
    EXPECT_EQ(trace[4].network, "local");
    // The detail tells how the ad ended. It ran its full 10 s here.
    EXPECT_EQ(trace[6].detail, "watched");
    // Network and revenue are left out of the JSON of an event that has none.
    EXPECT_EQ(trace[6].toJson().dump(),
              R"({"type":"ad","event":"hidden","format":"rewarded","placement":"SwatReward","detail":"watched"})");
    for (const auto& e : trace) EXPECT_EQ(e.toJson().dump().find(kRewarded), std::string::npos);
}

TEST_F(LocalAdServiceTest, AHandlerThatDropsItsSubscriptionsMissesTheRestOfTheSequence) {
    // A reward handler whose owner goes away on the reward (say, a scene reload): the hidden event of
    // the same show is already queued, yet must not reach it.
    start();
    int hidden = 0;
    Subscription onHidden = ads->onRewardedHidden([&](const std::string&, const AdInfo&) { ++hidden; });
    Subscription onReward = ads->onRewardedRewardReceived([&](const std::string&, const AdReward&, const AdInfo&) {
        // Runs while the queue is being drained, with the hidden event of this show next in line.
        onHidden.reset();
    });
    load(AdFormat::Rewarded);
    show(AdFormat::Rewarded, "RW-DOG");
    // Uses advance alone so that reward and hidden are both waiting before either handler runs.
    call([&] { ads->advance(10.0); });
    EXPECT_EQ(queue.drain(), 2u);  // reward and hidden came in one drain
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(log->events.back(), "rewarded.hidden") << "other subscribers still get it";
}

TEST_F(LocalAdServiceTest, DestroyingTheServiceDropsItsQueuedEvents) {
    start();
    call([&] { ads->loadRewarded(kRewarded); });
    call([&] { ads->advance(1.0); });
    // The log keeps its subscriptions, so the loaded event that is already queued stays silent
    // only because the service is gone.
    ads.reset();
    queue.drain();
    EXPECT_TRUE(log->events.empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// What a developer forces at run time overrides the settings (which fill every load and show every ad
// here) until switched off.
TEST_F(LocalAdServiceTest, ForcedOutcomesOverrideTheSettingsUntilSwitchedOff) {
    struct Case {
        const char* name;
        LocalAdService::Forced forced;
        Events events;  // of a load, then a show of what loaded, watched to its end (10 s)
    };
    using F = LocalAdService::Forced;
    // Each row forces at most one thing. With no fill the show fails as well, because nothing was
    // loaded. With close early the viewer leaves after 2 s and no reward is sent. The last row
    // shows the normal order for comparison.
    const std::vector<Case> cases = {
        {"no fill", F{.noFill = true}, {"rewarded.load_failed", "rewarded.display_failed"}},
        {"display failure", F{.displayFailure = true}, {"rewarded.loaded", "rewarded.display_failed"}},
        {"close early", F{.closeEarly = true},
         {"rewarded.loaded", "rewarded.displayed", "rewarded.revenue", "rewarded.hidden"}},
        {"reward after hidden", F{.rewardAfterHidden = true},
         {"rewarded.loaded", "rewarded.displayed", "rewarded.revenue", "rewarded.hidden", "rewarded.reward"}},
        {"nothing forced", F{}, {"rewarded.loaded", "rewarded.displayed", "rewarded.revenue", "rewarded.reward", "rewarded.hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each row, so nothing forced in the row before carries over.
        start();
        ads->setForced(c.forced);
        load(AdFormat::Rewarded);
        show(AdFormat::Rewarded, "gunReward");
        // Frames of a tenth of a second, 10.5 s in all: the video ends after 10 s and the rest
        // leaves room for an event that follows it.
        for (int i = 0; i < 105; ++i) step(0.1);
        EXPECT_EQ(log->events, c.events);
        EXPECT_FALSE(ads->showingAd());
    }
}

TEST_F(LocalAdServiceTest, AForcedSlowStartHoldsTheInitialisedEventBackEvenWhenSetDuringTheStart) {
    make();
    ads->setSdkKey(Secret("ads.sdk_key", "test-key"));
    call([&] { ads->initialize(); });
    step(0.2);
    // Only 0.2 s of the normal 0.5 s have passed, so the start is still pending and can be held
    // back.
    ads->setForced({.slowStartSeconds = 20.0});
    // Now 19.7 s after forcing and 19.9 s after initialize, both short of 20. The next step makes
    // it 20.1 s after forcing.
    step(19.7);
    EXPECT_FALSE(ads->isInitialized()) << "20 s from when it was forced";
    step(0.4);
    EXPECT_EQ(log->events, Events{"initialized"});
}

}  // namespace
}  // namespace engine
