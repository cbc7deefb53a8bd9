/*
 * Tests the prize wheel from the angle of the pointer to the payment. A free function turns an
 * angle into a prize multiple; the component turns the pointer, keeps the prize in `rewarded`,
 * flies the projectile, sets `end` when it arrives and offers a rewarded video half a second
 * later. The tests build on these times, so a change of speed or distance moves many of the run()
 * values.
 */
#include "game/services/spinreward.hpp"

#include "engine/ui/Text.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

TEST(SpinSectors, EightSectorsWithOpenBoundsAndTwoGaps) {
    struct Case {
        float angle;
        int multiple;
    };
    // Bounds belong to no sector: 325.1 gives 3 but 325.0 gives 0. The angles between 55 and 60
    // and the ones close to 0 also give 0.
    for (Case c : {Case{359.9f, 3}, Case{325.1f, 3}, Case{325.0f, 0}, Case{300.0f, 1}, Case{260.0f, 2},
                   Case{200.0f, 3}, Case{195.0f, 0}, Case{170.0f, 1}, Case{120.0f, 3}, Case{80.0f, 1},
                   Case{60.0f, 0}, Case{57.0f, 0}, Case{55.0f, 0}, Case{30.0f, 2}, Case{8.0f, 0},
                   Case{4.0f, 0}, Case{0.0f, 0}}) {
        EXPECT_EQ(spinPrizeMultiple(c.angle), c.multiple) << c.angle << " degrees";
    }
}

class SpinRewardTest : public AdsFixture {
protected:
    SpinRewardTest() {
        startManagers();
        // `wheel` is set while the scene is being built, so it is null until load(1) and points
        // into the scene loaded last.
        sceneContent[1] = [this](engine::Scene& s) {
            engine::SceneObject& hud = canvas(s, nullptr, "Hud");
            engine::SceneObject& panel = uiObject(s, &hud, "Wheel");
            wheel = &add<spinreward>(panel);
            engine::SceneObject& gun = uiObject(s, &panel, "Gun");
            engine::SceneObject& projectile = uiObject(s, &gun, "Projectile");
            // The flight starts from this place, and a paid prize puts the projectile back here.
            projectile.getComponent<engine::UiRect>()->anchoredPosition = {20.0f, 5.0f};
            wheel->gun = &gun;
            wheel->moneyamount = &label(s, panel, "Amount");
            wheel->moneyearned = &label(s, panel, "Earned");
        };
        load(1);
        frames(1);
    }
    engine::SceneObject& projectile() { return *wheel->gun->child(0); }
    float angle() { return wheel->gun->localEulerAngles().z; }
    // Turns until the pointer is inside (lo, hi) degrees.
    void turnInto(float lo, float hi) {
        // At 400 degrees a second a step of 0.005 s turns 2 degrees, too little to jump over the
        // narrowest range used, 56 to 59. A thousand steps are more than five turns, so a pointer
        // that stands still ends the loop.
        for (int i = 0; i < 1000 && !(angle() > lo && angle() < hi); ++i) frames(1, 0.005f);
        // A fatal assertion leaves only this helper; the calling test goes on after it.
        ASSERT_TRUE(angle() > lo && angle() < hi);
    }
    void readyVideo() { ads->makeReady(AdFormat::Rewarded, rewardedUnit()); }

    spinreward* wheel = nullptr;
};

TEST_F(SpinRewardTest, ThePointerFallsAt400DegreesASecondAndTheLabelFollowsItsSector) {
    EXPECT_GE(wheel->moneynum, 350);
    EXPECT_LT(wheel->moneynum, 550);
    EXPECT_EQ(wheel->moneyearned->text(), "$" + std::to_string(wheel->moneynum));

    float before = angle();
    frames(1, 0.05f);
    float turned = before - angle();
    // The angle falls and wraps below 0: from 10 to 350 the difference is -340, and adding 360
    // gives the 20 degrees turned.
    if (turned < 0) turned += 360.0f;
    EXPECT_NEAR(turned, 20.0f, 0.01f);

    turnInto(240.0f, 280.0f);
    EXPECT_EQ(wheel->rewarded, 2 * wheel->moneynum);
    EXPECT_EQ(wheel->moneyamount->text(), "$" + std::to_string(2 * wheel->moneynum));
    turnInto(56.0f, 59.0f);  // the gap after 60..105 keeps that sector's prize
    EXPECT_EQ(wheel->rewarded, wheel->moneynum);
}

