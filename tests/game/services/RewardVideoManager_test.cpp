/*
 * Checks that a reward video pays the component that asked for it, once, and within a limited
 * time. An Offerer plays the gameplay side: it sets a placement in the manager's reward1, calls
 * ShowRewardAd with its lifetime token and counts how often the callback runs. The scripted
 * service then ends the video in different ways, and a frame is run before the results are read.
 * The manager's placement, its pending rewards and the interstitial cooldown are shared between
 * offers, so several tests look at what one offer leaves behind for the next.
 */
#include "game/services/RewardVideoManager.hpp"

#include <utility>

#include "game/services/InterstitialManager.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

// A gameplay component that offers a video and counts its rewards.
class Offerer : public engine::Component {
public:
    int rewards = 0;
    // How many reports had been sent when the reward ran, which is what fixes the order of payment
    // and "video_ads_watch".
    std::size_t reportsAtReward = 0;
    engine::RecordingEventAnalytics* analytics = nullptr;
    std::string then;  // a placement to offer from inside the next reward
    // Ends with the component. The manager is given it with the callback, so a reward that arrives
    // after a reload does not run on freed memory.
    engine::LifetimeToken lifetime;
    // Without a placement reward1 is left alone, and the report carries what the previous offer
    // wrote there.
    void offer(const char* placement = nullptr) {
        if (placement) RewardVideoManager::Instance->reward1.set("placement", placement);
        RewardVideoManager::Instance->ShowRewardAd(*this, lifetime, [this] {
            ++rewards;
            reportsAtReward = analytics->reports().size();
            // The exchange empties the field before the nested offer starts, so the second reward
            // does not ask for a third video. The temporary string lives until the call returns,
            // which keeps the pointer valid.
            if (!then.empty()) offer(std::exchange(then, {}).c_str());
        });
    }
};

class RewardedTest : public AdsFixture {
protected:
    RewardedTest() {
        startManagers();
        // Runs on every load of scene 1, so after a reload offerer points to the new component and
        // never to the one that was freed.
        sceneContent[1] = [this](engine::Scene& s) {
            offerer = &s.createObject("Shop").addComponent<Offerer>();
            offerer->analytics = analytics;
        };
        load(1);
        frames(1);
    }
    void readyVideo() { ads->makeReady(AdFormat::Rewarded, rewardedUnit()); }
    // Flattens a report to name, placement and result, for example
    // "video_ads_started:gunReward:start".
    std::vector<std::string> reported() const {
        std::vector<std::string> out;
        for (const auto& r : analytics->reports())
            out.push_back(r.name + ":" + param(r.parameters, "placement") + ":" + param(r.parameters, "result"));
        return out;
    }

    Offerer* offerer = nullptr;
};

TEST_F(RewardedTest, AWatchedVideoPaysBeforeItIsReportedWatched) {
    readyVideo();
    analytics->clear();
    ads->clearCalls();
    offerer->offer("gunReward");
    // The lines below dereference the pending show, so there is no point in going on without one.
    ASSERT_TRUE(ads->pendingShow());
    EXPECT_EQ(ads->pendingShow()->placement, "") << "the service is told no placement";
    EXPECT_EQ(reported(), (std::vector<std::string>{"video_ads_available:gunReward:success",
                                                    "video_ads_started:gunReward:start"}));
    EXPECT_EQ(offerer->rewards, 0) << "nothing is paid before the service says so";

    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(offerer->rewards, 1);
    // The two are "available" and "started". Code in a reward can therefore not count on the
    // watched report having been sent.
    EXPECT_EQ(offerer->reportsAtReward, 2u) << "the reward runs before \"video_ads_watch\"";
    EXPECT_EQ(reported().back(), "video_ads_watch:gunReward:watched");
    EXPECT_EQ(keys(analytics->reports().back().parameters),
              (std::vector<std::string>{"ad_type", "placement", "result", "connection"}));
    EXPECT_GE(ads->count("loadRewarded"), 1);
}

