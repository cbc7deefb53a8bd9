// The simulated network on the engine's real clock: while its full-screen ad is on screen the game's
// time stands still, and what the game was waiting for resumes after the ad as if no time had passed.
#include "engine/services/LocalAdClock.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"

namespace engine {
namespace {

const std::string kUnit = "interstitial-unit";

class Waiter : public Component {
public:
    double wokeAt = -1.0;
    double wokeAtReal = -1.0;
    Routine waitFor(float seconds) {
        co_await wait(seconds);
        wokeAt = time().time();
        wokeAtReal = time().realTime();
    }
};

class AdClockTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    AdClockTest() {
        LocalAdSettings s;
        s.initLatency = 0.1;
        s.loadLatency = 0.2;
        s.interstitialSeconds = 5.0;
        ads = &engine.own(std::make_unique<LocalAdService>(engine.mainThread(), s));
        installLocalAdClock(engine, *ads);
        ads->setSdkKey(Secret("ads.sdk_key", "key"));
        ads->initialize();
        frames(10);
        ads->loadInterstitial(kUnit);
        frames(15);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(kDt);
    }

    Engine engine{5};
    LocalAdService* ads = nullptr;  // owned by the engine, which drops its clock first
};

TEST_F(AdClockTest, ARoutineStartedBeforeAnAdResumesAfterItWithoutTheAdsDurationCounted) {
    ASSERT_TRUE(ads->isInterstitialReady(kUnit));
    auto& waiter = engine.scene().createObject("Waiter").addComponent<Waiter>();
    const double start = engine.time().time();
    const double startReal = engine.time().realTime();
    waiter.startRoutine(waiter.waitFor(2.0f));
    frames(50);  // one second of play
    ads->showInterstitial(kUnit, "imprisoning");
    frames(100);  // two seconds under the ad
    EXPECT_NEAR(engine.time().time() - start, 1.0, 1e-4) << "game time stood still under the ad";
    EXPECT_NEAR(ads->showingAd()->secondsLeft, 3.0, 0.03) << "while the ad ran on its own clock";
    EXPECT_LT(waiter.wokeAt, 0.0);

    frames(205);  // the ad ends after five seconds, then the game plays on for one more
    EXPECT_FALSE(ads->showingAd());
    EXPECT_FALSE(engine.time().paused());
    ASSERT_GE(waiter.wokeAt, 0.0);
    EXPECT_NEAR(waiter.wokeAt - start, 2.0, kDt + 1e-4) << "two seconds of game time, as asked";
    EXPECT_NEAR(waiter.wokeAtReal - startReal, 7.0, 2 * kDt + 1e-4) << "seven on the wall clock";
}

TEST_F(AdClockTest, ClosingTheAdResumesTheGameOnTheNextFrame) {
    ads->showInterstitial(kUnit);
    frames(10);
    const double paused = engine.time().time();
    ASSERT_TRUE(engine.time().paused());
    ads->closeShowingAd();
    EXPECT_FALSE(engine.time().paused());
    frames(1);
    EXPECT_NEAR(engine.time().time(), paused + kDt, 1e-6);
}

}  // namespace
}  // namespace engine