TEST_F(SpinRewardTest, AShotStopsThePrizeFliesOutAndAWatchedVideoPaysIt) {
    prefs->set("money", 1000);
    readyVideo();
    turnInto(330.0f, 350.0f);
    wheel->shoot();
    float stoppedAt = angle();
    int prize = wheel->rewarded;
    EXPECT_EQ(prize, 3 * wheel->moneynum);

    run(0.5);
    EXPECT_EQ(angle(), stoppedAt);
    EXPECT_NEAR(projectile().localPosition().x, 120.0f, 1.0f) << "200 units a second from x = 20";
    wheel->close();
    EXPECT_TRUE(wheel->object().activeSelf()) << "closing is ignored while the projectile flies";

    // The way from 20 to 180 is 160 units, 0.8 s at 200 units a second: 0.5 s above and 0.3 s
    // here.
    run(0.3);  // arrives at x = 180
    EXPECT_TRUE(wheel->end);
    EXPECT_EQ(projectile().localPosition(), (engine::Vec3{180.0f, 5.0f, 0.0f}));
    EXPECT_EQ(projectile().getComponent<engine::UiRect>()->localPosition(), (engine::Vec2{180.0f, 5.0f}))
        << "the player sees it where it is";
    // Now 0.4 s after the stop, still short of the 0.5 s delay; the next 0.2 s pass it.
    run(0.4);
    EXPECT_EQ(ads->count("showRewarded"), 0) << "the video comes 0.5 s after the stop";
    run(0.2);
    ASSERT_EQ(ads->count("showRewarded"), 1);
    EXPECT_EQ(param(videos().reward1, "placement"), "Reward-Spin");

    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(prefs->get("money"), 1000 + prize);
    EXPECT_FALSE(wheel->object().activeSelf());
    EXPECT_FALSE(wheel->rot);
    EXPECT_FALSE(wheel->end);
    EXPECT_EQ(projectile().localPosition(), (engine::Vec3{20.0f, 5.0f, 0.0f}));
}

TEST_F(SpinRewardTest, WithNoVideoTheWheelStaysStoppedAndAnotherShotOffersTheSamePrizeAgain) {
    turnInto(100.0f, 104.0f);
    wheel->shoot();
    // Flight and delay take 1.3 s together, so the offer has come due by now and found no video
    // ready.
    run(1.5);
    int prize = wheel->rewarded;
    EXPECT_TRUE(wheel->end);
    EXPECT_EQ(ads->count("showRewarded"), 0);

    readyVideo();
    wheel->shoot();  // already at x = 180: it stops again at once
    run(0.45);
    EXPECT_EQ(ads->count("showRewarded"), 0);
    run(0.1);
    EXPECT_EQ(ads->count("showRewarded"), 1);
    EXPECT_EQ(wheel->rewarded, prize);
}

TEST_F(SpinRewardTest, ClosingTheWheelBeforeTheVideoComesCancelsTheOffer) {
    prefs->set("money", 1000);
    readyVideo();
    wheel->shoot();
    // The projectile lands after 0.8 s, which leaves 0.3 s of the delay for close() to cancel.
    run(1.0);  // stopped; the video is due 0.5 s after the stop
    ASSERT_TRUE(wheel->end);
    ASSERT_EQ(ads->count("showRewarded"), 0);
    wheel->close();
    run(1.0);
    EXPECT_EQ(ads->count("showRewarded"), 0) << "no video over the game for a wheel the player left";
    EXPECT_EQ(prefs->get("money"), 1000);

    wheel->open();
    wheel->shoot();  // the same prize is offered again
    run(0.6);
    EXPECT_EQ(ads->count("showRewarded"), 1);
}

TEST_F(SpinRewardTest, ClosingTheWheelHidesItAndAsksForAnInterstitial) {
    prefs->set("mc", 1);
    // Moves the last use 100 back in time so that the cooldown does not hold up the interstitial.
    InterstitialManager::Instance->m_LastTimeUsed = now() - 100;
    ads->makeReady(AdFormat::Interstitial, interstitialUnit());
    wheel->close();
    EXPECT_FALSE(wheel->object().activeSelf());
    EXPECT_EQ(ads->count("showInterstitial"), 1);
    wheel->open();
    EXPECT_TRUE(wheel->object().activeSelf());
}

}  // namespace
}  // namespace game::testing
