// The start scene as shipped (content/scenes/start.json): it loads strictly, shows the consent panel on
// a first run, fills the bar, and its play button takes the player into the city with the managers.
#include <nlohmann/json.hpp>

#include "engine/input/Input.hpp"
#include "engine/scene/Instantiate.hpp"
#include "engine/scene/SceneLoader.hpp"
#include "engine/ui/Button.hpp"
#include "game/progress/loading.hpp"
#include "game/services/BannerManager.hpp"
#include "game/services/reportevent.hpp"
#include "game/services/spinreward.hpp"
#include "tests/game/services/AdsFixture.hpp"

namespace game::testing {
namespace {

// Runs the real start scene file against the fixture's scripted services. The city is a small
// substitute, so the tests cover the step into it and what survives that step, not the city's own
// content.
class StartSceneTest : public AdsFixture {
protected:
    StartSceneTest() {
        // The real start scene; a stand-in city whose officer reports the stage.
        engine.scenes().setBuilder([this](engine::Engine& e, int index) -> std::unique_ptr<engine::Scene> {
            // This builder takes the place of the base fixture's, so sceneContent has no effect in
            // these tests. It must be set before load(0).
            if (index == 0) return engine::SceneLoader(e).loadFile(content.scenes() / "start.json", 0);
            auto city = std::make_unique<engine::Scene>(e, "city", index);
            city->beginBuilding();
            // The officer's report is what shows that the city really started: the first test
            // expects one level_start from it.
            add<reportevent>(city->createObject("Officer"));
            return city;
        });
        load(0);
    }
    // A finger down and up on the object's centre, as the player (and the headless runner) taps.
    void tap(const std::string& path) {
        // The assertions leave only this helper, not the test that called it, so a failed tap is
        // followed by the caller's own checks.
        engine::SceneObject* o = engine.scene().findByPath(path);
        ASSERT_NE(o, nullptr) << path;
        auto centre = engine.find<engine::UiSystem>()->screenCentreOf(*o);
        ASSERT_TRUE(centre) << path;
        auto* input = engine.find<engine::Input>();
        // Down and up carry the same pointer id, which makes them one finger. The tap goes to a
        // point on the screen and not to the object itself, so a panel lying over the target can
        // take it.
        input->pointerDown(9, *centre);
        input->pointerUp(9, *centre);
        frames(2);  // the touch begins in one frame and ends in the next
    }
    // An object counts as shown only if its parents are active too, and a path that leads nowhere
    // counts as not shown.
    bool shown(const std::string& path) {
        engine::SceneObject* o = engine.scene().findByPath(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(StartSceneTest, AFreshRunAsksForConsentFillsTheBarAndPlayOpensTheCity) {
    frames(1);
    EXPECT_TRUE(shown("/Canvas/Consent"));
    EXPECT_FALSE(shown("/Canvas/Play"));
    EXPECT_EQ(ads->count("initialize"), 1);
    EXPECT_EQ(ads->count("createBanner"), 1);
    EXPECT_EQ(ads->count("loadInterstitial"), 1);
    EXPECT_EQ(ads->count("loadRewarded"), 1);

    // 350 frames of 0.02 s at 0.14 a second bring the bar to about 0.98. The label drops the
    // fraction, so a value just below that reads 97%. The next 0.3 s add up to 0.042 and carry it
    // past full.
    run(7.0);
    EXPECT_TRUE(shown("/Canvas/Loading"));
    EXPECT_EQ(engine.scene().findByPath("/Canvas/Loading/Percent")->getComponent<engine::Text>()->text(), "97%");
    run(0.3);
    EXPECT_FALSE(shown("/Canvas/Loading"));
    ASSERT_TRUE(shown("/Canvas/Play"));

    // The button is already active here, so only the panel in front of it can keep the scene from
    // changing.
    tap("/Canvas/Play");
    EXPECT_EQ(engine.scene().buildIndex(), 0) << "the consent panel covers the screen until it is answered";
    tap("/Canvas/Consent/Dialog/Accept");
    EXPECT_FALSE(shown("/Canvas/Consent"));
    EXPECT_EQ(prefs->get("gdrp"), 1);

    // Drops the reports of the start scene, so that the single one counted below comes from the
    // city.
    analytics->clear();
    tap("/Canvas/Play");
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    EXPECT_EQ(analytics->reports().size(), 1u);
    EXPECT_EQ(analytics->reports()[0].name, "level_start");
    EXPECT_EQ(param(analytics->reports()[0].parameters, "level_name"), "Stage_1");
    // The scene change destroys scene 0, so these objects must have moved to the persistent scene.
    // The manager's links to its overlays are checked next, since they have to survive with it.
    for (const char* survivor : {"/Ads", "/Videos", "/Revenue"})
        EXPECT_NE(engine.scenes().persistent().findByPath(survivor), nullptr) << survivor;
    EXPECT_NE(InterstitialManager::Instance->adAnnounce, nullptr);
    EXPECT_NE(InterstitialManager::Instance->mcanim, nullptr);
    // The capture is the fixture's first member, so this also covers the lines logged while the
    // scene was being loaded.
    for (const auto& r : logs.records())
        EXPECT_LT(r.level, engine::LogLevel::Warning) << "the shipped scene is clean: " << r.text;
}

TEST_F(StartSceneTest, TheOverlaysAreWiredAndThePrivacyButtonOpensThePage) {
    frames(1);
    // Saved before the ad is asked for, so the call below sees stage 2.
    prefs->set("stage", 2);
    InterstitialManager::Instance->ShowInterstitialAd();
    frames(1);
    EXPECT_TRUE(InterstitialManager::Instance->mcanim->activeSelf());
    EXPECT_EQ(engine.scenes().persistent().findByPath("/Ads/Overlay/Countdown/Label")->getComponent<engine::Text>()->text(),
              "0:04");
    // No answer has been saved, so the consent panel is still up. The opener only records the
    // request, and the count stands for the page.
    tap("/Canvas/Consent/Dialog/Privacy");
    EXPECT_EQ(web->openedCount(), 1);
}

TEST_F(StartSceneTest, ALaterRunShowsNoConsentPanel) {
    prefs->set("gdrp", 1);
    // The constructor has already loaded the scene without an answer. Loading it again makes its
    // components start with the saved one.
    load(0);
    frames(1);
    EXPECT_FALSE(shown("/Canvas/Consent"));
    EXPECT_TRUE(ads->hasUserConsent());
}

TEST_F(StartSceneTest, TheWheelPrefabsHudButtonOpensItAndItsButtonsDriveIt) {
    // The prefab's elements need a canvas above them, and the start scene stands in for the city's
    // own display.
    engine::SceneObject& hud = canvas(engine.scene(), nullptr, "Hud");
    engine::instantiate(engine.scene(), "ads_spinreward", &hud);
    engine::SceneObject& panel = *engine.scene().findByPath("/Hud/SpinReward/Wheel");
    auto* wheel = panel.getComponent<spinreward>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(panel.activeSelf());
    // click() calls the button directly and bypasses the screen position, so the unanswered
    // consent panel cannot get in the way as it does for tap().
    auto button = [this](const char* path) { return engine.scene().findByPath(path)->getComponent<engine::Button>(); };

    button("/Hud/SpinReward/SpinButton")->click();
    frames(1);
    ASSERT_TRUE(panel.activeSelf());
    EXPECT_EQ(wheel->moneyearned->text(), "$" + std::to_string(wheel->moneynum));
    button("/Hud/SpinReward/Wheel/Fire")->click();
    EXPECT_TRUE(wheel->rot);
    // The same button is pressed twice: during the shot it must leave the panel open, and once end
    // is set it must close it.
    button("/Hud/SpinReward/Wheel/Close")->click();
    EXPECT_TRUE(panel.activeSelf()) << "closing waits for the projectile";
    run(1.0);
    EXPECT_TRUE(wheel->end);
    button("/Hud/SpinReward/Wheel/Close")->click();
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace game::testing
