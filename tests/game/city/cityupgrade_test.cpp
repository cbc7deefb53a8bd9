/*
 * Checks the city's upgrade hub against the saved keys that carry its progress. A test writes the
 * keys it needs, starts a run with play(), calls the hub and compares the keys, the shown objects,
 * the labels and the two car groups. Saved keys outlive play(), so a later start in the same test
 * sees what an earlier one bought. Where a group is drawn at random, the generator is reseeded
 * just before, so the draw can be repeated.
 */
#include "game/city/cityupgrade.hpp"

#include "tests/game/city/CityFixture.hpp"

namespace game::testing {
namespace {

using engine::Vec3;

class CityHubTest : public CityFixture {
protected:
    std::string placement() { return textOf(interstitials().interstitial.find("placement")); }
};

TEST_F(CityHubTest, TheFirstFrameShowsTheCityAsBoughtAtEachLevel) {
    struct Case {
        int level;
        bool east, west, heli, icon, heavyIcon, cityButtonHidden;
        const char *price, *caption;
    };
    // Level 0 offers the first upgrade at 750 and level 1 the second at 2000. A district counts as
    // bought once the level reaches its number, so level 1 shows the east one only.
    const Case cases[] = {
        {0, false, false, false, true, false, false, "750", "LEVEL 1"},
        {1, true, false, true, false, true, false, "2000", "LEVEL 2"},
        // At the top level the labels keep the scene's texts and the city button goes for good.
        {2, true, true, true, false, false, true, "scene price", "scene level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("city level " + std::to_string(c.level));
        saved(Key::cityupgrade, c.level);
        // The button is switched on before every start, so finding it hidden at level 2 proves
        // that the start itself hid it.
        more = [this](engine::Scene&) { hub->citybutton->setActive(true); };  // as a zone left it
        play();
        EXPECT_EQ(shown(hub->citybutton), !c.cityButtonHidden);
        EXPECT_EQ(shown(hub->level1active), c.east);
        EXPECT_EQ(shown(hub->level1deactive), !c.east);
        EXPECT_EQ(shown(hub->level2active), c.west);
        EXPECT_EQ(shown(hub->level2deactive), !c.west);
        EXPECT_EQ(shown(hub->heli), c.heli);
        EXPECT_EQ(shown(hub->iheli), c.icon);
        EXPECT_EQ(shown(hub->iheavycar), c.heavyIcon);
        EXPECT_EQ(hub->cityupmoney->text(), c.price);
        EXPECT_EQ(hub->cityuplvl->text(), c.caption);
        EXPECT_EQ(hub->level1active->localPosition(), Vec3{}) << "a bought district stands in place at once";
    }
}

TEST_F(CityHubTest, TheFirstLevelForExactlyItsPriceDropsTheEastDistrictFrom30MetresIn075Seconds) {
    saved(Key::money, 750);
    play();
    hub->moneyactivate();
    EXPECT_EQ(saved(Key::money), 0);
    EXPECT_EQ(saved(Key::cityupgrade), 1);
    EXPECT_EQ(saved(Key::helibutton), 1);
    EXPECT_EQ(saved(Key::helidanger), 1);
    EXPECT_TRUE(shown(hub->level1active));
    EXPECT_FALSE(shown(hub->level1deactive));
    EXPECT_TRUE(shown(hub->heli));
    EXPECT_TRUE(shown(hub->helibut->child(0))) << "the helicopter button's marker";
    EXPECT_FALSE(shown(hub->iheli));
    EXPECT_TRUE(shown(hub->iheavycar));
    EXPECT_EQ(hub->cityupmoney->text(), "2000");
    EXPECT_EQ(hub->cityuplvl->text(), "LEVEL 2");
    ASSERT_FALSE(reports("level_finish").empty());
    EXPECT_EQ(param(reports("level_finish").back().parameters, "level_name"), "Stage_6");

    // 40 m/s: above its place after 0.72 s, exactly in place by 0.76 s, and then it stays.
    const float startHeight = hub->level1active->localPosition().y;
    EXPECT_GT(startHeight, 29.0f);
    EXPECT_LE(startHeight, 30.0f);
    // 0.72 s covers 28.8 m, so even a start just above 29 m is still off the ground.
    run(0.72);
    EXPECT_GT(hub->level1active->localPosition().y, 0.0f);
    // In 0.76 s the district could cover 30.4 m, so exact equality with zero shows that the last
    // step is cut short at its place and not carried 0.4 m below it.
    run(0.04);
    EXPECT_EQ(hub->level1active->localPosition(), Vec3{});
    run(0.5);
    EXPECT_EQ(hub->level1active->localPosition(), Vec3{});
}

TEST_F(CityHubTest, TheSecondLevelSwitchesTheNormalCarsOffAndSendsTheHeavyGroupOut) {
    saved(Key::cityupgrade, 1);
    saved(Key::money, 2500);
    play();
    ASSERT_TRUE(shown(&normalCars->object()));
    hub->citybutton->setActive(true);
    hub->moneyactivate();
    EXPECT_EQ(saved(Key::money), 500);
    EXPECT_EQ(saved(Key::cityupgrade), 2);
    EXPECT_EQ(saved(Key::heavycars), 1);
    EXPECT_FALSE(shown(&normalCars->object()));
    EXPECT_TRUE(shown(&heavyCars->object()));
    EXPECT_EQ(running(*heavyCars), 1);
    EXPECT_EQ(hub->cardeactive, 2);
    // Buying the last level writes a word over the price and leaves the caption, whereas a start
    // at level 2 keeps both of the scene's texts.
    EXPECT_EQ(hub->cityupmoney->text(), "满了");
    EXPECT_EQ(hub->cityuplvl->text(), "LEVEL 2");
    EXPECT_FALSE(shown(hub->citybutton));
    EXPECT_FALSE(shown(hub->iheavycar));
    EXPECT_GT(hub->level2active->localPosition().y, 29.0f);
    run(0.8);
    EXPECT_EQ(hub->level2active->localPosition(), Vec3{});
}

TEST_F(CityHubTest, ShortMoneyAndTheTopLevelBuyNothing) {
    saved(Key::money, 749);
    play();
    hub->moneyactivate();
    EXPECT_EQ(saved(Key::money), 749);
    EXPECT_EQ(saved(Key::cityupgrade), 0);

    saved(Key::cityupgrade, 2);
    saved(Key::money, 5000);
    play();
    // A video is ready before the attempt, so the absent show comes from the level and not from an
    // empty stock. The 5000 likewise rules out short money.
    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    hub->moneyactivate();
    hub->watchadactive();
    EXPECT_EQ(saved(Key::money), 5000);
    EXPECT_EQ(saved(Key::cityupgrade), 2);
    EXPECT_FALSE(ads->pendingShow()) << "no video is offered at the top level";
}

TEST_F(CityHubTest, AWatchedVideoGrantsTheNextLevelFree) {
    saved(Key::money, 10);
    play();
    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    hub->watchadactive();
    ASSERT_TRUE(ads->pendingShow());
    EXPECT_EQ(textOf(videos().reward1.find("placement")), "cityUpgrade");
    EXPECT_EQ(saved(Key::cityupgrade), 0) << "nothing before the reward";
    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(saved(Key::cityupgrade), 1);
    // The 10 could never pay the 750, and it stays whole: the reward path skips both the price
    // check and the charge.
    EXPECT_EQ(saved(Key::money), 10);
    EXPECT_TRUE(shown(hub->level1active));

    // A video closed early grants nothing.
    ads->makeReady(AdFormat::Rewarded, rewardedUnit());
    hub->watchadactive();
    ads->finishShow(Outcome::ClosedEarly);
    frames(2);
    EXPECT_EQ(saved(Key::cityupgrade), 1);
}

TEST_F(CityHubTest, AStartAfterTheHeavyCarsCameDrawsOneRegion1GroupAtRandom) {
    saved(Key::heavycars, 1);
    bool normal = false, heavy = false;
    // Up to 39 fixed seeds are tried until each group has come up once, so the outcome is
    // repeatable. The draw happens inside play(), which is why the reseeding has to come before
    // it.
    for (std::uint64_t seed = 1; seed < 40 && !(normal && heavy); ++seed) {
        engine.random().reseed(seed);
        play();
        if (hub->cardeactive == 2) {
            heavy = true;
            EXPECT_FALSE(shown(&normalCars->object()));
            EXPECT_EQ(running(*heavyCars), 1) << "the heavy group is asked for a car";
        } else {
            normal = true;
            EXPECT_EQ(hub->cardeactive, 1);
            EXPECT_TRUE(shown(&normalCars->object()));
            EXPECT_EQ(normalCars->i, 0) << "the normal group is switched on, not asked for a car";
        }
    }
    EXPECT_TRUE(normal && heavy) << "both draws came up";
}

TEST_F(CityHubTest, TheChaseSwitchesTheRegion1GroupsByWhichOneRuns) {
    play();
    // Without the heavycars key the start settles on the normal group, which the steps below rely
    // on.
    ASSERT_EQ(hub->cardeactive, 1);
    hub->offcars();
    EXPECT_FALSE(shown(&normalCars->object()));
    EXPECT_EQ(placement(), "limoChase");
    hub->onCars();
    EXPECT_TRUE(shown(&normalCars->object()));

    // The next group at random; the one that ran before keeps running.
    bool normal = false, heavy = false;
    for (std::uint64_t seed = 1; seed < 40 && !(normal && heavy); ++seed) {
        engine.random().reseed(seed);
        // Cars sent by earlier draws are still running, so the counts are taken before each call
        // and only the rise of one is checked.
        const int cars = running(*normalCars), heavies = running(*heavyCars);
        hub->activeheavy();
        if (hub->cardeactive == 2) {
            heavy = true;
            EXPECT_EQ(running(*heavyCars), heavies + 1);
        } else {
            normal = true;
            EXPECT_EQ(running(*normalCars), cars + 1);
        }
        EXPECT_TRUE(shown(&normalCars->object()));
    }
    EXPECT_TRUE(normal && heavy);

    // Set by hand because the loop can end on either group, and offcars() goes by this value.
    hub->cardeactive = 2;
    hub->offcars();
    EXPECT_FALSE(shown(&heavyCars->object()));
    EXPECT_TRUE(shown(&normalCars->object())) << "only the group that runs goes off";
    hub->activenormal();
    EXPECT_EQ(hub->cardeactive, 1);
}

TEST_F(CityHubTest, TheCarShopButtonIsUnlockedOnTheFirstStartAboveRank4) {
    saved(Key::rank, 4);
    play();
    EXPECT_EQ(saved(Key::carshopbutton), 0);
    // Rank 5 is the first above the limit. This start saves the key as well as showing the button,
    // and the saved key keeps the next start from showing it again.
    saved(Key::rank, 5);
    play();
    EXPECT_EQ(saved(Key::carshopbutton), 1);
    EXPECT_TRUE(shown(hub->carshopbutton));
    play();
    EXPECT_FALSE(shown(hub->carshopbutton)) << "later starts leave it to the button zones";
}

}  // namespace
}  // namespace game::testing
