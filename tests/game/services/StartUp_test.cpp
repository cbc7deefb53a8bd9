// The ad service's start-up, the consent panel and the banner: what the start scene does once per run.
#include "game/services/BannerManager.hpp"
#include "game/services/intializeadsdk.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

using Call = engine::ScriptedAdService::Call;

// The fixture outlives the scenes, so preferences and the ad service's state carry over from one
// start() to the next. That is how a test plays a second run of the game.
class StartUpTest : public AdsFixture {
protected:
    // The start scene's start-up object and its consent panel with the status label.
    intializeadsdk& start() {
        // Loads scene 0 afresh on each call. The returned reference belongs to that scene and must
        // not be used after the next call.
        sceneContent[0] = [this](engine::Scene& s) {
            engine::SceneObject& ui = canvas(s, nullptr, "Canvas");
            engine::SceneObject& panel = uiObject(s, &ui, "Consent");
            auto& sdk = add<intializeadsdk>(s.createObject("AdSdk"));
            sdk.ggdr = &panel;
            sdk.status = &label(s, panel, "Status");
        };
        load(0);
        frames(1);
        return *engine.scene().findByPath("/AdSdk")->getComponent<intializeadsdk>();
    }
    engine::SceneObject& panel() { return *engine.scene().findByPath("/Canvas/Consent"); }
    std::string status() { return engine.scene().findByPath("/Canvas/Consent/Status")->getComponent<engine::Text>()->text(); }
    // Turns the recorded calls into text in the order they were made, so one comparison covers the
    // order, the arguments and any extra call.
    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const Call& c : ads->calls()) out.push_back(c.op + (c.argument.empty() ? "" : "(" + c.argument + ")"));
        return out;
    }
    // The recorded call holds the redacted form of the key, so a failed comparison does not print
    // the key itself.
    std::string key() const { return "setSdkKey(" + config.sdkKey.redacted() + ")"; }
};

TEST_F(StartUpTest, AFirstRunSetsTheAgeFlagStartsTheServiceAndAsks) {
    start();
    EXPECT_EQ(ads->sdkKey(), config.sdkKey);
    // No consent call is expected here: with no saved answer there is nothing to pass on, and the
    // service starts without waiting for the panel.
    EXPECT_EQ(ops(), (std::vector<std::string>{key(), "setIsAgeRestrictedUser(false)", "initialize"}))
        << "the age flag goes before the start, so leaving this scene early cannot lose it";
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(status(), "") << "nothing chosen yet";
    ads->completeInitialization();
    frames(1);
    EXPECT_EQ(ops().back(), "setIsAgeRestrictedUser(false)") << "and again once the service is up";
}

// Accepting and declining are both answers: each is passed on, saved and passed on again at the next
// start, before the service starts, and neither asks again. Declining plays the same game.
TEST_F(StartUpTest, AcceptOrDeclineIsRememberedAndPassedOnBeforeTheNextStart) {
    struct Case {
        const char* answer;
        void (intializeadsdk::*press)();
        // The saved "gdrp" is 1 for accepted and 2 for declined, while 0 stands for no answer yet.
        // Declining needs a value of its own, or the panel would come back at each start.
        int saved;
        bool consent;
    };
    for (Case c : {Case{"accept", &intializeadsdk::setconsent, 1, true}, Case{"decline", &intializeadsdk::decline, 2, false}}) {
        SCOPED_TRACE(c.answer);
        // Forgets the answer saved by the previous case, so that the panel is shown again.
        prefs->set("gdrp", 0);
        intializeadsdk& sdk = start();
        // Starts from the opposite of the expected answer, so the check below can pass only if the
        // button really sets the value.
        ads->setHasUserConsent(!c.consent);
        (sdk.*c.press)();
        EXPECT_EQ(ads->hasUserConsent(), c.consent);
        EXPECT_FALSE(panel().activeSelf());
        EXPECT_EQ(prefs->get("gdrp"), c.saved);

        // Leaves the calls of the next start alone in the list. The saved choice has to come
        // between the key and the start of the service.
        ads->clearCalls();
        start();  // the next run of the game
        const std::string choice = std::string("setHasUserConsent(") + (c.consent ? "true" : "false") + ")";
        EXPECT_EQ(ops(), (std::vector<std::string>{key(), choice, "setIsAgeRestrictedUser(false)", "initialize"}));
        EXPECT_FALSE(panel().activeSelf()) << "not asked again";
    }
}

