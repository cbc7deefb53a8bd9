// The car shop on the city hub: captions, the videos that unlock cars 2 to 4 (two for car 4, counted
// across restarts), and the chosen car the officer stands beside and the joystick drives.
#include <gtest/gtest.h>

#include "engine/core/Scene.hpp"
#include "game/player/policemain.hpp"
#include "tests/game/vehicles/VehiclesFixture.hpp"

namespace game::testing {
namespace {

// Runs the hub's car shop in a small UI scene and judges it by the saved keys, the captions and
// icons, and the car that officer and joystick end up with. The constructor only stores the `more`
// callback, which fills the scene later, so a test sets captionsInScene and its saved values
// before play(). A second play() stands for a restart: the saved keys carry over while the
// captions start again from the scene's texts. Presses that need a video go through watch().
class CarShopTest : public VehiclesFixture {
protected:
    CarShopTest() {
        more = [this](engine::Scene& s) {
            engine::SceneObject& screen = *s.findByPath("/Screen");
            engine::SceneObject& panel = uiObject(s, &screen, "CarShop");
            panel.setActive(false);
            hub->carshoppanel = &panel;
            for (int k = 0; k < captionsInScene; ++k) {
                engine::Text& caption = label(s, panel, "Caption" + std::to_string(k));
                caption.setText(k == 0 ? "选择" : "LOCKED");  // car 1 is never locked
                hub->carbutt.push_back(&caption);
            }
            // Icon k belongs to car k + 2, because car 1 needs no video: carbuttad[0] is car two's
            // icon and carbuttad[2] is car four's.
            for (int k = 0; k < 3; ++k) hub->carbuttad.push_back(&uiObject(s, &panel, "Video" + std::to_string(k)));
            hub->numadcar = &label(s, panel, "Count");
            hub->numadcar->setText("0/2");
            hub->joystickmovement = stick;
        };
    }

    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (auto& c : hub->carbutt) out.push_back(c->text());
        return out;
    }
    // A video offered by the button `press` stands for, watched to its end.
    template <class Press>
    void watch(Press press) {
        // The video has to be ready before the press, since the press itself must leave a show
        // pending.
        ads->makeReady(AdFormat::Rewarded, rewardedUnit());
        press();
        // A failed ASSERT returns from this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(ads->pendingShow());
        ads->finishShow(Outcome::Watched);
        frames(1);
    }
    std::string videoPlacement() {
        // Without a placement the result is an empty string, so a comparison fails instead of
        // dereferencing null.
        auto* v = videos().reward1.find("placement");
        return v ? std::get<std::string>(*v) : "";
    }

    int captionsInScene = 4;
};

using Captions = std::vector<std::string>;

TEST_F(CarShopTest, AFreshGameShowsCarOneInUseAndTheLockedCaptionsOfTheScene) {
    play();
    EXPECT_EQ(captions(), (Captions{"使用中", "LOCKED", "LOCKED", "LOCKED"}));
    for (auto& icon : hub->carbuttad) EXPECT_TRUE(shown(icon));
}

TEST_F(CarShopTest, AVideoUnlocksCarTwoChoosesItAndTheJoystickDrivesItAfterARestart) {
    play();
    hub->carshopopen();
    EXPECT_TRUE(shown(hub->carshoppanel));
    EXPECT_EQ(std::get<std::string>(*interstitials().interstitial.find("placement")), "UiTap");

    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    hub->secondcar();
    EXPECT_EQ(videoPlacement(), "newpoliceCar");
    ads->finishShow(Outcome::ClosedEarly);
    frames(2);
    EXPECT_EQ(saved(Key::car2), 0) << "a video closed early unlocks nothing";

    watch([this] { hub->secondcar(); });
    EXPECT_EQ(saved(Key::car2), 1);
    // The saved choice counts from zero: car two is stored as 1 and car four as 3.
    EXPECT_EQ(saved(Key::car), 1);
    EXPECT_EQ(captions(), (Captions{"选择", "使用中", "选择", "选择"})) << "after a choice every caption reads choose";
    EXPECT_FALSE(shown(hub->carbuttad[0]));
    EXPECT_TRUE(shown(hub->carbuttad[1])) << "a locked car keeps its video icon";
    EXPECT_EQ(officer->car.get(), &car(1));
    EXPECT_TRUE(shown(&car(1)));
    EXPECT_FALSE(shown(&car(0)));
    EXPECT_EQ(stick->car.get(), &car(1)) << "the joystick drives the chosen car";
    // The spot is built from the car's own right axis, so it is two units to the car's left
    // whichever way the car is turned.
    const Vec3 left = car(1).position() - 2.0f * car(1).right();
    EXPECT_NEAR(distance(officer->object().position(), left), 0.0f, 0.01f) << "he stands beside it";

    play();  // a restart
    // The new scene brings LOCKED back, and the start rewrites the captions of unlocked cars
    // alone, unlike a choice, which rewrites all four.
    EXPECT_EQ(captions(), (Captions{"选择", "使用中", "LOCKED", "LOCKED"}));
    EXPECT_EQ(officer->car.get(), &car(1));
    EXPECT_EQ(stick->car.get(), &car(1));
    hub->secondcar();
    EXPECT_FALSE(ads->pendingShow()) << "an unlocked car is chosen without a video";
    hub->firstcar();
    EXPECT_EQ(saved(Key::car), 0);
    EXPECT_EQ(officer->car.get(), &car(0));
}

TEST_F(CarShopTest, CarFourTakesTwoVideosCountedAcrossARestart) {
    play();
    watch([this] { hub->fourthcar(); });
    EXPECT_EQ(videoPlacement(), "carReward");
    EXPECT_EQ(saved(Key::carad), 1);
    EXPECT_EQ(saved(Key::car4), 0);
    EXPECT_EQ(hub->numadcar->text(), "1/2");
    EXPECT_EQ(saved(Key::car), 0) << "the first video chooses nothing";

    play();
    EXPECT_EQ(hub->numadcar->text(), "1/2") << "the count survives a restart";
    watch([this] { hub->fourthcar(); });
    // The saved count goes from 1 to 2 across the restart, and reaching 2 is what unlocks the car
    // and chooses it.
    EXPECT_EQ(saved(Key::carad), 2);
    EXPECT_EQ(saved(Key::car4), 1);
    EXPECT_EQ(saved(Key::car), 3);
    EXPECT_FALSE(shown(&hub->numadcar->object()));
    EXPECT_FALSE(shown(hub->carbuttad[2]));
    EXPECT_EQ(officer->car.get(), &car(3));

    watch([this] { hub->thirdcar(); });
    EXPECT_EQ(videoPlacement(), "cityUpgrade");
    EXPECT_EQ(saved(Key::car3), 1);
    play();
    // Car two was never unlocked here and keeps LOCKED, while car four was unlocked earlier and
    // can be chosen again.
    EXPECT_EQ(captions(), (Captions{"选择", "LOCKED", "使用中", "选择"}));
    EXPECT_FALSE(shown(&hub->numadcar->object()));
}

TEST_F(CarShopTest, MissingCaptionsAreSkippedWithOneWarning) {
    captionsInScene = 2;
    // The saved choice is index 3 but the list has just indices 0 and 1, so the start already
    // reaches past its end; the two choices below do so again.
    saved(Key::car, 3);
    saved(Key::car4, 1);
    play();
    hub->firstcar();
    hub->fourthcar();
    EXPECT_EQ(saved(Key::car), 3);
    EXPECT_EQ(logs.count("cityupgrade.carbutt has no caption"), 1);
}

}  // namespace
}  // namespace game::testing
