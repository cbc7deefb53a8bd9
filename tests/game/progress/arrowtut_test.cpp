/*
 * Checks the guide arrow that leads the officer to three places, with the current one chosen by
 * the saved rank and the saved arrowtut step. The fixture adds the arrow, its places and a city
 * button while the scene is built, so prefs, the number of places and the officer's start must be
 * set before play(). The tests then read where the arrow looks, whether its pointer shows, and
 * which ranks, stages and ads resulted.
 */
#include "game/progress/arrowtut.hpp"

#include "game/common/CityHub.hpp"
#include "tests/game/progress/ProgressFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

// The city hub on the officer, as far as the guide arrow sees it.
struct CityStub : engine::Component, CityHub {
    engine::Ref<engine::SceneObject> button;
    engine::SceneObject* cityButton() const override { return button; }
};

// Indexed by step. The closest two are 30 units apart, so an officer near one place is well
// outside the range of the others.
const Vec3 kPlaces[] = {{-30.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 30.0f}, {30.0f, 0.0f, 30.0f}};

class ArrowtutTest : public ProgressFixture {
protected:
    ArrowtutTest() {
        // The base fixture runs this after the city, the arrests and the tutorial are built, so
        // the officer already exists.
        extra = [this](engine::Scene& s) {
            engine::SceneObject& o = officer->object();
            steps = &add<arrowtut>(o);
            steps->arrow = &s.createObject("GoalArrow", &o);
            // Must stay the arrow's first child, because pointing() reads child 0.
            s.createObject("Pointer", steps->arrow).setActive(false);
            for (std::size_t k = 0; k < places; ++k) {
                engine::SceneObject& place = s.createObject("Place" + std::to_string(k));
                place.setPosition(kPlaces[k]);
                steps->whereto.push_back(&place);
            }
            if (places > 1) steps->whereto[1]->setActive(false);  // opens at rank 5
            engine::SceneObject& button = s.createObject("CityButton");
            s.createObject("Marker", &button).setActive(false);
            o.addComponent<CityStub>().button = &button;
        };
    }

    bool pointing() const { return shown(steps->arrow->child(0)); }
    engine::SceneObject* place(std::size_t k) const { return steps->whereto[k]; }
    bool cityMarkerShown() { return shown(engine.scene().findByPath("/CityButton/Marker")); }

    std::size_t places = 3;
    arrowtut* steps = nullptr;
};

TEST_F(ArrowtutTest, EachStepPointsAtItsPlaceUntilTheOfficerIsNearEnough) {
    struct Case {
        std::size_t place;
        float distance;
        bool stillPointing;
    };
    // Each pair lies 0.1 on either side of its place's limit: 9 units for the first, 4 for the
    // second, 7 for the third.
    const Case cases[] = {{0, 9.1f, true}, {0, 8.9f, false}, {1, 4.1f, true}, {1, 3.9f, false},
                          {2, 7.1f, true}, {2, 6.9f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.place) + " at " + std::to_string(c.distance));
        prefs->set("rank", c.place == 1 ? 5 : 0);
        prefs->set("arrowtut", c.place == 2 ? 1 : 0);
        // Standing straight behind the place along z makes its direction exactly forward, which
        // the last check relies on.
        officerStart = kPlaces[c.place] + Vec3{0.0f, 0.0f, -c.distance};
        play();
        frames(1);
        EXPECT_EQ(steps->looknow, place(c.place));
        EXPECT_EQ(pointing(), c.stillPointing);
        EXPECT_EQ(steps->look, c.stillPointing);
        EXPECT_NEAR(engine::distance(steps->arrow->forward(), Vec3::forward()), 0.0f, 1e-4f) << "turned to the place";
    }
}

TEST_F(ArrowtutTest, AStartAtRankFivePointsAtItsPlaceAndGoesOnAtSix) {
    prefs->set("rank", 5);
    play();
    EXPECT_EQ(saved("rank"), 6) << "at once, not when the bar fills";
    EXPECT_EQ(steps->looknow, place(1));
    EXPECT_TRUE(pointing());
    EXPECT_FALSE(shown(place(1))) << "only the rise opens the place";
    // Stage_4 is reported by the rise to rank 5, not by a start at it.
    EXPECT_EQ(finished("Stage_4"), 0);
}

TEST_F(ArrowtutTest, RisingToRankFiveOpensThePlaceAndPointsThere) {
    prefs->set("rank", 4);
    play();
    rise();
    EXPECT_EQ(saved("rank"), 5);
    EXPECT_TRUE(shown(place(1)));
    EXPECT_EQ(steps->looknow, place(1));
    EXPECT_TRUE(pointing());
    EXPECT_EQ(finished("Stage_4"), 1);
    restart();
    EXPECT_EQ(saved("rank"), 6);
}

TEST_F(ArrowtutTest, TheJetSkiWinLeadsToTheCityButtonOnce) {
    prefs->set("rank", 5);
    prefs->set("mc", 1);
    play();
    // Puts the last ad well into the past, so that its time should not hold back the one counted
    // below.
    interstitials().m_LastTimeUsed = now() - 100.0;
    ads->makeReady(AdFormat::Interstitial, interstitialUnit());
    prefs->set("rank", 5);  // as if the start had not moved it on
    prefs->set("arrowtut", 1);
    steps->checktarget();
    EXPECT_EQ(steps->looknow, place(2));
    EXPECT_EQ(saved("arrowtut"), 2);
    EXPECT_EQ(saved("cityupbutton"), 1);
    EXPECT_TRUE(cityMarkerShown());
    EXPECT_EQ(finished("Stage_5"), 1);
    EXPECT_EQ(ads->count("showInterstitial"), 1);
    EXPECT_EQ(saved("rank"), 6);

    // arrowtut is 2 by now. The counts are totals, so 1 means that this call added nothing.
    steps->checktarget();
    EXPECT_EQ(finished("Stage_5"), 1) << "a second win changes nothing";
    EXPECT_EQ(ads->count("showInterstitial"), 1);
}

TEST_F(ArrowtutTest, MissingPlacesPointNowhereWithAWarning) {
    // Rank 5 asks for the second place, which a list of one does not have; the rank must still
    // move on to 6.
    places = 1;
    prefs->set("rank", 5);
    play();
    frames(5);
    EXPECT_TRUE(logs.contains("whereto lists 1 places, the guide arrow has 3 steps"));
    EXPECT_FALSE(pointing());
    EXPECT_EQ(saved("rank"), 6);
}

}  // namespace
}  // namespace game::testing
