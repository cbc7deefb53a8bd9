// The stations played headless from a fresh data folder with the money set: levels bought one by one,
// officers hired for money and by video, the hired officers paid for at the prison, and a restart
// that brings back everything the save holds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/app/sim/RunFixture.hpp"

namespace sim {
namespace {

using testing::readScript;

// Adds helpers that pick values out of a run's trace, and a restart on the same data folder. The
// fixture's game and trace are shared by the runs within a test, so both have to be cleared before
// another run.
class StationRun : public testing::RunFixture {
protected:
    // Returns the level names carried by one kind of analytics event, in trace order. Names
    // without the "Level_" prefix are left out, so other missions that report under the same event
    // do not disturb the exact comparisons below.
    static std::vector<std::string> levels(const Result& r, const char* event) {
        std::vector<std::string> out;
        // The event's name is compared first: the level name is read as a string only from events
        // of the wanted kind, as other events need not have that parameter.
        for (const auto& e : r.ofType("analytics_event"))
            if (e["name"] == event && e["params"]["level_name"].get<std::string>().rfind("Level_", 0) == 0)
                out.push_back(e["params"]["level_name"]);
        return out;
    }
    // The money saved after `key` was first saved, in order.
    static std::vector<int> moneyAfter(const Result& r, const std::string& key) {
        std::vector<int> out;
        bool after = false;
        for (const auto& p : r.ofType("pref")) {
            // The money test comes before the flag is updated, so only saves that follow the key's
            // entry count. With money 500, key, money 180, money 260 the result is 180, 260. A key
            // that was not saved gives an empty list.
            if (after && p["key"] == "money") out.push_back(p["value"]);
            after |= p["key"] == key;
        }
        return out;
    }
    // Dumps each walk that fell short instead of stopping at the first. A run without walks
    // passes, so callers rely on other checks to show that the script did its work.
    static void allArrived(const Result& r) {
        for (const auto& w : r.ofType("walk_to")) EXPECT_EQ(w["result"], "arrived") << w.dump();
    }
    // A restart: the same data folder, a second of the city, the fields printed.
    Result restart(const std::vector<std::string>& fields) {
        // The old game is destroyed before the next one opens the same folder, and the trace is
        // emptied so that the new result holds the second run only. What the restarted game shows
        // can then have come only from the save.
        game.reset();
        trace.str("");
        std::string script;
        // All prints share the time 0.5, which the script allows since the clock does not go back,
        // and which falls inside the one-second run.
        for (const std::string& f : fields) script += "{\"at\": 0.5, \"print\": \"" + f + "\"}\n";
        return run("1", script, 1.0);
    }
};

TEST_F(StationRun, StationOneRisesLevelByLevelItsHiresWorkAndARestartBringsItAllBack) {
    Result r = run("0", readScript("station1_levels.jsonl"), 90.0);
    ASSERT_EQ(r.status, 0) << r.text();
    allArrived(r);
    // Four starts against three finishes: buying a level finishes the one before it and starts the
    // next, and nothing follows Level_1.4 to finish it.
    EXPECT_EQ(levels(r, "level_start"), (std::vector<std::string>{"Level_1.1", "Level_1.2", "Level_1.3", "Level_1.4"}));
    EXPECT_EQ(levels(r, "level_finish"), (std::vector<std::string>{"Level_1.1", "Level_1.2", "Level_1.3"}))
        << "the last level reports its start only";
    EXPECT_EQ(r.lastPref("baseunlock"), 4);
    EXPECT_EQ(r.lastPref("policehelp1"), 1) << "hired for money";
    EXPECT_EQ(r.lastPref("policehelp2"), 1) << "hired by the video";
    // The flag gathers over all events, since the video may be reported anywhere among them; one
    // watch with this placement is enough.
    bool watched = false;
    for (const auto& e : r.ofType("analytics_event"))
        watched |= e["name"] == "video_ads_watch" && e["params"]["placement"] == "Station1-Upgrade";
    EXPECT_TRUE(watched);
    EXPECT_EQ(r.lastField("/Station1/Panels/Main/Slots/Helper2/Caption#Text.text"), "SPEED-LVL2");
    EXPECT_EQ(r.lastField("/Station1/Prison#prison.maxlimit"), 24) << "the large prison";
    EXPECT_FLOAT_EQ(r.lastField("/Station1/Hires/Officer2#NavMeshAgent.speed").get<float>(), 3.0f);
    // The money the video left stands until the hired officers bring their criminals in, 80 each.
    const std::vector<int> money = moneyAfter(r, "policehelp2");
    // At least three saves are required first, because the loop below would pass on an empty list.
    ASSERT_GE(money.size(), 3u) << r.text();
    // The video leaves 100, so the saves must read 180, 260, 340 and so on. A purchase or any
    // other income after the second hire would break the row.
    for (std::size_t k = 0; k < money.size(); ++k) EXPECT_EQ(money[k], 100 + 80 * static_cast<int>(k + 1));
    EXPECT_GE(r.lastField("/Station1/Hires/Officer1#policehelper.i"), 2);
    EXPECT_EQ(r.lastField("/Station1/Hires/Officer1.activeSelf"), true) << "still on duty: his list is long";

    // Only fields printed by the restart script can be read back from its result, so each path
    // checked below has to be in this list.
    Result again = restart({"/Station1/Posts/Officer1.activeSelf", "/Station1/Posts/Officer3.activeSelf",
                            "/Station1/Posts/Gunman2.activeSelf", "/Station1/WeaponShop.activeSelf",
                            "/Station1/CarShop.activeSelf", "/Station1/Swat.activeSelf",
                            "/Station1/Prison/LargeBlock.activeSelf", "/Station1/Prison#prison.maxlimit",
                            "/Station1/Hires/Officer1.activeSelf", "/Station1/Hires/Officer2.activeSelf",
                            "/Station1/Hires/Officer3.activeSelf", "/Station1/Board/Num#Text.text",
                            "/Station1/Panels/Main/Slots/Helper4/Caption#Text.text"});
    ASSERT_EQ(again.status, 0) << again.text();
    for (const char* on : {"/Station1/Posts/Officer1.activeSelf", "/Station1/Posts/Officer3.activeSelf",
                           "/Station1/Posts/Gunman2.activeSelf", "/Station1/WeaponShop.activeSelf",
                           "/Station1/CarShop.activeSelf", "/Station1/Swat.activeSelf",
                           "/Station1/Prison/LargeBlock.activeSelf", "/Station1/Hires/Officer1.activeSelf",
                           "/Station1/Hires/Officer2.activeSelf"})
        EXPECT_EQ(again.lastField(on), true) << on;
    // Officer3's post is restored as active above while the hire is not: posts come with the
    // levels and hires are bought apart, so the save must keep the two separate.
    EXPECT_EQ(again.lastField("/Station1/Hires/Officer3.activeSelf"), false) << "never hired";
    EXPECT_EQ(again.lastField("/Station1/Prison#prison.maxlimit"), 24);
    EXPECT_EQ(again.lastField("/Station1/Board/Num#Text.text"), "Full-UPG") << "the start-up shows the top row's texts";
    EXPECT_EQ(again.lastField("/Station1/Panels/Main/Slots/Helper4/Caption#Text.text"), "HIRE OFFICER");
}

// Stations 2 and 3, from their floor zones: the hiring panel is up at once; its level button buys the
// three levels, the first officer is hired for money and the first gunman by video.
TEST_F(StationRun, StationsTwoAndThreeRiseAtTheirPricesAndHireOnTheirOwnPanels) {
    // What differs between the two stations. The keys name the prefs that record the first officer
    // and the first gunman as hired.
    struct Case {
        int station;
        int money;  // the three levels and the first officer, and 100 over
        const char* officerKey;
        const char* gunmanKey;
    };
    // The sums are 4200 for station 2 and 6800 for station 3. After the three levels and the
    // officer are paid, 100 is left, which the delivery count further down takes as its starting
    // balance.
    for (Case c : {Case{2, 600 + 1300 + 1700 + 500 + 100, "policehelp5", "gunman3"},
                   Case{3, 1500 + 2000 + 2500 + 700 + 100, "policehelp7", "gunman5"}}) {
        // Both stations run through the same expectations, so the trace adds the station's number
        // to each failure.
        SCOPED_TRACE(c.station);
        // The second pass must not inherit the first one's purchases. The game goes before its
        // data folder is removed, so it cannot write to the folder after the wipe.
        game.reset();
        trace.str("");
        std::filesystem::remove_all(dir / "data");
        const std::string root = "/Station" + std::to_string(c.station);
        // The prefs are set first, then the consent dialog and the play button are tapped at fixed
        // times. The walk ends within 0.4 of the zone or gives up after 40 s, well inside the 90 s
        // run; a walk that gave up is caught by allArrived.
        std::string script = "{\"pref\": \"money\", \"value\": " + std::to_string(c.money) + "}\n" +
                             "{\"pref\": \"rank\", \"value\": 2}\n"
                             "{\"tap\": \"/Canvas/Consent/Dialog/Accept\", \"at\": 1.0}\n"
                             "{\"tap\": \"/Canvas/Play\", \"at\": 8.0}\n{\"wait\": 1}\n"
                             "{\"walk_to\": \"" + root + "/Level/Zone\", \"radius\": 0.4, \"timeout\": 40}\n{\"wait\": 0.3}\n";
        // Three taps on the same button buy the three levels in turn; the wait after each lets the
        // panel react before the next tap.
        for (int k = 0; k < 3; ++k) script += "{\"tap\": \"" + root + "/Panels/Main/LevelRow/Button\"}\n{\"wait\": 0.3}\n";
        script += "{\"tap\": \"" + root + "/Panels/Main/Slots/Helper1\"}\n{\"wait\": 0.3}\n"
                  "{\"tap\": \"" + root + "/Panels/Main/Slots/Gunman1\"}\n{\"wait\": 1}\n"
                  "{\"print\": \"" + root + "/Hires/Gunman1.activeSelf\"}\n{\"print\": \"" + root + "/Panels/Main/LevelRow/Level#Text.text\"}\n";
        Result r = run("0", script, 90.0);
        ASSERT_EQ(r.status, 0) << r.text();
        allArrived(r);
        const std::string n = "Level_" + std::to_string(c.station) + ".";
        EXPECT_EQ(levels(r, "level_finish"), (std::vector<std::string>{n + "1", n + "2", n + "3"}));
        // The level prefs are numbered one lower than their stations: station 2 saves under
        // baseunlock1 and station 3 under baseunlock2.
        EXPECT_EQ(r.lastPref(c.station == 2 ? "baseunlock1" : "baseunlock2"), 3);
        EXPECT_EQ(r.lastPref(c.officerKey), 1);
        EXPECT_EQ(r.lastPref(c.gunmanKey), 1);
        EXPECT_EQ(r.lastField(root + "/Hires/Gunman1.activeSelf"), true) << "he stands at his post";
        EXPECT_EQ(r.lastField(root + "/Panels/Main/LevelRow/Level#Text.text"), "满了");
        // Whatever the player's officer delivered on his way, the hired one's criminals come in at 80.
        const std::vector<int> money = moneyAfter(r, c.gunmanKey);
        int helperDeliveries = 0;
        // Counts the rises of exactly 80 between neighbouring saves, the first being measured from
        // the 100 left over. Saves of 180, 290, 370 rise by 80, 110 and 80 and count as two, so
        // other income in between does no harm.
        for (std::size_t k = 0; k < money.size(); ++k) helperDeliveries += money[k] - (k ? money[k - 1] : 100) == 80;
        EXPECT_GE(helperDeliveries, 1) << r.text();

        // The restart must bring back both what the levels built and who was hired, including the
        // gunman paid for with a video and not with money.
        Result again = restart({root + "/Prison/LargeBlock.activeSelf", root + "/Posts/Officer1.activeSelf",
                                root + "/Posts/Gunman1.activeSelf", root + "/Hires/Officer1.activeSelf",
                                root + "/Hires/Gunman1.activeSelf", root + "/Prison#prison.maxlimit"});
        ASSERT_EQ(again.status, 0) << again.text();
        for (const char* f : {"/Prison/LargeBlock.activeSelf", "/Posts/Officer1.activeSelf", "/Posts/Gunman1.activeSelf",
                              "/Hires/Officer1.activeSelf", "/Hires/Gunman1.activeSelf"})
            EXPECT_EQ(again.lastField(root + f), true) << f;
        EXPECT_EQ(again.lastField(root + "/Prison#prison.maxlimit"), 24);
    }
}

}  // namespace
}  // namespace sim