TEST_F(RewardedTest, ACallerThatSetsNoPlacementReportsThePreviousOne) {
    readyVideo();
    offerer->offer("gunReward");
    ads->finishShow(Outcome::Watched);
    frames(1);
    readyVideo();
    analytics->clear();
    offerer->offer();
    EXPECT_EQ(reported().front(), "video_ads_available:gunReward:success");
}

TEST_F(RewardedTest, WithNoVideoReadyNothingIsShownOrReportedButTheCooldownRestarts) {
    analytics->clear();
    ads->clearCalls();
    // Moves the clock on, so the cooldown can equal the present time only if the offers have just
    // reset it.
    run(5.0);
    offerer->offer("doubleSpeed");
    offerer->offer("doubleSpeed");
    EXPECT_EQ(ads->count("showRewarded"), 0);
    EXPECT_TRUE(analytics->reports().empty());
    EXPECT_EQ(InterstitialManager::Instance->m_LastTimeUsed, now());
    // A reward with no video behind it. The refused offers must not have left their callbacks
    // waiting for it.
    ads->sendReward(rewardedUnit());
    frames(1);
    EXPECT_EQ(offerer->rewards, 0) << "a dropped offer never pays";
}

TEST_F(RewardedTest, ARewardPaysOnceEvenIfTheServiceRepeatsItAndEveryRewardEventIsReported) {
    readyVideo();
    offerer->offer("KatanaRV");
    ads->finishShow(Outcome::Watched);
    // The first repeat arrives before a frame has run and the second one after it, so both the
    // same frame and a later one are covered. Payment happens once, while each of the three events
    // is reported.
    ads->sendReward(rewardedUnit());
    frames(1);
    ads->sendReward(rewardedUnit());
    frames(1);
    EXPECT_EQ(offerer->rewards, 1);
    EXPECT_EQ(reports("video_ads_watch").size(), 3u) << "the network said so three times";
}

TEST_F(RewardedTest, AVideoClosedEarlyPaysNothingAndAStrayRewardLaterPaysNothingEither) {
    readyVideo();
    offerer->offer("RW-DOG");
    ads->finishShow(Outcome::ClosedEarly);
    frames(1);
    EXPECT_EQ(offerer->rewards, 0);
    EXPECT_TRUE(reports("video_ads_watch").empty());
    // A closed video stays pending for kLateRewardSeconds in case its reward is late. Just past
    // that time the entry must be gone.
    run(RewardVideoManager::kLateRewardSeconds + 0.1);
    EXPECT_EQ(videos().pendingRewards, 0) << "the video's chance of a late reward is over";
    ads->sendReward(rewardedUnit());
    frames(1);
    EXPECT_EQ(offerer->rewards, 0);
}

// The network may send the reward after the hidden event; it still belongs to the video just closed,
// within a short window.
TEST_F(RewardedTest, ARewardThatComesJustAfterItsVideoWasHiddenIsStillPaid) {
    // The cases share one fixture, so the counter and the reports are reset at the start of each.
    struct Case {
        const char* name;
        double lateBy;  // seconds after the hidden event
        int paid;
    };
    for (Case c : {Case{"with the hidden event", 0.0, 1}, Case{"a second later", 1.0, 1},
                   Case{"past the window", RewardVideoManager::kLateRewardSeconds + 0.2, 0}}) {
        SCOPED_TRACE(c.name);
        offerer->rewards = 0;
        analytics->clear();
        readyVideo();
        offerer->offer("doubleSpeed");
        if (c.lateBy == 0.0) {
            ads->finishShow(Outcome::WatchedRewardAfterHidden);
        } else {
            // The service first says that the video was closed without a reward, then sends one
            // after the wait. One second falls within the window and is paid; 0.2 seconds past its
            // end it is reported but not paid.
            ads->finishShow(Outcome::ClosedEarly);
            run(c.lateBy);
            ads->sendReward(rewardedUnit());
        }
        frames(1);
        EXPECT_EQ(offerer->rewards, c.paid);
        EXPECT_EQ(reported().back(), "video_ads_watch:doubleSpeed:watched") << "reported either way";
        // Lets this video's window run out, so that its pending entry cannot take the reward of
        // the next case.
        run(RewardVideoManager::kLateRewardSeconds + 0.2);
    }
}

