/*
 * Checks when the station's zone shows and hides its panels, and when a level switch turns its
 * objects on. The zone tests move the officer and run a frame, so the engine itself reports his
 * colliders entering and leaving. The switch tests add a baseunlock to the scene through extra,
 * which runs again at each play(), and save the levels beforehand.
 */
#include "game/station/baseunlock.hpp"

#include "tests/game/station/StationFixture.hpp"

namespace game::testing {
namespace {

class StationUnlocksTest : public StationFixture {
protected:
    void enterZone() {
        officer->object().setPosition(zoneAt);
        frames(1);
    }
    void leaveZone() {
        // Eight units out, his body and his sensing trigger are both clear of the zone.
        officer->object().setPosition(zoneAt + engine::Vec3{0.0f, 0.0f, -8.0f});
        frames(1);
    }
    // Only the officer's sensing trigger reaches into the zone (his body stays outside).
    void senseZone() {
        officer->object().setPosition(zoneAt + engine::Vec3{0.0f, 0.0f, -2.6f});
        frames(1);
    }
};

TEST_F(StationUnlocksTest, EnteringCountsOnlyTheOfficersBodyButLeavingCountsAnyOfHisColliders) {
    for (int s : {1, 2}) {
        SCOPED_TRACE(s);
        station = s;
        play();
        // Station 1 greets him with fpanel, while station 2 goes straight to mainpanel.
        engine::SceneObject* shownOnEntry = s == 1 ? zone->fpanel.get() : zone->mainpanel.get();
        senseZone();
        EXPECT_FALSE(shownOnEntry->activeSelf()) << "his sensing trigger is not him";
        enterZone();
        EXPECT_TRUE(shownOnEntry->activeSelf());
        zone->mainpanel->setActive(true);  // opened from the first panel
        leaveZone();
        EXPECT_FALSE(zone->mainpanel->activeSelf());
        if (s == 1) {
            EXPECT_FALSE(zone->fpanel->activeSelf());
        }
        // Only his sensing trigger was inside: its leaving still takes the panel down.
        senseZone();
        zone->mainpanel->setActive(true);
        leaveZone();
        EXPECT_FALSE(zone->mainpanel->activeSelf());
    }
}

TEST_F(StationUnlocksTest, StationOnesZoneShowsItsFirstPanelOnEveryEntryEvenAfterTheFirstLevelUp) {
    prefs->set("money", 500);
    play();
    enterZone();
    // The 500 pays for the first level, so the save already says level 1 when he comes back, and
    // that must not keep the panel away.
    levels->levelup();
    EXPECT_FALSE(zone->fpanel->activeSelf()) << "the first level-up puts it away";
    leaveZone();
    enterZone();
    EXPECT_TRUE(zone->fpanel->activeSelf());
}

TEST_F(StationUnlocksTest, ASwitchTurnsItsObjectsOnAtStartFromItsStationsLevel) {
    struct Case {
        const char* what;
        int unlock;
        bool unlock1, unlock2;
        int levels[3];  // saved baseunlock, baseunlock1, baseunlock2
        bool on;
    };
    // The levels stand for stations 1, 2 and 3, and a 9 is a decoy that would turn the object on
    // if the wrong station were read. Reaching the threshold is enough: level 2 meets unlock 2.
    // With both flags set station 1 no longer counts, so its 5 does not help.
    const Case cases[] = {
        {"threshold 0 in a fresh game", 0, false, false, {0, 0, 0}, true},
        {"station 1 below", 2, false, false, {1, 9, 9}, false},
        {"station 1 at", 2, false, false, {2, 0, 0}, true},
        {"station 2 flag reads station 2", 2, true, false, {9, 1, 9}, false},
        {"station 2 at", 2, true, false, {0, 2, 0}, true},
        {"station 3 at", 1, false, true, {0, 0, 1}, true},
        {"both flags: either", 2, true, true, {0, 0, 2}, true},
        {"both flags: neither", 2, true, true, {5, 1, 1}, false},
    };
    baseunlock* sw = nullptr;
    engine::SceneObject* item = nullptr;
    const Case* current = nullptr;
    // Runs for each new scene, filling sw and item afresh and reading the row through current,
    // which therefore has to be set before play().
    extra = [&](engine::Scene& s) {
        buildStation(s);
        sw = &add<baseunlock>(s.createObject("Switch"));
        item = &hidden(s, *s.findByPath("/Station"), "Item");
        // The null entry must do no harm to the switch.
        sw->items = {item, nullptr};
        sw->unlock = current->unlock;
        sw->unlock1 = current->unlock1;
        sw->unlock2 = current->unlock2;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        current = &c;
        prefs->set("baseunlock", c.levels[0]);
        prefs->set("baseunlock1", c.levels[1]);
        prefs->set("baseunlock2", c.levels[2]);
        play();
        EXPECT_EQ(item->activeSelf(), c.on);
    }
}

TEST_F(StationUnlocksTest, ASwitchActsAtStartOnlySoALevelUpDuringPlayLeavesItToTheNextStart) {
    baseunlock* sw = nullptr;
    extra = [&](engine::Scene& s) {
        buildStation(s);
        sw = &add<baseunlock>(s.createObject("Switch"));
        sw->unlock = 2;
        sw->items = {&hidden(s, *s.findByPath("/Station"), "Item")};
    };
    // Level 1 is one short of the threshold. The level-up reaches 2 after the switch has acted;
    // the second play() builds a new scene, and sw then points to the switch in that one.
    prefs->set("baseunlock", 1);
    prefs->set("money", 100000);
    play();
    levels->levelup();
    frames(2);
    EXPECT_FALSE(sw->items[0]->activeSelf());
    play();
    EXPECT_TRUE(sw->items[0]->activeSelf());
}

}  // namespace
}  // namespace game::testing
