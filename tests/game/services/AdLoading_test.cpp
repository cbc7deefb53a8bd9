// Both managers keep one ad of their format loaded: the same back-off after failed loads, an immediate
// load after an ad was closed or failed to show.
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

class AdLoadingTest : public AdsFixture, public ::testing::WithParamInterface<AdFormat> {
protected:
    AdLoadingTest() { startManagers(); }
    AdFormat format() const { return GetParam(); }
    const char* loadCall() const { return format() == AdFormat::Rewarded ? "loadRewarded" : "loadInterstitial"; }
    std::string unit() const { return format() == AdFormat::Rewarded ? rewardedUnit() : interstitialUnit(); }

    void showAndClose() {
        if (format() == AdFormat::Rewarded)
            ads->showRewarded(unit());
        else
            ads->showInterstitial(unit());
        ads->finishShow(Outcome::ClosedEarly);
        frames(1);
    }
    // Fails the pending load and returns the seconds until the manager asks again (-1: not within 100 s).
    double failAndTimeTheRetry() {
        EXPECT_TRUE(ads->resolveLoad(format(), false));
        int before = ads->count(loadCall());
        double failedAt = now();
        for (int i = 0; i < 100 * 20; ++i) {
            frames(1, 0.05f);
            if (ads->count(loadCall()) > before) return now() - failedAt;
        }
        return -1;
    }
};

TEST_P(AdLoadingTest, FailedLoadsAreRetriedAfterDoublingDelaysUpTo64SecondsAndASuccessResets) {
    ASSERT_EQ(ads->count(loadCall()), 1) << "the first load is asked for on the first frame";
    for (double expected : {2, 4, 8, 16, 32, 64, 64}) {
        SCOPED_TRACE(expected);
        // The failure is delivered with the next frame, so the retry comes one frame later than the delay.
        EXPECT_NEAR(failAndTimeTheRetry(), expected + 0.05, 0.051);
    }
    ASSERT_TRUE(ads->resolveLoad(format(), true));
    frames(1);
    ads->clearCalls();
    showAndClose();
    EXPECT_EQ(ads->count(loadCall()), 1) << "a closed ad is replaced at once";
    EXPECT_NEAR(failAndTimeTheRetry(), 2.05, 0.051);
}

TEST_P(AdLoadingTest, EachRewardedLoadFailureIsReportedNotAvailableAndInterstitialOnesAreNot) {
    analytics->clear();
    ads->resolveLoad(format(), false);
    frames(1);
    if (format() == AdFormat::Interstitial) {
        EXPECT_TRUE(analytics->reports().empty());
        return;
    }
    ASSERT_EQ(analytics->reports().size(), 1u);
    EXPECT_EQ(analytics->reports()[0].name, "video_ads_available");
    EXPECT_EQ(analytics->reports()[0].parameters, (engine::OrderedDict{{"ad_type", "rewarded"},
                                                                       {"placement", "rewarded"},
                                                                       {"result", "not_available"},
                                                                       {"connection", "true"}}));
}

INSTANTIATE_TEST_SUITE_P(Formats, AdLoadingTest, ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded),
                         [](const auto& info) { return std::string(engine::toString(info.param)); });

}  // namespace
}  // namespace game::testing
