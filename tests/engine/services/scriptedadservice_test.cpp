/*
 * Checks an ad service that leaves the result of each load and show to the test. Requests stay
 * pending until the test resolves them; the resulting events are then queued and reach the event
 * log only when the queue is drained. The cases cover loading, showing, start-up, the record of
 * calls, and events sent without any request behind them. Most follow the same path: request,
 * resolve, drain, compare.
 */
#include "engine/services/ScriptedAdService.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/services/AdEventLog.hpp"

namespace engine {
namespace {

using test::AdEventLog;
using Events = std::vector<std::string>;
using Outcome = ScriptedAdService::ShowOutcome;

// Members are built in declaration order: the service needs the queue and the log needs the
// service, so reordering them would hand over objects that do not exist yet. The log is destroyed
// first, while the service it listens to is still there.
class ScriptedAdServiceTest : public ::testing::Test {
protected:
    MainThreadQueue queue;
    ScriptedAdService ads{queue};
    AdEventLog log{ads};
};

TEST_F(ScriptedAdServiceTest, NothingHappensUntilTheTestResolvesItAndThenOnlyAtTheDrain) {
    ads.loadRewarded("rv");
    queue.drain();
    EXPECT_EQ(ads.pendingLoads(AdFormat::Rewarded), 1);
    EXPECT_TRUE(log.events.empty());

    // Resolving a load has two effects at different times: readiness changes at once, while the
    // loaded event waits for the drain.
    EXPECT_TRUE(ads.resolveLoad(AdFormat::Rewarded, true));
    EXPECT_TRUE(ads.isRewardedReady("rv"));
    EXPECT_TRUE(log.events.empty());
    queue.drain();
    EXPECT_EQ(log.events, Events{"rewarded.loaded"});

    log.clear();
    ads.showRewarded("rv", "KatanaRV");
    queue.drain();
    EXPECT_TRUE(log.events.empty()) << "the show waits for the test's outcome";
    // This assertion stops the test when no show is pending, since the next line dereferences the
    // optional result.
    ASSERT_TRUE(ads.pendingShow());
    EXPECT_EQ(ads.pendingShow()->placement, "KatanaRV");
}

// One row of the outcome table: the show to make, how it ends, and the full list of events
// expected in order.
struct OutcomeCase {
    const char* name;
    AdFormat format;
    Outcome outcome;
    Events events;
};

// The rows share one service, so each must finish its show before the next begins. A rewarded ad
// closed early still sends displayed and hidden but no reward, and a failed display sends nothing
// except the failure.
TEST_F(ScriptedAdServiceTest, EachShowOutcomeSendsItsSequence) {
    const std::vector<OutcomeCase> cases = {
        {"rewarded watched", AdFormat::Rewarded, Outcome::Watched,
         {"rewarded.displayed", "rewarded.reward", "rewarded.hidden"}},
        {"rewarded closed early", AdFormat::Rewarded, Outcome::ClosedEarly, {"rewarded.displayed", "rewarded.hidden"}},
        {"rewarded display failure", AdFormat::Rewarded, Outcome::DisplayFailed, {"rewarded.display_failed"}},
        {"interstitial watched", AdFormat::Interstitial, Outcome::Watched,
         {"interstitial.displayed", "interstitial.hidden"}},
        {"interstitial display failure", AdFormat::Interstitial, Outcome::DisplayFailed, {"interstitial.display_failed"}},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string unit = c.format == AdFormat::Rewarded ? "rv" : "is";
        ads.makeReady(c.format, unit);
        c.format == AdFormat::Rewarded ? ads.showRewarded(unit, "p") : ads.showInterstitial(unit, "p");
        // Clearing empties the log but not the queue. Any event queued by making the ad ready or
        // by requesting the show would still arrive at the drain and fail the comparison.
        log.clear();

        EXPECT_TRUE(ads.finishShow(c.outcome));
        queue.drain();
        EXPECT_EQ(log.events, c.events);
        EXPECT_FALSE(ads.pendingShow());
        // Finishing consumes the pending show, so a second attempt returns false.
        EXPECT_FALSE(ads.finishShow(c.outcome)) << "nothing left to finish";
    }
}

// Sending displayed early moves the show past the point where a display failure is possible. The
// refused failure leaves the show pending, so it can still be finished as watched, and that adds
// only the hidden event.
TEST_F(ScriptedAdServiceTest, DisplayedCanBeSentAheadAndIsNotRepeated) {
    ads.makeReady(AdFormat::Interstitial, "is");
    ads.showInterstitial("is", "UiTap");
    EXPECT_TRUE(ads.display());
    EXPECT_FALSE(ads.display());
    EXPECT_FALSE(ads.finishShow(Outcome::DisplayFailed)) << "an ad on screen can no longer fail to display";
    EXPECT_TRUE(ads.finishShow(Outcome::Watched));
    queue.drain();
    EXPECT_EQ(log.events, (Events{"interstitial.displayed", "interstitial.hidden"}));
    EXPECT_EQ(log.infos.at(0).placement, "UiTap");
}

TEST_F(ScriptedAdServiceTest, FailedLoadsAndUnreadyShowsAreReported) {
    ads.loadInterstitial("is");
    ads.loadInterstitial("is");  // already pending: still one request to resolve
    EXPECT_EQ(ads.pendingLoads(AdFormat::Interstitial), 1);
    EXPECT_TRUE(ads.resolveLoad(AdFormat::Interstitial, false, AdErrorCode::NoFill));
    // The single pending request was used up by the failure above, so nothing remains to resolve.
    EXPECT_FALSE(ads.resolveLoad(AdFormat::Interstitial, true));
    // With no ad loaded, the show fails by itself with NotReady; no call to finishShow is needed.
    ads.showInterstitial("is", "inGame");
    queue.drain();

    EXPECT_EQ(log.events, (Events{"interstitial.load_failed", "interstitial.display_failed"}));
    EXPECT_EQ(log.errors.at(0).code, AdErrorCode::NoFill);
    EXPECT_EQ(log.errors.at(1).code, AdErrorCode::NotReady);
    // The record counts calls, not requests: both loads appear here although they shared one
    // pending request.
    EXPECT_EQ(ads.count("loadInterstitial"), 2);
}

// Completing start-up works once, and only after initialize; the calls before and after that
// return false. The country given there arrives in the event and is also available from the
// service.
TEST_F(ScriptedAdServiceTest, StartUpNeedsInitialiseAndCarriesTheCountry) {
    EXPECT_FALSE(ads.completeInitialization("FR"));
    ads.initialize();
    EXPECT_TRUE(ads.completeInitialization("FR"));
    EXPECT_FALSE(ads.completeInitialization("FR"));
    queue.drain();
    EXPECT_EQ(log.events, Events{"initialized"});
    EXPECT_EQ(log.starts.at(0).countryCode, "FR");
    EXPECT_EQ(ads.countryCode(), "FR");
}

TEST_F(ScriptedAdServiceTest, CallsAreRecordedInOrderWithTheKeyRedacted) {
    ads.setSdkKey(Secret("ads.sdk_key", "very-secret-key"));
    ads.setHasUserConsent(true);
    ads.initialize();
    ads.createBanner("bn", BannerPosition::BottomCenter);
    ads.setBannerExtraParameter("bn", "ad_refresh_seconds", "22");
    ads.setBannerBackgroundColor("bn", Color::black());
    ads.showBanner("bn");

    using Call = ScriptedAdService::Call;
    // The whole list is compared, so an extra, absent or reordered call fails. Black is recorded
    // as four numbers with six decimals, the last being an alpha of 1.
    EXPECT_EQ(ads.calls(), (std::vector<Call>{
                               {"setSdkKey", "", "<secret ads.sdk_key>"},
                               {"setHasUserConsent", "", "true"},
                               {"initialize", "", ""},
                               {"createBanner", "bn", "bottom_center"},
                               {"setBannerExtraParameter", "bn", "ad_refresh_seconds=22"},
                               {"setBannerBackgroundColor", "bn", "0.000000,0.000000,0.000000,1.000000"},
                               {"showBanner", "bn", ""},
                           }));
    // Redaction applies to the record only; the service still holds the real key.
    EXPECT_EQ(ads.sdkKey().reveal(), "very-secret-key");
    const auto banner = ads.banner("bn");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->shown);
    EXPECT_EQ(banner->background, Color::black());
}

TEST_F(ScriptedAdServiceTest, StrayRewardsAndRevenueOfAnyFormatCanBeSent) {
    // What a flaky network does: the same reward twice, and revenue values the game must filter.
    ads.sendReward("rv");
    // Neither reward needs a loaded or shown ad, and the repeat is not filtered out.
    ads.sendReward("rv");
    ads.payRevenue(AdFormat::MediumRectangle, AdInfo{"mrec", "net", "", -1.0});
    ads.payRevenue(AdFormat::Banner, AdInfo{"bn", "net", "", 0.0});
    queue.drain();
    EXPECT_EQ(log.events, (Events{"rewarded.reward", "rewarded.reward", "medium_rectangle.revenue", "banner.revenue"}));
    // Infos line up with events: the two rewards take indexes 0 and 1, so index 2 is the medium
    // rectangle, whose negative revenue passes through unchanged.
    EXPECT_EQ(log.infos.at(2).revenue, -1.0);
    EXPECT_EQ(log.infos.at(2).adUnitId, "mrec");
}

}  // namespace
}  // namespace engine
