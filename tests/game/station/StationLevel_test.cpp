/*
 * Presses the level-up of the three stations and checks price, stored level, visible objects,
 * labels, reports and interstitials. Tests set the prefs, call play() to build the station at its
 * stored level, then call levelup() or levelupforfree(). Level-ups in one scene add to what
 * earlier ones switched on, while a start-up applies just the row of the stored level, so the same
 * level can show different objects. The last test loads scene text instead and reads the error.
 */
#include "game/station/StationLevel.hpp"

#include "engine/render/ParticleEffect.hpp"
#include "tests/game/station/StationFixture.hpp"

namespace game::testing {
namespace {

class StationLevelTest : public StationFixture {
protected:
    // The key depends on the station ("baseunlock", "baseunlock1" or "baseunlock2"), and an absent
    // key reads as level 0.
    int level() const { return prefs->get(keyName(levels->design().key), 0); }
    // Lists the active direct children of the station without its fixed parts, in the order the
    // fixture creates them. Some tests compare the list unsorted, so reordering buildStation
    // breaks them.
    std::vector<std::string> objectsOn() {
        std::vector<std::string> out;
        for (engine::SceneObject* o : engine.scene().findByPath("/Station")->children())
            if (o->activeSelf() && o->name() != "Level" && o->name() != "Panels" && o->name() != "Board" &&
                o->name() != "Hires" && o->name() != "Prison" && o->name().rfind("Fireworks", 0) != 0)
                out.push_back(o->name());
        return out;
    }
};

TEST_F(StationLevelTest, TheFirstLevelOfStationOneOpensTheWeaponShopAndTheFirstPostAndFinishesStageFour) {
    prefs->set("money", 500);
    // Three stages done means that Stage_4 is running, the one this level-up has to finish. It
    // must be stored before play(), where the reporter reads it.
    prefs->set("stage", 3);
    play();
    interstitialsShowAtOnce();
    engine::Component* tut = camera->object().getComponent<TutorialStandIn>();
    // Drops the stage start that play() itself reported, so that the list below holds the work of
    // the level-up alone.
    analytics->clear();
    // Opened by hand, so that the check below can see the level-up close it.
    zone->fpanel->setActive(true);

    levels->levelup();
    EXPECT_EQ(level(), 1);
    EXPECT_EQ(savedMoney(), 0) << "exactly the price is enough";
    EXPECT_EQ(objectsOn(), (std::vector<std::string>{"SmallBlock", "Post0", "WeaponShop", "Cash"}));
    EXPECT_FALSE(zone->fpanel->activeSelf()) << "the zone's first panel goes";
    // The labels already offer the next step: 1100 is the second price. The caption runs two ahead
    // of the stored level, so value 1 shows Lv3.
    EXPECT_EQ(labels(), (std::vector<std::string>{"雇佣 1 名枪手和 1 警察", "Lv3 升级", "1100"}));
    EXPECT_TRUE(prompts->enabled());
    EXPECT_EQ(static_cast<TutorialStandIn*>(tut)->woken, 1);
    EXPECT_TRUE(prompts->isTriggerSet("tut77"));
    EXPECT_TRUE(officer->arrow->activeSelf()) << "the arrow shows the way to the weapon shop";
    EXPECT_EQ(officer->looktran, officer->ammopoint);
    std::vector<std::string> reported;
    for (const auto& r : analytics->reports())
        if (r.name.rfind("level_", 0) == 0) reported.push_back(r.name + " " + param(r.parameters, "level_name"));
    // Order counts here: the stage is finished and the next one started before the level reports
    // its own start and finish.
    EXPECT_EQ(reported, (std::vector<std::string>{"level_finish Stage_4", "level_start Stage_5", "level_start Level_1.1",
                                                  "level_finish Level_1.1"}));
    EXPECT_EQ(interstitialShown(), "baseUpgrade");
}

TEST_F(StationLevelTest, EachLevelOfStationOneBringsWhatItsRowSaysAndTheLastReportsOnlyItsStart) {
    struct Step {
        std::vector<std::string> on;  // besides the buildings
        std::vector<std::string> labels;
    };
    // Row n is the state after n + 1 level-ups in the same scene, so the objects pile up from row
    // to row.
    const Step steps[] = {
        {{"Post0", "WeaponShop", "Cash"}, {"雇佣 1 名枪手和 1 警察", "Lv3 升级", "1100"}},
        {{"LargeBlock", "Post0", "Post1", "GunPost0", "WeaponShop", "Cash", "Swat", "CarShop"}, {"再雇佣 1 名警察", "Lv4 升级", "1300"}},
        {{"LargeBlock", "Post0", "Post1", "Post2", "GunPost0", "WeaponShop", "Cash", "Swat", "CarShop"}, {"再雇佣 1 名枪手", "Lv5 升级", "1500"}},
        {{"LargeBlock", "Post0", "Post1", "Post2", "GunPost0", "GunPost1", "WeaponShop", "Cash", "Swat", "CarShop"},
         {"建造新的警察局", "满级", ""}},
    };
    play();
    for (int from = 0; from < 4; ++from) {
        SCOPED_TRACE(from);
        // Exactly the price of this step, 500, 1100, 1300 and then 1500, so the saved money must
        // come back to 0 each time.
        prefs->set("money", levels->lvlcost[static_cast<std::size_t>(from)]);
        levels->levelup();
        EXPECT_EQ(level(), from + 1);
        EXPECT_EQ(savedMoney(), 0);
        std::vector<std::string> expected = steps[from].on;
        // The small building stands only after the first step; from level 2 on the large one takes
        // its place.
        if (from == 0) expected.insert(expected.begin(), "SmallBlock");
        std::vector<std::string> got = objectsOn();
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
        EXPECT_EQ(labels(), steps[from].labels);
    }
    EXPECT_EQ(jail->maxlimit, 24) << "the large prison's cells";
    for (engine::ParticleEffect* e : levels->up2) EXPECT_TRUE(e->isPlaying());
    // Four starts but three finishes: the step to the top level, Level_1.4, reports no finish.
    EXPECT_EQ(levelNames("level_start"), (std::vector<std::string>{"Level_1.1", "Level_1.2", "Level_1.3", "Level_1.4"}));
    EXPECT_EQ(levelNames("level_finish"), (std::vector<std::string>{"Level_1.1", "Level_1.2", "Level_1.3"}));
}

TEST_F(StationLevelTest, ShortOfMoneyThePressSaysSoForTwoSecondsAndAtTheTopItBuysNothing_ButEveryPressAsksForAnAd) {
    // One short of the first price of 500.
    prefs->set("money", 499);
    play();
    interstitialsShowAtOnce();
    levels->levelup();
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(savedMoney(), 499);
    EXPECT_EQ(levels->leveldesc->text(), "需要更多钱");
    // The refusal changes the description alone; the other two labels keep the text of the scene.
    EXPECT_EQ(levels->levelnumdes->text(), "SCENE-NUM");
    EXPECT_EQ(interstitialShown(), "baseUpgrade");
    // 1.9 s is just inside the two seconds of the message, and the 0.2 s below go past them.
    run(1.9);
    EXPECT_EQ(levels->leveldesc->text(), "需要更多钱");
    run(0.2);
    EXPECT_EQ(levels->leveldesc->text(), "") << "not the description again: that waits for the next level";

    // The level is raised in the store while the scene is running, so the next press has to read
    // it from there and not from a value kept since the start.
    prefs->set("baseunlock", 4);
    // Plenty of money, so that a lack of it cannot be the reason why nothing is bought.
    prefs->set("money", 100000);
    levels->levelup();
    EXPECT_EQ(level(), 4);
    EXPECT_EQ(savedMoney(), 100000);
    EXPECT_EQ(labels(), (std::vector<std::string>{"建造新的警察局", "满级", ""}));
    EXPECT_EQ(interstitialShown(), "baseUpgrade");
}

TEST_F(StationLevelTest, AStartUpAppliesOnlyTheCurrentRowBesidesTheBuildingsTheSwatUnitAndTheCash) {
    struct Case {
        int level;
        std::vector<std::string> on;
        std::vector<std::string> labels;
        int cells;
    };
    // At level 3 only Post2 is shown: Post0, Post1 and GunPost0 belong to earlier rows and a
    // start-up does not switch them on again. The prison has 12 cells at levels 0 and 1 and 24 at
    // levels 3 and 4.
    const Case cases[] = {
        {0, {"SmallBlock"}, {"SCENE-DESC", "SCENE-NUM", "SCENE-MONEY"}, 12},
        {1, {"SmallBlock", "Post0", "Cash"}, {"雇佣 1 名枪手和 1 警察", "Lv3 升级", "1100"}, 12},
        {3, {"LargeBlock", "Post2", "Cash", "Swat"}, {"再雇佣 1 名枪手", "Lv5 升级", "1500"}, 24},
        // The start-up shows the row's own texts, not the ones the last level-up left.
        {4, {"LargeBlock", "GunPost1", "Cash", "Swat"}, {"Extend the City", "Full-UPG", "0"}, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        prefs->set("baseunlock", c.level);
        play();
        std::vector<std::string> got = objectsOn();
        std::sort(got.begin(), got.end());
        std::vector<std::string> expected = c.on;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected) << "the weapon shop and the car shop come back only by their own switches";
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(jail->maxlimit, c.cells);
    }
}

TEST_F(StationLevelTest, StationsTwoAndThreeDifferInPricesNamesAndTheirInterstitial) {
    struct Case {
        int station;
        std::vector<std::string> rowZero;
        const char* placement;  // the interstitial's, after another component named "elsewhere"
        const char* firstLevel;
    };
    // Both stations write their first row at level 0, where station 1 leaves the labels of the
    // scene. Station 2 sets no placement of its own, so the one left by another component stays.
    const Case cases[] = {
        {2, {"雇佣 1 警察", "Lv2 升级", "600"}, "elsewhere", "Level_2.1"},
        {3, {"雇佣 1 警察", "Lv2 升级", "1500"}, "baseUpgrade", "Level_3.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        station = c.station;
        // Enough for all three steps, which cost 3600 at station 2 and 6000 at station 3.
        prefs->set("money", 100000);
        play();
        EXPECT_EQ(labels(), c.rowZero);
        interstitialsShowAtOnce();
        // Puts in a foreign placement first; without it nobody could see whether the station sets
        // its own.
        interstitials().interstitial["placement"] = std::string("elsewhere");
        analytics->clear();
        levels->levelup();
        EXPECT_EQ(interstitialShown(), c.placement);
        EXPECT_EQ(levelNames("level_finish"), std::vector<std::string>{c.firstLevel});
        EXPECT_EQ(objectsOn(), (std::vector<std::string>{"SmallBlock", "Post0"}));
        // Two more steps lead from level 1 to level 3, the top for these stations.
        levels->levelup();
        levels->levelup();
        EXPECT_EQ(labels(), (std::vector<std::string>{"建造新的警察局", "满级", ""}));
        EXPECT_EQ(objectsOn(), (std::vector<std::string>{"LargeBlock", "Post0", "Post1", "GunPost0"}));
        EXPECT_EQ(jail->maxlimit, 24);
        EXPECT_EQ(prefs->get(c.station == 2 ? "baseunlock1" : "baseunlock2"), 3);
        // A restart at level 2 or more brings the large prison back.
        play();
        // Post0 and GunPost0 came with earlier level-ups, so the restart leaves them hidden and
        // shows Post1 from the current row.
        EXPECT_EQ(objectsOn(), (std::vector<std::string>{"LargeBlock", "Post1"}));
        EXPECT_EQ(jail->maxlimit, 24);
    }
}

TEST_F(StationLevelTest, OnlyStationOnesFirstLevelUpSavesTheLevelBeforeTakingThePrice) {
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        station = s;
        prefs->set("money", 5000);
        play();
        std::vector<std::string> written;
        // Set after play(), so that writes during the start of the scene are not recorded.
        prefs->setWriteObserver([&](const std::string& key, std::int32_t) { written.push_back(key); });
        levels->levelup();
        levels->levelup();
        // The observer holds a reference to `written`, which ends with this pass of the loop, so
        // it has to be removed before then.
        prefs->setWriteObserver({});
        const std::string key = s == 1 ? "baseunlock" : "baseunlock1";
        // Station 1 saves the level first on its first step and the money first on its second;
        // station 2 takes the money first both times.
        const std::vector<std::string> expected = s == 1 ? std::vector<std::string>{key, "money", "money", key}
                                                          : std::vector<std::string>{"money", key, "money", key};
        std::vector<std::string> relevant;
        for (const std::string& k : written)
            if (k == key || k == "money") relevant.push_back(k);
        EXPECT_EQ(relevant, expected);
    }
}

TEST_F(StationLevelTest, AVideoLevelUpTakesNoMoneyAndAtTheTopDoesNothingEvenWhenTheRewardComesTwice) {
    station = 3;
    prefs->set("money", 0);
    // Level 2 is one below the top of station 3, so one free step reaches the end. Its price would
    // be 2500, which the empty purse could not pay.
    prefs->set("baseunlock2", 2);
    play();
    analytics->clear();
    levels->levelupforfree();
    EXPECT_EQ(prefs->get("baseunlock2"), 3);
    EXPECT_EQ(savedMoney(), 0);
    EXPECT_EQ(levelNames("level_start"), std::vector<std::string>{"Level_3.3"});
    // Stands for the same reward arriving again: neither the level nor the reports may move.
    levels->levelupforfree();
    EXPECT_EQ(prefs->get("baseunlock2"), 3) << "not past the last level";
    EXPECT_EQ(levelNames("level_start").size(), 1u);
}

TEST_F(StationLevelTest, SceneListsShorterThanTheStationNeedsFailTheLoad) {
    const std::string prison = prisonWithCells();
    struct Case {
        const char* what;
        std::string component;
        std::string siblings;
        const char* message;
    };
    // Each component breaks one rule and meets the others, so the message can be put down to that
    // rule. The third case leaves rifleofficer out altogether, which counts as 0 entries.
    const Case cases[] = {
        {"prices", R"({"type": "baseupgrade1", "lvlcost": [600, 1300, 1700], "policehelper": ["/Cells", "/Cells"], "rifleofficer": ["/Cells"]})",
         prison, "baseupgrade1: lvlcost has 3 entries; it needs 4, one price per level value"},
        {"posts", R"({"type": "baseupgrade", "lvlcost": [1, 2, 3, 4, 5], "policehelper": ["/Cells", "/Cells"], "rifleofficer": ["/Cells", "/Cells"]})",
         prison, "baseupgrade: policehelper has 2 entries; it needs 3"},
        {"gunman posts", R"({"type": "baseupgrade2", "lvlcost": [1, 2, 3, 4], "policehelper": ["/Cells", "/Cells"]})",
         prison, "baseupgrade2: rifleofficer has 0 entries; it needs 1"},
        {"no prison", R"({"type": "baseupgrade1", "lvlcost": [1, 2, 3, 4], "policehelper": ["/Cells", "/Cells"], "rifleofficer": ["/Cells"]})",
         R"({"name": "Yard"})", "no prison among the children of /Station"},
        {"a small prison", R"({"type": "baseupgrade1", "lvlcost": [1, 2, 3, 4], "policehelper": ["/Cells", "/Cells"], "rifleofficer": ["/Cells"]})",
         R"({"name": "Prison", "components": [{"type": "prison", "points": ["/Cells"]}]})", "has 1 cell points; the large prison"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // "Cells" stands at the top level so that the paths in the lists lead to an object. The
        // siblings go in front of "Level" under the same station, where the component looks for
        // the prison.
        const std::string scene = R"({"objects": [{"name": "Cells"}, {"name": "Station", "children": [)" + c.siblings +
                                  R"(, {"name": "Level", "components": [)" + c.component + "]}]}]}";
        const std::string message = loadError(scene);
        // The message has to name the scene file, the path of the object and the cause, so that
        // whoever edits the scene can find the place.
        EXPECT_NE(message.find("city.json"), std::string::npos) << message;
        EXPECT_NE(message.find("/Station/Level: "), std::string::npos) << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace game::testing