TEST_F(StartUpTest, TheSettingsEntryShowsTheChoiceInForceAndLetsThePlayerChangeIt) {
    prefs->set("gdrp", 1);
    intializeadsdk& sdk = start();
    // The saved answer keeps the panel closed at the start, which proves that showconsent is what
    // opens it.
    ASSERT_FALSE(panel().activeSelf());
    sdk.showconsent();
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_NE(status().find("accepted"), std::string::npos) << status();
    // A later answer replaces the earlier one both in the service and in the saved value, and the
    // label follows at the next opening.
    sdk.decline();
    EXPECT_FALSE(ads->hasUserConsent());
    EXPECT_EQ(prefs->get("gdrp"), 2);
    sdk.showconsent();
    EXPECT_NE(status().find("declined"), std::string::npos) << status();
    sdk.setconsent();
    EXPECT_TRUE(ads->hasUserConsent());
    EXPECT_EQ(prefs->get("gdrp"), 1);
}

// 7 is neither 1 nor 2, so it is handled like a missing answer. Passing it on would tell the
// service something the player never chose.
TEST_F(StartUpTest, ASavedValueThatIsNoAnswerAsksAgainAndPassesNothingOn) {
    prefs->set("gdrp", 7);
    start();
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(ads->count("setHasUserConsent"), 0);
}

TEST_F(StartUpTest, ThePrivacyButtonOpensTheConfiguredPageOnly) {
    intializeadsdk& sdk = start();
    sdk.terms();
    EXPECT_EQ(web->openedCount(), 1) << "the opener accepts nothing but the configured address";
}

TEST_F(StartUpTest, TheBannerStaysAtTheBottomOnBlackAndRefreshesEvery22Seconds) {
    // Set to another value first, so the 60 read after the load must come from the banner's start.
    engine.time().setTargetFrameRate(30);
    sceneContent[0] = [this](engine::Scene& s) { add<BannerManager>(s.createObject("Banner")); };
    load(0);
    EXPECT_EQ(engine.time().targetFrameRate(), 60);
    frames(1);
    const std::string unit = config.bannerAdUnitId;
    auto banner = ads->banner(unit);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->position, engine::BannerPosition::BottomCenter);
    EXPECT_EQ(banner->background, engine::Color::black());
    EXPECT_EQ(banner->extras, (std::vector<std::pair<std::string, std::string>>{{"ad_refresh_seconds", "22"}}));
    EXPECT_TRUE(banner->shown);
    EXPECT_NE(BannerManager::Instance, nullptr);
    // The banner manager goes with its scene, unlike the interstitial and video managers, and has
    // to clear its static pointer so nobody reaches a freed object.
    load(1);
    EXPECT_EQ(BannerManager::Instance, nullptr);
}

// Walks through many paths that may write to the log: the start, failed loads, refused offers and
// a countdown. Anyone who adds a message with a configured key in it should see this fail.
TEST_F(StartUpTest, NoSecretEverReachesTheLog) {
    start();
    startManagers();
    ads->completeInitialization();
    // Three rounds of failures, with 70 seconds after each for whatever the managers do next.
    for (int i = 0; i < 3; ++i) {
        ads->resolveLoad(AdFormat::Rewarded, false);
        ads->resolveLoad(AdFormat::Interstitial, false);
        run(70.0);
    }
    prefs->set("mc", 1);
    interstitials().ShowInterstitialAd();
    engine::LifetimeToken token;
    videos().ShowRewardAd(interstitials(), token, [] {});
    // Takes the event analytics away, so the announcement below also covers the path with no
    // service to report to.
    engine.provide<engine::EventAnalytics>(nullptr);
    interstitials().ShowInterstitialAd2();
    run(3.0);
    // With an empty log the loop below would check nothing and still pass.
    ASSERT_FALSE(logs.records().empty());
    // Searches for the real values but prints just the name of the one found, so a failure does
    // not reveal it either.
    for (const engine::Secret* s : {&config.sdkKey, &config.eventAnalyticsKey, &config.revenueAnalyticsKey})
        for (const auto& r : logs.records()) EXPECT_EQ(r.text.find(s->reveal()), std::string::npos) << s->name();
}

}  // namespace
}  // namespace game::testing