TEST_F(RewardedTest, ARewardThatOffersTheNextVideoKeepsThatVideosReward) {
    readyVideo();
    offerer->then = "KatanaRV";  // its reward asks for the next video at once
    offerer->offer("moneyRV-fade");
    // Needed before the first video ends, as the second offer is made from inside the first
    // reward.
    readyVideo();
    ads->finishShow(Outcome::Watched);  // reward, then hidden: the second video starts in between
    frames(1);
    ASSERT_EQ(ads->count("showRewarded"), 2);
    EXPECT_TRUE(videos().showing) << "the first video's hidden event belongs to the first video";
    // The first entry is paid and gone, and the second one waits. Had the first video's hidden
    // event been taken for the second, the showing flag above would be false.
    EXPECT_EQ(videos().pendingRewards, 1);
    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(offerer->rewards, 2);
    std::vector<std::string> watched;
    // The nested offer overwrites reward1 with "KatanaRV" before the first video is reported
    // watched. The first placement survives only if it is kept with its own video.
    for (const auto& r : reports("video_ads_watch")) watched.push_back(param(r.parameters, "placement"));
    EXPECT_EQ(watched, (std::vector<std::string>{"moneyRV-fade", "KatanaRV"})) << "each under its own placement";
}

TEST_F(RewardedTest, AnOfferWhileAVideoIsOnScreenIsRefusedWithoutTouchingIt) {
    readyVideo();
    offerer->offer("SwatReward");
    // Puts 2 seconds between the two offers, so a cooldown restarted by the refused one would show
    // up as a different time.
    run(2.0);
    readyVideo();  // a second video is loaded and ready
    analytics->clear();
    ads->clearCalls();
    const double cooldown = InterstitialManager::Instance->m_LastTimeUsed;
    // This still writes "minigunReward" into reward1 before the refusal. The last check shows that
    // the running video is reported under "SwatReward" nevertheless.
    offerer->offer("minigunReward");
    EXPECT_TRUE(ads->calls().empty()) << "nothing is shown or loaded";
    EXPECT_TRUE(analytics->reports().empty()) << "nothing is reported available or started";
    EXPECT_EQ(InterstitialManager::Instance->m_LastTimeUsed, cooldown);
    EXPECT_EQ(logs.count("ShowRewardAd while a full-screen ad is on screen"), 1);

    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(offerer->rewards, 1) << "the video on screen still pays";
    EXPECT_EQ(reported().back(), "video_ads_watch:SwatReward:watched");
}

TEST_F(RewardedTest, ARewardForAComponentGoneWithAReloadIsDropped) {
    readyVideo();
    offerer->offer("moneyRV-fade");
    // From here offerer is the new scene's component. The one that asked is gone, and its token
    // tells the manager to drop the payment but not the report.
    load(1);  // the officer died while the video played: the old scene's memory is gone
    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(offerer->rewards, 0) << "the new scene's offerer did not ask";
    EXPECT_EQ(reports("video_ads_watch").size(), 1u) << "the video was still watched";
}

// The offer was already reported available and started, so the failure adds a "not_available"
// report under the same placement. It also ends the claim to a reward: the event sent afterwards
// pays nothing.
TEST_F(RewardedTest, ADisplayFailureLoadsAtOnceAndIsReportedNotAvailable) {
    readyVideo();
    offerer->offer("SwatReward");
    analytics->clear();
    ads->clearCalls();
    ads->finishShow(Outcome::DisplayFailed);
    frames(1);
    EXPECT_EQ(ads->count("loadRewarded"), 1);
    EXPECT_EQ(reported(), (std::vector<std::string>{"video_ads_available:SwatReward:not_available"}));
    ads->sendReward(rewardedUnit());
    frames(1);
    EXPECT_EQ(offerer->rewards, 0);
}

}  // namespace
}  // namespace game::testing
