/*
 * Drives the station panel in a loaded scene and checks what a press does to the save, the texts,
 * the icons and the hired characters. A test writes the station number and the saved values first
 * and then calls play(), which brings up the scene that reads them. Presses go through the panel's
 * operations by name, as in press(), or straight to baselvlup(). A video normally takes three
 * steps: readyVideo(), a press that offers it, and watchVideo(), which brings the reward. The last
 * test loads broken scenes instead and reads the load error.
 */
#include "game/station/StationPanel.hpp"

#include "tests/game/station/StationFixture.hpp"

namespace game::testing {
namespace {

class StationPanelTest : public StationFixture {
protected:
    std::string caption(const char* name) const { return slot(name).text->text(); }
    std::string price(const char* name) const { return slot(name).money->text(); }
    // The save keeps the steps reached under the slot's own key; a slot nobody was hired for may
    // have no key and reads as 0.
    int hired(const char* name) const { return prefs->get(keyName(slotDesign(name).key), 0); }
    void press(const char* name) {
        // "helper" and "gunman" are both six letters long, so name + 6 leaves the number:
        // "gunman2" gives the operation "hiregunman2". A prefix of another length would name a
        // wrong operation.
        const std::string op = std::string(slotDesign(name).gunman ? "hiregunman" : "hirehelper") + (name + 6);
        panel->typeInfo()->op(op)->call(*panel);
    }
    void clearSave() {
        for (const auto& [key, value] : prefs->all()) prefs->remove(key);
    }
};

TEST_F(StationPanelTest, EachSlotOpensAtItsStationLevelAndOnlyThen) {
    struct Case {
        int station;
        int level;
        std::vector<std::string> open;
    };
    // Each list follows the order of the panel's slot table, because the test collects the open
    // slots in that order and compares whole vectors.
    const Case cases[] = {
        {1, 0, {}},
        {1, 1, {"helper1"}},
        {1, 2, {"helper1", "helper2", "gunman1"}},
        {1, 3, {"helper1", "helper2", "gunman1", "helper3"}},
        {1, 4, {"helper1", "helper2", "gunman1", "helper3", "gunman2", "helper4"}},
        {2, 1, {"helper1"}},
        {2, 2, {"helper1", "gunman1", "helper2"}},
        // Its level texts announce a further officer; the slots follow their own table.
        {2, 3, {"helper1", "gunman1", "helper2", "gunman2"}},
        {3, 2, {"helper1", "gunman1", "helper2"}},
        {3, 3, {"helper1", "gunman1", "helper2", "gunman2", "helper3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "station " << c.station << " level " << c.level);
        // An empty save for each row keeps the level of one row out of the next.
        clearSave();
        station = c.station;
        // Stations 1, 2 and 3 keep their levels under baseunlock, baseunlock1 and baseunlock2, so
        // the suffix is one less than the station.
        prefs->set(c.station == 1 ? "baseunlock" : c.station == 2 ? "baseunlock1" : "baseunlock2", c.level);
        play();
        std::vector<std::string> open;
        for (const auto& d : panel->design().slots) {
            // The local vector hides the fixture's open(), hence the this->.
            if (this->open(d.name)) {
                open.push_back(d.name);
                EXPECT_EQ(caption(d.name), d.gunman ? "HIRE GUNMAN" : "HIRE OFFICER");
            } else {
                EXPECT_EQ(caption(d.name), "SCENE-CAPTION") << d.name << ": a locked slot keeps the scene's texts";
                EXPECT_EQ(price(d.name), "SCENE-SLOTPRICE");
            }
        }
        EXPECT_EQ(open, c.open);
        // The top is level 4 at station 1 and level 3 at the others. Below it the text names the
        // next level: station 1 at level 2 reads LVL-3.
        EXPECT_EQ(panel->baseuplevel->text(), c.level == (c.station == 1 ? 4 : 3) ? "满了" : "LVL-" + std::to_string(c.level + 1));
        // The price is looked up by the current level even at the top, so the list needs five
        // entries at station 1 and four at the others.
        EXPECT_EQ(panel->baseuptext->text(), std::to_string(lvlcost()[static_cast<std::size_t>(c.level)]));
    }
}

TEST_F(StationPanelTest, StationOnesFirstOfficerIsHiredForMoneyOnly) {
    prefs->set("baseunlock", 1);
    prefs->set("money", 99);
    // The video is ready before the first press, so its absence below comes from the slot's own
    // rule.
    readyVideo();
    play();
    EXPECT_TRUE(on(slot("helper1").imoney)) << "short of money his icons stay as the scene has them";
    EXPECT_FALSE(on(slot("helper1").iad));
    press("helper1");
    EXPECT_FALSE(videoOffered());
    EXPECT_EQ(hired("helper1"), 0);

    // Exactly 100 is enough and leaves 0. The next step costs 150, which 0 does not cover, so the
    // icons change over to the video's.
    prefs->set("money", 100);
    press("helper1");
    EXPECT_EQ(hired("helper1"), 1);
    EXPECT_EQ(savedMoney(), 0);
    EXPECT_TRUE(on(characterOf("helper1")));
    EXPECT_FLOAT_EQ(speedOf("helper1"), 3.0f);
    EXPECT_EQ(caption("helper1"), "SPEED-LVL2");
    EXPECT_EQ(price("helper1"), "150");
    // Hired, his next steps may be granted by a video.
    EXPECT_FALSE(on(slot("helper1").imoney));
    EXPECT_TRUE(on(slot("helper1").iad));
    press("helper1");
    EXPECT_TRUE(videoOffered());
    EXPECT_EQ(param(videos().reward1, "placement"), "Station1-Upgrade");
}

TEST_F(StationPanelTest, ShortOfMoneyAnOpenSlotOffersAVideoThatHiresWithoutTakingMoney) {
    struct Case {
        int station;
        const char* slot;
        const char* placement;
        float speed;
    };
    // Unlike station 1's helper1, these slots offer a video for the very first step. That step
    // gives a gunman speed 2.5 and an officer 3.0.
    for (Case c : {Case{1, "gunman1", "Station1-Upgrade", 2.5f}, Case{2, "helper2", "Station2-Upgrade", 3.0f},
                   Case{3, "helper1", "Station3-Upgrade", 3.0f}}) {
        SCOPED_TRACE(c.station);
        clearSave();
        station = c.station;
        prefs->set(c.station == 1 ? "baseunlock" : c.station == 2 ? "baseunlock1" : "baseunlock2", 2);
        // Ten is too little for any of these slots, and the reward must leave it untouched.
        prefs->set("money", 10);
        play();
        EXPECT_FALSE(on(slot(c.slot).imoney));
        EXPECT_TRUE(on(slot(c.slot).iad));
        readyVideo();
        press(c.slot);
        ASSERT_TRUE(videoOffered());
        EXPECT_EQ(param(videos().reward1, "placement"), c.placement);
        EXPECT_FALSE(on(characterOf(c.slot))) << "nothing before the video is watched";
        watchVideo();
        EXPECT_EQ(hired(c.slot), 1);
        EXPECT_EQ(savedMoney(), 10);
        EXPECT_TRUE(on(characterOf(c.slot)));
        EXPECT_FLOAT_EQ(speedOf(c.slot), c.speed);
    }
}

TEST_F(StationPanelTest, AtLevelFiveASlotShowsFullUpgAndItsLastPriceAndIgnoresPressesAndLateRewards) {
    prefs->set("baseunlock", 4);
    // Step 4 leaves one step to take. A gunman's speed is 2.3 plus 0.2 a step, so it is 3.1 here
    // and 3.3 at the top.
    prefs->set("gunman2", 4);
    prefs->set("money", 0);
    readyVideo();
    play();
    EXPECT_EQ(caption("gunman2"), "DAMAGE-LVL5");
    EXPECT_FLOAT_EQ(speedOf("gunman2"), 2.3f + 0.8f);
    press("gunman2");
    ASSERT_TRUE(videoOffered());
    // The video's reward comes late, after the player has paid for the last step meanwhile.
    ads->finishShow(Outcome::ClosedEarly);
    frames(1);
    // The paid press takes step 4 to 5 while the reward of the closed video is still to come. A
    // reward that added a step without looking at the top would save 6, and the price list ends at
    // entry 5.
    prefs->set("money", 100000);
    press("gunman2");
    ads->sendReward(rewardedUnit());
    frames(2);
    EXPECT_EQ(hired("gunman2"), 5) << "not past the top, where no price is left";
    EXPECT_EQ(caption("gunman2"), "FULL-UPG");
    EXPECT_EQ(price("gunman2"), std::to_string(slotcost(4)[5]));
    EXPECT_FLOAT_EQ(speedOf("gunman2"), 2.3f + 1.0f);

    // A video is ready again, so the unchanged step, the unchanged money and the missing offer
    // together show that the top closes both ways of going up.
    const int money = savedMoney();
    readyVideo();
    press("gunman2");
    EXPECT_EQ(hired("gunman2"), 5);
    EXPECT_EQ(savedMoney(), money);
    EXPECT_FALSE(videoOffered());
}

TEST_F(StationPanelTest, TheLevelButtonBuysWithExactlyThePriceDoesNothingAtTheTopAndAtStationThreeOffersAVideo) {
    // The first level costs 500, so this pays for it and leaves nothing towards the second.
    prefs->set("money", 500);
    play();
    panel->baselvlup();
    EXPECT_EQ(prefs->get("baseunlock"), 1);
    EXPECT_EQ(savedMoney(), 0);
    EXPECT_EQ(panel->baseuplevel->text(), "LVL-2");
    EXPECT_TRUE(open("helper1")) << "the panel refreshed itself";
    EXPECT_TRUE(on(panel->ibasemoney)) << "short of money, stations 1 and 2 leave the level icons as they are";
    EXPECT_FALSE(on(panel->ibasead));
    readyVideo();
    panel->baselvlup();
    EXPECT_FALSE(videoOffered()) << "stations 1 and 2 offer no video for their level";
    EXPECT_EQ(prefs->get("baseunlock"), 1);

    // The save carries over from station 1, but station 3 reads baseunlock2, so the level bought
    // above has no say here.
    station = 3;
    prefs->set("baseunlock2", 2);
    prefs->set("money", 100);
    play();
    EXPECT_FALSE(on(panel->ibasemoney)) << "station 3 shows the video icon when short";
    EXPECT_TRUE(on(panel->ibasead));
    readyVideo();
    panel->baselvlup();
    ASSERT_TRUE(videoOffered());
    EXPECT_EQ(param(videos().reward1, "placement"), "Station3-Upgrade");
    watchVideo();
    EXPECT_EQ(prefs->get("baseunlock2"), 3);
    EXPECT_EQ(savedMoney(), 100);
    EXPECT_EQ(panel->baseuplevel->text(), "满了");
    EXPECT_TRUE(open("helper3"));
    // Level 3 is the top, so even plenty of money must move neither the level nor the balance.
    prefs->set("money", 100000);
    panel->baselvlup();
    EXPECT_EQ(prefs->get("baseunlock2"), 3);
    EXPECT_EQ(savedMoney(), 100000);
}

TEST_F(StationPanelTest, ARestartSwitchesOnEveryHiredCharacterAtHisSpeed) {
    station = 2;
    // Level 3 opens all four slots of station 2, so the two characters that stay off do so because
    // they are not hired, not because they are locked. Here helper1 is saved as policehelp5 and
    // gunman2 as gunman4; two steps make the officer's speed 3.2, one step the gunman's 2.5.
    prefs->set("baseunlock1", 3);
    prefs->set("policehelp5", 2);
    prefs->set("gunman4", 1);
    play();
    EXPECT_TRUE(on(characterOf("helper1")));
    EXPECT_FLOAT_EQ(speedOf("helper1"), 3.2f);
    EXPECT_TRUE(on(characterOf("gunman2")));
    EXPECT_FLOAT_EQ(speedOf("gunman2"), 2.5f);
    EXPECT_FALSE(on(characterOf("helper2")));
    EXPECT_FALSE(on(characterOf("gunman1")));
}

TEST_F(StationPanelTest, PanelListsShorterThanItsSlotsNeedFailTheLoad) {
    // A run of scene objects without the outer brackets, which the loop adds along with the panel.
    // /Agent has a navigation agent and /Cells has none, which the second row relies on.
    const std::string station = R"({"name": "Cells"}, {"name": "Station", "children": [)" + prisonWithCells() +
                                R"(, {"name": "Level", "components": [{"type": "baseupgrade1", "lvlcost": [1, 2, 3, 4],
        "policehelper": ["/Cells", "/Cells"], "rifleofficer": ["/Cells"]}]}]},
        {"name": "Agent", "components": [{"type": "NavMeshAgent"}]})";
    const std::string prices = R"("helper1cost": [1, 2, 3, 4, 5, 6], "gunman1cost": [1, 2, 3, 4, 5, 6],
        "helper2cost": [1, 2, 3, 4, 5, 6], "gunman2cost": [1, 2, 3, 4, 5, 6])";
    struct Case {
        const char* what;
        std::string fields;
        const char* message;
    };
    // The item number in the second message counts from 0. In the "prices" row the other three
    // price lists are missing too, and the message must still name helper1cost.
    const Case cases[] = {
        {"officers", R"("baseupgrade1": "/Station/Level", "officers": ["/Agent"], "gunmen": ["/Agent", "/Agent"], )" + prices,
         "baseup1: officers has 1 entries; it needs 2"},
        {"no agent", R"("baseupgrade1": "/Station/Level", "officers": ["/Agent", "/Cells"], "gunmen": ["/Agent", "/Agent"], )" + prices,
         "officers item 1 (/Cells) has no navigation agent"},
        {"prices", R"("baseupgrade1": "/Station/Level", "officers": ["/Agent", "/Agent"], "gunmen": ["/Agent", "/Agent"], "helper1cost": [1, 2])",
         "baseup1: helper1cost has 2 entries; it needs 6"},
        {"no level", R"("officers": ["/Agent", "/Agent"], "gunmen": ["/Agent", "/Agent"], )" + prices,
         "baseup1: baseupgrade1 names no station level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string scene = "{\"objects\": [" + station + R"(, {"name": "Panel", "components": [{"type": "baseup1", )" +
                                  c.fields + "}]}]}";
        const std::string message = loadError(scene);
        // The message has to give both the panel's path in the scene and the cause; find() leaves
        // the wording around them free.
        EXPECT_NE(message.find("/Panel: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace game::testing
