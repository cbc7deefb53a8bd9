// The special-items shop: five special weapons bought once and then selected free, the pad that shows
// their panel, and the taser.
#include "tests/game/weapons/WeaponsFixture.hpp"

namespace game::testing {
namespace {

class ItemsTest : public WeaponsFixture {
protected:
    // buildShop gives each button its Price object first and its Label second, so child 0 is the
    // price and child 1 the text; changing that order breaks both helpers. The text is read even
    // while the label is inactive.
    std::string label(int k) const { return items->buttons[static_cast<std::size_t>(k)]->child(1)->getComponent<engine::Text>()->text(); }
    bool priceShown(int k) const { return items->buttons[static_cast<std::size_t>(k)]->child(0)->activeSelf(); }
    int money() const { return prefs->get("money", 100); }
    // The panel's first frame: shown as the pad shows it.
    void openItems() {
        // The panel sits under the Items canvas, which buildShop leaves inactive, so activating
        // the parent is what brings it up; the officer need not walk to the pad.
        items->object().parent()->setActive(true);
        frames(1);
    }
};

TEST_F(ItemsTest, ThePadShowsThePanelWhileTheOfficerStandsOnIt) {
    play();
    EXPECT_FALSE(items->object().activeInHierarchy());
    officer->object().setPosition(kItems);
    frames(2);
    EXPECT_TRUE(items->object().activeInHierarchy());
    officer->object().setPosition({});
    frames(2);
    EXPECT_FALSE(items->object().activeInHierarchy());
}

TEST_F(ItemsTest, EachWeaponIsBoughtOnceForItsOwnPriceThenSelectedFree) {
    struct Case {
        void (*take)(itemsurvive&);
        const char* key;
        int pick;
        bool policemain::*flag;
    };
    // Rows follow the button order: selection values 6 to 10 less 6 give button and price index 0
    // to 4, so the katana's 8 checks button 2 and its price of 300.
    const Case cases[] = {
        {[](itemsurvive& s) { s.snipe(); }, "gun7", 6, &policemain::snipehold},
        {[](itemsurvive& s) { s.grenade(); }, "gun8", 7, &policemain::grenadehold},
        {[](itemsurvive& s) { s.katana(); }, "gun9", 8, &policemain::katanahold},
        {[](itemsurvive& s) { s.bluster(); }, "gun10", 9, &policemain::blusterhold},
        {[](itemsurvive& s) { s.rocket(); }, "gun11", 10, &policemain::rockethold},
    };
    prefs->set("money", 1500);
    play();
    openItems();
    int left = 1500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int k = c.pick - 6;
        c.take(*items);
        left -= items->prices[static_cast<std::size_t>(k)];
        EXPECT_EQ(money(), left);
        EXPECT_EQ(prefs->get(c.key, 0), 1);
        EXPECT_EQ(prefs->get("gunpick", 0), c.pick);
        EXPECT_EQ(held(), c.pick) << "the only held weapon";
        EXPECT_TRUE(officer->*c.flag);
        EXPECT_FALSE(priceShown(k));
        // Every button is compared after each purchase, so the one taken before must have gone
        // back to 选择, and those not bought yet must read the same.
        for (int j = 0; j < itemsurvive::kItems; ++j) EXPECT_EQ(label(j), j == k ? "使用中" : "选择");
    }
    EXPECT_EQ(money(), 0) << "the five prices add up to the 1500 he had";
    items->katana();
    EXPECT_EQ(held(), 8) << "an owned weapon is selected again for nothing";
}

TEST_F(ItemsTest, ShortMoneyBuysNothingAndAnOwnedWeaponIsSelectedWithNone) {
    // One short of the katana's 300, while gun7 is already owned and the saved selection 1 is a
    // gun of the other shop.
    prefs->set("money", 299);
    prefs->set("gun7", 1);
    prefs->set("gunpick", 1);
    play();
    openItems();
    EXPECT_EQ(label(0), "选择");
    EXPECT_FALSE(priceShown(0));
    EXPECT_TRUE(priceShown(2));
    officer->assaulthold = true;
    items->katana();
    EXPECT_EQ(money(), 299) << "300 for the katana";
    EXPECT_EQ(prefs->get("gun9", 0), 0);
    EXPECT_EQ(prefs->get("gunpick", 0), 1);
    EXPECT_TRUE(officer->assaulthold) << "a shop weapon's flags are the shop's";
    prefs->set("money", 0);
    items->snipe();
    EXPECT_EQ(prefs->get("gunpick", 0), 6);
    EXPECT_EQ(held(), 6);
    EXPECT_EQ(label(0), "使用中");
}

TEST_F(ItemsTest, ASpecialSelectionStopsTheFightBeforeTheFlagsChange) {
    // The rocket is owned and selected before the scene starts, so opening the panel alone must
    // apply the selection; no weapon method is called.
    prefs->set("gun11", 1);
    prefs->set("gunpick", 10);
    play();
    officer->pistolhold = true;
    officer->pistol = true;
    officer->pistolgun->setActive(true);
    // Any object will do as the target, so the officer's own is used; the panel's first frame has
    // to clear it.
    officer->enemy = &officer->object();
    openItems();
    EXPECT_FALSE(officer->pistolgun->activeSelf()) << "the gun out is put away with the weapon that held it";
    EXPECT_EQ(officer->enemy.get(), nullptr);
    EXPECT_EQ(held(), 10);
}

TEST_F(ItemsTest, TheTaserIsBoughtOnceFor1000) {
    prefs->set("money", 1999);
    play();
    openItems();
    EXPECT_TRUE(taser->money->activeSelf());
    taser->taseron();
    EXPECT_EQ(money(), 999);
    EXPECT_EQ(prefs->get("taser", 0), 1);
    EXPECT_FALSE(taser->money->activeSelf());
    EXPECT_TRUE(taser->text->activeSelf());
    taser->taseron();
    EXPECT_EQ(money(), 999) << "a second tap charges nothing";
    // After the restart the panel is opened again, and the owned text has to come up from the
    // save, with no tap to show it.
    restart();
    openItems();
    EXPECT_TRUE(taser->text->activeSelf());
}

}  // namespace
}  // namespace game::testing
