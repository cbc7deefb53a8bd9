// The weapon shop: two panels of three firearms, each unlocked with money or videos, upgraded once and
// selected for the officer ("gunpick"), who then holds it.
#include "tests/game/weapons/WeaponsFixture.hpp"

namespace game::testing {
namespace {

class ShopTest : public WeaponsFixture {
protected:
    int money() const { return prefs->get("money", 100); }
    int pick() const { return prefs->get("gunpick", -1); }
    void setMoney(int m) { prefs->set("money", m); }
    std::string placement() { return param(videos().reward1, "placement"); }
};

TEST_F(ShopTest, ThePadShowsTheShopWithTheSelectedGunInHandAndClosingPutsItAway) {
    play();
    EXPECT_FALSE(shown(shop->canvas));
    onShop(true);
    EXPECT_TRUE(shown(shop->canvas));
    EXPECT_EQ(checked(*first), 0) << "the pistol starts unlocked and selected";
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(money(), 100) << "for nothing";
    EXPECT_TRUE(shown(officer->pistolgun)) << "the selected gun is shown in his hand";
    // buildShop leaves the katana active, unlike the three guns, so it must have been put away by
    // now for this to hold.
    EXPECT_FALSE(officer->katana->activeSelf());
    // The fixture gives this tag an empty text, so the 200 can only have been written at run time.
    EXPECT_EQ(first->moneytext[0]->text(), "200") << "row 0 offers its upgrade";

    first->closepanel();
    EXPECT_FALSE(shown(shop->canvas));
    EXPECT_FALSE(shown(officer->pistolgun));
    EXPECT_TRUE(shop->zone->isPlaying());
    // The panel was closed with the officer still standing on the pad, so he has to step off
    // before a new entry can open the canvas.
    onShop(false);
    onShop(true);
    EXPECT_TRUE(shown(shop->canvas)) << "stepping on again opens it again";
    onShop(false);
    EXPECT_FALSE(shown(shop->canvas));
}

TEST_F(ShopTest, LockedRowsShowTheirPriceOrTheirVideoCount) {
    struct Case {
        int money, shotgunVideos, riflevideos, shotgun1videos;
        bool assaultPrice, shotgunPrice;
        const char* assaultTag;  // "" hidden
        const char* shotgunTag;
        bool desertPrice, riflePrice, shotgun1Price;
        const char* rifleTag;
        const char* shotgun1Tag;
    };
    // The amounts sit on the limits: 949 is one under the assault rifle's 950, 599 one under the
    // desert eagle's 600. A row that can be paid for shows its price and hides its video tag;
    // otherwise the tag shows 领取 where a single video is enough, or watched over needed, such as
    // 1/2. The desert eagle has no video tag.
    const Case cases[] = {
        {949, 0, 0, 0, false, false, "领取", "0/2", true, false, false, "0/2", "0/3"},
        {950, 1, 1, 2, true, false, "", "1/2", true, false, false, "1/2", "2/3"},
        {1500, 0, 0, 0, true, true, "", "", true, true, false, "", "0/3"},
        {2000, 0, 0, 0, true, true, "", "", true, true, true, "", ""},
        {599, 0, 0, 0, false, false, "领取", "0/2", false, false, false, "0/2", "0/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        setMoney(c.money);
        prefs->set("shotgunad", c.shotgunVideos);
        prefs->set("riflead", c.riflevideos);
        prefs->set("shotgun1ad", c.shotgun1videos);
        play();
        onShop(true);
        second->object().setActive(true);
        frames(1);
        // A hidden tag reads as an empty string, which lets one comparison cover both its
        // visibility and its text.
        auto tag = [this](const engine::Text* t) { return tagShown(t) ? t->text() : std::string(); };
        EXPECT_EQ(tagShown(first->moneytext[1]), c.assaultPrice);
        EXPECT_EQ(tagShown(first->moneytext[2]), c.shotgunPrice);
        // rewardstext skips row 0, so index 0 is the tag of row 1 and index 1 that of row 2.
        EXPECT_EQ(tag(first->rewardstext[0]), c.assaultTag);
        EXPECT_EQ(tag(first->rewardstext[1]), c.shotgunTag);
        EXPECT_EQ(tagShown(second->moneytext[0]), c.desertPrice);
        EXPECT_EQ(tagShown(second->moneytext[1]), c.riflePrice);
        EXPECT_EQ(tagShown(second->moneytext[2]), c.shotgun1Price);
        EXPECT_EQ(tag(second->rewardstext[0]), c.rifleTag);
        EXPECT_EQ(tag(second->rewardstext[1]), c.shotgun1Tag);
        EXPECT_EQ(first->moneytext[1]->text(), "950") << "the unlock price is the tag's own";
        EXPECT_EQ(checked(*second), -1) << "a selection on the other panel marks nothing here";
    }
}

TEST_F(ShopTest, MoneyExactlyAtTheUnlockPriceBuysEveryRowAndTheOfficerHoldsIt) {
    struct Case {
        GunPanel* ShopTest::*panel;
        void (GunPanel::*tap)();
        const char* state;
        int price, pick;
        bool policemain::*flag;
    };
    const Case cases[] = {
        {nullptr, &GunPanel::assaulton, "gun2", 950, 1, &policemain::assaulthold},
        {nullptr, &GunPanel::shotgunon, "gun3", 1500, 2, &policemain::shotgunhold},
        {nullptr, &GunPanel::pistolon, "gun4", 600, 3, &policemain::deserthold},
        {nullptr, &GunPanel::assaulton, "gun5", 1500, 4, &policemain::riflehold},
        {nullptr, &GunPanel::shotgunon, "gun6", 2000, 5, &policemain::shotgun1hold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        freshSave();
        setMoney(c.price + 7);
        play();
        onShop(true);
        // Selection values 0 to 2 belong to the first panel and 3 to 5 to the second; the cast
        // gives both branches of the conditional a common type. The row within the panel is the
        // remainder by 3, so 4 is row 1.
        GunPanel& panel = c.pick < 3 ? static_cast<GunPanel&>(*first) : *second;
        (panel.*c.tap)();
        EXPECT_EQ(money(), 7);
        EXPECT_EQ(prefs->get(c.state, -1), 1);
        EXPECT_EQ(pick(), c.pick);
        EXPECT_TRUE(officer->*c.flag);
        EXPECT_EQ(held(), c.pick) << "one held flag: the new gun";
        EXPECT_EQ(checked(panel), c.pick % 3);
        EXPECT_EQ(param(interstitials().interstitial, "placement"), "UiTap");
    }
}

TEST_F(ShopTest, OneMoneyShortOffersAVideoInsteadAndTheLastVideoNeededUnlocksAndSelects) {
    struct Case {
        bool onFirst;
        void (GunPanel::*tap)();
        void (GunPanel::*reward)();
        const char *state, *videoKey;
        int price, videos, pick;
        const char* placement;  // what the offer reports: the previous request's when it writes none
    };
    const Case cases[] = {
        {true, &GunPanel::assaulton, &GunPanel::m16reward, "gun2", "M16ad", 950, 1, 1, "gunReward"},
        {true, &GunPanel::shotgunon, &GunPanel::shotgunreward, "gun3", "shotgunad", 1500, 2, 2, "before"},
        {false, &GunPanel::assaulton, &GunPanel::m16reward, "gun5", "riflead", 1500, 2, 4, "before"},
        {false, &GunPanel::shotgunon, &GunPanel::shotgunreward, "gun6", "shotgun1ad", 2000, 3, 5, "gunReward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        freshSave();
        setMoney(c.price - 1);
        play();
        onShop(true);
        GunPanel& panel = c.onFirst ? static_cast<GunPanel&>(*first) : *second;
        // Each round readies an ad, taps, checks that the row is still locked while the video is
        // only offered, then watches it. For gun6 that is three rounds, with the lock still there
        // before the third watch and gone after it.
        for (int watched = 0; watched < c.videos; ++watched) {
            // Set to a known word before each tap, so an offer that writes no placement is told
            // apart from a leftover of the last round.
            videos().reward1.set("placement", "before");
            videoReady();
            (panel.*c.tap)();
            EXPECT_EQ(placement(), c.placement);
            EXPECT_EQ(prefs->get(c.state, 0), 0) << watched << " videos leave it locked";
            watch();
        }
        EXPECT_EQ(prefs->get(c.videoKey, -1), c.videos);
        EXPECT_EQ(prefs->get(c.state, -1), 1);
        EXPECT_EQ(pick(), c.pick);
        EXPECT_EQ(held(), c.pick);
        EXPECT_EQ(money(), c.price - 1) << "a video costs nothing";
    }
}

TEST_F(ShopTest, ALockedRowWhoseVideosAreAllWatchedUnlocksFreeOnTheNextTap) {
    setMoney(0);
    // Both videos the shotgun needs are already counted, and no ad is made ready, so the unlock
    // has to come from the saved count alone.
    prefs->set("shotgunad", 2);
    play();
    onShop(true);
    first->shotgunon();
    EXPECT_EQ(prefs->get("gun3", -1), 1);
    EXPECT_EQ(pick(), 2);
    EXPECT_EQ(money(), 0);
}

TEST_F(ShopTest, ThePistolAndTheDesertEagleComeBackOnlyAfterTheirUpgrade) {
    prefs->set("gun3", 1);
    prefs->set("gun4", 1);
    prefs->set("gunpick", 2);
    setMoney(199);
    play();
    onShop(true);
    EXPECT_EQ(held(), 2);
    first->pistolon();
    EXPECT_EQ(pick(), 2) << "199 does not upgrade the pistol, which stays unselected";
    second->pistolon();
    EXPECT_EQ(pick(), 2);
    // 700 covers both upgrades exactly: 200 for the pistol leaves 500, all of which the desert
    // eagle takes. State 2 in the save means upgraded.
    setMoney(700);
    first->pistolon();
    EXPECT_EQ(money(), 500);
    EXPECT_EQ(prefs->get("gun1", -1), 2);
    EXPECT_EQ(pick(), 0);
    EXPECT_EQ(checked(*first), 0);
    EXPECT_TRUE(first->equip[0]->activeSelf());
    EXPECT_FALSE(tagShown(first->moneytext[0]));
    second->pistolon();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(pick(), 3);
    EXPECT_EQ(held(), 3);
    first->pistolon();
    EXPECT_EQ(pick(), 0) << "an upgraded row is selected free";
    EXPECT_EQ(money(), 0);
}

TEST_F(ShopTest, AnUnlockedRowWithoutTheUpgradeMoneyIsSelectedButMarkedOnlyAtTheNextRefresh) {
    prefs->set("gun3", 1);
    // One short of the shotgun's 300 upgrade. The tap saves selection 2 at once, but the mark and
    // the held flag stay with the pistol until activechecks runs.
    setMoney(299);
    play();
    onShop(true);
    first->shotgunon();
    EXPECT_EQ(pick(), 2);
    EXPECT_EQ(checked(*first), 0) << "the mark stays on the pistol";
    EXPECT_EQ(held(), 0);
    EXPECT_EQ(prefs->get("gun3", -1), 1);
    EXPECT_EQ(money(), 299);
    first->activechecks();
    EXPECT_EQ(checked(*first), 2);
    EXPECT_EQ(held(), 2);

    setMoney(300);
    first->shotgunon();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(prefs->get("gun3", -1), 2);
    EXPECT_TRUE(first->equip[2]->activeSelf());
}

TEST_F(ShopTest, ASpecialSelectionLeavesBothPanelsMarksAndFlagsAlone) {
    prefs->set("gunpick", 8);
    play();
    // Raised before the shop opens, so a refresh that cleared flags for selection 8, outside the 0
    // to 5 of the two panels, would show.
    officer->katanahold = true;
    onShop(true);
    second->activechecks();
    EXPECT_EQ(checked(*first), -1);
    EXPECT_EQ(checked(*second), -1);
    EXPECT_TRUE(officer->katanahold);
    EXPECT_FALSE(officer->pistolhold);
}

TEST_F(ShopTest, TheUpgradesAndTheFirstVideoUnlockGiveTheWeaponHint) {
    engine::Animator* prompts = nullptr;
    // Copied before the entry is replaced: the new builder calls the old one first, and calling
    // sceneContent[1] itself would recurse without end. prompts is refilled at each build, so it
    // points into the current scene.
    auto scene = sceneContent[1];
    sceneContent[1] = [&, scene](engine::Scene& s) {
        scene(s);
        prompts = &add<engine::Animator>(camera->object());
        prompts->controller = "tutprompts";
    };
    struct Case {
        int rank;
        bool awake;
        bool desert;  // the desert eagle's upgrade, else the pistol's
        bool hint, targets;
    };
    // Rank 4 with the animator enabled gives the hint for either upgrade; the pistol at rank 3,
    // the desert eagle at rank 5 and a disabled animator give none. Of the two hinted upgrades,
    // the desert eagle's alone also turns on the officer's first target.
    const Case cases[] = {
        {4, true, false, true, false},
        {4, false, false, false, false},
        {3, true, false, false, false},
        {4, false, true, true, true},
        {5, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rank << c.awake << c.desert);
        freshSave();
        prefs->set("rank", c.rank);
        // The desert eagle is already unlocked, so its tap pays for the upgrade; 1000 covers
        // either one, 200 or 500.
        prefs->set("gun4", 1);
        setMoney(1000);
        play();
        onShop(true);
        prompts->setEnabled(c.awake);
        (c.desert ? static_cast<GunPanel&>(*second) : *first).pistolon();
        EXPECT_EQ(prompts->isTriggerSet("tut6"), c.hint);
        EXPECT_EQ(officer->targets[0]->enabled(), c.targets);
    }

    freshSave();
    prefs->set("rank", 2);
    setMoney(0);
    play();
    onShop(true);
    videoReady();
    first->assaulton();
    ads->finishShow(Outcome::Watched);
    frames(1);
    EXPECT_EQ(prefs->get("gun2", 0), 1);
    // The frame run after the video may already have used up the trigger and moved the animator
    // into the state, so either sign counts.
    EXPECT_TRUE(prompts->isTriggerSet("tut6") || prompts->currentState() == "tut6") << "the assault rifle's video at rank 2";
}

}  // namespace
}  // namespace game::testing
