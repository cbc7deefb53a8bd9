/*
 * Checks the two zones that show the hub's buttons while the officer stands in them. The scene
 * hook adds both, saved keys say what is unlocked, and the tests move him in and out and look at
 * the buttons after each step. The main zone goes by the keys on entry and on leaving; the other
 * asks no key and is held back by the hub's stopheli1 flag.
 */
#include "game/city/showcitybutton.hpp"

#include "game/city/showcitybutton1.hpp"
#include "tests/game/city/CityFixture.hpp"

namespace game::testing {
namespace {

class ZoneTest : public CityFixture {
protected:
    ZoneTest() {
        more = [this](engine::Scene& s) {
            add<showcitybutton>(box(s, "CityZone", {10, 0, 0}));
            add<showcitybutton1>(box(s, "HeliZone", {20, 0, 0}));
        };
    }
    void away() { stand({0, 0, -50}); }
};

TEST_F(ZoneTest, TheMainZoneShowsWhatIsUnlockedWhileTheOfficerStandsInIt) {
    struct Case {
        const char* what;
        int cityupbutton, level, helibutton, carshop;
        bool stopheli;
        bool city, heli, shop;
    };
    // Being unlocked is not enough: the city button is withheld at level 2, and stopheli holds
    // back an unlocked helicopter button.
    const Case cases[] = {
        {"nothing unlocked", 0, 0, 0, 0, false, false, false, false},
        {"the city button below level 2", 1, 1, 0, 0, false, true, false, false},
        {"no city button at level 2", 1, 2, 1, 1, false, false, true, true},
        {"the helicopter after a video flight", 1, 1, 1, 0, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saved(Key::cityupbutton, c.cityupbutton);
        saved(Key::cityupgrade, c.level);
        saved(Key::helibutton, c.helibutton);
        saved(Key::carshopbutton, c.carshop);
        play();
        // The flag belongs to the run's hub and not to the saved keys, so it is set after play().
        hub->stopheli = c.stopheli;
        // Hidden after the start, so only the zone can have shown it.
        hub->carshopbutton->setActive(false);
        stand({10, 0, 0});
        EXPECT_EQ(shown(hub->citybutton), c.city);
        EXPECT_EQ(shown(hub->helibut), c.heli);
        EXPECT_EQ(shown(hub->carshopbutton), c.shop);
        EXPECT_FALSE(shown(hub->helibut1));
        away();
        EXPECT_FALSE(shown(hub->citybutton) || shown(hub->helibut) || shown(hub->carshopbutton));
    }
}

TEST_F(ZoneTest, LeavingTheMainZoneHidesOnlyWhatIsUnlockedAndTheHelicopter2ZoneAlwaysHidesItsButton) {
    play();
    hub->citybutton->setActive(true);  // as another part of the game showed them
    hub->helibut1->setActive(true);
    stand({10, 0, 0});
    away();
    EXPECT_TRUE(shown(hub->citybutton)) << "the city button is not unlocked: leaving leaves it be";

    stand({20, 0, 0});
    EXPECT_TRUE(shown(hub->helibut1)) << "no key is asked";
    hub->stopheli1 = true;
    away();
    EXPECT_FALSE(shown(hub->helibut1));
    stand({20, 0, 0});
    EXPECT_FALSE(shown(hub->helibut1)) << "a video flight was granted";
    away();
    hub->helibut1->setActive(true);
    stand({20, 0, 0});
    away();
    EXPECT_FALSE(shown(hub->helibut1)) << "hidden on leaving even when it was never shown by the zone";
}

TEST_F(ZoneTest, TheOfficersSensingTriggerDoesNotCount) {
    saved(Key::cityupbutton, 1);
    play();
    stand({13.5f, 0, 0});
    EXPECT_FALSE(shown(hub->citybutton));
}

}  // namespace
}  // namespace game::testing
