#include "game/services/RewardVideoManager.hpp"

#include "game/services/InterstitialManager.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

// A gameplay component that offers a video and counts its rewards.
class Offerer : public engine::Component {
public:
    int rewards = 0;
    std::size_t reportsAtReward = 0;
    engine::RecordingEventAnalytics* analytics = nullptr;
    engine::LifetimeToken lifetime;
    void offer(const char* placement = nullptr) {
        if (placement) RewardVideoManager::Instance->reward1.set("placement", placement);
        RewardVideoManager::Instance->ShowRewardAd(*this, lifetime, [this] {
            ++rewards;
            reportsAtReward = analytics->reports().size();
        });
    }
};

class RewardedTest : public AdsFixture {
protected:
    RewardedTest() {
        startManagers();
        sceneContent[1] = [this](engine::Scene& s) {
            offerer = &s.createObject("Shop").addComponent<Offerer>();
            offerer->analytics = analytics;
        };
        load(1);
        frames(1);
    }
    void readyVideo() { ads->makeReady(AdFormat::Rewarded, rewardedUnit()); }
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
    ASSERT_TRUE(ads->pendingShow());
    EXPECT_EQ(ads->pendingShow()->placement, "") << "the service is told no placement";
    EXPECT_EQ(reported(), (std::vector<std::string>{"video_ads_available:gunReward:success",
                                                    "video_ads_started:gunReward:start"}));
    EXPECT_EQ(offerer->rewards, 0) << "nothing is paid before the service says so";

    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(offerer->rewards, 1);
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
    run(5.0);
    offerer->offer("doubleSpeed");
    offerer->offer("doubleSpeed");
    EXPECT_EQ(ads->count("showRewarded"), 0);
    EXPECT_TRUE(analytics->reports().empty());
    EXPECT_EQ(InterstitialManager::Instance->m_LastTimeUsed, now());
    ads->sendReward(rewardedUnit());
    frames(1);
    EXPECT_EQ(offerer->rewards, 0) << "a dropped offer never pays";
}

TEST_F(RewardedTest, ARewardPaysOnceEvenIfTheServiceRepeatsIt) {
    readyVideo();
    offerer->offer("KatanaRV");
    ads->finishShow(Outcome::Watched);
    ads->sendReward(rewardedUnit());
    frames(1);
    ads->sendReward(rewardedUnit());
    frames(1);
    EXPECT_EQ(offerer->rewards, 1);
    EXPECT_EQ(reports("video_ads_watch").size(), 1u);
}

TEST_F(RewardedTest, AVideoClosedEarlyPaysNothingNowOrLater) {
    readyVideo();
    offerer->offer("RW-DOG");
    ads->finishShow(Outcome::ClosedEarly);
    frames(1);
    ads->sendReward(rewardedUnit());
    frames(1);
    EXPECT_EQ(offerer->rewards, 0);
    EXPECT_TRUE(reports("video_ads_watch").empty());
}

TEST_F(RewardedTest, ARewardForAComponentGoneWithAReloadIsDropped) {
    readyVideo();
    offerer->offer("moneyRV-fade");
    load(1);  // the officer died while the video played: the old scene's memory is gone
    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(offerer->rewards, 0) << "the new scene's offerer did not ask";
    EXPECT_EQ(reports("video_ads_watch").size(), 1u) << "the video was still watched";
}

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
